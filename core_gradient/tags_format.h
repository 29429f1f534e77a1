#pragma once

// How the tags text marks each character's colour.
enum class TagsFormat {
    Font, // <font color="#rrggbb">c</font>, lines ending <br> CR LF
    Span, // <span style="color:#rrggbb">c</span>, lines ending <br> CR LF
    BBCode, // [color=#rrggbb]c[/color], lines ending CR LF, nothing escaped
    Ansi, // ESC[38;2;R;G;Bm before each character, ESC[0m LF after each line
};

struct TagsStyle
{
    TagsFormat format = TagsFormat::Font;
    // Consecutive characters of one line with the same colour share one
    // piece (one tag, or one colour sequence).
    bool merge = false;
};
