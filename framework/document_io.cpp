#include "core_os/file_errors.h"
#include "core_os/file_stream.h"
#include "framework/archive.h"
#include "framework/document.h"
#include "framework/framework_strings.h"
#include "framework/prompts.h"
#include "framework/user_exception.h"

#include <QFile>
#include <QFileInfo>

#include <exception>
#include <memory>
#include <new>
#include <string>

namespace {

std::string EncodedPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FileMessage(int errorNumber, const QString& path)
{
    return QString::fromStdString(FileErrorMessage(FileErrorCauseOf(errorNumber), path.toStdString()));
}

} // namespace

void CDocument::ReportMessage(const QString& text, MsgIcon icon)
{
    if (m_prompts)
        m_prompts->MessageBox(m_owner, text, m_appName, icon, MsgButtons::Ok);
}

void CDocument::ReportSaveLoadException(const QString& path, const std::exception_ptr& error, bool saving)
{
    // The file errors name their cause; everything else gets the general
    // message of the operation.
    QString text = QString::fromUtf8(saving ? kMsgFailedToSaveDoc : kMsgFailedToOpenDoc);
    try {
        std::rethrow_exception(error);
    } catch (const StreamError& e) {
        text = FileMessage(e.ErrorNumber(), path);
    } catch (const CArchiveException& e) {
        if (e.m_cause == CArchiveException::endOfFile && !saving)
            text = QString::fromUtf8(kMsgInvalidFormat);
    } catch (...) { }
    ReportMessage(text, MsgIcon::Exclamation);
}

void CDocument::DeleteContents() { }

bool CDocument::OnNewDocument()
{
    DeleteContents();
    ClearPathName();
    m_fileIdentity.reset();
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const QString& path)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    m_loadCancelled = false;
    m_loadRejected = false;
    std::unique_ptr<FileReadStream> file;
    try {
        file = std::make_unique<FileReadStream>(EncodedPath(fullPath), true);
    } catch (...) {
        // Nothing was touched yet: the document keeps its state.
        ReportSaveLoadException(fullPath, std::current_exception(), false);
        return false;
    }
    // The file as it is read, for the check before it is saved over.
    const std::optional<FileIdentity> identity = FileIdentityOf(EncodedPath(fullPath));

    const bool wasModified = IsModified();
    DeleteContents();
    SetModifiedFlag(true);
    std::exception_ptr error;
    try {
        if (file->Size().value_or(1) != 0) {
            CArchive ar(*file, CArchive::load, EncodedPath(fullPath));
            Serialize(ar);
        }
    } catch (const CUserException&) {
        m_loadCancelled = true;
    } catch (const WrongFileKindException&) {
        m_loadRejected = true;
    } catch (...) {
        error = std::current_exception();
    }
    if (m_loadRejected) {
        // Not a document of this kind: it does not become the document's
        // file, so a save can never write over it.
        SetModifiedFlag(wasModified);
        return false;
    }
    if (error || m_loadCancelled) {
        file.reset();
        if (error)
            ReportSaveLoadException(fullPath, error, false);
        // What the view holds now may be half a project: start afresh.
        SetTitle(QString::fromUtf8(framework_strings::kUntitled));
        ClearPathName();
        OnNewDocument();
        SetModifiedFlag(false);
        return false;
    }
    file.reset();

    SetModifiedFlag(false);
    SetPathName(fullPath);
    m_fileIdentity = identity;
    m_identityPath = fullPath;
    return true;
}

bool CDocument::OnSaveDocument(const QString& path)
{
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    try {
        // The bytes go to a new file beside the target, which replaces it
        // only once everything was written; on any failure the stream
        // removes the new file and the old one stays as it was.
        FileWriteStream file(EncodedPath(fullPath));
        CArchive ar(file, CArchive::store, EncodedPath(fullPath));
        Serialize(ar);
        file.Commit();
    } catch (...) {
        ReportSaveLoadException(fullPath, std::current_exception(), true);
        return false;
    }
    SetModifiedFlag(false);
    SetPathName(fullPath);
    m_fileIdentity = FileIdentityOf(EncodedPath(fullPath));
    m_identityPath = fullPath;
    return true;
}

void CDocument::Serialize(CArchive&) { }
