// The web module against the native tintwr-render, byte for byte: a table
// of texts x formats x merge x tags/page x encodings, through text input
// and through project files read and written by both.
//   TINTWR_RENDER=<native tintwr-render> TINTWR_WEB=<folder of tintwr_core.js> node --test tests/web/
// (bash scripts/web-test.sh runs them with a build's own.)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { loadTintwr } from '../../web/tintwr.mjs';

const render = process.env.TINTWR_RENDER;
const webDir = process.env.TINTWR_WEB;
// Without them every case would be skipped and the run would pass: fail.
if (!render || !webDir) {
    throw new Error('TINTWR_RENDER and TINTWR_WEB must name the native tintwr-render and the folder of tintwr_core.js '
        + '(bash scripts/web-test.sh sets them)');
}
const skip = false;

const texts = {
    ascii: 'Hello, gradient world',
    japanese: 'こんにちは、世界\nグラデーションの文字',
    crlf: 'one\r\ntwo\r\nthree',
    emptyLines: '\n\nmiddle\n\n',
    lacking: 'café → 😀 ── ñ',
    markup: '<b>bold</b> & "quoted" \'single\'',
    bbcode: '[b]not bold[/b] [color=red]x[/color]',
    halfWidth: 'ｱｲｳｴｵ ｶﾞｷﾞ',
    oneChar: 'x',
    empty: '',
    tabs: 'a\tb\t\tc',
    controls: 'a\x1b]2;T\x07b\x1b[5;1Hc\rd\x7f\u009b\u0085*_`[x](y)\n- 1. #',
    long: 'あいうえおABCDE'.repeat(400),
};
const cornerSets = [
    [0xff0000, 0x00ff00, 0x0000ff, 0xffffff],
    [0x123456, 0x654321, 0xabcdef, 0xfedcba],
];
const formats = ['font', 'span', 'bbcode', 'ansi'];

const edit = (text) => text.replace(/\r?\n/g, '\r\n');
const hex = (c) => '#' + c.toString(16).padStart(6, '0');

function native(args, input) {
    const r = spawnSync(render, args, { input, maxBuffer: 1 << 28 });
    if (r.status !== 0) throw new Error(`tintwr-render ${args.join(' ')}: ${r.stderr}`);
    return new Uint8Array(r.stdout);
}

async function module() {
    const require = createRequire(import.meta.url);
    const create = require(path.resolve(webDir, 'tintwr_core.js'));
    return loadTintwr(create, { wasmBinary: fs.readFileSync(path.join(webDir, 'tintwr_core.wasm')) });
}

function same(actual, expected, what) {
    if (Buffer.compare(Buffer.from(actual), Buffer.from(expected)) === 0) return;
    const a = Buffer.from(actual), e = Buffer.from(expected);
    let i = 0;
    while (i < a.length && i < e.length && a[i] === e[i]) ++i;
    assert.fail(`${what}: differs at byte ${i} of ${a.length} (native ${e.length}):\n`
        + `web    ${JSON.stringify(a.subarray(Math.max(0, i - 40), i + 40).toString('latin1'))}\n`
        + `native ${JSON.stringify(e.subarray(Math.max(0, i - 40), i + 40).toString('latin1'))}`);
}

test('text input gives the native bytes in every format, merge, encoding, tags and page', { skip }, async () => {
    const tw = await module();
    let compared = 0;
    for (const [name, text] of Object.entries(texts)) {
        for (const corners of cornerSets) {
            tw.corners = corners;
            const colors = ['--colors', corners.map(hex).join(',')];
            for (const format of formats) {
                for (const merge of [false, true]) {
                    for (const encoding of ['utf-8', 'shift_jis']) {
                        for (const page of format === 'font' || format === 'span' ? [false, true] : [false]) {
                            const args = [page ? 'page' : 'tags', ...colors, '--format', format];
                            if (merge) args.push('--merge');
                            if (encoding === 'shift_jis') args.push('--encoding', 'cp932');
                            // In CP932 the native renderer reads CP932: give it the text as the module made it.
                            const input = encoding === 'shift_jis'
                                ? native(['project', '--colors', '#000', '-o', '-'], text).subarray(0) : text;
                            const expected = encoding === 'shift_jis'
                                ? nativeFromProject(input, args) : native(args, text);
                            // The module takes the text as the edit holds it (lines end CR LF); a
                            // text file's final line break ends its last line instead.
                            const actual = tw.render(edit(text.replace(/\r?\n$/, '')), { format, merge, encoding, page }).bytes;
                            same(actual, expected, `${name} ${args.join(' ')}`);
                            ++compared;
                        }
                    }
                }
            }
        }
    }
    console.log(`text input: ${compared} outputs identical`);
});

