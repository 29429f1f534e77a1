#include "core_gradient/rendered_output.h"

#include "core_base/code_page.h"
#include "core_gradient/preview_page.h"

#include <string>

namespace {

constexpr std::string_view kHtmlOpen = "<html>";
constexpr std::string_view kUtf8Head = "<head><meta charset=\"utf-8\"></head>";
constexpr std::string_view kShiftJisHead = "<head><meta charset=\"Shift_JIS\"></head>";

} // namespace

void WriteRenderedOutput(const RenderRequest& request, std::span<const std::string_view> lines, ByteSink& out)
{
    const bool utf8 = request.encoding == TagsEncoding::Utf8;
    if (request.page) {
        std::string head = PreviewPageHead(request.background, request.font, request.dpi);
        if (utf8)
            head = Utf8FromCp932(head);
        head.insert(kHtmlOpen.size(), utf8 ? kUtf8Head : kShiftJisHead);
        out.Write(head);
    }
    if (request.keepUnicode && utf8)
        WriteUnicodeTagsText(lines, request.corners, request.style, out, request.measure);
    else
        WriteTagsText(lines, request.corners, request.style, out, request.encoding);
    if (request.page)
        out.Write(kPreviewPageTail);
}
