// The web edition's module: a plain C interface over the core, so that the
// page gets exactly the bytes that the desktop program and tintwr-render
// make. Strings cross as byte buffers in the module's memory; the page reads
// a result through tw_result/tw_result_size and decodes it itself.
//
// The module holds one project (corners, background, font) that rendering
// and saving both use, as the desktop's document does.

#include "core_base/code_page.h"
#include "core_base/point_font.h"
#include "core_base/text_lines.h"
#include "core_base/win_types.h"
#include "core_gradient/preview_page.h"
#include "core_gradient/rendered_output.h"
#include "core_project/face_names.h"
#include "core_project/project_codec.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <emscripten/emscripten.h>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kDpi = 96;
constexpr int kDefaultSizeTenths = 120;

enum Slot { kOutput, kLacking, kFace, kError, kSlots };

// The preview's last tags, to tell which lines a change touched.
struct PreviewLines
{
    std::string tags;
    std::vector<std::size_t> starts; // where each line begins in tags, and tags.size() last
};

struct State
{
    ProjectRecord project;
    std::array<std::string, kSlots> results;
    PreviewLines preview;
    std::size_t changedFirst = 0, changedRemoved = 0, changedAdded = 0;
    // The language of the pages rendered; unset, the encoding's default.
    std::optional<std::string> lang;
};

State& Module()
{
    static State state;
    return state;
}

COLORREF FromRgb(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::uint32_t ToRgb(COLORREF c)
{
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

void ResetProject(ProjectRecord& p)
{
    p = ProjectRecord{};
    p.corners = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)};
    p.background = RGB(255, 255, 255);
    p.font = MakePointFont(kDefaultSizeTenths, Cp932FromUtf8(faces::kProportionalGothic), kDpi);
}

// The text as CP932 bytes: UTF-8 (a leading byte-order mark skipped) or
// UTF-16LE, a character that CP932 lacks becoming a similar one or "?".
std::string Cp932Of(const char* data, std::size_t size, bool utf16)
{
    if (utf16) {
        std::u16string units(size / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = char16_t(std::uint8_t(data[2 * i]) | (std::uint8_t(data[2 * i + 1]) << 8));
        return Cp932FromUtf16(units);
    }
    return Cp932FromUtf8(WithoutUtf8ByteOrderMark(std::string_view(data, size)));
}

// UTF-16LE bytes as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8OfUtf16(const char* data, std::size_t size)
{
    std::string out;
    auto unit = [data](std::size_t i) {
        return std::uint32_t(std::uint8_t(data[2 * i]) | (std::uint8_t(data[2 * i + 1]) << 8));
    };
    const std::size_t n = size / 2;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t c = unit(i);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(++i) - 0xDC00);
        else if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The distinct characters of the UTF-8 text that CP932 does not hold as
// they are, in the order they first appear, each followed by a zero byte.
std::string LackingCharacters(std::string_view utf8)
{
    std::string lacking;
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = std::uint8_t(utf8[i]);
        std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (n > utf8.size() - i)
            n = utf8.size() - i;
        const std::string_view ch = utf8.substr(i, n);
        i += n;
        if (n == 1)
            continue;
        if (Utf8FromCp932(Cp932FromUtf8(ch)) == ch)
            continue;
        bool known = false;
        for (const std::string& s : seen)
            known = known || s == ch;
        if (!known) {
            seen.emplace_back(ch);
            lacking.append(ch).push_back('\0');
        }
    }
    return lacking;
}

// Where each line of a tags text begins (lines end "<br>" CR LF), and the
// text's size last.
std::vector<std::size_t> LineStarts(std::string_view tags)
{
    constexpr std::string_view kEnd = "<br>\r\n";
    std::vector<std::size_t> starts{0};
    for (std::size_t at = tags.find(kEnd); at != std::string_view::npos; at = tags.find(kEnd, at + kEnd.size()))
        starts.push_back(at + kEnd.size());
    if (starts.back() != tags.size())
        starts.push_back(tags.size());
    return starts;
}

// The style's switches as the page passes them, one bit each.
enum StyleFlag { kMerge = 1, kKeepBlanks = 2, kOklab = 4, kPalette256 = 8, kRawControls = 16, kMarkdown = 32 };

TagsStyle StyleOf(TagsFormat format, int flags)
{
    TagsStyle style;
    style.format = format;
    style.merge = (flags & kMerge) != 0;
    style.keepBlanks = (flags & kKeepBlanks) != 0 && format != TagsFormat::Ansi;
    style.blend = (flags & kOklab) ? GradientBlend::Oklab : GradientBlend::Rgb;
    style.ansiColours = (flags & kPalette256) ? AnsiColours::Palette256 : AnsiColours::Direct;
    style.controls = (flags & kRawControls) ? ControlChars::Raw : ControlChars::Visible;
    style.markdown = (flags & kMarkdown) != 0;
    return style;
}

