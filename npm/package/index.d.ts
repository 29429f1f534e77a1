/**
 * tintwr: every character of a text in its own colour, interpolated from
 * four corner colours (top-left, top-right, bottom-left, bottom-right) by
 * line and column, written as HTML, BBCode or the terminal's ANSI colours.
 * The bytes are those of the command-line tintwr-render given the same
 * options.
 */

/**
 * A colour: a string in the colour syntax ("#rgb", "#rrggbb", "rrggbb",
 * "rgb(r, g, b)", "hsl(h, s%, l%)" or a CSS colour name such as "gold"),
 * or a number 0xRRGGBB.
 */
export type Color = string | number;

/** How each character's colour is written. */
export type Format =
    /** `<font color="#rrggbb">c</font>`, lines ending `<br>` CR LF */
    | 'font'
    /** `<span style="color:#rrggbb">c</span>`, lines ending `<br>` CR LF */
    | 'span'
    /** `[color=#rrggbb]c[/color]`, lines ending CR LF, nothing escaped (tags only) */
    | 'bbcode'
    /** the terminal's colour before each character, a reset before each line's LF (tags only) */
    | 'ansi';

/** The encoding of the output, and of a text given as bytes. */
export type Encoding = 'utf-8' | 'utf8' | 'UTF-8' | 'cp932' | 'CP932';

export interface Font {
    /** The face name, at most 31 bytes in CP932 (default "ＭＳ Ｐゴシック"). */
    face?: string;
    /** The size in points at `dpi`, one decimal at most, 0.1 to 10000 (default 12). Not with `height`. */
    size?: number;
    /** The font description's height (negative: the character height in pixels). Not with `size`. */
    height?: number;
    /** The weight, such as 400 or 700 (default 0). */
    weight?: number;
    italic?: boolean;
}

export interface Options {
    /**
     * The corners: a preset's name ("sunset", "ocean", ...), the colour
     * syntax's comma-separated list of one colour (every corner), two (left,
     * right) or four (top-left, top-right, bottom-left, bottom-right), or an
     * array of 1, 2 or 4 colours. Default: black, or for `ansi` "sunset".
     */
    colors?: string | readonly Color[];
    /** Default 'font'. */
    format?: Format;
    /** Consecutive characters of one line in the same colour share one tag (for ansi, one sequence). */
    merge?: boolean;
    /** Blanks as no-break spaces and tabs as blanks up to the next multiple of 8, so browsers keep them (HTML and BBCode). */
    keepBlanks?: boolean;
    /** Interpolate the corners' RGB bytes (default, the desktop program's colours) or in OKLab. */
    blend?: 'rgb' | 'oklab';
    /** The ansi format's colours: 24-bit (default) or the nearest of the xterm 256-colour palette. */
    ansiColors?: '24bit' | '256' | 256;
    /** The page's background (default "#ffffff"). */
    background?: Color;
    /** The page's font. */
    font?: Font;
    /** The screen's pixels per inch that the font size is for (default 96). */
    dpi?: number;
    /**
     * 'utf-8' (default): a string keeps every character, each grapheme
     * cluster one coloured piece over the columns of its CP932 bytes where
     * CP932 has it, else of its width. 'cp932': Shift_JIS bytes, as the
     * desktop program writes them; the result is a Uint8Array. A text given
     * as a Uint8Array is read in this encoding.
     */
    encoding?: Encoding;
    /** Colour UTF-8 text through CP932, as the desktop program holds it: a character CP932 lacks becomes a similar one or "?". */
    bestFit?: boolean;
    /** Refuse (TintwrError LACKING_CHARACTER) a text with a character that CP932 lacks. */
    strict?: boolean;
    /**
     * ansi only: 'visible' (default) writes the text's control characters
     * (C0 but TAB, DEL, C1) as caret stand-ins ("^[", "M-^["), so that a text
     * cannot move the cursor, set the title or write the clipboard; 'raw'
     * keeps them, for trusted text.
     */
    controls?: 'visible' | 'raw';
    /** tags in font or span: Markdown's markup characters as character references, so a Markdown host keeps the colours. */
    markdown?: boolean;
    /** page only: the page's language, <html lang>; default "ja" in UTF-8 and none in CP932; "" for none. */
    lang?: string;
}

