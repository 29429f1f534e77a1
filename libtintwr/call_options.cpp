/*
 * Turns the plain C options into the request the core renders from, and offers the C calls that
 * fill those options. CheckCallOptions tests raw values first, then converts them, then applies
 * the rules between options, and only then builds corners and font, so the first failing step
 * decides the error. Colours cross the boundary as 0xRRGGBB and are swapped to COLORREF order by
 * ColourOfRgb and back by RgbOfColour.
 */
#include "libtintwr/call_options.h"

#include "core_base/point_font.h"
#include "core_options/colour_syntax.h"
#include "core_options/presets.h"
#include "core_project/face_names.h"
#include "libtintwr/call_failure.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultSizeTenths = 120;
constexpr int kMaxDpi = 100000;
constexpr int kMaxSizeTenths = 100000;

[[noreturn]] void BadOption(const std::string& message) { throw CallFailure(TINTWR_BAD_OPTION, message); }

void CheckRange(int value, int first, int last, const char* what, const char* names)
{
    if (value < first || value > last)
        BadOption("unknown " + std::string(what) + " " + std::to_string(value) + " " + names);
}

} // namespace

// COLORREF keeps red in the low byte: 0x112233 becomes 0x00332211. Bits above the low 24 are
// dropped, so 0xFF112233 gives the same colour.
COLORREF ColourOfRgb(std::uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

std::uint32_t RgbOfColour(COLORREF c)
{
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

CallOptions CheckCallOptions(const tintwr_options* o, CallOutput output)
{
    // A larger struct_size passes: fields are added at the end only, so the ones known here keep
    // their places.
    if (!o || o->struct_size < sizeof(tintwr_options))
        throw CallFailure(TINTWR_INVALID_ARGUMENT, "the options were not made by tintwr_options_init");
    CheckRange(o->format, TINTWR_FORMAT_FONT, TINTWR_FORMAT_ANSI, "format", "(font, span, bbcode or ansi)");
    CheckRange(o->blend, TINTWR_BLEND_RGB, TINTWR_BLEND_OKLAB, "blend", "(rgb or oklab)");
    CheckRange(o->ansi_colors, TINTWR_ANSI_DEFAULT, TINTWR_ANSI_256, "ANSI colours", "(24bit or 256)");
    CheckRange(o->encoding, TINTWR_ENCODING_UTF8, TINTWR_ENCODING_CP932, "encoding", "(utf-8 or cp932)");
    CheckRange(o->input, TINTWR_INPUT_AS_OUTPUT, TINTWR_INPUT_UTF8, "input", "(as the output or utf-8)");
    CheckRange(o->controls, TINTWR_CONTROLS_DEFAULT, TINTWR_CONTROLS_RAW, "controls", "(visible or raw)");
    if (o->lang && *o->lang && !IsLanguageTag(o->lang))
        BadOption("malformed language tag '" + std::string(o->lang)
            + "' for --lang (expected a tag such as ja or en-US, or '' for none)");
    // 0 passes, as it means that no size was given.
    if (o->font_size_tenths < 0 || o->font_size_tenths > kMaxSizeTenths)
        BadOption("font size of " + std::to_string(o->font_size_tenths)
            + " tenths of a point (expected points from 0.1 to 10000)");
    if (o->dpi < 1 || o->dpi > kMaxDpi)
        BadOption("malformed number '" + std::to_string(o->dpi) + "' for --dpi (expected an integer from 1 to 100000)");

    CallOptions call;
    call.encoding = o->encoding == TINTWR_ENCODING_CP932 ? TextEncoding::Cp932 : TextEncoding::Utf8;
    // UTF-8 output implies UTF-8 input; for CP932 output the text is CP932 unless the input option
    // says UTF-8.
    call.utf8Input = call.encoding == TextEncoding::Utf8 || o->input == TINTWR_INPUT_UTF8;
    call.bestFit = o->best_fit != 0;
    call.strict = o->strict != 0;

    RenderRequest& r = call.request;
    // The cast needs the range check above and TagsFormat numbered like tintwr_format.
    r.style.format = static_cast<TagsFormat>(o->format);
    r.style.merge = o->merge != 0;
    r.style.keepBlanks = o->keep_blanks != 0;
    r.style.blend = o->blend == TINTWR_BLEND_OKLAB ? GradientBlend::Oklab : GradientBlend::Rgb;
    r.style.ansiColours = o->ansi_colors == TINTWR_ANSI_256 ? AnsiColours::Palette256 : AnsiColours::Direct;
    r.style.controls = o->controls == TINTWR_CONTROLS_RAW ? ControlChars::Raw : ControlChars::Visible;
    r.style.markdown = o->markdown != 0;
    if (o->lang)
        r.lang = std::string(o->lang);

    // The Given flags keep what was asked apart from what merely applies: TINTWR_ANSI_DEFAULT and
    // TINTWR_ANSI_24BIT both give AnsiColours::Direct, but only the second sets ansiColoursGiven.
    RenderChoices choices;
    choices.product = output == CallOutput::Page ? RenderProduct::Page
        : output == CallOutput::Tags             ? RenderProduct::Tags
                                                 : RenderProduct::Project;
    choices.style = r.style;
    choices.encoding = call.encoding;
    choices.bestFit = call.bestFit;
    choices.ansiColoursGiven = o->ansi_colors != TINTWR_ANSI_DEFAULT;
    choices.controlsGiven = o->controls != TINTWR_CONTROLS_DEFAULT;
    choices.langGiven = o->lang != nullptr;
    choices.fontHeightGiven = o->font_height_given != 0;
    choices.fontSizeGiven = o->font_size_tenths != 0;
    ThrowIf(CheckRenderRules(choices));

    if (o->corners_given)
        for (std::size_t i = 0; i < 4; ++i)
            r.corners[i] = ColourOfRgb(o->corners[i]);
    else
        r.corners = DefaultCorners(r.style.format);

    std::string face;
    ThrowIf(FaceNameToCp932(o->font_face ? o->font_face : faces::kProportionalGothic, face));
    // Replaces the whole font, so the height, weight and italic must be set after it. With no size
    // given, 120 tenths make 12 points.
    r.font = MakePointFont(o->font_size_tenths ? o->font_size_tenths : kDefaultSizeTenths, face, o->dpi);
    if (o->font_height_given)
        r.font.lfHeight = o->font_height;
    r.font.lfWeight = o->font_weight;
    r.font.lfItalic = o->italic ? 1 : 0;
    r.background = ColourOfRgb(o->background);
    r.dpi = o->dpi;
    r.page = output == CallOutput::Page;
    r.encoding = call.encoding == TextEncoding::Utf8 ? TagsEncoding::Utf8 : TagsEncoding::Cp932;
    return call;
}

extern "C" {

void tintwr_options_init(tintwr_options* options)
{
    if (!options)
        return;
    // Zero is the default of the enum options, and leaves the pointers null and the given flags
    // off; only the fields with other defaults are set below.
    std::memset(options, 0, sizeof *options);
    options->struct_size = sizeof *options;
    options->background = 0xFFFFFF;
    options->dpi = 96;
}

int tintwr_parse_color(const char* text, uint32_t* rgb)
{
    if (!text || !rgb)
        return TINTWR_INVALID_ARGUMENT;
    const auto colour = ParseColor(text);
    if (!colour)
        return TINTWR_BAD_COLOR;
    *rgb = RgbOfColour(*colour);
    return TINTWR_OK;
}

int tintwr_parse_colors(tintwr_options* options, const char* list, tintwr_output* error)
{
    // Gives the report a place for its message when the caller passed no error; it is freed below.
    char* unused = nullptr;
    FailureReport report{error ? &error->message : &unused};
    const int status = RunGuarded(
        [&] {
            if (!options || !list)
                throw CallFailure(TINTWR_INVALID_ARGUMENT, "no options or no colour list");
            // The whole list is parsed and checked before the first corner is written, so a bad
            // item leaves the options unchanged.
            const CornerList parsed = ParseCornerList(list);
            ThrowIf(parsed.error);
            for (std::size_t i = 0; i < 4; ++i)
                options->corners[i] = RgbOfColour(parsed.corners[i]);
            options->corners_given = 1;
        },
        report);
    std::free(unused);
    return status;
}

const char* tintwr_preset_name(size_t index)
{
    // The names as static strings: the core's list, made once.
    static const std::vector<std::string> names = PresetNames();
    // The list is never changed after it is made, so the pointers stay valid; a caller can count
    // up from 0 until NULL.
    return index < names.size() ? names[index].c_str() : nullptr;
}

} // extern "C"
