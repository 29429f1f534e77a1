/*
 * Writes the tags text of some lines to a sink, as a bare fragment or as a whole page. Both public
 * overloads lead to WriteLinesRendered, which writes head, tags and tail in that order and picks
 * the tags writer from the encoding and keepUnicode. The head is complete before its first byte is
 * written, so a bad language tag throws while the sink is still untouched.
 */
#include "core_gradient/rendered_output.h"

#include "core_gradient/page.h"
#include "core_text/code_page.h"

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Only the length is used, for the insert positions in HeadOf, so the page head must begin with
// exactly this text.
constexpr std::string_view kHtmlOpen = "<html>";
constexpr std::string_view kUtf8Head = "<head><meta charset=\"utf-8\"></head>";
constexpr std::string_view kShiftJisHead = "<head><meta charset=\"Shift_JIS\"></head>";

constexpr std::string_view kDefaultUtf8Lang = "ja";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Accepts hyphen-separated subtags of 1 to 8 letters or digits, the first of letters only:
// "zh-Hant-TW" passes, "1a" does not.
bool IsLanguageTag(std::string_view tag)
{
    std::size_t subtag = 0;
    bool first = true;
    // Runs one step past the end so that the last subtag is closed like the others, which rejects
    // both an empty tag and "ja-".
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

namespace {

// The page's head: the preview page's, in the output's encoding, with the
// character set and the language declared as asked.
std::string HeadOf(const RenderRequest& request)
{
    const bool utf8 = request.encoding == TagsEncoding::Utf8;
    const std::string_view lang = request.lang ? std::string_view(*request.lang)
        : utf8                                 ? kDefaultUtf8Lang
                                               : std::string_view();
    // An explicitly empty language skips the check and leaves the attribute out, even for UTF-8.
    // Any other value goes into the attribute unescaped, so it must pass.
    if (!lang.empty() && !IsLanguageTag(lang))
        throw std::invalid_argument("not a language tag: '" + std::string(lang) + "'");
    std::string head = PageHead(request.background, request.font, request.dpi);
    if (utf8)
        head = Utf8FromCp932(head);
    // The character set goes in first, at offset 6; the language then goes in at offset 5, before
    // the closing bracket. In the other order the language would shift the first position.
    if (request.declareCharset)
        head.insert(kHtmlOpen.size(), utf8 ? kUtf8Head : kShiftJisHead);
    if (!lang.empty())
        head.insert(kHtmlOpen.size() - 1, " lang=\"" + std::string(lang) + "\"");
    return head;
}

template <class Lines>
void WriteLinesRendered(const RenderRequest& request, const Lines& lines, ByteSink& out)
{
    if (request.page)
        out.Write(HeadOf(request));
    if (request.keepUnicode && request.encoding == TagsEncoding::Utf8) {
        if constexpr (std::is_same_v<Lines, std::span<const std::string_view>>) {
            WriteUnicodeTagsText(lines, request.corners, request.style, out, request.measure);
        } else {
            // The views point into the caller's strings, which outlive this call; the text itself
            // is not copied.
            const std::vector<std::string_view> views(lines.begin(), lines.end());
            WriteUnicodeTagsText(views, request.corners, request.style, out, request.measure);
        }
    } else {
        WriteTagsText(lines, request.corners, request.style, out, request.encoding);
    }
    if (request.page)
        out.Write(kPageTail);
}

} // namespace

void WriteRenderedOutput(const RenderRequest& request, std::span<const std::string_view> lines, ByteSink& out)
{
    WriteLinesRendered(request, lines, out);
}

template <class Lines>
requires std::same_as<Lines, std::vector<std::string>>
void WriteRenderedOutput(const RenderRequest& request, const Lines& lines, ByteSink& out)
{
    WriteLinesRendered(request, lines, out);
}

// The template's body is visible only here, so this instantiation provides the definition that
// other source files link to.
template void WriteRenderedOutput(const RenderRequest&, const std::vector<std::string>&, ByteSink&);
