// The npm package as its users get it: run with `node --test` in a folder
// where the packed tarball alone was installed (npm install <tgz>). Every
// output is compared byte for byte with the native tintwr-render
// (TINTWR_RENDER), and so is the package's command.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, test } from 'node:test';

import * as tintwr from 'tintwr';

const render = process.env.TINTWR_RENDER;
assert.ok(render, 'TINTWR_RENDER names the native tintwr-render');
const work = mkdtempSync(join(tmpdir(), 'tintwr-npm-'));
after(() => rmSync(work, { recursive: true, force: true }));

const native = (args, input = '') => execFileSync(render, args, { input, stdio: ['pipe', 'pipe', 'ignore'] });
const bytesOf = (out) => Buffer.from(typeof out === 'string' ? Buffer.from(out, 'utf8') : out);

const texts = {
    ascii: 'Hello, world\nA second line\n\nend',
    japanese: '色づく\tテキスト  two  blanks\r\n日本語と ASCII\r\n',
    unicode: 'café é 👍🏽 🇯🇵\n— © €\n',
    bom: '\ufeffwith a byte-order mark\n',
    markdown: '*bold* _it_ [link](x) `code`\n# heading\n1. item | cell\n',
    controls: 'bell\x07 escape\x1b]0;title\x07 tab\t del\x7f c1 \x9b\n',
};
// Shift_JIS bytes: 色づく, a CR LF, "Shift_JIS テキスト".
const sjis = Uint8Array.from([0x90, 0x46, 0x82, 0xc3, 0x82, 0xad, 0x0d, 0x0a, ...Buffer.from('Shift_JIS '),
    0x83, 0x65, 0x83, 0x4c, 0x83, 0x58, 0x83, 0x67, 0x0a]);

// [function, text, tintwr-render's options, the package's options]
const cases = [
    ['tags', 'ascii', [], {}],
    ['tags', 'ascii', ['--colors', 'red,lime,blue,white'], { colors: 'red,lime,blue,white' }],
    ['tags', 'japanese', ['--colors', 'sunset', '--format', 'span', '--merge'],
        { colors: 'sunset', format: 'span', merge: true }],
    ['tags', 'japanese', ['--colors', 'ocean', '--format', 'bbcode', '--keep-blanks'],
        { colors: 'ocean', format: 'bbcode', keepBlanks: true }],
    ['tags', 'japanese', ['--colors', '#f00,#00f', '--keep-blanks'], { colors: ['#f00', 0x0000ff], keepBlanks: true }],
    ['tags', 'unicode', ['--colors', 'aurora', '--format', 'ansi'], { colors: 'aurora', format: 'ansi' }],
    ['tags', 'unicode', ['--format', 'ansi', '--ansi-colors', '256', '--merge'],
        { format: 'ansi', ansiColors: '256', merge: true }],
    ['tags', 'unicode', ['--colors', 'rgb(255,0,0),hsl(240,100%,50%)', '--blend', 'oklab'],
        { colors: ['rgb(255,0,0)', 'hsl(240, 100%, 50%)'], blend: 'oklab' }],
    ['tags', 'unicode', ['--colors', 'fire', '--best-fit'], { colors: 'fire', bestFit: true }],
    ['tags', 'bom', ['--colors', 'candy', '--format', 'span'], { colors: 'candy', format: 'span' }],
    ['tags', 'sjis', ['--encoding', 'cp932', '--colors', 'forest'], { encoding: 'cp932', colors: 'forest' }],
    ['tags', 'japanese', ['--encoding', 'cp932', '--format', 'span', '--merge'],
        { encoding: 'cp932', format: 'span', merge: true }],
    ['page', 'sjis', ['--encoding', 'cp932', '--colors', 'forest', '--format', 'span', '--background', '#102030'],
        { encoding: 'cp932', colors: 'forest', format: 'span', background: '#102030' }],
    ['page', 'japanese', ['--colors', 'ocean', '--font-size', '10.5', '--dpi', '120', '--italic', '--font-weight', '700'],
        { colors: 'ocean', font: { size: 10.5, italic: true, weight: 700 }, dpi: 120 }],
    ['page', 'unicode', ['--font', 'FixedSys', '--font-height', '-20', '--merge', '--keep-blanks'],
        { font: { face: 'FixedSys', height: -20 }, merge: true, keepBlanks: true }],
    ['page', 'ascii', ['--colors', 'gold', '--background', 'navy', '--blend', 'oklab'],
        { colors: 'gold', background: 0x000080, blend: 'oklab' }],
    ['tags', 'markdown', ['--colors', 'candy', '--format', 'span', '--markdown'],
        { colors: 'candy', format: 'span', markdown: true }],
    ['tags', 'controls', ['--format', 'ansi'], { format: 'ansi' }],
    ['tags', 'controls', ['--format', 'ansi', '--controls', 'raw', '--merge'], { format: 'ansi', controls: 'raw', merge: true }],
    ['page', 'japanese', ['--lang', 'en-US'], { lang: 'en-US' }],
    ['page', 'ascii', ['--lang', ''], { lang: '' }],
];

