// The web edition's core as JavaScript: the WebAssembly module behind a
// small class. Every output is bytes (a Uint8Array) exactly as the desktop
// program and tintwr-render make them; decode them only to show them.

export const Format = Object.freeze({ font: 0, span: 1, bbcode: 2, ansi: 3 });

const Slot = Object.freeze({ output: 0, lacking: 1, face: 2, error: 3 });
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The module's failures: code is the status's name (the C library's
// tintwr_status without its prefix), for the page to say in its language;
// the message is the module's English words.
export const StatusName = Object.freeze({
    1: 'BAD_COLOR',
    2: 'BAD_COLOR_COUNT',
    3: 'BAD_OPTION',
    4: 'OPTION_CONFLICT',
    5: 'NOT_PROJECT',
    6: 'LACKING_CHARACTER',
    7: 'INVALID_UTF8',
    8: 'NOT_TEXT',
    9: 'OUT_OF_MEMORY',
    10: 'INVALID_ARGUMENT',
});

export class TintwrError extends Error {
    constructor(code, message) {
        super(message);
        this.code = code;
    }
}

function flagsOf({
    merge = false,
    keepBlanks = false,
    blend = 'rgb',
    ansiColors = '24bit',
    controls = 'visible',
    markdown = false,
}) {
    return (
        (merge ? 1 : 0) |
        (keepBlanks ? 2 : 0) |
        (blend === 'oklab' ? 4 : 0) |
        (ansiColors === '256' ? 8 : 0) |
        (controls === 'raw' ? 16 : 0) |
        (markdown ? 32 : 0)
    );
}

export class Tintwr {
    constructor(module) {
        this.m = module;
        this.m._tw_reset();
    }

    // Copies bytes into the module's memory for the length of fn(pointer, size).
    withBytes(bytes, fn) {
        const p = this.m._tw_alloc(bytes.length);
        try {
            this.m.HEAPU8.set(bytes, p);
            return fn(p, bytes.length);
        } finally {
            this.m._tw_free(p);
        }
    }

    result(slot) {
        const p = this.m._tw_result(slot);
        const n = this.m._tw_result_size(slot);
        return this.m.HEAPU8.slice(p, p + n);
    }

    check(status) {
        if (status < 0)
            throw new TintwrError(StatusName[-status] ?? 'UNKNOWN', decoder.decode(this.result(Slot.error)));
        return status;
    }

    reset() {
        this.m._tw_reset();
    }

    // Colours are numbers 0xRRGGBB; corners are top-left, top-right,
    // bottom-left, bottom-right.
    get corners() {
        return [0, 1, 2, 3].map((i) => this.m._tw_corner(i));
    }
    set corners(list) {
        list.forEach((c, i) => this.m._tw_set_corner(i, c));
    }
    get background() {
        return this.m._tw_background();
    }
    set background(c) {
        this.m._tw_set_background(c);
    }

    // family: the face as a CSS font-family value, quoted and escaped.
    get font() {
        const points = this.m._tw_font_points();
        const face = decoder.decode(this.result(Slot.face));
        this.m._tw_font_family();
        return {
            face,
            family: decoder.decode(this.result(Slot.face)),
            points,
            weight: this.m._tw_font_weight(),
            italic: this.m._tw_font_italic() !== 0,
        };
    }

    // face: text; points: the size in points, one decimal at most; weight
    // and italic as the project holds them (what is not given stays).
    // A size that shows the font's own height keeps that height.
    setFont({ face, points, weight = this.m._tw_font_weight(), italic = this.m._tw_font_italic() !== 0 }) {
        const tenths = Math.round(points * 10);
        this.withBytes(encoder.encode(face), (p, n) =>
            this.check(this.m._tw_set_font(p, n, tenths, weight, italic ? 1 : 0)),
        );
    }

    // The text as the desktop's edit holds it: lines end at CR LF (a lone
    // CR or LF is a character of its line). Returns { bytes, lacking }:
    // the output and the characters that CP932 lacks (they became similar
    // ones or "?").
    // Options: format, merge, keepBlanks, blend ('rgb' or 'oklab'),
    // ansiColors ('24bit' or '256'), controls ('visible': ansi writes the
    // text's control characters as stand-ins such as ^[; 'raw': as they
    // are), markdown (font and span tags with Markdown's characters as
    // references), encoding ('utf-8' or 'shift_jis'), page, lang (the
    // page's language tag, '' for none; by default ja in UTF-8, none in
    // Shift_JIS).
    render(text, options = {}) {
        // The flags' options keep their defaults in flagsOf.
        const { format = 'font', controls = 'visible', encoding = 'utf-8', page = false, lang = undefined } = options;
        const f = Format[format];
        if (f === undefined) throw new TintwrError('BAD_OPTION', `unknown format ${format}`);
        if (controls !== 'visible' && controls !== 'raw')
            throw new TintwrError('BAD_OPTION', `unknown controls ${controls}`);
        const bytes = typeof text === 'string' ? encoder.encode(text) : text;
        this.withBytes(encoder.encode(lang ?? ''), (p, n) =>
            this.check(this.m._tw_set_lang(p, n, lang === undefined ? 0 : 1)),
        );
        this.withBytes(bytes, (p, n) =>
            this.check(this.m._tw_render(p, n, 0, f, flagsOf(options), encoding === 'shift_jis' ? 1 : 0, page ? 1 : 0)),
        );
        const out = this.result(Slot.output);
        const lacking = decoder
            .decode(this.result(Slot.lacking))
            .split('\0')
            .filter((s) => s.length > 0);
        this.m._tw_release(Slot.output);
        return { bytes: out, lacking };
    }

    // The preview (span tags, merged, UTF-8) of the text, as a change of
    // the last one: { first, removed, added, lacking }, the lines from first
    // on, removed of them, replaced by added new lines, whose tags
    // previewTags gives. forgetPreview() makes the next change start from no
    // lines.
    preview(text, { keepBlanks = false, blend = 'rgb' } = {}) {
        const bytes = typeof text === 'string' ? encoder.encode(text) : text;
        this.withBytes(bytes, (p, n) => this.check(this.m._tw_preview(p, n, flagsOf({ keepBlanks, blend }))));
        const lacking = decoder
            .decode(this.result(Slot.lacking))
            .split('\0')
            .filter((s) => s.length > 0);
        return {
            first: this.m._tw_preview_first(),
            removed: this.m._tw_preview_removed(),
            added: this.m._tw_preview_added(),
            lacking,
        };
    }

    // The tags of the last preview's lines from first to before end, one
    // string a line.
    previewTags(first, end) {
        this.check(this.m._tw_preview_tags(first, end));
        const tags = decoder.decode(this.result(Slot.output)).split('<br>\r\n');
        this.m._tw_release(Slot.output);
        tags.pop();
        return tags;
    }

    forgetPreview() {
        this.m._tw_preview_forget();
    }

    // A colour in any form tintwr-render takes, as 0xRRGGBB; null if none.
    parseColor(text) {
        const c = this.withBytes(encoder.encode(text), (p, n) => this.m._tw_parse_color(p, n));
        return c < 0 ? null : c;
    }

    // The presets: [{ name, corners }], as tintwr-render's --colors takes them.
    get presets() {
        const list = [];
        for (let i = 0; this.m._tw_preset(i) === 0; ++i) {
            const name = decoder.decode(this.result(Slot.output));
            list.push({ name, corners: [0, 1, 2, 3].map((c) => this.m._tw_preset_corner(i, c)) });
        }
        this.m._tw_release(Slot.output);
        return list;
    }

    // Reads a project file (.twr bytes) into the corners, background and
    // font; returns its text. Throws on a file that is not a project.
    openProject(bytes) {
        const status = this.withBytes(bytes, (p, n) => this.check(this.m._tw_project_read(p, n)));
        if (status === 1) throw new TintwrError('DATA_ENDED', 'data ended');
        const text = decoder.decode(this.result(Slot.output));
        this.m._tw_release(Slot.output);
        return text;
    }

    // The project with this text (lines ended by CR LF) as .twr bytes.
    saveProject(text) {
        const bytes = typeof text === 'string' ? encoder.encode(text) : text;
        this.withBytes(bytes, (p, n) => this.check(this.m._tw_project_write(p, n, 0)));
        const out = this.result(Slot.output);
        this.m._tw_release(Slot.output);
        return out;
    }
}

// Loads the module; under Node give { wasmBinary } read from tintwr_core.wasm.
export async function loadTintwr(createModule, moduleOptions = {}) {
    return new Tintwr(await createModule(moduleOptions));
}
