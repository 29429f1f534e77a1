// The web edition's module: a plain C interface over the core, so that the
// page gets exactly the bytes that the desktop program and tintwr-render
// make. Strings cross as byte buffers in the module's memory; the page reads
// a result through tw_result/tw_result_size and decodes it itself.
//
// The module holds one project (corners, background, font) that rendering
// and saving both use, as the desktop's document does.

#include "core_base/point_font.h"
#include "core_base/win_types.h"
#include "core_gradient/page.h"
#include "core_gradient/rendered_output.h"
#include "core_options/color_syntax.h"
#include "core_options/option_rules.h"
#include "core_options/presets.h"
#include "core_project/face_names.h"
#include "core_project/project_codec.h"
#include "core_text/code_page.h"
#include "core_text/text_lines.h"
#include "libtintwr/tintwr.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <emscripten/emscripten.h>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr int kDpi = 96;
constexpr int kDefaultSizeTenths = 120;
constexpr int kMostSizeTenths = 100000;

enum Slot { kOutput, kLacking, kFace, kError, kSlots };

// The preview's last text as lines, what their tags were made under and
// how each measured, to tell which lines a change touched and to make the
// tags of those alone when the others' colours stay.
struct PreviewLines
{
    bool made = false;
    std::array<COLORREF, 4> corners{};
    int flags = 0;
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> lines; // each line's offset and size in text
    std::vector<UnicodeMeasure> measures; // each line's
    UnicodeMeasure measure; // the whole text's

