/*
 * Holds the table of gradient presets and looks them up by name. FindPreset trims and compares the
 * name, then converts the row's colours to COLORREF; PresetCorners goes through it for names known
 * to exist. PresetNames lists the same table in its order.
 */
#include "core_options/presets.h"

#include <cstdint>

namespace {

struct Preset
{
    const char* name;
    std::uint32_t rgb[4]; // 0xRRGGBB, top-left, top-right, bottom-left, bottom-right
};

// Names must be in lower case here, because the lookup folds only the text it is given.
constexpr Preset kPresets[] = {
    {"sunset", {0xff4b2b, 0xffb000, 0xc0307a, 0x7048e8}},
    {"ocean", {0x00c6ff, 0x0072ff, 0x00b894, 0x3949ab}},
    {"forest", {0xa8e063, 0x2e9e44, 0x1b5e20, 0x8d6e3c}},
    {"fire", {0xffe259, 0xff8c1a, 0xff416c, 0xb3121e}},
    {"candy", {0xff9a9e, 0xfad0c4, 0xa18cd1, 0xfbc2eb}},
    {"aurora", {0x00f260, 0x0575e6, 0x7f00ff, 0xe100ff}},
};

// COLORREF keeps red in its lowest byte, so the table's values cannot be used directly: 0xff4b2b
// becomes 0x2b4bff.
COLORREF FromRgbValue(std::uint32_t rgb)
{
    return RGB(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool SameIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

} // namespace

std::vector<std::string> PresetNames()
{
    std::vector<std::string> names;
    for (const Preset& p : kPresets)
        names.emplace_back(p.name);
    return names;
}

std::optional<std::array<COLORREF, 4>> FindPreset(std::string_view name)
{
    while (!name.empty() && IsBlank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && IsBlank(name.back()))
        name.remove_suffix(1);
    for (const Preset& p : kPresets)
        if (SameIgnoringCase(name, p.name))
            return std::array<COLORREF, 4>{
                FromRgbValue(p.rgb[0]), FromRgbValue(p.rgb[1]), FromRgbValue(p.rgb[2]), FromRgbValue(p.rgb[3])};
    return std::nullopt;
}

// An unknown name makes value() throw std::bad_optional_access.
std::array<COLORREF, 4> PresetCorners(std::string_view name) { return FindPreset(name).value(); }
