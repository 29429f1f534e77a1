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

// What Ansi does with the text's own control characters.
enum class ControlChars {
    // Each C0 control but TAB, DEL and each C1 control is written as a
    // caret stand-in ("^[", "^G", "^?"; C1 as "M-^[" for U+009B), so that
    // the text cannot move the cursor, set the title or write the clipboard.
    Visible,
    Raw, // the text's bytes as they are, for text that is trusted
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
    // columns, each coloured as a blank of its column, and an empty line
    // gets one blank of its first column, so that readers that merge
    // consecutive line breaks keep it. Ansi keeps blanks as they are.
    bool keepBlanks = false;
    GradientBlend blend = GradientBlend::Rgb;
    AnsiColours ansiColours = AnsiColours::Direct;
    ControlChars controls = ControlChars::Visible;
    // HTML formats: the characters that Markdown reads as markup (the
    // backslash, "`", "*", "_", "~", "[", "]", "#", "|", and a "-" or "+"
    // that begins a line or a "." after the digits that begin it) are
    // written as numeric character references inside their pieces, so that
    // a Markdown host that allows inline HTML keeps the colours.
    bool markdown = false;
};