const inputOf = (name) => (name === 'sjis' ? sjis : texts[name]);
// tintwr-render reads its input in the output's encoding; the package takes
// a string as UTF-8 whatever the output, so CP932 output of a string
// matches tintwr-render reading the text's CP932 bytes.
const cp932Of = (text) => execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], { input: text });
const nativeInput = (name, options) => {
    if (name === 'sjis') return sjis;
    return options.encoding === 'cp932' ? cp932Of(texts[name]) : Buffer.from(texts[name]);
};

test('tags and pages are tintwr-render\'s bytes', () => {
    for (const [fn, text, args, options] of cases) {
        const got = tintwr[fn](inputOf(text), options);
        assert.equal(typeof got === 'string', options.encoding !== 'cp932', `${fn} ${text} ${args}: the output's type`);
        assert.deepEqual(bytesOf(got), native([fn, ...args], nativeInput(text, options)), `${fn} ${text} ${args.join(' ')}`);
    }
});

test('every preset and the colour syntax give tintwr-render\'s corners', () => {
    const presets = tintwr.presets();
    assert.deepEqual(presets, ['sunset', 'ocean', 'forest', 'fire', 'candy', 'aurora']);
    for (const name of presets)
        assert.deepEqual(bytesOf(tintwr.tags(texts.ascii, { colors: name.toUpperCase(), format: 'span' })),
            native(['tags', '--colors', name, '--format', 'span'], texts.ascii), name);
    const lists = [
        [' Red , #0F0, rgb(0, 0, 255), hsl(60deg, 100%, 50%) ', ['red', 0x00ff00, 'rgb(0,0,255)', 'hsl(60, 100%, 50%)']],
        ['rebeccapurple', [0x663399]],
        ['#abc,123456', ['#aabbcc', '#123456']],
    ];
    for (const [list, array] of lists) {
        const expected = native(['tags', '--colors', list], texts.japanese);
        assert.deepEqual(bytesOf(tintwr.tags(texts.japanese, { colors: list })), expected, list);
        assert.deepEqual(bytesOf(tintwr.tags(texts.japanese, { colors: array })), expected, `${array}`);
    }
});

test('projects are written as tintwr-render writes them and read back', () => {
    const file = join(work, 'text.txt');
    writeFileSync(file, texts.japanese);
    const options = { colors: 'sunset', background: 'navy', font: { face: 'ＭＳ ゴシック', size: 9, weight: 700 } };
    const written = tintwr.writeProject(texts.japanese, options);
    assert.ok(written instanceof Uint8Array);
    assert.deepEqual(Buffer.from(written), native(['project', '--colors', 'sunset', '--background', 'navy', '--font',
        'ＭＳ ゴシック', '--font-size', '9', '--font-weight', '700', file, '-o', '-']));

    // A project of tintwr-render's, read by the package: the record `show` prints.
    const twr = join(work, 'p.twr');
    native(['project', '--colors', 'ocean', '--background', '#123456', '--italic', file, '-o', twr]);
    const project = tintwr.readProject(new Uint8Array(readFileSync(twr)));
    const shown = Object.fromEntries(native(['show', twr]).toString().trim().split('\n')
        .map((line) => line.split(/: (.*)/s).slice(0, 2)));
    assert.equal(project.outcome, shown.outcome);
    assert.deepEqual(project.colors, shown.colors.split(' '));
    assert.equal(project.background, shown.background);
    assert.deepEqual(project.font, { face: shown.lfFaceName, size: 12, height: Number(shown.lfHeight),
        weight: Number(shown.lfWeight), italic: shown.lfItalic === '1' });
    assert.equal(project.text, '色づく\tテキスト  two  blanks\r\n日本語と ASCII');
    // What the package writes of it is what tintwr-render reads.
    assert.deepEqual(Buffer.from(tintwr.writeProject(project.text + '\n', { colors: project.colors,
        background: project.background, font: { face: project.font.face, height: project.font.height, italic: true } })),
    readFileSync(twr));

    const short = tintwr.readProject(written.subarray(0, 40));
    assert.equal(short.outcome, 'data ended');
    assert.throws(() => tintwr.readProject(new Uint8Array([1, 2, 3])), { name: 'TintwrError', code: 'NOT_PROJECT' });
});

