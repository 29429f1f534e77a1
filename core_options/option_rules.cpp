/*
 * Turns option values given as text into enums and numbers, and checks that the chosen options fit
 * together. The name parsers and the face-name conversion return an empty OptionError on success
 * and write their output argument only then, so a caller's default survives a bad value. The
 * font-size parser returns an optional instead, and FontSizeError words its failure separately.
 * CheckRenderRules works on values already parsed and reports a single conflict, so the order of
 * its tests decides which message the user sees.
 */
#include "core_options/option_rules.h"

#include "core_options/presets.h"
#include "core_text/code_page.h"

namespace {

// Built piece by piece: GCC 12 at -O3 warns of an overlap that cannot be in
// the operator+ form.
std::string Quoted(std::string_view s)
{
    std::string quoted;
    quoted.reserve(s.size() + 2);
    quoted += '\'';
    quoted += s;
    quoted += '\'';
    return quoted;
}

OptionError BadValue(std::string message) { return MakeOptionError(OptionErrorKind::BadValue, std::move(message)); }

OptionError Conflict(std::string message) { return MakeOptionError(OptionErrorKind::Conflict, std::move(message)); }

// True for an empty view as well, since nothing in it is a non-digit; callers must test the length
// themselves.
bool IsDigits(std::string_view s) { return s.find_first_not_of("0123456789") == std::string_view::npos; }

} // namespace

OptionError ParseFormatName(std::string_view name, TagsFormat& format)
{
    if (name == "font")
        format = TagsFormat::Font;
    else if (name == "span")
        format = TagsFormat::Span;
    else if (name == "bbcode")
        format = TagsFormat::BBCode;
    else if (name == "ansi")
        format = TagsFormat::Ansi;
    else
        return BadValue("unknown format " + Quoted(name) + " (font, span, bbcode or ansi)");
    return {};
}

OptionError ParseBlendName(std::string_view name, GradientBlend& blend)
{
    if (name == "rgb")
        blend = GradientBlend::Rgb;
    else if (name == "oklab")
        blend = GradientBlend::Oklab;
    else
        return BadValue("unknown blend " + Quoted(name) + " (rgb or oklab)");
    return {};
}

OptionError ParseAnsiColorsName(std::string_view name, AnsiColors& colors)
{
    if (name == "24bit")
        colors = AnsiColors::Direct;
    else if (name == "256")
        colors = AnsiColors::Palette256;
    else
        return BadValue("unknown colours " + Quoted(name) + " for --ansi-colors (24bit or 256)");
    return {};
}

OptionError ParseControlsName(std::string_view name, ControlChars& controls)
{
    if (name == "visible")
        controls = ControlChars::Visible;
    else if (name == "raw")
        controls = ControlChars::Raw;
    else
        return BadValue("unknown controls " + Quoted(name) + " for --controls (visible or raw)");
    return {};
}

// Matches exact spellings, not any mix of case: "UTF-8" and "utf8" are taken, "Utf-8" is refused.
OptionError ParseEncodingName(std::string_view name, TextEncoding& encoding)
{
    if (name == "utf-8" || name == "utf8" || name == "UTF-8")
        encoding = TextEncoding::Utf8;
    else if (name == "cp932" || name == "CP932")
        encoding = TextEncoding::Cp932;
    else
        return BadValue("unknown encoding " + Quoted(name) + " (utf-8 or cp932)");
    return {};
}

