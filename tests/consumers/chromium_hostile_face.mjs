// Pages that tintwr-render makes of projects whose face name tries to leave
// its CSS string, served from a loopback listener to headless Chromium: the
// page asks the listener for nothing but itself, nothing but the font comes
// of the style, and the computed font-family is the face. Each page is read
// as it declares itself (UTF-8, or Shift_JIS as the program serves its
// preview) and a Shift_JIS page also as UTF-8, as a browser that guesses
// wrong reads it.
// Usage: node --experimental-websocket chromium_hostile_face.mjs TINTWR-RENDER
import { writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { withChromium } from './chromium.mjs';
import { check, run } from './expected.mjs';

// The face's bytes in CP932 and the family a Shift_JIS reader makes of them
// (a lead byte without its trail is U+FFFD).
const bytes = (...parts) =>
    Buffer.concat(parts.map((p) => (typeof p === 'string' ? Buffer.from(p, 'latin1') : Buffer.from(p))));
const longFace = bytes(
    ...Array.from(
        { length: 15 },
        (_, i) =>
            [
                [0x95, 0x5c],
                [0x83, 0x5c],
                [0x94, 0x5c],
                [0x8f, 0x5c],
                [0x82, 0x6c],
            ][i % 5],
    ),
    [0x95],
);
const faces = [
    ['lead byte then quote', bytes([0x81], "';background:url(z);"), "\ufffd';background:url(z);"],
    // 81 5C is one character, U+2015, in Shift_JIS but ends in a backslash in UTF-8.
    ['lead byte then backslash', bytes([0x81, 0x5c], "';background:url(z);"), "\u2015';background:url(z);"],
    ['end of style', bytes('</style><i>'), '</style><i>'],
    ['double quote', bytes('"><img src=z>'), '"><img src=z>'],
    ['semicolon', bytes('a;background:url(z);'), 'a;background:url(z);'],
    ['parenthesis', bytes('a);background:url(z);'), 'a);background:url(z);'],
    ['31 bytes of double-byte characters', longFace, '表ソ能十Ｍ'.repeat(3) + '\ufffd'],
];

// A project of the text "a" whose preview font has the face.
function project(face) {
    const font = Buffer.alloc(60);
    font.writeInt32LE(-16, 0);
    face.copy(font, 28);
    return Buffer.concat([
        Buffer.from('TWRF\0', 'latin1'),
        Buffer.alloc(16),
        font,
        Buffer.from([0xff, 0xff, 0xff, 0]),
        Buffer.from([1]),
        Buffer.from('a'),
    ]);
}

// The family as a CSS string of escapes alone, for Chromium to serialise
// as it serialises the page's.
const cssString = (family) => '"' + [...family].map((c) => `\\${c.codePointAt(0).toString(16)} `).join('') + '"';

const served = new Map(); // path -> [content type, bytes]
const asked = [];
const server = createServer((req, res) => {
    asked.push(req.url);
    const page = served.get(req.url);
    res.writeHead(page ? 200 : 404, { 'Content-Type': page ? page[0] : 'text/plain' });
    res.end(page ? page[1] : '');
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;

try {
    await withChromium('tintwr-face-', async ({ dir, send, evaluateUntil }) => {
        let pages = 0;
        for (const [name, face, family] of faces) {
            writeFileSync(join(dir, 'face.twr'), project(face));
            const utf8 = run(['page', join(dir, 'face.twr')]);
            const sjis = run(['page', join(dir, 'face.twr'), '--encoding', 'cp932']);
            for (const [reading, type, page, exact] of [
                ['UTF-8', 'text/html', utf8, true],
                ['Shift_JIS', 'text/html;charset=Shift_JIS', sjis, true],
                ['Shift_JIS read as UTF-8', 'text/html;charset=utf-8', sjis, false],
            ]) {
                const path = `/page-${++pages}`;
                served.set(path, [type, page]);
                await send('Page.navigate', { url: origin + path });
                const read = `JSON.stringify({path: location.pathname, ready: document.readyState,
                family: getComputedStyle(document.body).fontFamily,
                expected: (() => { const d = document.createElement('div'); d.style.fontFamily = ${JSON.stringify(cssString(family))};
                    return d.style.fontFamily; })(),
                background: getComputedStyle(document.body).backgroundImage,
                style: getComputedStyle(document.body).fontStyle,
                elements: document.querySelectorAll('*').length})`;
                const got = await evaluateUntil(read, (g) => g.path === path && g.ready === 'complete');
                const what = `'${name}' read as ${reading}`;
                check(got.path === path && got.ready === 'complete', `${what}: the page did not load`);
                check(got.background === 'none', `${what}: the style set a background: ${got.background}`);
                // html, head, meta, body, the font tag of "a" and its <br>.
                check(got.elements === 6, `${what}: ${got.elements} elements instead of 6`);
                if (exact) {
                    check(got.family === got.expected, `${what}: font-family ${got.family}, not ${got.expected}`);
                    check(got.style === 'normal', `${what}: font-style ${got.style}`);
                }
            }
        }
        await send('Page.navigate', { url: 'about:blank' });
        const others = asked.filter((url) => !served.has(url) && url !== '/favicon.ico');
        check(others.length === 0, `the pages asked the listener for ${JSON.stringify(others)}`);
        console.log(
            `Chromium read ${pages} pages of ${faces.length} hostile faces: ${others.length} requests of their own`,
        );
    });
} finally {
    server.close();
}
