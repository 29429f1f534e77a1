#include "workspace/clipboard_text.h"

#include "framework/qt_code_page.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>
#include <new>

namespace {

QClipboard* OpenClipboard()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

} // namespace

bool SetClipboardText(std::string_view cp932)
{
    QClipboard* clipboard = OpenClipboard();
    if (!clipboard)
        return false;
    std::unique_ptr<QMimeData> data;
    try {
        const QString text = QStringFromCp932(cp932);
        data = std::make_unique<QMimeData>();
        data->setText(text);
    } catch (const std::bad_alloc&) {
        clipboard->clear();
        return true;
    }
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