    std::string_view line(std::size_t i) const
    {
        return std::string_view(text).substr(lines[i].first, lines[i].second);
    }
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

// Whether CP932 holds each code point as it is, worked out once per code
// point on first sight: bit 1 known, bit 2 lacking, bit 4 already listed by
// the call under way.
enum Verdict : std::uint8_t { kKnown = 1, kLacks = 2, kListed = 4 };
constexpr std::uint32_t kCodePoints = 0x110000;

std::vector<std::uint8_t>& Verdicts()
{
    static std::vector<std::uint8_t> verdicts(kCodePoints, 0);
    return verdicts;
}

// The code point of the UTF-8 sequence at the start of s and its length, or
// a length of 0 when it is not a well-formed sequence.
std::pair<std::uint32_t, std::size_t> DecodeUtf8(std::string_view s)
{
    const auto b = std::uint8_t(s[0]);
    const std::size_t n = b < 0x80 ? 1
        : b >= 0xC2 && b < 0xE0    ? 2
        : b >= 0xE0 && b < 0xF0    ? 3
        : b >= 0xF0 && b < 0xF5    ? 4
                                   : 0;
    if (n == 0 || n > s.size())
        return {0, 0};
    std::uint32_t c = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        const auto t = std::uint8_t(s[i]);
        if ((t & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (t & 0x3F);
    }
    constexpr std::array<std::uint32_t, 5> kLeast = {0, 0, 0x80, 0x800, 0x10000};
    if (c < kLeast.at(n) || c >= kCodePoints || (c >= 0xD800 && c < 0xE000))
        return {0, 0};
    return {c, n};
}

// The distinct characters of the UTF-8 text that CP932 does not hold as
// they are, in the order they first appear, each followed by a zero byte.
// One table lookup per character: a long text of many distinct characters
// costs no more per character than a short one.
std::string LackingCharacters(std::string_view utf8)
{
    std::vector<std::uint8_t>& verdicts = Verdicts();
    std::string lacking;
    std::vector<std::uint32_t> listed;
    for (std::size_t i = 0; i < utf8.size();) {
        if (std::uint8_t(utf8[i]) < 0x80) {
            ++i;
            continue;
        }
        const auto [c, n] = DecodeUtf8(utf8.substr(i));
        if (n == 0) {
            // Not UTF-8: one byte that no code page character decodes to.
            ++i;
            continue;
        }
        const std::string_view ch = utf8.substr(i, n);
        i += n;
        std::uint8_t& v = verdicts[c];
        if (!(v & kKnown))
            v = kKnown | (Utf8FromCp932(Cp932FromUtf8(ch)) == ch ? 0 : kLacks);
        if ((v & (kLacks | kListed)) == kLacks) {
            v |= kListed;
            listed.push_back(c);
            lacking.append(ch).push_back('\0');
        }
    }
    for (const std::uint32_t c : listed)
        verdicts[c] &= std::uint8_t(~kListed);
    return lacking;
}

// The lacking characters of the text, made again only when the text is
// not the one they were last made of.
const std::string& LackingCharactersOf(std::string_view utf8)
{
    static std::string text;
    static std::string lacking;
    static bool made = false;
    if (!made || utf8 != text) {
        lacking = LackingCharacters(utf8);
        text.assign(utf8);
        made = true;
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
    style.ansiColors = (flags & kPalette256) ? AnsiColors::Palette256 : AnsiColors::Direct;
    style.controls = (flags & kRawControls) ? ControlChars::Raw : ControlChars::Visible;
    style.markdown = (flags & kMarkdown) != 0;
    return style;
}

// A failure: the status negated as the call's result, its words (English,
// for logs; the page says the status in its own language) in slot 3.
int Fail(tintwr_status status, std::string what)
{
    Module().results[kError] = std::move(what);
    return -int(status);
}

int FailOf(const OptionError& error)
{
    const tintwr_status status = error.kind == OptionErrorKind::Conflict ? TINTWR_OPTION_CONFLICT
        : error.kind == OptionErrorKind::BadColor                        ? TINTWR_BAD_COLOR
        : error.kind == OptionErrorKind::ColorCount                      ? TINTWR_BAD_COLOR_COUNT
                                                                         : TINTWR_BAD_OPTION;
    return Fail(status, error.message);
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
    std::string cp932;
    if (const OptionError error = FaceNameToCp932(std::string_view(face, faceSize), cp932))
        return FailOf(error);
    if (sizeTenths < 1 || sizeTenths > kMostSizeTenths)
        return Fail(TINTWR_BAD_OPTION, "font size out of range");
    LOGFONT& font = Module().project.font;
    // A field the page shows as it was keeps its bytes: a project's height
    // that is no whole number of points, or bytes after its face's end.
    if (font.faceName() != cp932)
        font.setFaceName(cp932);
    if (sizeTenths != LogHeightToPoints(font, kDpi) * 10)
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

// A colour in any of tintwr-render's forms ("#f80", "rgb(1, 2, 3)",
// "rebeccapurple", ...) as 0xRRGGBB, or the negated TINTWR_BAD_COLOR.
EMSCRIPTEN_KEEPALIVE int tw_parse_color(const char* text, std::size_t size)
{
    const std::optional<COLORREF> color = ParseColor(std::string_view(text, size));
    return color ? int(ToRgb(*color)) : -int(TINTWR_BAD_COLOR);
}

// The presets' names and corners, index from 0: 0 with the name in slot 0,
// or -1 past the last.
EMSCRIPTEN_KEEPALIVE int tw_preset(int index)
{
    const std::vector<std::string> names = PresetNames();
    if (index < 0 || std::size_t(index) >= names.size())
        return -1;
    Module().results[kOutput] = names[std::size_t(index)];
    return 0;
}
EMSCRIPTEN_KEEPALIVE std::uint32_t tw_preset_corner(int index, int corner)
{
    const std::vector<std::string> names = PresetNames();
    return ToRgb(PresetCorners(names.at(std::size_t(index))).at(std::size_t(corner)));
}

// The language that pages get, as <html lang="...">: given, the tag (UTF-8;
// empty for none; refused unless it is a language tag); not given, "ja" in
// UTF-8 and none in Shift_JIS. Returns 0, or a negated tintwr_status.
EMSCRIPTEN_KEEPALIVE int tw_set_lang(const char* tag, std::size_t size, int given)
{
    State& m = Module();
    if (!given) {
        m.lang.reset();
        return 0;
    }
    const std::string_view lang(tag, size);
    if (!lang.empty() && !IsLanguageTag(lang))
        return Fail(TINTWR_BAD_OPTION, "not a language tag (such as ja or en-US)");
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
// 0, or a negated tintwr_status with its words in slot 3.
EMSCRIPTEN_KEEPALIVE int tw_render(
    const char* text, std::size_t size, int utf16, int format, int flags, int cp932Out, int page)
{
    State& m = Module();
    if (format < 0 || format > 3)
        return Fail(TINTWR_BAD_OPTION, "unknown format");
    RenderChoices choices;
    choices.product = page ? RenderProduct::Page : RenderProduct::Tags;
    choices.style = StyleOf(static_cast<TagsFormat>(format), flags);
    choices.encoding = cp932Out ? TextEncoding::Cp932 : TextEncoding::Utf8;
    if (const OptionError error = CheckRenderRules(choices))
        return FailOf(error);
    try {
        // UTF-8 output keeps every character, as tintwr-render's does; the
        // Shift_JIS output has the characters CP932 holds, as the desktop's.
        const std::string utf8 = utf16 ? Utf8OfUtf16(text, size) : std::string(text, size);
        m.results[kLacking] = LackingCharactersOf(utf8);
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
        return Fail(TINTWR_OUT_OF_MEMORY, "out of memory");
    } catch (const std::exception& e) {
        return Fail(TINTWR_INVALID_ARGUMENT, e.what());
    }
}

// The preview of the text (span tags, merged, UTF-8, every character kept;
// flags as tw_render's, for the blanks and the blend), as a change of the
// last one: tw_preview_first/removed/added say that the lines from first
// on, removed of the old ones, became added new lines, whose tags
// tw_preview_tags makes when they are shown. A change that keeps the line
// count, the widest line and the look moves no other line's colours, so
// only its own lines change; any other change changes every line. The work
// grows with the lines changed, not with the text. Returns 0, or a negated
// tintwr_status.
EMSCRIPTEN_KEEPALIVE int tw_preview(const char* text, std::size_t size, int flags)
{
    State& m = Module();
    try {
        const std::string_view utf8 = EditText(WithoutUtf8ByteOrderMark(std::string_view(text, size)));
        const std::vector<std::string_view> lines = SplitLineViews(utf8);
        PreviewLines& last = m.preview;
        const std::size_t shown = last.made ? last.lines.size() : 0;
        const bool sameLook = last.made && last.corners == m.project.corners && last.flags == flags;
        const std::size_t oldCount = sameLook ? shown : 0;
        const std::size_t newCount = lines.size();
        std::size_t first = 0;
        while (first < oldCount && first < newCount && last.line(first) == lines[first])
            ++first;
        std::size_t same = 0;
        while (same < oldCount - first && same < newCount - first
            && last.line(oldCount - 1 - same) == lines[newCount - 1 - same])
            ++same;

        std::vector<UnicodeMeasure> measures(last.measures.begin(), last.measures.begin() + std::ptrdiff_t(first));
        measures.reserve(newCount);
        for (std::size_t i = first; i < newCount - same; ++i)
            measures.push_back(MeasureUnicodeLines(std::span(&lines[i], 1)));
        measures.insert(measures.end(), last.measures.end() - std::ptrdiff_t(same), last.measures.end());
        UnicodeMeasure measure;
        for (const UnicodeMeasure& each : measures) {
            measure.width = std::max(measure.width, each.width);
            measure.valid = measure.valid && each.valid;
        }

        const bool othersStay = sameLook && oldCount == newCount && measure.width == last.measure.width
            && measure.valid == last.measure.valid;
        m.changedFirst = othersStay ? first : 0;
        m.changedRemoved = othersStay ? newCount - same - first : shown;
        m.changedAdded = othersStay ? newCount - same - first : newCount;
        m.results[kLacking] = LackingCharactersOf(utf8);

        last.made = true;
        last.corners = m.project.corners;
        last.flags = flags;
        last.text.assign(utf8);
        last.lines.clear();
        last.lines.reserve(newCount);
        for (const std::string_view line : lines)
            last.lines.emplace_back(line.empty() ? 0 : std::size_t(line.data() - utf8.data()), line.size());
        last.measures = std::move(measures);
        last.measure = measure;
        return 0;
    } catch (const std::bad_alloc&) {
        m.preview = {};
        return Fail(TINTWR_OUT_OF_MEMORY, "out of memory");
    } catch (const std::exception& e) {
        m.preview = {};
        return Fail(TINTWR_INVALID_ARGUMENT, e.what());
    }
}

// The tags of the preview's lines from first to before end (each ending
// "<br>" CR LF) in slot 0, coloured as lines of the whole text. Returns 0,
// or a negated tintwr_status.
EMSCRIPTEN_KEEPALIVE int tw_preview_tags(std::size_t first, std::size_t end)
{
    State& m = Module();
    try {
        const PreviewLines& p = m.preview;
        const std::size_t count = p.lines.size();
        if (first > end || end > count)
            return Fail(TINTWR_INVALID_ARGUMENT, "lines out of range");
        std::string& out = m.results[kOutput];
        out.clear();
        if (first == end)
            return 0;
        RenderRequest request;
        request.corners = p.corners;
        request.style = StyleOf(TagsFormat::Span, p.flags | kMerge);
        request.keepUnicode = true;
        request.measure = p.measure;
        // The other lines are given empty: the gradient is the whole text's
        // (its line count and its measure), their tags are not needed.
        std::vector<std::string_view> some(count);
        for (std::size_t i = first; i < end; ++i)
            some[i] = p.line(i);
        std::string tags;
        StringSink sink(tags);
        WriteRenderedOutput(request, some, sink);
        const std::vector<std::size_t> starts = LineStarts(tags);
        if (starts.size() == count + 1) {
            out.assign(tags, starts[first], starts[end] - starts[first]);
        } else {
            // No line held a byte: each is its line break alone.
            for (std::size_t i = first; i < end; ++i)
                out += "<br>\r\n";
        }
        return 0;
    } catch (const std::bad_alloc&) {
        return Fail(TINTWR_OUT_OF_MEMORY, "out of memory");
    } catch (const std::exception& e) {
        return Fail(TINTWR_INVALID_ARGUMENT, e.what());
    }
}

EMSCRIPTEN_KEEPALIVE std::size_t tw_preview_first() { return Module().changedFirst; }
EMSCRIPTEN_KEEPALIVE std::size_t tw_preview_removed() { return Module().changedRemoved; }
EMSCRIPTEN_KEEPALIVE std::size_t tw_preview_added() { return Module().changedAdded; }
EMSCRIPTEN_KEEPALIVE void tw_preview_forget() { Module().preview = {}; }

// Reads a project file's bytes into the project: 0 read, or 1 when the
// data ended early, or the negated TINTWR_NOT_PROJECT; unless it read
// whole, nothing changes. Its text goes to slot 0 in UTF-8.
EMSCRIPTEN_KEEPALIVE int tw_project_read(const std::uint8_t* data, std::size_t size)
{
    State& m = Module();
    try {
        MemoryStream stream(std::string_view(reinterpret_cast<const char*>(data), size));
        ProjectRecord record;
        ResetProject(record);
        const ReadOutcome outcome = ReadProject(stream, record);
        if (outcome == ReadOutcome::WrongMagic)
            return Fail(TINTWR_NOT_PROJECT, "wrong magic");
        if (outcome != ReadOutcome::Read)
            return TINTWR_PROJECT_DATA_ENDED;
        m.project = std::move(record);
        m.results[kOutput] = Utf8FromCp932(EditText(m.project.text));
        return 0;
    } catch (const std::exception& e) {
        return Fail(TINTWR_INVALID_ARGUMENT, e.what());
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
        return Fail(TINTWR_OUT_OF_MEMORY, "out of memory");
    } catch (const std::exception& e) {
        return Fail(TINTWR_INVALID_ARGUMENT, e.what());
    }
}

} // extern "C"
