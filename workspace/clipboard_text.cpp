#include "workspace/clipboard_text.h"

#include "core_base/code_page.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <memory>
#include <new>

namespace {

constexpr std::size_t kPieceBytes = 1 << 20;

// The text as UTF-8, converted in pieces that end after a byte that can be
// no part of a two-byte character, so that only one whole copy is held; the
// tags text is mostly ASCII, so UTF-8 is hardly larger than it.
QByteArray Utf8TextFromCp932(std::string_view cp932)
{
    QByteArray out;
    out.reserve(qsizetype(cp932.size()) + qsizetype(cp932.size() / 8));
    while (!cp932.empty()) {
        std::size_t end = std::min(cp932.size(), kPieceBytes);
        while (end < cp932.size() && static_cast<unsigned char>(cp932[end - 1]) >= 0x40)
            ++end;
        const std::string piece = Utf8FromCp932(cp932.substr(0, end));
        out.append(piece.data(), qsizetype(piece.size()));
        cp932.remove_prefix(end);
    }
    return out;
}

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
        data = std::make_unique<QMimeData>();
        data->setData(QStringLiteral("text/plain"), Utf8TextFromCp932(cp932));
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
