// The package in a browser, headless Chromium (driven by TINTWR_BROWSER,
// tests/npm/tools/chromium.mjs): a page bundled with it by esbuild
// (TINTWR_ESBUILD) and opened from file://, and a page that loads it as a
// plain ES module from the installed package through an import map, served
// on 127.0.0.1 (TINTWR_SERVE). Their outputs are the native tintwr-render's
// bytes (TINTWR_RENDER). Skipped when there is no Chromium.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, test } from 'node:test';

const { launchChromium } = await import(pathToFileURL(process.env.TINTWR_BROWSER).href);
const render = process.env.TINTWR_RENDER;
const browser = await launchChromium();
const skip = !browser && 'no Chromium';

const native = (args, input = '') => execFileSync(render, args, { input });
const text = '色づく\tテキスト  two  blanks\r\ncafé 👍🏽 🇯🇵\n';
const sjis = Buffer.from([0x90, 0x46, 0x82, 0xc3, 0x82, 0xad, 0x0a, 0x83, 0x65, 0x83, 0x4c]);
// [the page's call, tintwr-render's arguments and input]
const cases = [
    [
        { fn: 'tags', text, options: { colors: 'sunset', format: 'span', merge: true } },
        ['tags', '--colors', 'sunset', '--format', 'span', '--merge'],
        text,
    ],
    [
        { fn: 'tags', text, options: { colors: ['red', 0x0000ff], format: 'bbcode', keepBlanks: true } },
        ['tags', '--colors', 'red,blue', '--format', 'bbcode', '--keep-blanks'],
        text,
    ],
    [
        { fn: 'page', text, options: { colors: 'ocean', blend: 'oklab', font: { size: 10.5 } } },
        ['page', '--colors', 'ocean', '--blend', 'oklab', '--font-size', '10.5'],
        text,
    ],
    [
        { fn: 'tags', bytes: sjis.toString('base64'), options: { encoding: 'cp932', colors: 'fire' } },
        ['tags', '--encoding', 'cp932', '--colors', 'fire'],
        sjis,
    ],
    [
        { fn: 'terminal', text, options: { level: 2, colors: 'aurora' } },
        ['tags', '--format', 'ansi', '--ansi-colors', '256', '--colors', 'aurora'],
        text,
    ],
    [{ fn: 'writeProject', text, options: { colors: 'candy' } }, ['project', '--colors', 'candy', '-o', '-'], text],
];
const casesJson = JSON.stringify(cases.map(([c]) => c)).replaceAll('<', '\\u003c');

// Inside the folder the package is installed in, so that 'tintwr' resolves.
const work = mkdtempSync(join(process.cwd(), 'pages-'));
after(async () => {
    await browser?.close();
    rmSync(work, { recursive: true, force: true });
});

async function checkPage(url) {
    const tab = await browser.newPage();
    const errors = [];
    tab.on('pageerror', (e) => errors.push(e.message));
    await tab.goto(url);
    await tab.waitForFunction(() => window.results || window.failure, { timeout: 30000 });
    assert.equal(await tab.evaluate(() => window.failure ?? null), null, errors.join(' | '));
    const results = await tab.evaluate(() => window.results);
    await tab.close();
    for (const [i, [c, args, input]] of cases.entries())
        assert.deepEqual(
            Buffer.from(results[i], 'base64'),
            native(args, input),
            `${c.fn} ${JSON.stringify(c.options)}`,
        );
}

test("a page bundled by esbuild gives tintwr-render's bytes", { skip }, async () => {
    const entry = join(work, 'entry.js');
    writeFileSync(entry, readFileSync('page_entry.js'));
    execFileSync(process.env.TINTWR_ESBUILD, [
        entry,
        '--bundle',
        '--format=esm',
        '--platform=browser',
        '--log-level=warning',
        `--outfile=${join(work, 'bundle.js')}`,
    ]);
    const bundle = readFileSync(join(work, 'bundle.js'), 'utf8').replaceAll('</script', '<\\/script');
    writeFileSync(
        join(work, 'bundled.html'),
        `<!DOCTYPE html><meta charset="utf-8"><title>tintwr</title>
<script type="application/json" id="cases">${casesJson}</script>
<script type="module">${bundle}</script>\n`,
    );
    await checkPage(pathToFileURL(join(work, 'bundled.html')).href);
});

test("a page importing the package as a plain ES module gives tintwr-render's bytes", { skip }, async () => {
    writeFileSync(
        join(process.cwd(), 'plain.html'),
        `<!DOCTYPE html><meta charset="utf-8"><title>tintwr</title>
<script type="importmap">{"imports": {"tintwr": "./node_modules/tintwr/index.js"}}</script>
<script type="application/json" id="cases">${casesJson}</script>
<script type="module" src="./page_entry.js"></script>\n`,
    );
    const server = spawn(process.execPath, [process.env.TINTWR_SERVE, process.cwd(), '0'], {
        stdio: ['ignore', 'pipe', 'inherit'],
    });
    try {
        const origin = await new Promise((resolve, reject) => {
            server.stdout.on('data', (d) => {
                const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
                if (m) resolve(m[0]);
            });
            server.on('exit', (code) => reject(new Error(`the server ended with ${code}`)));
        });
        await checkPage(`${origin}plain.html`);
    } finally {
        server.kill();
    }
});
