/*
 * Turns the text of one colour, or of a list of corner colours, into COLORREF values. A list is
 * first tried whole as a preset; otherwise it is split at its outer commas, each item is parsed as
 * hex, rgb(), hsl() or a CSS name, and the number of colours decides how they spread over the four
 * corners. The helpers pass views into the caller's text and report failure as an empty optional
 * without a reason. Only the list level turns a failure into a message, so a new colour form needs
 * no error handling of its own.
 */
#include "core_options/colour_syntax.h"

#include "core_options/presets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct NamedColour
{
    // Lower case, because FromName lowers its input before it compares.
    const char* name;
    std::uint32_t rgb; // 0xRRGGBB
};

// The named colours of CSS, in alphabetical order for the binary search.
constexpr NamedColour kNamed[] = {
    {"aliceblue", 0xf0f8ff},
    {"antiquewhite", 0xfaebd7},
    {"aqua", 0x00ffff},
    {"aquamarine", 0x7fffd4},
    {"azure", 0xf0ffff},
    {"beige", 0xf5f5dc},
    {"bisque", 0xffe4c4},
    {"black", 0x000000},
    {"blanchedalmond", 0xffebcd},
    {"blue", 0x0000ff},
    {"blueviolet", 0x8a2be2},
    {"brown", 0xa52a2a},
    {"burlywood", 0xdeb887},
    {"cadetblue", 0x5f9ea0},
    {"chartreuse", 0x7fff00},
    {"chocolate", 0xd2691e},
    {"coral", 0xff7f50},
    {"cornflowerblue", 0x6495ed},
    {"cornsilk", 0xfff8dc},
    {"crimson", 0xdc143c},
    {"cyan", 0x00ffff},
    {"darkblue", 0x00008b},
    {"darkcyan", 0x008b8b},
    {"darkgoldenrod", 0xb8860b},
    {"darkgray", 0xa9a9a9},
    {"darkgreen", 0x006400},
    {"darkgrey", 0xa9a9a9},
    {"darkkhaki", 0xbdb76b},
    {"darkmagenta", 0x8b008b},
    {"darkolivegreen", 0x556b2f},
    {"darkorange", 0xff8c00},
    {"darkorchid", 0x9932cc},
    {"darkred", 0x8b0000},
    {"darksalmon", 0xe9967a},
    {"darkseagreen", 0x8fbc8f},
    {"darkslateblue", 0x483d8b},
    {"darkslategray", 0x2f4f4f},
    {"darkslategrey", 0x2f4f4f},
    {"darkturquoise", 0x00ced1},
    {"darkviolet", 0x9400d3},
    {"deeppink", 0xff1493},
    {"deepskyblue", 0x00bfff},
    {"dimgray", 0x696969},
    {"dimgrey", 0x696969},
    {"dodgerblue", 0x1e90ff},
    {"firebrick", 0xb22222},
    {"floralwhite", 0xfffaf0},
    {"forestgreen", 0x228b22},
    {"fuchsia", 0xff00ff},
    {"gainsboro", 0xdcdcdc},
    {"ghostwhite", 0xf8f8ff},
    {"gold", 0xffd700},
    {"goldenrod", 0xdaa520},
    {"gray", 0x808080},
    {"green", 0x008000},
    {"greenyellow", 0xadff2f},
    {"grey", 0x808080},
    {"honeydew", 0xf0fff0},
    {"hotpink", 0xff69b4},
    {"indianred", 0xcd5c5c},
    {"indigo", 0x4b0082},
    {"ivory", 0xfffff0},
    {"khaki", 0xf0e68c},
    {"lavender", 0xe6e6fa},
    {"lavenderblush", 0xfff0f5},
    {"lawngreen", 0x7cfc00},
    {"lemonchiffon", 0xfffacd},
    {"lightblue", 0xadd8e6},
    {"lightcoral", 0xf08080},
    {"lightcyan", 0xe0ffff},
    {"lightgoldenrodyellow", 0xfafad2},
    {"lightgray", 0xd3d3d3},
    {"lightgreen", 0x90ee90},
    {"lightgrey", 0xd3d3d3},
    {"lightpink", 0xffb6c1},
    {"lightsalmon", 0xffa07a},
    {"lightseagreen", 0x20b2aa},
    {"lightskyblue", 0x87cefa},
    {"lightslategray", 0x778899},
    {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xb0c4de},
    {"lightyellow", 0xffffe0},
    {"lime", 0x00ff00},
    {"limegreen", 0x32cd32},
    {"linen", 0xfaf0e6},
    {"magenta", 0xff00ff},
    {"maroon", 0x800000},
    {"mediumaquamarine", 0x66cdaa},
    {"mediumblue", 0x0000cd},
    {"mediumorchid", 0xba55d3},
    {"mediumpurple", 0x9370db},
    {"mediumseagreen", 0x3cb371},
    {"mediumslateblue", 0x7b68ee},
    {"mediumspringgreen", 0x00fa9a},
    {"mediumturquoise", 0x48d1cc},
    {"mediumvioletred", 0xc71585},
    {"midnightblue", 0x191970},
    {"mintcream", 0xf5fffa},
    {"mistyrose", 0xffe4e1},
    {"moccasin", 0xffe4b5},
    {"navajowhite", 0xffdead},
    {"navy", 0x000080},
    {"oldlace", 0xfdf5e6},
    {"olive", 0x808000},
    {"olivedrab", 0x6b8e23},
    {"orange", 0xffa500},
    {"orangered", 0xff4500},
    {"orchid", 0xda70d6},
    {"palegoldenrod", 0xeee8aa},
    {"palegreen", 0x98fb98},
    {"paleturquoise", 0xafeeee},
    {"palevioletred", 0xdb7093},
    {"papayawhip", 0xffefd5},
    {"peachpuff", 0xffdab9},
    {"peru", 0xcd853f},
    {"pink", 0xffc0cb},
    {"plum", 0xdda0dd},
    {"powderblue", 0xb0e0e6},
    {"purple", 0x800080},
    {"rebeccapurple", 0x663399},
    {"red", 0xff0000},
    {"rosybrown", 0xbc8f8f},
    {"royalblue", 0x4169e1},
    {"saddlebrown", 0x8b4513},
    {"salmon", 0xfa8072},
    {"sandybrown", 0xf4a460},
    {"seagreen", 0x2e8b57},
    {"seashell", 0xfff5ee},
    {"sienna", 0xa0522d},
    {"silver", 0xc0c0c0},
    {"skyblue", 0x87ceeb},
    {"slateblue", 0x6a5acd},
    {"slategray", 0x708090},
    {"slategrey", 0x708090},
    {"snow", 0xfffafa},
    {"springgreen", 0x00ff7f},
    {"steelblue", 0x4682b4},
    {"tan", 0xd2b48c},
    {"teal", 0x008080},
    {"thistle", 0xd8bfd8},
    {"tomato", 0xff6347},
    {"turquoise", 0x40e0d0},
    {"violet", 0xee82ee},
    {"wheat", 0xf5deb3},
    {"white", 0xffffff},
    {"whitesmoke", 0xf5f5f5},
    {"yellow", 0xffff00},
    {"yellowgreen", 0x9acd32},
};
// Catches a lost or an extra row, but not one out of order, which the binary search could then
// miss.
static_assert(std::size(kNamed) == 148);