test('blanks kept, the OKLab blend and the 256-colour palette give the native bytes', { skip }, async () => {
    const tw = await module();
    tw.corners = cornerSets[0];
    const colors = ['--colors', cornerSets[0].map(hex).join(',')];
    let compared = 0;
    for (const name of ['tabs', 'japanese', 'markup', 'lacking', 'bbcode', 'controls', 'emptyLines']) {
        const text = texts[name];
        for (const format of formats) {
            for (const merge of [false, true]) {
                const variants = [
                    [{ blend: 'oklab' }, ['--blend', 'oklab']],
                    ...(format === 'ansi' ? [[{ ansiColors: '256' }, ['--ansi-colors', '256']], [{ controls: 'raw' }, ['--controls', 'raw']]]
                        : [[{ keepBlanks: true }, ['--keep-blanks']]]),
                    ...(format === 'font' || format === 'span' ? [[{ markdown: true }, ['--markdown']],
                        [{ markdown: true, keepBlanks: true }, ['--markdown', '--keep-blanks']]] : []),
                ];
                for (const [options, flags] of variants) {
                    const args = ['tags', ...colors, '--format', format, ...flags, ...(merge ? ['--merge'] : [])];
                    same(tw.render(edit(text.replace(/\r?\n$/, '')), { format, merge, ...options }).bytes, native(args, text), `${name} ${args.join(' ')}`);
                    ++compared;
                }
            }
        }
    }
    assert.throws(() => tw.render('a b', { format: 'bbcode', keepBlanks: true, encoding: 'shift_jis' }), { code: 'OPTION_CONFLICT' });
    assert.throws(() => tw.render('a', { format: 'font', markdown: true, page: true }), { code: 'OPTION_CONFLICT' });
    assert.throws(() => tw.render('a', { format: 'ansi', controls: 'hidden' }), { code: 'BAD_OPTION' });
    console.log(`styles: ${compared} outputs identical`);
});

test("the page's language: the encoding's own, a tag given, none", { skip }, async () => {
    const tw = await module();
    tw.corners = cornerSets[0];
    const colors = ['--colors', cornerSets[0].map(hex).join(',')];
    const text = texts.japanese;
    for (const encoding of ['utf-8', 'shift_jis']) {
        for (const [lang, flags] of [[undefined, []], ['en-US', ['--lang', 'en-US']], ['', ['--lang=']]]) {
            const args = ['page', ...colors, ...flags];
            const expected = encoding === 'shift_jis'
                ? nativeFromProject(native(['project', '--colors', '#000', '-o', '-'], text), [...args, '--encoding', 'cp932'])
                : native(args, text);
            same(tw.render(edit(text), { page: true, encoding, lang }).bytes, expected, `${encoding} ${args.join(' ')}`);
        }
    }
    // The language of one page does not stay for the next.
    tw.render('a', { page: true, lang: 'fr' });
    assert.match(new TextDecoder().decode(tw.render('a', { page: true }).bytes), /^<html lang="ja">/);
    assert.throws(() => tw.render('a', { page: true, lang: 'ja"><script>' }), /language tag/);
});

// Writes the project bytes to a file and renders it natively.
function nativeFromProject(projectBytes, args) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwr-web-'));
    try {
        const file = path.join(dir, 'p.twr');
        fs.writeFileSync(file, projectBytes);
        return native([...args, file]);
    } finally {
        fs.rmSync(dir, { recursive: true, force: true });
    }
}

test('projects: the module reads what tintwr-render writes and writes the same bytes', { skip }, async () => {
    const tw = await module();
    let compared = 0;
    for (const [name, text] of Object.entries(texts)) {
        for (const corners of cornerSets) {
            const colors = corners.map(hex).join(',');
            const project = native(['project', '--colors', colors, '--background', '#336699', '--font-size', '15.5',
                '--font', 'Noto Sans', '-o', '-'], text);
            tw.reset();
            const read = tw.openProject(project);
            assert.deepEqual(tw.corners, corners, `${name}: corners`);
            assert.equal(tw.background, 0x336699, `${name}: background`);
            assert.equal(tw.font.face, 'Noto Sans', `${name}: face`);
            same(tw.saveProject(read), project, `${name}: project written back`);
            for (const format of ['font', 'span']) {
                same(tw.render(read, { format, page: true }).bytes, nativeFromProject(project, ['page', '--format', format]),
                    `${name}: page of the project in ${format}`);
                compared += 2;
            }
        }
    }
    console.log(`projects: ${compared} outputs identical`);
});

// Face names of someone else's project that try to leave the page's CSS
// string (CP932 bytes; 81 is a lead byte, 81 5C a whole character).
const hostileFaces = [
    Buffer.concat([Buffer.from([0x81]), Buffer.from("';background:url(z);")]),
    Buffer.concat([Buffer.from([0x81, 0x5c]), Buffer.from("';background:url(z);")]),
    Buffer.from('</style>"><i>'),
    Buffer.from([0x95, 0x5c, 0x83, 0x5c, 0x95]),
];

// A project made by tintwr-render with its face's bytes replaced.
function withFace(project, face) {
    const bytes = Buffer.from(project);
    bytes.fill(0, 49, 81);
    face.copy(bytes, 49);
    return bytes;
}