test('the terminal\'s colour level follows the conventions', () => {
    const tty = { isTTY: true };
    const pipe = { isTTY: false };
    const levels = [
        [{}, pipe, 0],
        [{}, tty, 1],
        [{ TERM: 'xterm-256color' }, tty, 2],
        [{ TERM: 'xterm', COLORTERM: 'truecolor' }, tty, 3],
        [{ COLORTERM: '24bit' }, tty, 3],
        [{ TERM: 'dumb', COLORTERM: 'truecolor' }, tty, 0],
        [{ NO_COLOR: '1', COLORTERM: 'truecolor' }, tty, 0],
        [{ NO_COLOR: '', TERM: 'screen-256color' }, tty, 2],
        [{ FORCE_COLOR: '0', COLORTERM: 'truecolor' }, tty, 0],
        [{ FORCE_COLOR: '3' }, pipe, 3],
        [{ FORCE_COLOR: '2', NO_COLOR: '1' }, pipe, 2],
        [{ FORCE_COLOR: '' }, pipe, 1],
        [{ FORCE_COLOR: 'true' }, pipe, 1],
        [{ FORCE_COLOR: '9' }, pipe, 3],
    ];
    for (const [env, stream, level] of levels)
        assert.equal(tintwr.colorLevel({ env, stream }), level, `${JSON.stringify(env)} ${stream.isTTY}`);

    const text = texts.unicode;
    const ansi = (extra) => native(['tags', '--format', 'ansi', '--colors', 'ocean', ...extra], text);
    assert.equal(tintwr.terminal(text, { colors: 'ocean', stream: pipe, env: {} }), text);
    assert.deepEqual(bytesOf(tintwr.terminal(text, { colors: 'ocean', stream: tty, env: { COLORTERM: 'truecolor' } })),
        ansi([]));
    assert.deepEqual(bytesOf(tintwr.terminal(text, { colors: 'ocean', level: 2 })), ansi(['--ansi-colors', '256']));
    assert.deepEqual(bytesOf(tintwr.terminal(text, { colors: 'ocean', level: 1 })), ansi(['--ansi-colors', '256']));
    assert.deepEqual(bytesOf(tintwr.terminal(text, { colors: 'ocean', level: 3, merge: true })), ansi(['--merge']));
    assert.equal(tintwr.terminal(text, { level: 0 }), text);
});

test('errors have a code and a message', () => {
    const errors = [
        [() => tintwr.tags('x', { colors: 'red, nope' }), 'BAD_COLOR', /malformed colour 'nope'/],
        [() => tintwr.tags('x', { colors: ['red', 'nope'] }), 'BAD_COLOR', /malformed colour 'nope'/],
        [() => tintwr.tags('x', { colors: [0x1000000] }), 'BAD_COLOR', /0xFFFFFF/],
        [() => tintwr.tags('x', { colors: 'red, lime, blue' }), 'BAD_COLOR_COUNT', /not 3/],
        [() => tintwr.tags('x', { colors: [1, 2, 3] }), 'BAD_COLOR_COUNT', /not 3/],
        [() => tintwr.tags('x', { format: 'html' }), 'BAD_OPTION', /unknown format 'html'/],
        [() => tintwr.tags('x', { font: { face: 'x'.repeat(32) } }), 'BAD_OPTION', /longer than 31 bytes/],
        [() => tintwr.tags('x', { font: { size: 10.25 } }), 'BAD_OPTION', /at most one decimal/],
        [() => tintwr.tags('x', { dpi: 0 }), 'BAD_OPTION', /dpi/],
        [() => tintwr.page('x', { format: 'bbcode' }), 'OPTION_CONFLICT', /cannot use --format bbcode/],
        [() => tintwr.tags('x', { ansiColors: '256' }), 'OPTION_CONFLICT', /--ansi-colors is for --format ansi/],
        [() => tintwr.tags('x', { font: { size: 9, height: -12 } }), 'OPTION_CONFLICT', /cannot be given together/],
        [() => tintwr.tags('a\nb😀', { strict: true }), 'LACKING_CHARACTER', /1 character that CP932 lacks/],
        [() => tintwr.tags(Uint8Array.from([0x61, 0x0a, 0xff])), 'INVALID_UTF8', /line 2, column 1/],
        [() => tintwr.tags('a\n\0'), 'NOT_TEXT', /zero byte on line 2/],
        [() => tintwr.readProject(new Uint8Array(4)), 'NOT_PROJECT', /wrong magic/],
        [() => tintwr.terminal('x', { level: 4 }), 'BAD_OPTION', /level/],
        [() => tintwr.tags('x', { controls: 'raw' }), 'OPTION_CONFLICT', /--controls is for --format ansi/],
        [() => tintwr.page('x', { markdown: true }), 'OPTION_CONFLICT', /--markdown is for the tags command/],
        [() => tintwr.page('x', { lang: 'en_US' }), 'BAD_OPTION', /malformed language tag/],
        [() => tintwr.tags('x', { lang: 'en' }), 'OPTION_CONFLICT', /--lang is for the page command/],
    ];
    for (const [call, code, message] of errors)
        assert.throws(call, (e) => e instanceof tintwr.TintwrError && e.code === code && message.test(e.message),
            `${code} ${message}`);
    const strict = (() => {
        try {
            tintwr.tags('ab\ncd😀e😀', { strict: true });
        } catch (e) {
            return e;
        }
    })();
    assert.deepEqual([strict.count, strict.line, strict.column], [2, 2, 3]);
});

