// Chromium reads tintwr-render's pages back from file://: the text of every
// piece and its computed colour, in UTF-8 and in CP932, merged or not, with
// and without kept blanks. Drives headless Chromium through its DevTools
// protocol (node --experimental-websocket).
// Usage: node --experimental-websocket chromium_pages.mjs TINTWR-RENDER
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { check, colors, expectedPieces, graphemes, perCharacter, run, same, texts } from './expected.mjs';

// The text in CP932, by glibc's converter.
const cp932 = (text) => execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], { input: text });

const dir = mkdtempSync(join(tmpdir(), 'tintwr-chromium-'));
const flags = [
    '--headless',
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    `--user-data-dir=${join(dir, 'profile')}`,
    '--remote-debugging-port=0',
    'about:blank',
];
if (process.getuid() === 0) flags.unshift('--no-sandbox');
// A process group of its own, so that the end kills its helper processes
// too: none may still write into the profile when it is removed.
const browser = spawn('chromium', flags, { stdio: ['ignore', 'ignore', 'ignore'], detached: true });
const exited = new Promise((resolve) => browser.once('exit', resolve));

try {
    let port;
    for (let i = 0; i < 600 && !port; ++i) {
        try {
            port = readFileSync(join(dir, 'profile', 'DevToolsActivePort'), 'utf8').split('\n')[0];
        } catch {
            await sleep(50);
        }
    }
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const ws = new WebSocket(targets.find((t) => t.type === 'page').webSocketDebuggerUrl);
    await new Promise((resolve, reject) => {
        ws.onopen = resolve;
        ws.onerror = reject;
    });
    let next = 0;
    const waiting = new Map();
    ws.onmessage = (m) => {
        const msg = JSON.parse(m.data);
        if (msg.id !== undefined) waiting.get(msg.id)(msg);
    };
    const send = (method, params = {}) =>
        new Promise((resolve) => {
            const id = ++next;
            waiting.set(id, resolve);
            ws.send(JSON.stringify({ id, method, params }));
        });
    // Each coloured piece's text and computed colour, line by line.
    const read = `JSON.stringify({url: location.search, ready: document.readyState, charset: document.characterSet,
        lines: (() => {
        const lines = [[]];
        for (const node of document.body.childNodes) {
            if (node.nodeName === 'BR') lines.push([]);
            else if (node.nodeType === 1) {
                const [r, g, b] = getComputedStyle(node).color.match(/\\d+/g).map(Number);
                lines.at(-1).push([node.textContent, '#' + [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('')]);
            }
        }
        return lines.slice(0, -1);
    })()})`;

    let pieces = 0,
        loads = 0;
    for (const [name, text] of texts) {
        for (const format of ['font', 'span'])
            for (const extra of [[], ['--merge', '--keep-blanks']]) {
                const expected = perCharacter(
                    expectedPieces(
                        text,
                        colors,
                        extra.filter((e) => e === '--keep-blanks'),
                    ),
                    graphemes,
                );
                for (const encoding of ['utf-8', 'cp932']) {
                    const page = join(dir, 'page.html');
                    writeFileSync(
                        page,
                        run(
                            ['page', '--format', format, '--encoding', encoding, '--colors', colors, ...extra],
                            encoding === 'cp932' ? cp932(text) : text,
                        ),
                    );
                    const search = `?${++loads}`;
                    await send('Page.navigate', { url: `file://${page}${search}` });
                    // Read once this page has loaded whole (a busy machine may be slow).
                    let got;
                    for (let i = 0; i < 3000; ++i) {
                        const result = await send('Runtime.evaluate', { expression: read, returnByValue: true });
                        got = result.result.result.value ? JSON.parse(result.result.result.value) : {};
                        if (got.url === search && got.ready === 'complete') break;
                        await sleep(10);
                    }
                    const what = `'${name}' ${format} ${encoding} ${extra.join(' ')}`;
                    check(got.url === search && got.ready === 'complete', `${what}: the page did not load`);
                    check(
                        got.charset === (encoding === 'cp932' ? 'Shift_JIS' : 'UTF-8'),
                        `${what}: read as ${got.charset}`,
                    );
                    const chars = perCharacter(got.lines, graphemes);
                    check(same(chars, expected), `${what}: read as ${JSON.stringify(chars).slice(0, 300)}`);
                    pieces += chars.flat().length;
                }
            }
    }
    console.log(`Chromium read ${pieces} coloured characters back from pages in UTF-8 and CP932`);

    // --blend oklab against CSS's own colour-mix in OKLab, drawn on a canvas:
    // column j of 11 is j tenths of the way from the left colour to the right.
    let mixes = 0,
        worst = 0;
    for (const [left, right] of [
        ['red', 'blue'],
        ['black', 'white'],
        ['yellow', 'blue'],
        ['lime', 'magenta'],
        ['#123456', '#fedcba'],
        ['orange', 'teal'],
    ]) {
        const tags = run(
            ['tags', '--format', 'span', '--blend', 'oklab', '--colors', `${left},${right}`],
            'abcdefghijk\n',
        );
        const ours = [...tags.toString('utf8').matchAll(/color:#([0-9a-f]{6})/g)].map((m) => m[1]);
        const mix = `JSON.stringify((() => {
            const g = document.createElement('canvas').getContext('2d');
            return [...Array(11).keys()].map((j) => {
                g.clearRect(0, 0, 1, 1);
                g.fillStyle = 'color-mix(in oklab, ${left} ' + (100 - 10 * j) + '%, ${right})';
                g.fillRect(0, 0, 1, 1);
                return [...g.getImageData(0, 0, 1, 1).data].slice(0, 3);
            });
        })())`;
        const css = JSON.parse(
            (await send('Runtime.evaluate', { expression: mix, returnByValue: true })).result.result.value,
        );
        css.forEach((rgb, j) => {
            const diff = Math.max(...rgb.map((v, c) => Math.abs(v - parseInt(ours[j].slice(2 * c, 2 * c + 2), 16))));
            worst = Math.max(worst, diff);
            // Rounding in another order may move a channel by one.
            check(diff <= 1, `oklab ${left} to ${right}, column ${j}: ours #${ours[j]}, CSS's rgb(${rgb})`);
            ++mixes;
        });
    }
    console.log(
        `Chromium's colour-mix in OKLab matched ${mixes} colours of --blend oklab (largest difference ${worst})`,
    );
    ws.close();
} finally {
    try {
        process.kill(-browser.pid, 'SIGKILL');
    } catch {
        // the group has ended
    }
    await exited;
    rmSync(dir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
}
