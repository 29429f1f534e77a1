// The WebAssembly module behind the package: loading it, and calling the
// C interface of tintwr.h with the package's options turned into its
// records. index.js is the public face; the command line uses this file
// too, for what only it needs (the characters replaced, the whole project
// record).
import createTintwrModule from './tintwr_module.js';
import { wasmBase64 } from './tintwr_wasm.js';

const encoder = new TextEncoder();
const utf8 = new TextDecoder('utf-8', { ignoreBOM: true });

// The C records' sizes and offsets in the module's 32-bit memory (the
// module's build checks the same numbers).
const OPTIONS_SIZE = 104;
const Opt = Object.freeze({
    corners: 4, cornersGiven: 20, format: 24, merge: 28, keepBlanks: 32, blend: 36, ansiColors: 40,
    background: 44, fontFace: 48, fontSizeTenths: 52, fontHeight: 56, fontHeightGiven: 60, fontWeight: 64,
    italic: 68, dpi: 72, encoding: 76, input: 80, bestFit: 84, strict: 88, controls: 92, markdown: 96, lang: 100,
});
const OUTPUT_SIZE = 24;
const Out = Object.freeze({ data: 0, size: 4, message: 8, replaced: 12, line: 16, column: 20 });
const PROJECT_SIZE = 76;
const Proj = Object.freeze({
    text: 0, textSize: 4, corners: 8, background: 24, fontFace: 28, height: 32, width: 36, escapement: 40,
    orientation: 44, weight: 48, italic: 52, underline: 53, strikeOut: 54, charSet: 55, outPrecision: 56,
    clipPrecision: 57, quality: 58, pitchAndFamily: 59, points: 60, outcome: 64, message: 68, storedTextSize: 72,
});

const COLOUR_FORMS = '#rgb, #rrggbb, rrggbb, rgb(r, g, b), hsl(h, s%, l%) or a CSS colour name';

export class TintwrError extends Error {
    constructor(code, message, details = {}) {
        super(message);
        this.name = 'TintwrError';
        this.code = code;
        Object.assign(this, details);
    }
}

let m = null;
let loading = null;

function decodeBase64(text) {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
}

// Starts the WebAssembly once; later calls get the same promise.
export function init() {
    if (!loading) {
        loading = createTintwrModule({ wasmBinary: decodeBase64(wasmBase64) }).then((module) => {
            m = module;
        });
    }
    return loading;
}

function module() {
    if (!m) throw new TintwrError('NOT_INITIALIZED', 'tintwr is not loaded yet: await init() first');
    return m;
}

// Memory of the module for the length of a call; freed in reverse order.
class Scope {
    constructor(mod) {
        this.m = mod;
        this.blocks = [];
    }

    alloc(size) {
        const p = this.m._malloc(Math.max(size, 1));
        if (!p) throw new TintwrError('OUT_OF_MEMORY', 'out of memory');
        this.blocks.push(p);
        this.m.HEAPU8.fill(0, p, p + Math.max(size, 1));
        return p;
    }

    bytes(data) {
        const p = this.alloc(data.length + 1);
        this.m.HEAPU8.set(data, p);
        return p;
    }

    string(text) { return this.bytes(encoder.encode(text)); }

    free() {
        while (this.blocks.length) this.m._free(this.blocks.pop());
    }
}

function view(mod) { return new DataView(mod.HEAPU8.buffer); }

function cString(mod, p) {
    if (!p) return '';
    const heap = mod.HEAPU8;
    let end = p;
    while (heap[end] !== 0) ++end;
    return utf8.decode(heap.subarray(p, end));
}

function statusName(mod, status) { return cString(mod, mod._tintwr_status_name(status)); }

function fail(code, message) { throw new TintwrError(code, message); }

// A colour of the options: the colour syntax's string or a 0xRRGGBB number.
function colourValue(mod, scope, value, what) {
    if (typeof value === 'number') {
        if (!Number.isInteger(value) || value < 0 || value > 0xffffff)
            fail('BAD_COLOR', `malformed colour ${value} for ${what} (expected a number from 0 to 0xFFFFFF)`);
        return value;
    }
    if (typeof value !== 'string')
        fail('BAD_COLOR', `malformed colour for ${what} (expected a string or a number)`);
    const rgb = scope.alloc(4);
    if (mod._tintwr_parse_color(scope.string(value), rgb) !== 0)
        fail('BAD_COLOR', `malformed colour '${value.trim()}' for ${what} (expected ${COLOUR_FORMS})`);
    return view(mod).getUint32(rgb, true);
}

function colourCountError(count) {
    return new TintwrError('BAD_COLOR_COUNT',
        `colors needs four colours TL,TR,BL,BR, two (left,right) or one, not ${count}`);
}