/** Options whose output is CP932 bytes. */
export type Cp932Options = Options & { encoding: 'cp932' | 'CP932' };
/** Options whose output is a string. */
export type Utf8Options = Options & { encoding?: 'utf-8' | 'utf8' | 'UTF-8' };

/**
 * The tags text of the text. Lines end at LF or CR LF; the final line
 * break ends the last line. A string is UTF-8 text; a Uint8Array is read in
 * the options' encoding.
 */
export function tags(text: string | Uint8Array, options: Cp932Options): Uint8Array;
export function tags(text: string | Uint8Array, options?: Utf8Options): string;
export function tags(text: string | Uint8Array, options: Options): string | Uint8Array;

/** The whole HTML page around the tags (format 'font' or 'span'); it declares its character set. */
export function page(text: string | Uint8Array, options: Cp932Options): Uint8Array;
export function page(text: string | Uint8Array, options?: Utf8Options): string;
export function page(text: string | Uint8Array, options: Options): string | Uint8Array;

/** A project file's (.twr) bytes: the text, the corners, the background and the font. */
export function writeProject(text: string | Uint8Array, options?: Options): Uint8Array;

export interface Project {
    /** The text, its lines ended by CR LF. */
    text: string;
    /** The corners as "#rrggbb": top-left, top-right, bottom-left, bottom-right. */
    colors: [string, string, string, string];
    /** The page's background as "#rrggbb". */
    background: string;
    /** The font: its size in whole points at 96 pixels per inch, and its height as stored. */
    font: { face: string; size: number; height: number; weight: number; italic: boolean };
    /** 'read', or 'data ended' when the file stops early (the fields read so far). */
    outcome: 'read' | 'data ended';
}

/** A project file's record. Throws TintwrError NOT_PROJECT when the bytes are not one. */
export function readProject(bytes: Uint8Array): Project;

/** The colour level of a terminal: 0 none, 1 basic, 2 256 colours, 3 24-bit. */
export type ColorLevel = 0 | 1 | 2 | 3;

export interface TerminalOptions extends Omit<Options, 'format' | 'encoding' | 'keepBlanks' | 'markdown' | 'lang'> {
    /** The level to write for, instead of the one found from `stream` and `env`. */
    level?: ColorLevel;
    /** The stream the text goes to (default process.stdout); one that is not a TTY gets plain text. */
    stream?: { isTTY?: boolean };
    /** The environment (default process.env). */
    env?: Record<string, string | undefined>;
}

/**
 * The colour level of the terminal a stream writes to: FORCE_COLOR (0 to 3;
 * empty or "true" is 1) first; then NO_COLOR (any value but empty) and
 * TERM=dumb give 0, and so does a stream that is not a TTY;
 * COLORTERM=truecolor or 24bit gives 3, a TERM with "256color" 2, else 1.
 */
export function colorLevel(options?: { stream?: { isTTY?: boolean }; env?: Record<string, string | undefined> }): ColorLevel;

/**
 * The text in ANSI colours for the terminal: 24-bit at level 3, the xterm
 * 256-colour palette at levels 1 and 2, the text unchanged at level 0.
 */
export function terminal(text: string | Uint8Array, options?: TerminalOptions): string;

/** The names of the four-corner presets. */
export function presets(): string[];

/**
 * Loads the WebAssembly. Under Node.js the package is loaded on import; in
 * a browser await it once before the first call. Calling it again is
 * harmless.
 */
export function init(): Promise<void>;

export type ErrorCode =
    | 'BAD_COLOR'
    | 'BAD_COLOR_COUNT'
    | 'BAD_OPTION'
    | 'OPTION_CONFLICT'
    | 'NOT_PROJECT'
    | 'LACKING_CHARACTER'
    | 'INVALID_UTF8'
    | 'NOT_TEXT'
    | 'OUT_OF_MEMORY'
    | 'INVALID_ARGUMENT'
    | 'NOT_INITIALIZED';

/** What every function throws: a code to tell the cases apart, and a message in English. */
export class TintwrError extends Error {
    readonly code: ErrorCode;
    /** Where, counted from 1: INVALID_UTF8's first bad byte, NOT_TEXT's zero byte, LACKING_CHARACTER's first character. */
    readonly line?: number;
    readonly column?: number;
    /** LACKING_CHARACTER: how many characters CP932 lacks. */
    readonly count?: number;
}