int Fail(const char* what)
{
    Module().results[kError] = what;
    return -1;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void* tw_alloc(std::size_t size) { return std::malloc(size ? size : 1); }
EMSCRIPTEN_KEEPALIVE void tw_free(void* p) { std::free(p); }

EMSCRIPTEN_KEEPALIVE const char* tw_result(int slot) { return Module().results.at(slot).data(); }
EMSCRIPTEN_KEEPALIVE std::size_t tw_result_size(int slot) { return Module().results.at(slot).size(); }
EMSCRIPTEN_KEEPALIVE void tw_release(int slot) { std::string().swap(Module().results.at(slot)); }

// A new project: black corners, a white page, the default face at 12 points.
EMSCRIPTEN_KEEPALIVE void tw_reset() { ResetProject(Module().project); }

EMSCRIPTEN_KEEPALIVE void tw_set_corner(int i, std::uint32_t rgb) { Module().project.corners.at(i) = FromRgb(rgb); }
EMSCRIPTEN_KEEPALIVE std::uint32_t tw_corner(int i) { return ToRgb(Module().project.corners.at(i)); }
EMSCRIPTEN_KEEPALIVE void tw_set_background(std::uint32_t rgb) { Module().project.background = FromRgb(rgb); }
EMSCRIPTEN_KEEPALIVE std::uint32_t tw_background() { return ToRgb(Module().project.background); }

// The page's font: the face (UTF-8, at most 31 bytes in CP932; longer is
// refused), its size in tenths of a point at 96 pixels per inch, its weight
// and italic. Fields the page does not show keep what the project had.
EMSCRIPTEN_KEEPALIVE int tw_set_font(const char* face, std::size_t faceSize, int sizeTenths, int weight, int italic)
{
    const std::string cp932 = Cp932FromUtf8(std::string_view(face, faceSize));
    if (cp932.size() > LF_FACESIZE - 1)
        return Fail("face name too long");
    if (sizeTenths <= 0 || sizeTenths > 72000)
        return Fail("font size out of range");
    LOGFONT& font = Module().project.font;
    font.setFaceName(cp932);
    font.lfHeight = MakePointFont(sizeTenths, "", kDpi).lfHeight;
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    return 0;
}

// The font as the page shows it: the face in UTF-8 (result slot 2) and the
// size in whole points, as the page's CSS gets it.
EMSCRIPTEN_KEEPALIVE int tw_font_points()
{
    State& m = Module();
    m.results[kFace] = Utf8FromCp932(m.project.font.faceName());
    return LogHeightToPoints(m.project.font, kDpi);
}
// The face as the page's CSS names it, in UTF-8 (result slot 2): a quoted
// string that the same escaping as the downloaded page keeps whole, for the
// live preview's style.
EMSCRIPTEN_KEEPALIVE void tw_font_family()
{
    State& m = Module();
    m.results[kFace] = "'" + Utf8FromCp932(EscapeFaceName(m.project.font.faceName())) + "'";
}
EMSCRIPTEN_KEEPALIVE int tw_font_weight() { return Module().project.font.lfWeight; }
EMSCRIPTEN_KEEPALIVE int tw_font_italic() { return Module().project.font.lfItalic != 0; }

// The language that pages get, as <html lang="...">: given, the tag (UTF-8;
// empty for none; refused unless it is a language tag); not given, "ja" in
// UTF-8 and none in Shift_JIS. Returns 0, or -1 with a message in slot 3.
EMSCRIPTEN_KEEPALIVE int tw_set_lang(const char* tag, std::size_t size, int given)
{
    State& m = Module();
    if (!given) {
        m.lang.reset();
        return 0;
    }
    const std::string_view lang(tag, size);
    if (!lang.empty() && !IsLanguageTag(lang))
        return Fail("not a language tag (such as ja or en-US)");
    m.lang = std::string(lang);
    return 0;
}

// Renders the text (UTF-8 or UTF-16LE, lines ended by CR LF as the edit
// holds them) under the project's corners: format 0 font, 1 span,
// 2 bbcode, 3 ansi; flags: 1 merge, 2 keep blanks, 4 OKLab blend, 8 the
// xterm 256-colour palette for ansi, 16 ansi's control characters of the
// text as they are (else as stand-ins), 32 Markdown's characters as
// references (font and span tags only); the tags alone or the whole page
// in the language of tw_set_lang; UTF-8 bytes with
// every character kept, or CP932 bytes with a similar character or "?" for
// those it lacks.
// The output goes to slot 0, the characters CP932 lacks to slot 1. Returns
// 0, or -1 with a message in slot 3.
EMSCRIPTEN_KEEPALIVE int tw_render(
    const char* text, std::size_t size, int utf16, int format, int flags, int cp932Out, int page)
{
    State& m = Module();
    if (format < 0 || format > 3)
        return Fail("unknown format");
    if (page && format >= 2)
        return Fail("a page is made of font or span tags only");
    if (cp932Out && format == 2 && (flags & kKeepBlanks))
        return Fail("keeping blanks in BBCode needs UTF-8: Shift_JIS has no no-break space");
    if ((flags & kMarkdown) && (page || format >= 2))
        return Fail("Markdown's references are for font or span tags, not for a page or other formats");
    try {
        // UTF-8 output keeps every character, as tintwr-render's does; the
        // Shift_JIS output has the characters CP932 holds, as the desktop's.
        const std::string utf8 = utf16 ? Utf8OfUtf16(text, size) : std::string(text, size);
        m.results[kLacking] = LackingCharacters(utf8);
        const std::string bytes
            = cp932Out ? Cp932Of(text, size, utf16 != 0) : std::string(WithoutUtf8ByteOrderMark(utf8));
        const std::vector<std::string_view> lines = SplitLineViews(EditText(bytes));
        RenderRequest request;
        request.corners = m.project.corners;
        request.style = StyleOf(static_cast<TagsFormat>(format), flags);
        request.encoding = cp932Out ? TagsEncoding::Cp932 : TagsEncoding::Utf8;
        request.keepUnicode = !cp932Out;
        request.page = page != 0;
        request.background = m.project.background;
        request.font = m.project.font;
        request.dpi = kDpi;
        request.lang = m.lang;
        std::string& out = m.results[kOutput];
        out.clear();
        StringSink sink(out);
        WriteRenderedOutput(request, lines, sink);
        return 0;
    } catch (const std::bad_alloc&) {
        std::string().swap(m.results[kOutput]);
        return Fail("out of memory");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

// The preview's tags (span, merged, UTF-8, every character kept; flags
// as tw_render's, for the blanks and the blend) of the text, compared line by line with the last ones: slot 0 gets only
// the lines that changed, and tw_preview_first/removed/added say which: the lines from first on, removed of the old
// ones, became these added lines. Returns 0, or -1 with a message in slot 3.
EMSCRIPTEN_KEEPALIVE int tw_preview(const char* text, std::size_t size, int flags)
{
    State& m = Module();
    try {
        PreviewLines next;
        const std::string_view utf8 = WithoutUtf8ByteOrderMark(std::string_view(text, size));
        const std::vector<std::string_view> lines = SplitLineViews(EditText(utf8));
        RenderRequest request;
        request.corners = m.project.corners;
        request.style = StyleOf(TagsFormat::Span, flags | kMerge);
        request.keepUnicode = true;
        StringSink sink(next.tags);
        WriteRenderedOutput(request, lines, sink);
        next.starts = LineStarts(next.tags);
        m.results[kLacking] = LackingCharacters(utf8);

        const PreviewLines& last = m.preview;
        const std::size_t oldCount = last.starts.empty() ? 0 : last.starts.size() - 1;
        const std::size_t newCount = next.starts.size() - 1;
        auto line = [](const PreviewLines& p, std::size_t i) {
            return std::string_view(p.tags).substr(p.starts[i], p.starts[i + 1] - p.starts[i]);
        };
        std::size_t first = 0;
        while (first < oldCount && first < newCount && line(last, first) == line(next, first))
            ++first;
        std::size_t same = 0;
        while (same < oldCount - first && same < newCount - first
            && line(last, oldCount - 1 - same) == line(next, newCount - 1 - same))
            ++same;
        m.changedFirst = first;
        m.changedRemoved = oldCount - first - same;
        m.changedAdded = newCount - first - same;
        m.results[kOutput].assign(next.tags, next.starts[first], next.starts[newCount - same] - next.starts[first]);
        m.preview = std::move(next);
        return 0;
    } catch (const std::bad_alloc&) {
        m.preview = {};
        return Fail("out of memory");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

EMSCRIPTEN_KEEPALIVE std::size_t tw_preview_first() { return Module().changedFirst; }
EMSCRIPTEN_KEEPALIVE std::size_t tw_preview_removed() { return Module().changedRemoved; }
EMSCRIPTEN_KEEPALIVE std::size_t tw_preview_added() { return Module().changedAdded; }
EMSCRIPTEN_KEEPALIVE void tw_preview_forget() { Module().preview = {}; }

// Reads a project file's bytes into the project: 0 read, 1 wrong magic,
// 2 data ended (then nothing changes). Its text goes to slot 0 in UTF-8.
EMSCRIPTEN_KEEPALIVE int tw_project_read(const std::uint8_t* data, std::size_t size)
{
    State& m = Module();
    try {
        MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
        ProjectRecord record;
        ResetProject(record);
        const ReadOutcome outcome = ReadProject(stream, record);
        if (outcome != ReadOutcome::Read)
            return outcome == ReadOutcome::WrongMagic ? 1 : 2;
        m.project = std::move(record);
        m.results[kOutput] = Utf8FromCp932(EditText(m.project.text));
        return 0;
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

// The project with this text (as tw_render takes it) as a project file's
// bytes, in slot 0.
EMSCRIPTEN_KEEPALIVE int tw_project_write(const char* text, std::size_t size, int utf16)
{
    State& m = Module();
    try {
        const std::string cp932 = Cp932Of(text, size, utf16 != 0);
        ProjectRecord record = m.project;
        record.text = JoinLines(SplitLineViews(EditText(cp932)));
        MemoryStream stream;
        WriteProject(record, stream);
        const auto& bytes = stream.Data();
        m.results[kOutput].assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return 0;
    } catch (const std::bad_alloc&) {
        return Fail("out of memory");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

} // extern "C"