// Works in whole tenths so that no floating-point rounding enters: "10.5" gives whole "10" and
// tenth "5", hence 105, and "12" gives 120.
std::optional<int> ParseFontSizeTenths(std::string_view text)
{
    const std::size_t dot = text.find('.');
    // Without a dot, substr(0, npos) is the entire text, and the tenth defaults to "0".
    const std::string_view whole = text.substr(0, dot);
    const std::string_view tenth = dot == std::string_view::npos ? std::string_view("0") : text.substr(dot + 1);
    // Five digits are enough for 10000 and keep the sum far from int overflow (at most 999999).
    // The length tests also refuse ".5" and "12.", which IsDigits alone would let through; signs
    // and blanks fail as non-digits.
    if (whole.empty() || whole.size() > 5 || tenth.size() != 1 || !IsDigits(whole) || !IsDigits(tenth))
        return std::nullopt;
    int tenths = 0;
    for (char c : whole)
        tenths = tenths * 10 + (c - '0');
    tenths = tenths * 10 + (tenth[0] - '0');
    // The range is tested on the tenths, so "0" and "0.0" fail, "10000" gives 100000 and passes,
    // and "10000.1" gives 100001 and fails.
    if (tenths < 1 || tenths > 100000)
        return std::nullopt;
    return tenths;
}

OptionError FontSizeError(std::string_view text)
{
    return BadValue(
        "malformed size " + Quoted(text) + " for --font-size (expected points from 0.1 to 10000, at most one decimal)");
}

// Returns at the first broken rule, so later tests may rely on earlier ones having passed. Moving
// a test changes which message appears when several rules are broken: a bbcode page with best fit
// and CP932 is told about --best-fit, not about the format.
OptionError CheckRenderRules(const RenderChoices& c)
{
    const TagsFormat format = c.style.format;
    const bool page = c.product == RenderProduct::Page;
    if (page && format == TagsFormat::Ansi)
        return Conflict("the page command cannot use --format ansi");
    if (c.bestFit && c.encoding != TextEncoding::Utf8)
        return Conflict("--best-fit needs --encoding utf-8");
    if (page && format == TagsFormat::BBCode)
        return Conflict("the page command cannot use --format bbcode, whose text is not HTML "
                        "(use --format span for a page)");
    // The Given flags record that the option was present, so even a value equal to the default
    // conflicts here.
    if (c.ansiColorsGiven && format != TagsFormat::Ansi)
        return Conflict("--ansi-colors is for --format ansi");
    if (c.controlsGiven && format != TagsFormat::Ansi)
        return Conflict("--controls is for --format ansi");
    if (c.langGiven && !page)
        return Conflict("--lang is for the page command");
    if (c.style.markdown && c.product != RenderProduct::Tags)
        return Conflict("--markdown is for the tags command (a Markdown host takes the tags, not a page)");
    // Only the tags product can reach this with markdown set, as the test above has turned the
    // others away.
    if (c.style.markdown && format != TagsFormat::Font && format != TagsFormat::Span)
        return Conflict("--markdown is for --format font or span (the HTML that a Markdown host takes)");
    if (c.style.keepBlanks && format == TagsFormat::Ansi)
        return Conflict("--keep-blanks is for the HTML and BBCode formats (a terminal keeps blanks as they are)");
    // Font and span stay allowed with CP932; the restriction is on BBCode alone.
    if (c.style.keepBlanks && format == TagsFormat::BBCode && c.encoding == TextEncoding::Cp932)
        return Conflict("--keep-blanks with --format bbcode needs --encoding utf-8 (CP932 has no no-break space)");
    if (c.fontHeightGiven && c.fontSizeGiven)
        return Conflict("--font-size and --font-height cannot be given together");
    return {};
}

std::array<COLORREF, 4> DefaultCorners(TagsFormat format)
{
    // PresetCorners throws for an unknown name, so kAnsiDefaultPreset must stay in the preset
    // table.
    if (format == TagsFormat::Ansi)
        return PresetCorners(kAnsiDefaultPreset);
    return {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0)};
}

OptionError FaceNameToCp932(std::string_view utf8, std::string& cp932)
{
    std::string converted = Cp932FromUtf8(utf8);
    // LF_FACESIZE counts the terminating null, hence the minus one. The limit is on converted
    // bytes, not characters: fifteen double-byte characters take 30 and fit, sixteen take 32 and
    // do not.
    if (converted.size() > LF_FACESIZE - 1)
        return BadValue("face name " + Quoted(utf8) + " is longer than 31 bytes in CP932");
    cp932 = std::move(converted);
    return {};
}
