#pragma once

#include "core_base/win_types.h"
#include "core_gradient/tags_format.h"
#include "core_options/option_error.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class TextEncoding {
    Utf8, // read and written as UTF-8
    Cp932, // bytes as they are
};

// The names the options' values go by: "font", "span", "bbcode", "ansi";
// "rgb", "oklab"; "24bit", "256"; "utf-8" (also "utf8", "UTF-8"), "cp932"
// (also "CP932"). An unknown name leaves the value as it was.
OptionError ParseFormatName(std::string_view name, TagsFormat& format);
OptionError ParseBlendName(std::string_view name, GradientBlend& blend);
OptionError ParseAnsiColoursName(std::string_view name, AnsiColours& colours);
OptionError ParseEncodingName(std::string_view name, TextEncoding& encoding);
// "visible" or "raw".
OptionError ParseControlsName(std::string_view name, ControlChars& controls);

// A font size in points with at most one decimal, from 0.1 to 10000, as
// tenths of a point.
std::optional<int> ParseFontSizeTenths(std::string_view text);
OptionError FontSizeError(std::string_view text);

// What is made of the text.
enum class RenderProduct { Tags, Page, Project };

// The choices whose combinations have rules.
struct RenderChoices
{
    RenderProduct product = RenderProduct::Tags;
    TagsStyle style;
    TextEncoding encoding = TextEncoding::Utf8;
    bool bestFit = false;
    bool ansiColoursGiven = false;
    bool controlsGiven = false;
    bool langGiven = false; // the page's language
    bool fontHeightGiven = false;
    bool fontSizeGiven = false;
};

// The first rule the choices break, in the order tintwr-render checks them:
// a page is HTML (not ansi or bbcode), the best fit is of UTF-8 text, the
// ANSI colours and controls, the language, the Markdown escapes and the
// kept blanks are for the formats and outputs that have them, blanks in
// BBCode need UTF-8, and a font has a size or a height.
OptionError CheckRenderRules(const RenderChoices& choices);

// The corners when no colours are given: black, or for ansi (where black
// is invisible on a dark terminal) the default preset.
std::array<COLORREF, 4> DefaultCorners(TagsFormat format);

// The face name (UTF-8) in CP932, as the font description holds it: at
// most 31 bytes.
OptionError FaceNameToCp932(std::string_view utf8, std::string& cp932);
