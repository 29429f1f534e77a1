/*
 * Serves local files to the browser engine with a content type chosen from the file name. A path
 * becomes a URL in LocalFileSchemeUrl, and requestStarted turns it back, checks that it is a
 * regular file and replies with the open file.
 */
#include "framework/local_file_scheme.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>

QUrl LocalFileSchemeUrl(const QString& path)
{
    QUrl url;
    url.setScheme(QString::fromLatin1(kLocalFileScheme));
    // DecodedMode takes a percent sign literally, so a file named "a%20b.htm" keeps its name when
    // LocalPathOfSchemeUrl decodes the URL.
    url.setPath(path, QUrl::DecodedMode);
    return url;
}

QString LocalPathOfSchemeUrl(const QUrl& url)
{
    if (url.scheme() != QLatin1String(kLocalFileScheme))
        return {};
    return url.path(QUrl::FullyDecoded);
}

QByteArray ContentTypeForFile(const QString& path)
{
    // Matches by name alone; the contents are not read.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QString name = type.name();
    if (name == QLatin1String("text/plain"))
        return "text/plain;charset=Shift_JIS";
    if (type.isDefault() || name == QLatin1String("text/html"))
        return "text/html;charset=Shift_JIS";
    return name.toLatin1();
}

void LocalFileSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    const QString path = LocalPathOfSchemeUrl(job->requestUrl());
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto* file = new QFile(path);
    if (!file->open(QIODevice::ReadOnly)) {
        // Read before the delete, as the error is kept in the file object.
        const bool denied = file->error() == QFileDevice::PermissionsError;
        delete file;
        job->fail(denied ? QWebEngineUrlRequestJob::RequestDenied : QWebEngineUrlRequestJob::RequestFailed);
        return;
    }
    // The engine reads the device until the job ends.
    QObject::connect(job, &QObject::destroyed, file, &QObject::deleteLater);
    job->reply(ContentTypeForFile(path), file);
}
