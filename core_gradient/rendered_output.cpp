#include "core_gradient/rendered_output.h"

#include "core_base/code_page.h"
#include "core_gradient/preview_page.h"

#include <stdexcept>
#include <string>

namespace {

constexpr std::string_view kHtmlOpen = "<html>";
constexpr std::string_view kUtf8Head = "<head><meta charset=\"utf-8\"></head>";
constexpr std::string_view kShiftJisHead = "<head><meta charset=\"Shift_JIS\"></head>";

constexpr std::string_view kDefaultUtf8Lang = "ja";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

bool IsLanguageTag(std::string_view tag)
{
    std::size_t subtag = 0;
    bool first = true;
    for (std::size_t i = 0; i <= tag.size(); ++i) {
        if (i == tag.size() || tag[i] == '-') {
            if (subtag == 0)
                return false;
            subtag = 0;
            first = false;
            continue;
        }
        const char c = tag[i];
        if (!(IsAsciiLetter(c) || (!first && IsAsciiDigit(c))) || ++subtag > 8)
            return false;
    }
    return true;
}

void WriteRenderedOutput(const RenderRequest& request, std::span<const std::string_view> lines, ByteSink& out)
{
    const bool utf8 = request.encoding == TagsEncoding::Utf8;
    if (request.page) {
        const std::string_view lang = request.lang ? std::string_view(*request.lang)
            : utf8                                 ? kDefaultUtf8Lang
                                                   : std::string_view();
        if (!lang.empty() && !IsLanguageTag(lang))
            throw std::invalid_argument("not a language tag: '" + std::string(lang) + "'");
        std::string head = PreviewPageHead(request.background, request.font, request.dpi);
        if (utf8)
            head = Utf8FromCp932(head);
        head.insert(kHtmlOpen.size(), utf8 ? kUtf8Head : kShiftJisHead);
        if (!lang.empty())
            head.insert(kHtmlOpen.size() - 1, " lang=\"" + std::string(lang) + "\"");
        out.Write(head);
    }
    if (request.keepUnicode && utf8)
        WriteUnicodeTagsText(lines, request.corners, request.style, out, request.measure);
    else
        WriteTagsText(lines, request.corners, request.style, out, request.encoding);
    if (request.page)
        out.Write(kPreviewPageTail);
}