// The digit's value in either case, or -1, which FromHex tests for as negative.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Line breaks do not count as blanks, so a colour followed by one is malformed.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The caller must pass exactly 3 or 6 characters: v has room for six, and any other length would
// overrun it or read digits that were not set.
std::optional<COLORREF> FromHex(std::string_view digits)
{
    int v[6];
    for (std::size_t i = 0; i < digits.size(); ++i)
        if ((v[i] = HexValue(digits[i])) < 0)
            return std::nullopt;
    // Multiplying by 17 is 16 * d + d, the same digit in both halves of the byte: 8 gives 136,
    // which is 0x88.
    if (digits.size() == 3) // each digit doubled: #f80 is #ff8800
        return RGB(std::uint8_t(v[0] * 17), std::uint8_t(v[1] * 17), std::uint8_t(v[2] * 17));
    return RGB(std::uint8_t(v[0] * 16 + v[1]), std::uint8_t(v[2] * 16 + v[3]), std::uint8_t(v[4] * 16 + v[5]));
}

// Looks a CSS name up without regard to ASCII case; the text must already be trimmed.
std::optional<COLORREF> FromName(std::string_view text)
{
    // The longest name, lightgoldenrodyellow, has 20 letters, so longer text cannot match and is
    // not copied.
    if (text.size() > 20)
        return std::nullopt;
    std::string name(text);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    const auto* end = std::end(kNamed);
    // The comparison is by characters, not by pointers, since one side is a std::string.
    const auto* it = std::lower_bound(
        std::begin(kNamed), end, name, [](const NamedColour& n, const std::string& s) { return n.name < s; });
    // lower_bound gives the first name not less than the text, which need not be equal: "grean"
    // lands on "green" and is refused here.
    if (it == end || it->name != name)
        return std::nullopt;
    // The table has red in the high byte but COLORREF has it in the low one, so the bytes are
    // taken apart and packed again: 0xffa500 becomes 0x00a5ff.
    return RGB(std::uint8_t(it->rgb >> 16), std::uint8_t(it->rgb >> 8), std::uint8_t(it->rgb));
}

