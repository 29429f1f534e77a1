#pragma once

// How the tags text marks each character's colour.
enum class TagsFormat {
    Font, // <font color="#rrggbb">c</font>, lines ending <br> CR LF
    Span, // <span style="color:#rrggbb">c</span>, lines ending <br> CR LF
    BBCode, // [color=#rrggbb]c[/color], lines ending CR LF, nothing escaped
    Ansi, // ESC[38;2;R;G;Bm before each character, ESC[0m LF after each line
};

// How the four corners are interpolated.
enum class GradientBlend {
    Rgb, // the channels' bytes, truncated: the program's own colours
    Oklab, // OKLab, as CSS Color 4 interpolates, rounded back to sRGB
};

// The colours that Ansi writes.
enum class AnsiColours {
    Direct, // 24-bit: ESC[38;2;R;G;Bm
    Palette256, // the nearest colour of the xterm palette: ESC[38;5;Nm
};

struct TagsStyle
{
    TagsFormat format = TagsFormat::Font;
    // Consecutive characters of one line with the same colour share one
    // piece (one tag, or one colour sequence).
    bool merge = false;
    // Blanks that survive where blanks collapse: in HTML a blank is written
    // as "&nbsp;", in BBCode (UTF-8 only: CP932 has no no-break space) as
    // U+00A0; a tab first becomes blanks up to the next multiple of 8
    // columns, each coloured as a blank of its column. Ansi keeps blanks as
    // they are.
    bool keepBlanks = false;
    GradientBlend blend = GradientBlend::Rgb;
    AnsiColours ansiColours = AnsiColours::Direct;
};
