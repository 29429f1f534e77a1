#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Local files handed to the browser engine under a scheme of our own. The
// preview page carries no charset declaration and the engine would guess
// its charset (short Japanese pages come out as Latin-1); served this way,
// every page is read as Shift_JIS, and a reload reads the file again.
inline constexpr char kLocalFileScheme[] = "tintwr-file";

// The URL under which the file at the absolute path is served.
QUrl LocalFileSchemeUrl(const QString& path);
// The local path that such a URL names; empty for any other URL.
QString LocalPathOfSchemeUrl(const QUrl& url);

// "text/html;charset=Shift_JIS" for pages and for files of no known type
// (the preview file's ".tmp"), "text/plain;charset=Shift_JIS" for plain
// text, the type of the name's extension for everything else (images,
// style sheets), so that resources beside a page still load.
QByteArray ContentTypeForFile(const QString& path);

class LocalFileSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override;
};