function pick(value, names, what, list) {
    if (value === undefined) return undefined;
    if (!Object.hasOwn(names, value)) fail('BAD_OPTION', `unknown ${what} '${value}' (${list})`);
    return names[value];
}

const FORMATS = { font: 0, span: 1, bbcode: 2, ansi: 3 };
const BLENDS = { rgb: 0, oklab: 1 };
const ANSI_COLORS = { '24bit': 1, 256: 2 };
const ENCODINGS = { 'utf-8': 0, utf8: 0, 'UTF-8': 0, cp932: 1, CP932: 1 };
const CONTROLS = { visible: 1, raw: 2 };

// The package's options as a tintwr_options record in the scope's memory.
function optionsRecord(mod, scope, options, textIsString) {
    if (options === null || typeof options !== 'object') fail('BAD_OPTION', 'the options must be an object');
    const p = scope.alloc(OPTIONS_SIZE);
    mod._tintwr_options_init(p);
    const set = (field, value) => view(mod).setInt32(p + Opt[field], value, true);
    const flag = (field, value, name) => {
        if (value === undefined) return;
        if (typeof value !== 'boolean') fail('BAD_OPTION', `${name} must be true or false`);
        set(field, value ? 1 : 0);
    };
    const { colors } = options;
    if (colors !== undefined) {
        if (typeof colors === 'string') {
            const out = scope.alloc(OUTPUT_SIZE);
            const status = mod._tintwr_parse_colors(p, scope.string(colors), out);
            if (status !== 0) {
                const message = cString(mod, view(mod).getUint32(out + Out.message, true));
                mod._tintwr_output_free(out);
                fail(statusName(mod, status), message);
            }
        } else if (Array.isArray(colors)) {
            const rgb = colors.map((c, i) => colourValue(mod, scope, c, `colors[${i}]`));
            let corners;
            if (rgb.length === 1) corners = [rgb[0], rgb[0], rgb[0], rgb[0]];
            else if (rgb.length === 2) corners = [rgb[0], rgb[1], rgb[0], rgb[1]];
            else if (rgb.length === 4) corners = rgb;
            else throw colourCountError(rgb.length);
            corners.forEach((c, i) => view(mod).setUint32(p + Opt.corners + 4 * i, c, true));
            set('cornersGiven', 1);
        } else {
            fail('BAD_COLOR', 'colors must be a string or an array of colours');
        }
    }
    const format = pick(options.format, FORMATS, 'format', 'font, span, bbcode or ansi');
    if (format !== undefined) set('format', format);
    flag('merge', options.merge, 'merge');
    flag('keepBlanks', options.keepBlanks, 'keepBlanks');
    const blend = pick(options.blend, BLENDS, 'blend', 'rgb or oklab');
    if (blend !== undefined) set('blend', blend);
    const ansi = pick(options.ansiColors === undefined ? undefined : String(options.ansiColors), ANSI_COLORS,
        'ansiColors', '24bit or 256');
    if (ansi !== undefined) set('ansiColors', ansi);
    if (options.background !== undefined)
        view(mod).setUint32(p + Opt.background, colourValue(mod, scope, options.background, 'background'), true);
    if (options.font !== undefined) {
        const { face, size, height, weight, italic } = options.font ?? {};
        if (face !== undefined) {
            if (typeof face !== 'string') fail('BAD_OPTION', 'font.face must be a string');
            view(mod).setUint32(p + Opt.fontFace, scope.string(face), true);
        }
        if (size !== undefined) {
            const tenths = Math.round(size * 10);
            if (typeof size !== 'number' || !(tenths >= 1 && tenths <= 100000) || Math.abs(size * 10 - tenths) > 1e-9)
                fail('BAD_OPTION', `malformed size '${size}' for font.size (expected points from 0.1 to 10000, `
                    + 'at most one decimal)');
            set('fontSizeTenths', tenths);
        }
        if (height !== undefined) {
            if (!Number.isInteger(height) || height < -(2 ** 31) || height >= 2 ** 31)
                fail('BAD_OPTION', `malformed number '${height}' for font.height (expected a 32-bit integer)`);
            set('fontHeight', height);
            set('fontHeightGiven', 1);
        }
        if (weight !== undefined) {
            if (!Number.isInteger(weight) || weight < -(2 ** 31) || weight >= 2 ** 31)
                fail('BAD_OPTION', `malformed number '${weight}' for font.weight (expected a 32-bit integer)`);
            set('fontWeight', weight);
        }
        flag('italic', italic, 'font.italic');
    }
    if (options.dpi !== undefined) {
        if (!Number.isInteger(options.dpi) || options.dpi < 1 || options.dpi > 100000)
            fail('BAD_OPTION', `malformed number '${options.dpi}' for dpi (expected an integer from 1 to 100000)`);
        set('dpi', options.dpi);
    }
    const encoding = pick(options.encoding, ENCODINGS, 'encoding', 'utf-8 or cp932');
    if (encoding !== undefined) set('encoding', encoding);
    // A string is always UTF-8; bytes are in the output's encoding, as
    // tintwr-render reads a file.
    set('input', textIsString ? 1 : 0);
    flag('bestFit', options.bestFit, 'bestFit');
    flag('strict', options.strict, 'strict');
    const controls = pick(options.controls, CONTROLS, 'controls', 'visible or raw');
    if (controls !== undefined) set('controls', controls);
    flag('markdown', options.markdown, 'markdown');
    if (options.lang !== undefined) {
        if (typeof options.lang !== 'string') fail('BAD_OPTION', 'lang must be a string');
        view(mod).setUint32(p + Opt.lang, scope.string(options.lang), true);
    }
    return { p, encoding: encoding ?? 0 };
}