// Appended in place: GCC 12 at -O3 warns of an overlap it imagines in
// "'" + s + "'".
std::string Quoted(std::string_view s)
{
    std::string quoted(1, '\'');
    quoted.append(s);
    quoted += '\'';
    return quoted;
}

// The prefix must be given in lower case, as only the text's letters are lowered.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

// A decimal number: digits with at most one point, a sign where allowed,
// then the suffix (such as "%") or nothing; blanks around it allowed.
std::optional<double> ParseNumber(std::string_view text, std::string_view suffix, bool sign)
{
    text = Trimmed(text);
    // The length is tested first because substr would throw on a start position that wrapped below
    // zero. The suffix must match in case, so "DEG" is not "deg".
    if (text.size() < suffix.size() || text.substr(text.size() - suffix.size()) != suffix)
        return std::nullopt;
    text.remove_suffix(suffix.size());
    bool negative = false;
    if (sign && !text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Counted without sign and suffix. Twelve characters keep the value below 10^12, so it stays
    // an ordinary finite number for the callers' range tests.
    if (text.size() > 12)
        return std::nullopt;
    double whole = 0, scale = 1;
    bool point = false, digits = false;
    for (char c : text) {
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            // After the point each digit weighs a tenth of the one before: "12.5" goes 1, 12, then
            // 12 + 0.1 * 5 = 12.5.
            if (point)
                whole += (scale /= 10) * (c - '0');
            else
                whole = whole * 10 + (c - '0');
        } else {
            // Also reached by a second point, and by a blank left between the number and its
            // suffix, as in "50 %".
            return std::nullopt;
        }
    }
    // Refuses empty text and a lone point or sign, while "5." and ".5" both pass.
    if (!digits)
        return std::nullopt;
    return negative ? -whole : whole;
}

// The three comma-separated arguments of "name(a, b, c)".
std::optional<std::array<std::string_view, 3>> Arguments(std::string_view text, std::string_view name)
{
    if (!StartsWithIgnoringCase(text, name) || text.size() < name.size() + 2 || text.back() != ')')
        return std::nullopt;
    // Trimming allows blanks before the parenthesis, as in "rgb (1, 2, 3)". A longer name such as
    // "rgba" fails just below, because what is left starts with "a".
    std::string_view inside = Trimmed(text.substr(name.size()));
    if (inside.empty() || inside.front() != '(')
        return std::nullopt;
    // Both parentheses are known to be there by now, so the size is at least 2 and the subtraction
    // cannot wrap.
    inside = inside.substr(1, inside.size() - 2);
    std::array<std::string_view, 3> args;
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t comma = inside.find(',');
        // A comma must follow the first two arguments and none the third, so two or four arguments
        // fail. An empty argument passes here and is refused by ParseNumber.
        if ((comma == std::string_view::npos) != (k == 2))
            return std::nullopt;
        args[k] = inside.substr(0, comma);
        inside = comma == std::string_view::npos ? std::string_view() : inside.substr(comma + 1);
    }
    return args;
}

// A channel of 0 to 1 as the nearest byte.
std::uint8_t ByteOf(double unit) { return std::uint8_t(std::lround(unit * 255.0)); }

// "rgb(r, g, b)" with each channel from 0 to 255.
std::optional<COLORREF> FromRgb(std::string_view text)
{
    auto args = Arguments(text, "rgb");
    if (!args)
        return std::nullopt;
    std::uint8_t v[3];
    for (int k = 0; k < 3; ++k) {
        auto n = ParseNumber((*args)[k], "", false);
        // Tested before rounding, so 255.4 is refused although it would round to 255. Negative
        // numbers have already failed, as no sign is allowed.
        if (!n || *n > 255)
            return std::nullopt;
        v[k] = std::uint8_t(std::lround(*n));
    }
    return RGB(v[0], v[1], v[2]);
}

