#include "framework/document.h"
#include "framework/file_chooser_options.h"
#include "framework/framework_strings.h"
#include "framework/prompts.h"
#include "framework/recent_file_list.h"
#include "framework/standard_ids.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Read-only as the file's attributes say: no write permission at all (which
// holds even for the superuser) or none for this user.
bool IsReadOnlyFile(const QString& path)
{
    const QFileInfo fi(path);
    const auto writeBits = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !fi.isWritable() || !(fi.permissions() & writeBits);
}

// The title cut before the first character that cannot stand in a proposed
// file name, with the template's extension.
QString ProposedName(const QString& title, const CDocString& docString)
{
    QString name = title;
    const qsizetype bad = name.indexOf(QRegularExpression(QStringLiteral("[ #%;/\\\\]")));
    if (bad >= 0)
        name.truncate(bad);
    return name + docString.Get(CDocString::filterExt);
}

} // namespace

bool CDocument::SaveModified()
{
    if (!IsModified())
        return true;
    QString name = GetPathName().isEmpty() ? GetTitle() : QFileInfo(GetPathName()).fileName();
    if (name.isEmpty())
        name = QString::fromUtf8(framework_strings::kUntitled);
    if (!GetPrompts())
        return false;
    const QString text = QString::fromUtf8(framework_strings::kAskToSave).arg(name);
    switch (
        GetPrompts()->MessageBox(GetOwnerWindow(), text, m_appName, MsgIcon::Exclamation, MsgButtons::YesNoCancel)) {
    case MsgAnswer::Yes: return DoFileSave();
    case MsgAnswer::No: return true;
    default: return false;
    }
}

QString CDocument::ChooserFolder() const
{
    if (!GetPathName().isEmpty())
        return QFileInfo(GetPathName()).absolutePath();
    return m_recentFiles ? m_recentFiles->LastFolder() : QString();
}

bool CDocument::DoSave(const QString& path, bool replace)
{
    QString newName = path;
    const bool chosen = newName.isEmpty();
    if (chosen) {
        newName = GetPathName();
        if (replace && newName.isEmpty())
            newName = ProposedName(GetTitle(), m_docString);
        if (!GetPrompts())
            return false;
        FileChooserOptions options = SaveFileChooserOptions(m_docString, newName);
        options.folder = ChooserFolder();
        const std::optional<QString> answer = GetPrompts()->ChooseSaveFile(GetOwnerWindow(), options);
        if (!answer)
            return false;
        newName = *answer;
    }
    if (!ConfirmOverwriteChanged(newName))
        return false;
    const bool existed = QFileInfo::exists(newName);
    if (!OnSaveDocument(newName)) {
        // A file the failed save made goes again; a file that was there
        // before is the user's and stays (saving replaces it only on success).
        if (chosen && !existed)
            QFile::remove(newName);
        return false;
    }
    if (replace)
        SetPathName(newName);
    return true;
}

bool CDocument::ConfirmOverwriteChanged(const QString& path)
{
    if (!m_fileIdentity || GetPathName().isEmpty() || m_identityPath != GetPathName())
        return true;
    // Only the document's own file, by whatever name it is reached.
    const QString own = QFileInfo(GetPathName()).canonicalFilePath();
    if (own.isEmpty() || QFileInfo(path).canonicalFilePath() != own)
        return true;
    const std::optional<FileIdentity> now = FileIdentityOf(QFile::encodeName(own).toStdString());
    if (!now || *now == *m_fileIdentity)
        return true;
    if (!GetPrompts())
        return false;
    const QString text = QString::fromUtf8(framework_strings::kAskToOverwriteChanged).arg(GetPathName());
    return GetPrompts()->MessageBox(GetOwnerWindow(), text, m_appName, MsgIcon::Exclamation, MsgButtons::YesNo)
        == MsgAnswer::Yes;
}

bool CDocument::DoFileSave()
{
    const QString& path = GetPathName();
    if (path.isEmpty() || !QFileInfo::exists(path) || IsReadOnlyFile(path))
        return DoSave(QString());
    return DoSave(path);
}