function textBytes(text) {
    if (typeof text === 'string') return encoder.encode(text);
    if (text instanceof Uint8Array) return text;
    fail('BAD_OPTION', 'the text must be a string or a Uint8Array');
}

// Calls tintwr_tags, tintwr_page or tintwr_write_project. Returns the bytes
// and what CP932 lacked: { bytes, replaced: { count, line, column } }.
export function make(kind, text, options = {}) {
    const mod = module();
    const scope = new Scope(mod);
    try {
        const bytes = textBytes(text);
        const { p } = optionsRecord(mod, scope, options, typeof text === 'string');
        const textPointer = scope.bytes(bytes);
        const out = scope.alloc(OUTPUT_SIZE);
        const fn = { tags: mod._tintwr_tags, page: mod._tintwr_page, project: mod._tintwr_write_project }[kind];
        const status = fn(textPointer, bytes.length, p, out);
        const v = view(mod);
        const word = (field) => v.getUint32(out + Out[field], true);
        const replaced = { count: word('replaced'), line: word('line'), column: word('column') };
        try {
            if (status !== 0) {
                const details = { line: replaced.line, column: replaced.column };
                if (replaced.count) details.count = replaced.count;
                throw new TintwrError(statusName(mod, status), cString(mod, word('message')), details);
            }
            const data = word('data');
            return { bytes: mod.HEAPU8.slice(data, data + word('size')), replaced };
        } finally {
            mod._tintwr_output_free(out);
        }
    } finally {
        scope.free();
    }
}

export function decodeUtf8(bytes) { return utf8.decode(bytes); }

function hex(rgb) { return `#${rgb.toString(16).padStart(6, '0')}`; }

// Every field of a project file's record (tintwr_project).
export function readProjectRecord(bytes) {
    if (!(bytes instanceof Uint8Array)) fail('BAD_OPTION', 'the project must be a Uint8Array');
    const mod = module();
    const scope = new Scope(mod);
    try {
        const data = scope.bytes(bytes);
        const p = scope.alloc(PROJECT_SIZE);
        const status = mod._tintwr_read_project(data, bytes.length, p);
        const v = view(mod);
        const word = (field) => v.getUint32(p + Proj[field], true);
        const int = (field) => v.getInt32(p + Proj[field], true);
        const byte = (field) => v.getUint8(p + Proj[field]);
        try {
            if (status !== 0) throw new TintwrError(statusName(mod, status), cString(mod, word('message')));
            const text = word('text');
            return {
                text: utf8.decode(mod.HEAPU8.subarray(text, text + word('textSize'))),
                colors: [0, 1, 2, 3].map((i) => hex(v.getUint32(p + Proj.corners + 4 * i, true))),
                background: hex(word('background')),
                face: cString(mod, word('fontFace')),
                lfHeight: int('height'),
                lfWidth: int('width'),
                lfEscapement: int('escapement'),
                lfOrientation: int('orientation'),
                lfWeight: int('weight'),
                lfItalic: byte('italic'),
                lfUnderline: byte('underline'),
                lfStrikeOut: byte('strikeOut'),
                lfCharSet: byte('charSet'),
                lfOutPrecision: byte('outPrecision'),
                lfClipPrecision: byte('clipPrecision'),
                lfQuality: byte('quality'),
                lfPitchAndFamily: byte('pitchAndFamily'),
                points: int('points'),
                storedTextSize: word('storedTextSize'),
                outcome: int('outcome') === 0 ? 'read' : 'data ended',
            };
        } finally {
            mod._tintwr_project_free(p);
        }
    } finally {
        scope.free();
    }
}

// The presets' names.
export function presetNames() {
    const mod = module();
    const names = [];
    for (let p; (p = mod._tintwr_preset_name(names.length)) !== 0;) names.push(cString(mod, p));
    return names;
}

export function version() { return cString(module(), module()._tintwr_version()); }
