/*
 * Describes the open and save choosers of a document's files. A shared helper turns the template's
 * filter name and extension into filters, and each public function adds the flags of its
 * direction.
 */
#include "framework/file_chooser_options.h"

#include "framework/framework_strings.h"

namespace {

FileChooserOptions DocumentChooser(const CDocString& docString, const char* title)
{
    FileChooserOptions options;
    options.title = QString::fromUtf8(title);
    const QString filterName = docString.Get(CDocString::filterName);
    QString ext = docString.Get(CDocString::filterExt);
    // Without both a name and an extension, the all-files filter stands alone and index 0 selects
    // it.
    if (!filterName.isEmpty() && !ext.isEmpty())
        options.filters.append(filterName + QStringLiteral("|*") + ext);
    options.filters.append(QString::fromUtf8(framework_strings::kAllFilter) + QStringLiteral("|*.*"));
    options.selectedFilter = 0;
    // Stripped only after the filter was built: ".abc" gives the pattern "*.abc" above and the
    // suffix "abc" here.
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    options.defaultSuffix = ext;
    return options;
}

} // namespace

FileChooserOptions OpenFileChooserOptions(const CDocString& docString)
{
    FileChooserOptions options = DocumentChooser(docString, framework_strings::kOpenFileTitle);
    options.existingOnly = true;
    return options;
}

FileChooserOptions SaveFileChooserOptions(const CDocString& docString, const QString& proposedPath)
{
    FileChooserOptions options = DocumentChooser(docString, framework_strings::kSaveFileTitle);
    options.proposedPath = proposedPath;
    options.confirmOverwrite = true;
    return options;
}
