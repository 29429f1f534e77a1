/*
 * libtintwr: Velmor Tintwright's generator as a C library.
 *
 * A text becomes one colour per character: four corner colours (top-left,
 * top-right, bottom-left, bottom-right) are interpolated by the line and
 * the byte column of each character. The output is the tags text (HTML
 * <font> or <span> tags, BBCode, or the terminal's ANSI sequences), a whole
 * HTML page around it, or a project file (.twr) holding the text, its
 * corners, its page background and its font. The bytes are those of
 * tintwr-render given the same options.
 *
 * C99. Every function is safe to call from any thread; the library keeps
 * no state between calls. Texts and bytes are passed with their sizes and
 * may hold any byte; strings (the face name, a colour) end at a zero byte.
 *
 * Errors: a function that can fail returns a tintwr_status. TINTWR_OK is 0;
 * any other value names what went wrong, and the output's message says it
 * in English (tintwr-render's words), for a program to show or to replace
 * with its own text for the code.
 */
#ifndef TINTWR_H
#define TINTWR_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__) && !defined(TINTWR_STATIC)
#define TINTWR_API __attribute__((visibility("default")))
#else
#define TINTWR_API
#endif

/* What a call comes to. The values never change meaning. */
typedef enum tintwr_status {
    TINTWR_OK = 0,
    /* A colour, or an item of a colour list, that is none of the colour
     * forms (see tintwr_parse_colors). */
    TINTWR_BAD_COLOR = 1,
    /* A colour list of other than one, two or four colours. */
    TINTWR_BAD_COLOR_COUNT = 2,
    /* An option's value that it does not take, or out of its range: an
     * unknown format, a size or dpi out of range, a face name longer than
     * 31 bytes in CP932. */
    TINTWR_BAD_OPTION = 3,
    /* Options that cannot go together, such as a page in BBCode. */
    TINTWR_OPTION_CONFLICT = 4,
    /* The bytes are not a project file (no "TWRF" magic). */
    TINTWR_NOT_PROJECT = 5,
    /* With strict: the text holds characters that CP932 lacks. */
    TINTWR_LACKING_CHARACTER = 6,
    /* The text, read as UTF-8, is not valid UTF-8. */
    TINTWR_INVALID_UTF8 = 7,
    /* The text holds a zero byte: it is not text. */
    TINTWR_NOT_TEXT = 8,
    /* The memory ran out. */
    TINTWR_OUT_OF_MEMORY = 9,
    /* A null pointer where one is not allowed, or options that
     * tintwr_options_init did not make. */
    TINTWR_INVALID_ARGUMENT = 10
} tintwr_status;

/* The status's name without the prefix ("BAD_COLOR"), and a short English
 * description of it; "UNKNOWN" and a description of that for any other
 * value. Static strings. */
TINTWR_API const char* tintwr_status_name(int status);
TINTWR_API const char* tintwr_status_message(int status);

/* The library's version, such as "2.0.0.1". A static string. */
TINTWR_API const char* tintwr_version(void);

/* How each character's colour is written. */
typedef enum tintwr_format {
    TINTWR_FORMAT_FONT = 0, /* <font color="#rrggbb">c</font>, lines end <br> CR LF */
    TINTWR_FORMAT_SPAN = 1, /* <span style="color:#rrggbb">c</span>, lines end <br> CR LF */
    TINTWR_FORMAT_BBCODE = 2, /* [color=#rrggbb]c[/color], lines end CR LF; tags only */
    TINTWR_FORMAT_ANSI = 3 /* the terminal's colour before each character, a reset before each LF; tags only */
} tintwr_format;

/* How the corners are interpolated. */
typedef enum tintwr_blend {
    TINTWR_BLEND_RGB = 0, /* the channels' bytes, as the desktop program colours */
    TINTWR_BLEND_OKLAB = 1 /* in OKLab, as CSS gradients can, rounded back */
} tintwr_blend;

/* The ANSI format's colours. */
typedef enum tintwr_ansi_colors {
    TINTWR_ANSI_DEFAULT = 0, /* 24-bit, and not asked for: fine with any format */
    TINTWR_ANSI_24BIT = 1, /* ESC[38;2;R;G;Bm; only with TINTWR_FORMAT_ANSI */
    TINTWR_ANSI_256 = 2 /* the nearest of the xterm 256-colour palette, ESC[38;5;Nm; only with ANSI */
} tintwr_ansi_colors;

