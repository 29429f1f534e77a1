/*
 * Puts UTF-8 text on the system clipboard and tells whether it holds any; both operations go
 * through one helper that yields null unless a GUI application object exists.
 */
#include "workspace/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <memory>

namespace {

QClipboard* OpenClipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

bool SetClipboardUtf8(const QByteArray& utf8, bool html)
{
    QClipboard* clipboard = OpenClipboard();
    if (!clipboard)
        return false;
    auto data = std::make_unique<QMimeData>();
    data->setData(QStringLiteral("text/plain"), utf8);
    if (html)
        data->setData(QStringLiteral("text/html"), utf8);
    // The clipboard takes ownership, so the unique_ptr must let go here.
    clipboard->setMimeData(data.release());
    return true;
}

bool ClipboardHasText()
{
    QClipboard* clipboard = OpenClipboard();
    if (!clipboard)
        return false;
    const QMimeData* data = clipboard->mimeData();
    return data && data->hasText();
}
