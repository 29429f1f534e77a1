/*
 * Describes the open and save choosers from the program's string resources, with one helper for
 * what both share and the differing flags set by each caller.
 */
#include "framework/file_chooser_spec.h"

#include "resources/strings.h"

namespace {

FileChooserSpec DocumentChooser(const char* title)
{
    FileChooserSpec spec;
    spec.title = QString::fromUtf8(title);
    const QString filterName = QString::fromStdString(strings::DocString(strings::filterName));
    QString ext = QString::fromStdString(strings::DocString(strings::filterExt));
    // The named filter goes first, so index 0 selects it; if either string is empty, index 0 is
    // the all-files filter.
    if (!filterName.isEmpty() && !ext.isEmpty())
        spec.filters.append(filterName + QStringLiteral("|*") + ext);
    spec.filters.append(QString::fromUtf8(strings::kAllFilter) + QStringLiteral("|*.*"));
    spec.selectedFilter = 0;
    // The filter pattern above still needs the dot; ".abc" becomes "abc" for the suffix.
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    spec.defaultSuffix = ext;
    return spec;
}

} // namespace

FileChooserSpec OpenFileChooserSpec()
{
    FileChooserSpec spec = DocumentChooser(strings::kOpenFileTitle);
    spec.existingOnly = true;
    return spec;
}

FileChooserSpec SaveFileChooserSpec(const QString& proposedPath)
{
    FileChooserSpec spec = DocumentChooser(strings::kSaveFileTitle);
    spec.proposedPath = proposedPath;
    spec.confirmOverwrite = true;
    return spec;
}