/* What the ANSI format does with the text's own control characters. */
typedef enum tintwr_controls {
    TINTWR_CONTROLS_DEFAULT = 0, /* visible, and not asked for: fine with any format */
    /* Each C0 control but TAB, DEL and each C1 control as a caret stand-in
     * ("^[", "^G", "^?", "M-^[" for U+009B), so that a text cannot move the
     * cursor, set the title or write the clipboard; only with ANSI. */
    TINTWR_CONTROLS_VISIBLE = 1,
    TINTWR_CONTROLS_RAW = 2 /* the text's bytes as they are, for trusted text; only with ANSI */
} tintwr_controls;

/* The output's encoding, and the text's unless the input says otherwise. */
typedef enum tintwr_encoding {
    /* UTF-8. The tags and the page keep every character: each grapheme
     * cluster is one coloured piece, over the columns of its CP932 bytes
     * where CP932 has it, else of its display width. */
    TINTWR_ENCODING_UTF8 = 0,
    /* CP932 (Shift_JIS) bytes, as the desktop program writes them. */
    TINTWR_ENCODING_CP932 = 1
} tintwr_encoding;

/* How the text passed in is encoded. */
typedef enum tintwr_input {
    /* In the output's encoding, as tintwr-render reads its input. */
    TINTWR_INPUT_AS_OUTPUT = 0,
    /* Always UTF-8; for CP932 output it is converted, a character that
     * CP932 lacks becoming a similar one or "?" (counted in replaced). */
    TINTWR_INPUT_UTF8 = 1
} tintwr_input;

/*
 * The options, as tintwr-render's command line has them. Make them with
 * tintwr_options_init, which sets struct_size and every default, then
 * change the fields you need; a later version of the library adds fields
 * at the end only.
 *
 * Colours are 0xRRGGBB numbers.
 */
typedef struct tintwr_options
{
    size_t struct_size; /* sizeof(tintwr_options), set by tintwr_options_init */

    /* The corners: top-left, top-right, bottom-left, bottom-right. Used
     * only when corners_given; otherwise they are black, or for the ANSI
     * format (where black is invisible on a dark terminal) the "sunset"
     * preset. tintwr_parse_colors fills them from the colour syntax. */
    uint32_t corners[4];
    int corners_given;

    int format; /* tintwr_format; default font */
    int merge; /* consecutive characters of one colour share one tag (or one sequence) */
    int keep_blanks; /* blanks as no-break spaces and tabs as blanks to the next multiple of 8; HTML and BBCode */
    int blend; /* tintwr_blend; default RGB */
    int ansi_colors; /* tintwr_ansi_colors; default TINTWR_ANSI_DEFAULT */

    /* The page: its background (default 0xFFFFFF) and font. */
    uint32_t background;
    const char* font_face; /* UTF-8, at most 31 bytes in CP932; NULL: the default face */
    int font_size_tenths; /* the size in tenths of a point at dpi, 1 to 100000; 0: 12 points */
    int32_t font_height; /* the font description's height, used when font_height_given */
    int font_height_given; /* not together with font_size_tenths */
    int32_t font_weight; /* default 0 */
    int italic;
    int dpi; /* the screen's pixels per inch that the size is for, 1 to 100000; default 96 */

    int encoding; /* tintwr_encoding; default UTF-8 */
    int input; /* tintwr_input; default TINTWR_INPUT_AS_OUTPUT */
    /* UTF-8 text coloured through CP932, as the desktop program holds it:
     * a character CP932 lacks becomes a similar one or "?" (counted in
     * replaced). UTF-8 only. */
    int best_fit;
    /* Refuse a text with a character that CP932 lacks
     * (TINTWR_LACKING_CHARACTER); nothing is made. */
    int strict;

    int controls; /* tintwr_controls; default TINTWR_CONTROLS_DEFAULT */
    /* The tags only, font or span: the characters that Markdown reads as
     * markup written as numeric character references, so that a Markdown
     * host that allows inline HTML keeps the colours. */
    int markdown;
    /* The page's language, <html lang="...">: NULL for the encoding's
     * default ("ja" in UTF-8, none in CP932), "" for none, else a language
     * tag such as "en-US". Page only. */
    const char* lang;
} tintwr_options;

/* Sets every option to its default. */
TINTWR_API void tintwr_options_init(tintwr_options* options);

/*
 * What a call makes. Zero it before its first call; a call releases what a
 * previous call left in it. On TINTWR_OK, data holds size bytes
 * followed by a zero byte that size does not count; on failure, message
 * holds the error in English. Both are the caller's to release with
 * tintwr_output_free.
 */
