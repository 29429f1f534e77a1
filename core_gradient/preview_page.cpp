/*
 * Builds the HTML page that shows the tags text in the chosen font and background.
 * BuildPreviewPage joins head, tags and tail in one string; a caller that writes the parts itself
 * needs only PreviewPageHead and the tail constant.
 */
#include "core_gradient/preview_page.h"

#include "core_base/paths.h"
#include "core_gradient/tags_text.h"

#include <cstdint>

namespace {

// 32-bit two's-complement arithmetic that wraps instead of overflowing.
std::int32_t Wrap(std::uint32_t v) { return static_cast<std::int32_t>(v); }

} // namespace

int LogHeightToPoints(const LOGFONT& font, int logPixelsY)
{
    if (logPixelsY <= 0)
        return 0;
    // The screen's default mapping leaves logical units as device units.
    std::int32_t y = Wrap(0u - std::uint32_t(font.lfHeight));
    // 720 is 72 points per inch times ten. A height of -17 at 96 pixels per inch gives 12240 / 96
    // = 127 tenths, and (127 + 5) / 10 = 13 points.
    y = Wrap(std::uint32_t(y) * 720u);
    y = y / std::int32_t(logPixelsY);
    return Wrap(std::uint32_t(y) + 5u) / 10;
}

std::string PreviewPageHead(COLORREF background, const LOGFONT& font, int logPixelsY)
{
    std::string head = "<html><body bgcolor=\"";
    head += ColorToHtml(background);
    head += "\" style=\"font-family:'";
    // The name stands in single quotes within a double-quoted attribute; EscapeFaceName leaves
    // neither quote in it.
    head += EscapeFaceName(font.faceName());
    head += "';font-style:";
    head += font.lfItalic != 0 ? "italic;" : "normal;";
    head += "font-weight:";
    head += std::to_string(font.lfWeight);
    head += ";font-size:";
    head += std::to_string(LogHeightToPoints(font, logPixelsY));
    head += "pt;";
    head += "\">\r\n\r\n";
    return head;
}

std::string BuildPreviewPage(COLORREF background, const LOGFONT& font, std::string_view tags, int logPixelsY)
{
    const std::string head = PreviewPageHead(background, font, logPixelsY);
    std::string page;
    page.reserve(head.size() + tags.size() + std::size(kPreviewPageTail) - 1);
    page += head;
    page += tags;
    page += kPreviewPageTail;
    return page;
}

std::optional<std::string> TempPreviewPath(std::string_view exePath) { return SiblingOfExecutable(exePath, ".tmp"); }