test('the command does what tintwr-render does', () => {
    const bin = join(process.cwd(), 'node_modules', '.bin', 'tintwr');
    const file = (name, data) => {
        const path = join(work, name);
        writeFileSync(path, data);
        return path;
    };
    const japanese = file('japanese.txt', texts.japanese);
    const bad = file('bad.txt', Buffer.from([0x61, 0xff]));
    const zero = file('zero.txt', 'a\n\0');
    const emoji = file('emoji.txt', 'ok 😀\n');
    const twr = join(work, 'c.twr');
    native(['project', '--colors', 'fire', japanese, '-o', twr]);
    const short = file('short.twr', readFileSync(twr).subarray(0, 90));
    const runs = [
        ['tags', '--colors', 'sunset', japanese],
        ['page', '--colors', 'ocean', '--format', 'span', '--keep-blanks', japanese],
        ['tags', '--encoding', 'cp932', '--format', 'bbcode', japanese],
        ['tags', '--best-fit', emoji],
        ['tags', twr],
        ['page', '--colors', 'red', '--font-size', '20', twr],
        ['project', twr, '-o', '-'],
        ['show', twr],
        ['show', short],
        ['show', japanese],
        ['tags', '--colors', 'red,nope', japanese],
        ['tags', '--colors', 'red,lime,blue', japanese],
        ['page', '--format', 'ansi', japanese],
        ['tags', '--bogus'],
        ['tags', '--merge=yes'],
        ['tags', '--font-size', '10.25'],
        ['tags', '--background', 'sunset'],
        ['project', japanese],
        ['tags', join(work, 'missing.txt')],
        ['tags', bad],
        ['tags', zero],
        ['tags', '--strict', emoji],
        ['tags', '--format', 'ansi', '--controls', 'raw', japanese],
        ['tags', '--controls', 'none', japanese],
        ['tags', '--markdown', japanese],
        ['page', '--lang', 'x_y', japanese],
        [],
    ];
    const named = (s, name) => s.toString().replaceAll(`${name}:`, 'NAME:').replaceAll(`'${name} --help'`, "'NAME --help'");
    for (const args of runs) {
        const ours = spawnSync(bin, args);
        const theirs = spawnSync(render, args);
        const what = args.join(' ');
        assert.equal(ours.status, theirs.status, `${what}: exit status`);
        assert.deepEqual(ours.stdout, theirs.stdout, `${what}: output`);
        assert.equal(named(ours.stderr, 'tintwr'), named(theirs.stderr, 'tintwr-render'), `${what}: messages`);
    }
    const out = join(work, 'out.html');
    assert.equal(spawnSync(bin, ['page', japanese, `-o${out}`]).status, 0);
    assert.deepEqual(readFileSync(out), native(['page', japanese]));
    const piped = spawnSync(bin, ['tags', '--colors', 'aurora', '--format', 'ansi'], { input: texts.unicode });
    assert.deepEqual(piped.stdout, native(['tags', '--colors', 'aurora', '--format', 'ansi'], texts.unicode));
});
