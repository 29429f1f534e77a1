// The web edition's page where the user waits, in headless Chromium: a
// keystroke's work (the input event to the preview laid out again) at
// 1 KB, 10 KB, 100 KB and 1 MB of text, and a paste of each size until the
// first screen is laid out. Medians of repeated runs; run by hand:
//   node bench/web_page_bench.mjs build-web/site
import { spawn } from 'node:child_process';
import path from 'node:path';
import { Browser, findChromium } from '../tests/web/cdp.mjs';

const site = process.argv[2] ?? 'build-web/site';
const here = path.dirname(new URL(import.meta.url).pathname);
const server = spawn(process.execPath, [path.join(here, '../web/serve.mjs'), site, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
});
const origin = await new Promise((resolve) =>
    server.stdout.on('data', (d) => {
        const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
        if (m) resolve(m[0]);
    }),
);
const browser = await Browser.launch(findChromium());
const page = await browser.newPage(origin);
await page.send('Emulation.setDeviceMetricsOverride', {
    width: 1280,
    height: 900,
    deviceScaleFactor: 1,
    mobile: false,
});
await page.waitFor('document.body.dataset.ready === "true"');

// A mixed text of about the size: Japanese and ASCII words, lines of 60,
// under a wider heading.
const pasteOf = (size, rounds) =>
    page.eval(`(async () => {
    const words = ['グラデーション', 'Tintwright', '文字', 'colour', 'の', 'every', '色'];
    const lines = [];
    let bytes = 0, line = '';
    for (let i = 0; bytes < ${size}; ++i) {
        line += words[i % words.length] + ' ';
        if (line.length > 60) { lines.push(line); bytes += new TextEncoder().encode(line).length + 1; line = ''; }
    }
    // A heading wider than the other lines, as texts have: a keystroke in
    // another line changes neither the line count nor the widest line.
    const text = ['━'.repeat(70), ...lines].join('\\n');
    const area = document.getElementById('text');
    const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
    const settle = () => document.getElementById('preview').getBoundingClientRect().height;
    const pastes = [];
    for (let i = 0; i < ${rounds}; ++i) {
        area.value = '';
        window.tintwrPage.render();
        await frame();
        const t0 = performance.now();
        area.value = text;
        window.tintwrPage.render();
        settle();
        pastes.push(performance.now() - t0);
        await frame();
    }
    return { pastes };
})()`);

// Keystrokes as the browser delivers them: Input.insertText into the text
// area at its middle; the work is the page's handling of the input event,
// the module's preview tags and the layout of what changed.
const keystrokes = async (rounds) => {
    await page.eval(`(() => { const a = document.getElementById('text'); a.focus();
        a.selectionStart = a.selectionEnd = Math.floor(a.value.length / 2); window.tintwrPage.measureLayout = true; })()`);
    const keys = [];
    for (let i = 0; i < rounds; ++i) {
        await page.eval('window.tintwrPage.lastRenderMs = null');
        await page.send('Input.insertText', { text: 'x' });
        await page.waitFor('window.tintwrPage.lastRenderMs !== null');
        keys.push(await page.eval('window.tintwrPage.lastRenderMs'));
    }
    await page.eval('window.tintwrPage.measureLayout = false');
    return keys;
};

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const run = async (size, rounds) => {
    const { pastes } = await pasteOf(size, rounds);
    const keys = await keystrokes(rounds * 3);
    return {
        bytes: await page.eval('new TextEncoder().encode(document.getElementById("text").value).length'),
        paste: median(pastes),
        key: median(keys),
        keyMax: Math.max(...keys),
    };
};

await run(1024, 3); // warm up the page's scripts and the module
console.log('size      text bytes  keystroke ms (median / max)  paste ms (median)');
for (const [label, size, rounds] of [
    ['1 KB', 1024, 9],
    ['10 KB', 10240, 9],
    ['100 KB', 102400, 5],
    ['1 MB', 1048576, 3],
]) {
    const r = await run(size, rounds);
    console.log(
        `${label.padEnd(9)} ${String(r.bytes).padStart(10)}  ${r.key.toFixed(1).padStart(8)} / ${r.keyMax.toFixed(1).padEnd(16)}  ${r.paste.toFixed(1).padStart(8)}`,
    );
}
server.kill();
await browser.close();