test('a hostile face: the page is native\'s and the preview\'s family is the page\'s', { skip }, async () => {
    const tw = await module();
    for (const face of hostileFaces) {
        const project = withFace(native(['project', '--font', 'A', '-o', '-'], 'a'), face);
        tw.reset();
        const read = tw.openProject(project);
        const family = tw.font.family;
        for (const [encoding, args] of [['utf-8', []], ['shift_jis', ['--encoding', 'cp932']]]) {
            const page = tw.render(read, { format: 'font', page: true, encoding }).bytes;
            same(page, nativeFromProject(project, ['page', ...args]), `${face.toString('hex')}: page in ${encoding}`);
        }
        const page = Buffer.from(tw.render(read, { format: 'font', page: true }).bytes).toString('utf8');
        assert.ok(page.includes(`font-family:${family};font-style:`), `${family} is the page's family`);
        assert.ok(!/[\\"&<>;]/.test(family.slice(1, -1).replace(/\\[0-9a-f]+ /g, '')), `${family}: no bare markup`);
    }
});

test('a file that is not a project is refused and changes nothing', { skip }, async () => {
    const tw = await module();
    tw.corners = [1, 2, 3, 4];
    assert.throws(() => tw.openProject(new TextEncoder().encode('not a project')), { code: 'NOT_PROJECT' });
    const cut = native(['project', '-o', '-'], 'some text').subarray(0, 90);
    assert.throws(() => tw.openProject(cut), { code: 'DATA_ENDED' });
    assert.deepEqual(tw.corners, [1, 2, 3, 4]);
});

test('the characters CP932 lacks are named once each, in order', { skip }, async () => {
    const tw = await module();
    assert.deepEqual(tw.render('😀a😀é→ñ').lacking, ['😀', 'é', 'ñ']);
    assert.deepEqual(tw.render('日本語 ── ｱ').lacking, []);
    // Many distinct characters, each named once, and again for the same
    // text asked once more after another.
    const hangul = Array.from({ length: 3000 }, (_, i) => String.fromCodePoint(0xac00 + i)).join('');
    const twice = hangul + '\r\n' + hangul;
    assert.deepEqual(tw.render(twice).lacking, [...hangul]);
    assert.deepEqual(tw.preview('😀é').lacking, ['😀', 'é']);
    assert.deepEqual(tw.render(twice).lacking, [...hangul]);
});

test('the presets are tintwr-render\'s', { skip }, async () => {
    const tw = await module();
    const presets = tw.presets;
    assert.ok(presets.some((p) => p.name === 'sunset'));
    for (const { name, corners } of presets) {
        tw.corners = corners;
        same(tw.render(edit(texts.japanese)).bytes, native(['tags', '--colors', name], texts.japanese), name);
    }
});

test('the preview\'s changes, applied one after another, are always the tags of the whole text', { skip }, async () => {
    const tw = await module();
    tw.corners = [0xff0000, 0x00ff00, 0x0000ff, 0xffffff];
    let shown = [];
    const steps = [
        // [what, text, options, the most lines a change may make again]
        ['first text', 'あいう\r\nwidest line here\r\nshort', {}],
        ['a key in a short line', 'あいう\r\nwidest line here\r\nshorter', {}, 1],
        ['a key in the middle line', 'あいう\r\nwidest line  here\r\nshorter', {}, 3],
        ['the same text', 'あいう\r\nwidest line  here\r\nshorter', {}, 0],
        ['a line more', 'あいう\r\n\r\nwidest line  here\r\nshorter', {}],
        ['a lone CR and LF', 'あ\rい\nう\r\n\r\nwidest line  here\r\nshorter', {}, 1],
        ['lines gone', 'あ\rい\nう', {}],
        ['blanks kept', 'a  b\tc\r\nd', { keepBlanks: true }],
        ['OKLab', 'a  b\tc\r\nd', { keepBlanks: true, blend: 'oklab' }],
        ['empty lines alone', '\r\n\r\n', {}],
        ['a character in an empty line', '\r\nx\r\n', {}],
        ['nothing', '', {}],
    ];
    for (const [what, text, options, most] of steps) {
        const change = tw.preview(text, options);
        shown = shown.slice(0, change.first).concat(tw.previewTags(change.first, change.first + change.added),
            shown.slice(change.first + change.removed));
        const whole = new TextDecoder().decode(tw.render(text, { format: 'span', merge: true, ...options }).bytes);
        const expected = whole === '' ? text.split('\r\n').map(() => '') : whole.split('<br>\r\n').slice(0, -1);
        assert.deepEqual(shown, expected, what);
        if (most !== undefined) assert.ok(change.added <= most, `${what}: ${change.added} lines made again`);
        // Any lines' tags alone, as those of the whole text.
        const count = expected.length;
        assert.deepEqual(tw.previewTags(Math.floor(count / 2), count), expected.slice(Math.floor(count / 2)), `${what}: the last lines`);
    }
    tw.corners = [0, 0, 0, 0xffffff];
    const change = tw.preview('', {});
    assert.equal(change.removed, 1, 'a new corner makes every line again');
});
