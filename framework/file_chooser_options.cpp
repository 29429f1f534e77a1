#include "framework/file_chooser_options.h"

#include "resources/strings.h"

namespace {

FileChooserOptions DocumentChooser(const char* title)
{
    FileChooserOptions options;
    options.title = QString::fromUtf8(title);
    const QString filterName = QString::fromStdString(strings::DocString(strings::filterName));
    QString ext = QString::fromStdString(strings::DocString(strings::filterExt));
    if (!filterName.isEmpty() && !ext.isEmpty())
        options.filters.append(filterName + QStringLiteral("|*") + ext);
    options.filters.append(QString::fromUtf8(strings::kAllFilter) + QStringLiteral("|*.*"));
    options.selectedFilter = 0;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    options.defaultSuffix = ext;
    return options;
}

} // namespace

FileChooserOptions OpenFileChooserOptions()
{
    FileChooserOptions options = DocumentChooser(strings::kOpenFileTitle);
    options.existingOnly = true;
    return options;
}

FileChooserOptions SaveFileChooserOptions(const QString& proposedPath)
{
    FileChooserOptions options = DocumentChooser(strings::kSaveFileTitle);
    options.proposedPath = proposedPath;
    options.confirmOverwrite = true;
    return options;
}
