// tintwr: every character of a text in its own colour, interpolated from
// four corner colours by line and column, as HTML, BBCode or the
// terminal's ANSI colours. The same bytes as tintwr-render.
import { TintwrError, decodeUtf8, init, make, presetNames, readProjectRecord } from './core.js';

export { TintwrError, init };

function asOutput(bytes, options) {
    const cp932 = options.encoding === 'cp932' || options.encoding === 'CP932';
    return cp932 ? bytes : decodeUtf8(bytes);
}

// The tags text: a string, or with encoding 'cp932' the bytes.
export function tags(text, options = {}) {
    return asOutput(make('tags', text, options).bytes, options);
}

// The whole HTML page around the tags (font or span).
export function page(text, options = {}) {
    return asOutput(make('page', text, options).bytes, options);
}

// A project file's (.twr) bytes: the text with the corners, background and
// font of the options.
export function writeProject(text, options = {}) {
    return make('project', text, options).bytes;
}

// A project file's text, corners, background and font, and whether it read
// whole ('read') or its data ended early ('data ended': what was read).
export function readProject(bytes) {
    const r = readProjectRecord(bytes);
    return {
        text: r.text,
        colors: r.colors,
        background: r.background,
        font: { face: r.face, size: r.points, height: r.lfHeight, weight: r.lfWeight, italic: r.lfItalic !== 0 },
        outcome: r.outcome,
    };
}

// The names of the four-corner presets that `colors` takes.
export function presets() { return presetNames(); }

// The colour level of the terminal a stream writes to, as the ecosystem's
// conventions have it: FORCE_COLOR (0 to 3; empty or true means 1) over
// everything, then NO_COLOR (any value but empty) and TERM=dumb for none;
// a stream that is not a terminal gets none; then COLORTERM=truecolor or
// 24bit for 3, a TERM with 256color for 2, else 1.
export function colorLevel({ stream, env } = {}) {
    const proc = globalThis.process;
    const vars = env ?? proc?.env ?? {};
    const force = vars.FORCE_COLOR;
    if (force !== undefined) {
        if (force === '' || force === 'true') return 1;
        if (force === 'false') return 0;
        const n = Number.parseInt(force, 10);
        if (Number.isInteger(n)) return Math.max(0, Math.min(3, n));
    }
    if (vars.NO_COLOR !== undefined && vars.NO_COLOR !== '') return 0;
    const out = stream ?? proc?.stdout;
    if (!out || !out.isTTY) return 0;
    const term = vars.TERM ?? '';
    if (term === 'dumb') return 0;
    const colorterm = (vars.COLORTERM ?? '').toLowerCase();
    if (colorterm === 'truecolor' || colorterm === '24bit') return 3;
    if (/256(col|$)/.test(term)) return 2;
    return 1;
}

// The text in the terminal's colours: ANSI sequences at the level of the
// terminal (or options.level), 24-bit at level 3, the 256-colour palette at
// 1 and 2 (the nearest there is; ansiColors chooses otherwise), the text as
// it is at level 0.
export function terminal(text, options = {}) {
    const { level: given, stream, env, ...rest } = options;
    const level = given ?? colorLevel({ stream, env });
    if (!Number.isInteger(level) || level < 0 || level > 3)
        throw new TintwrError('BAD_OPTION', `unknown level '${level}' (0, 1, 2 or 3)`);
    if (level === 0) return typeof text === 'string' ? text : decodeUtf8(text);
    return tags(text, { ansiColors: level === 3 ? '24bit' : '256', ...rest, format: 'ansi', encoding: 'utf-8' });
}
