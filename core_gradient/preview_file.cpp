#include "core_gradient/preview_page.h"

#include "core_base/byte_stream.h"

#include <memory>

PreviewWriteResult WritePreviewFile(const std::string& path, COLORREF background, const LOGFONT& font,
                                    std::string_view tags, int logPixelsY)
{
    std::unique_ptr<FileWriteStream> file;
    try {
        file = std::make_unique<FileWriteStream>(path);
    } catch (const StreamError&) {
        return {PreviewWriteResult::Status::NotOpened, 0};
    }
    const std::string page = BuildPreviewPage(background, font, tags, logPixelsY);
    try {
        file->Write(page.data(), page.size());
        file->Commit();
    } catch (const StreamError& e) {
        return {PreviewWriteResult::Status::Failed, e.ErrorNumber()};
    }
    return {};
}