typedef struct tintwr_output
{
    char* data;
    size_t size;
    char* message; /* NULL on success */
    /* The characters of a UTF-8 text that CP932 lacks and that a similar
     * one or "?" took the place of (best fit, CP932 output, a project), or
     * with TINTWR_LACKING_CHARACTER the characters refused; 0 when none. */
    size_t replaced;
    /* Where, counted from 1: the first of those characters (line and
     * character column), the first bad byte of TINTWR_INVALID_UTF8 (line
     * and byte column), or the line of TINTWR_NOT_TEXT's zero byte. 0 when
     * there is no place to tell. */
    size_t line;
    size_t column;
} tintwr_output;

/* Releases what the output holds and zeroes it. NULL is allowed. */
TINTWR_API void tintwr_output_free(tintwr_output* output);

/*
 * The colour syntax. A colour is "#rgb", "#rrggbb", "rrggbb" (hexadecimal
 * digits of either case), "rgb(r, g, b)" (0 to 255), "hsl(h, s%, l%)" or a
 * CSS colour name (case-insensitive), with blanks around it allowed.
 *
 * tintwr_parse_color: one colour into *rgb; TINTWR_BAD_COLOR if it is none.
 *
 * tintwr_parse_colors: a preset's name, or a comma-separated list of one
 * colour (every corner), two (left and right) or four (top-left, top-right,
 * bottom-left, bottom-right), into the options' corners (corners_given is
 * set). On failure nothing changes, and error (which may be NULL) gets the
 * message naming the bad item.
 */
TINTWR_API int tintwr_parse_color(const char* text, uint32_t* rgb);
TINTWR_API int tintwr_parse_colors(tintwr_options* options, const char* list, tintwr_output* error);

/* The presets' names: the index-th, or NULL past the last. Static strings;
 * tintwr_parse_colors takes them. */
TINTWR_API const char* tintwr_preset_name(size_t index);

/*
 * The tags text of the text, or the whole HTML page around it (a page is
 * font or span only, and declares its character set). The text's lines end
 * at LF or CR LF, its final line break ending the last line; a UTF-8
 * byte-order mark at its start is skipped.
 */
TINTWR_API int tintwr_tags(const char* text, size_t size, const tintwr_options* options, tintwr_output* out);
TINTWR_API int tintwr_page(const char* text, size_t size, const tintwr_options* options, tintwr_output* out);

/*
 * A project file's bytes: the text (in CP932, as a project holds it, lines
 * ended by CR LF), the options' corners, background and font.
 */
TINTWR_API int tintwr_write_project(const char* text, size_t size, const tintwr_options* options, tintwr_output* out);

/* How far a project file read. */
typedef enum tintwr_project_outcome {
    TINTWR_PROJECT_READ = 0, /* whole */
    TINTWR_PROJECT_DATA_ENDED = 1 /* the data ended early: the fields read so far, the rest as defaults */
} tintwr_project_outcome;

/* A project file's record. Zero it before its first tintwr_read_project
 * (a call releases what a previous one left); release it with
 * tintwr_project_free. */
typedef struct tintwr_project
{
    char* text; /* UTF-8, lines ended by CR LF, up to a zero byte the file may hold; followed by a zero byte */
    size_t text_size;
    uint32_t corners[4];
    uint32_t background;
    char* font_face; /* UTF-8 */
    int32_t font_height; /* the font description's fields */
    int32_t font_width;
    int32_t font_escapement;
    int32_t font_orientation;
    int32_t font_weight;
    uint8_t font_italic;
    uint8_t font_underline;
    uint8_t font_strike_out;
    uint8_t font_char_set;
    uint8_t font_out_precision;
    uint8_t font_clip_precision;
    uint8_t font_quality;
    uint8_t font_pitch_and_family;
    int font_points; /* the height as whole points at 96 pixels per inch */
    int outcome; /* tintwr_project_outcome */
    char* message; /* on failure */
    size_t stored_text_size; /* the text's bytes in the file (CP932), up to its end */
} tintwr_project;

/* Reads a project file's bytes. TINTWR_NOT_PROJECT when they are not one. */
TINTWR_API int tintwr_read_project(const void* bytes, size_t size, tintwr_project* project);
TINTWR_API void tintwr_project_free(tintwr_project* project);

#ifdef __cplusplus
}
#endif

#endif /* TINTWR_H */
