/*
 * Writes the preview page to a file and turns stream errors into a status for the caller.
 */
#include "core_gradient/preview_page.h"

#include "core_base/byte_stream.h"

#include <iterator>
#include <memory>

PreviewWriteResult WritePreviewFile(const std::string& path, COLORREF background, const LOGFONT& font,
                                    std::string_view tags, int logPixelsY)
{
    // Declared outside both try blocks, so that a failed open is told apart from a failed write,
    // which also carries the error number.
    std::unique_ptr<FileWriteStream> file;
    try {
        file = std::make_unique<FileWriteStream>(path);
    } catch (const StreamError&) {
        return {PreviewWriteResult::Status::NotOpened, 0};
    }
    // In its three parts: the tags text, nearly all of the page, is not copied.
    const std::string head = PreviewPageHead(background, font, logPixelsY);
    try {
        file->Write(head.data(), head.size());
        file->Write(tags.data(), tags.size());
        file->Write(kPreviewPageTail, std::size(kPreviewPageTail) - 1);
        // Inside the try, so a failing commit is reported as Failed as well.
        file->Commit();
    } catch (const StreamError& e) {
        return {PreviewWriteResult::Status::Failed, e.ErrorNumber()};
    }
    return {};
}