// "hsl(h, s%, l%)": the hue in degrees (any, taken round the circle), the
// saturation and lightness from 0% to 100%, made RGB as CSS does.
std::optional<COLORREF> FromHsl(std::string_view text)
{
    auto args = Arguments(text, "hsl");
    if (!args)
        return std::nullopt;
    auto hue = ParseNumber((*args)[0], "", true);
    // The bare form stops at the "d" of "120deg", so the text is read again with the unit as its
    // suffix.
    if (!hue)
        hue = ParseNumber((*args)[0], "deg", true);
    auto sat = ParseNumber((*args)[1], "%", false);
    auto light = ParseNumber((*args)[2], "%", false);
    if (!hue || !sat || !light || *sat > 100 || *light > 100)
        return std::nullopt;
    // fmod keeps the sign of its argument: -30 stays -30 and becomes 330 below.
    double h = std::fmod(*hue, 360.0);
    if (h < 0)
        h += 360.0;
    const double s = *sat / 100.0, l = *light / 100.0;
    // How far the strongest and the weakest channel lie from the lightness. It is at most l and at
    // most 1 - l, so each channel stays within 0 to 1, as ByteOf needs.
    const double a = s * std::min(l, 1.0 - l);
    // One channel, with n its offset on a circle of 12 steps of 30 degrees. For hsl(120, 100%,
    // 50%), a is 0.5 and h / 30 is 4: red has k = 4 and gives 0, green has k = 0 and gives 1, blue
    // has k = 8 and gives 0.
    auto f = [&](double n) {
        const double k = std::fmod(n + h / 30.0, 12.0);
        return l - a * std::max(-1.0, std::min({k - 3.0, 9.0 - k, 1.0}));
    };
    return RGB(ByteOf(f(0)), ByteOf(f(8)), ByteOf(f(4)));
}

// The items of a list, split at the commas outside parentheses.
std::vector<std::string_view> SplitList(std::string_view list)
{
    std::vector<std::string_view> items;
    std::size_t from = 0;
    // Keeps "red,rgb(1,2,3)" at two items. A stray closing parenthesis leaves the depth at 0, so
    // later commas still split; an unclosed one takes the rest of the list into its item.
    int depth = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '(')
            ++depth;
        else if (list[i] == ')')
            depth = depth > 0 ? depth - 1 : 0;
        else if (list[i] == ',' && depth == 0) {
            items.push_back(list.substr(from, i - from));
            from = i + 1;
        }
    }
    // Added even when empty, so the result has at least one item and a trailing comma yields an
    // empty one, which ParseColor refuses.
    items.push_back(list.substr(from));
    return items;
}

} // namespace

std::optional<COLORREF> ParseColor(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '#') {
        text.remove_prefix(1);
        if (text.size() == 3 || text.size() == 6)
            return FromHex(text);
        // A hash sign settles the form: no other one is tried after it.
        return std::nullopt;
    }
    // Six hex digits may stand without the hash sign, but three may not. Failure falls through,
    // since names such as "orange" have six letters too.
    if (text.size() == 6)
        if (auto c = FromHex(text))
            return c;
    if (auto c = FromRgb(text))
        return c;
    if (auto c = FromHsl(text))
        return c;
    return FromName(text);
}

// The array runs top-left, top-right, bottom-left, bottom-right. Two colours are left and right,
// so each fills both corners of its side. Any other count, 0 and 3 among them, gives nothing and
// reads no colour.
std::optional<std::array<COLORREF, 4>> CornersOf(const COLORREF* colours, std::size_t count)
{
    switch (count) {
    case 1: return std::array<COLORREF, 4>{colours[0], colours[0], colours[0], colours[0]};
    case 2: return std::array<COLORREF, 4>{colours[0], colours[1], colours[0], colours[1]};
    case 4: return std::array<COLORREF, 4>{colours[0], colours[1], colours[2], colours[3]};
    default: return std::nullopt;
    }
}

OptionError ColourCountError(std::size_t count, std::string_view list)
{
    return MakeOptionError(OptionErrorKind::ColourCount,
        "--colors needs four colours TL,TR,BL,BR, two (left,right) or one, not " + std::to_string(count) + " in "
            + Quoted(list));
}

// On failure only error is set and corners is not assigned, so a caller must look at error first.
CornerList ParseCornerList(std::string_view list)
{
    CornerList out;
    // Tried before splitting, so a preset wins over a colour of the same name.
    if (auto preset = FindPreset(list)) {
        out.corners = *preset;
        return out;
    }
    std::vector<COLORREF> colours;
    for (std::string_view item : SplitList(list)) {
        auto c = ParseColor(item);
        // The first bad item ends the parse, so "red,foo,blue" is reported for "foo" and not for
        // having three colours.
        if (!c) {
            out.error = MakeOptionError(OptionErrorKind::BadColour,
                "malformed colour " + Quoted(Trimmed(item)) + " in --colors (expected " + kColourForms
                    + ", or a preset)");
            return out;
        }
        colours.push_back(*c);
    }
    if (auto corners = CornersOf(colours.data(), colours.size()))
        out.corners = *corners;
    else
        out.error = ColourCountError(colours.size(), list);
    return out;
}
