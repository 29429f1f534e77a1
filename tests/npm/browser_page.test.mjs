// A web page bundled with the package by esbuild (TINTWR_ESBUILD), opened
// from file:// in headless Chromium: its outputs are the native
// tintwr-render's bytes (TINTWR_RENDER). Skipped when there is no Chromium.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { test } from 'node:test';

const { Browser, findChromium } = await import(pathToFileURL(process.env.TINTWR_CDP).href);
const render = process.env.TINTWR_RENDER;
const chromium = findChromium();

const native = (args, input = '') => execFileSync(render, args, { input });
const text = '色づく\tテキスト  two  blanks\r\ncafé 👍🏽 🇯🇵\n';
const sjis = Buffer.from([0x90, 0x46, 0x82, 0xc3, 0x82, 0xad, 0x0a, 0x83, 0x65, 0x83, 0x4c]);

test('a page bundled by esbuild gives tintwr-render\'s bytes in Chromium', { skip: !chromium && 'no Chromium' },
    async () => {
        // Inside the folder the package is installed in, so that 'tintwr' resolves.
        const work = mkdtempSync(join(process.cwd(), 'bundle-'));
        const browser = await Browser.launch(chromium);
        try {
            const project = native(['project', '--colors', 'candy', '-o', '-'], text);
            const cases = [
                [{ fn: 'tags', text, options: { colors: 'sunset', format: 'span', merge: true } },
                    ['tags', '--colors', 'sunset', '--format', 'span', '--merge'], text],
                [{ fn: 'tags', text, options: { colors: ['red', 0x0000ff], format: 'bbcode', keepBlanks: true } },
                    ['tags', '--colors', 'red,blue', '--format', 'bbcode', '--keep-blanks'], text],
                [{ fn: 'page', text, options: { colors: 'ocean', blend: 'oklab', font: { size: 10.5 } } },
                    ['page', '--colors', 'ocean', '--blend', 'oklab', '--font-size', '10.5'], text],
                [{ fn: 'tags', bytes: sjis.toString('base64'), options: { encoding: 'cp932', colors: 'fire' } },
                    ['tags', '--encoding', 'cp932', '--colors', 'fire'], sjis],
                [{ fn: 'terminal', text, options: { level: 2, colors: 'aurora' } },
                    ['tags', '--format', 'ansi', '--ansi-colors', '256', '--colors', 'aurora'], text],
                [{ fn: 'writeProject', text, options: { colors: 'candy' } }, null, null],
            ];
            const entry = join(work, 'entry.js');
            writeFileSync(entry, readFileSync('page_entry.js'));
            execFileSync(process.env.TINTWR_ESBUILD, [entry, '--bundle', '--format=esm', '--platform=browser',
                '--log-level=warning', `--outfile=${join(work, 'bundle.js')}`], { cwd: process.cwd() });
            const bundle = readFileSync(join(work, 'bundle.js'), 'utf8').replaceAll('</script', '<\\/script');
            const json = JSON.stringify(cases.map(([c]) => c)).replaceAll('<', '\\u003c');
            writeFileSync(join(work, 'index.html'), `<!DOCTYPE html><meta charset="utf-8"><title>tintwr</title>
<script type="application/json" id="cases">${json}</script>
<script type="module">${bundle}</script>\n`);
            const tab = await browser.newPage(pathToFileURL(join(work, 'index.html')).href);
            await tab.waitFor('window.results || window.failure', 30000);
            assert.equal(await tab.eval('window.failure ?? null'), null);
            const results = await tab.eval('window.results');
            for (const [i, [c, args, input]] of cases.entries()) {
                const expected = args ? native(args, input) : project;
                assert.deepEqual(Buffer.from(results[i], 'base64'), expected, `${c.fn} ${JSON.stringify(c.options)}`);
            }
        } finally {
            await browser.close();
            rmSync(work, { recursive: true, force: true });
        }
    });
