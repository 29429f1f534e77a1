// The web edition's page in headless Chromium and Firefox, used as a user
// uses it: typing, a corner, a format, a project opened through the file
// input and saved back, downloads and the clipboard, each compared with the
// native bytes; then the keyboard, the languages and axe-core's checks.
//   TINTWR_RENDER=<native tintwr-render> TINTWR_SITE=<site folder> [TINTWR_SINGLE=<single file>]
//   [TINTWR_WEB_SCREENSHOT=<png>] node --test tests/web/page.test.mjs
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { browsers, launch, downloadOf, serve } from './browsers.mjs';

const render = process.env.TINTWR_RENDER;
const site = process.env.TINTWR_SITE;
const skip = !render || !site ? 'TINTWR_RENDER and TINTWR_SITE name the native renderer and the site'
    : browsers.length === 0 ? 'neither chromium nor firefox-esr is installed' : false;
const here = path.dirname(new URL(import.meta.url).pathname);
const axeSource = skip ? '' : fs.readFileSync(path.join(here, 'node_modules/axe-core/axe.min.js'), 'utf8');

function native(args, input) {
    const r = spawnSync(render, args, { input, maxBuffer: 1 << 28 });
    if (r.status !== 0) throw new Error(`tintwr-render ${args.join(' ')}: ${r.stderr}`);
    return r.stdout;
}

// A folder of project and text files for one test.
function scratch() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwr-page-'));
    return { file: (name, bytes) => { const f = path.join(dir, name); if (bytes !== undefined) fs.writeFileSync(f, bytes); return f; },
        remove: () => fs.rmSync(dir, { recursive: true, force: true }) };
}

let server;
before(async () => { if (!skip) server = await serve(site); });
after(() => server?.close());

async function typeInto(page, selector, text) {
    await page.click(selector);
    for (const [i, line] of text.split('\n').entries()) {
        if (i > 0) await page.keyboard.press('Enter');
        if (line) await page.keyboard.type(line);
    }
}

// A control set as its picker would set it: the value, then its events.
async function setControl(page, selector, value) {
    await page.$eval(selector, (e, v) => {
        e.focus();
        e.value = v;
        e.dispatchEvent(new Event('input', { bubbles: true }));
        e.dispatchEvent(new Event('change', { bubbles: true }));
    }, value);
}

const statusText = (page) => page.$eval('#status', (e) => e.textContent);
const waitStatus = (page, part) => page.waitForFunction((p) => document.getElementById('status').textContent.includes(p), {}, part);

async function axeViolations(page) {
    await page.evaluate(axeSource);
    return page.evaluate(async () => (await window.axe.run(document)).violations
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
}

for (const kind of browsers) {
    describe(kind.name, { skip }, () => {
        let session;
        before(async () => { session = await launch(kind); });
        after(async () => { await session?.close(); });

        async function openPage(url = server.url) {
            // Each test starts from a page with nothing kept from the last.
            const page = await session.newPage(url);
            await page.evaluate(() => localStorage.clear());
            await page.goto(url);
            await page.waitForFunction(() => document.body.dataset.ready === 'true');
            return page;
        }
        const download = (page, selector) => downloadOf(session, () => page.click(selector));

        test('typing, a corner and a format give the native tags, downloaded and copied', async () => {
            const page = await openPage();
            const text = 'グラデーション\nTintwright <b>&</b>\n三行目';
            await typeInto(page, '#text', text);
            await page.click('input[name="corner-mode"][value="4"]');
            await setControl(page, '#corner-0', '#ff8800');
            await setControl(page, '#corner-1', '#0088ff');
            await setControl(page, '#corner-2', '#00aa00');
            await setControl(page, '#corner-3', '#aa00aa');
            await page.select('#format', 'span');
            await page.click('#merge');
            const colors = ['--colors', '#ff8800,#0088ff,#00aa00,#aa00aa'];

            const tags = await download(page, '#download-tags');
            assert.deepEqual(tags.bytes, native(['tags', ...colors, '--format', 'span', '--merge'], text));
            const pageBytes = await download(page, '#download-page');
            assert.deepEqual(pageBytes.bytes, native(['page', ...colors, '--format', 'span', '--merge'], text));

            await page.select('#encoding', 'shift_jis');
            const sjis = await download(page, '#download-tags');
            const files = scratch();
            const project = files.file('p.twr', native(['project', ...colors, '-o', '-'], text));
            assert.deepEqual(sjis.bytes, native(['tags', '--format', 'span', '--merge', '--encoding', 'cp932', project]));
            files.remove();

            // The clipboard: the tags as text and as HTML.
            if (kind.browser === 'chrome')
                await session.context.overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
            await page.click('#copy-tags');
            await waitStatus(page, 'コピー');
            const clip = await page.evaluate(async () => {
                const [item] = await navigator.clipboard.read();
                const out = {};
                for (const type of item.types) out[type] = await (await item.getType(type)).text();
                return out;
            });
            const expected = native(['tags', ...colors, '--format', 'span', '--merge'], text).toString('utf8');
            assert.equal(clip['text/plain'], expected);
            // The browser may wrap the HTML it hands out; the tags are in it whole.
            assert.ok(clip['text/html'].includes(expected.split('<br>')[0]), 'the tags as HTML');

            // The preview shows the first character in its colour.
            const first = await page.$eval('#preview span', (e) => getComputedStyle(e).color);
            const [r, g, b] = /#(..)(..)(..)/.exec(expected).slice(1).map((h) => parseInt(h, 16));
            assert.equal(first, `rgb(${r}, ${g}, ${b})`);
            if (process.env.TINTWR_WEB_SCREENSHOT && kind.browser === 'chrome') {
                await page.evaluate(() => window.scrollTo(0, 0));
                await page.screenshot({ path: process.env.TINTWR_WEB_SCREENSHOT });
            }
            assert.deepEqual(page.messages, []);
        });

        test('a project keeps every field and its lone CR and LF through the page and back', async () => {
            const files = scratch();
            // Bold italic, a height that is no whole number of points, and a
            // CR and an LF inside lines.
            // A text file's LF ends a line, so the project's lone LF stands
            // in as "~" until the bytes are made.
            const text = 'プロジェクトの\r\n行の中の\rCR と~LF\r\n終わり';
            const project = Buffer.from(native(['project', '--colors', '#112233,#445566,#778899,#aabbcc', '--background', '#fff8e0',
                '--font', 'Noto Sans CJK JP', '--font-height', '-17', '--font-weight', '700', '--italic', '-o', '-'], text)
                .toString('latin1').replace('~LF', '\nLF'), 'latin1');
            const file = files.file('sample.twr', project);
            const page = await openPage();
            const input = await page.$('#open-project');
            await input.uploadFile(file);
            await waitStatus(page, 'sample.twr');
            const fields = await page.evaluate(() => {
                const v = (id) => document.getElementById(id).value;
                return { text: v('text'), c0: v('corner-0'), c3: v('corner-3'), bg: v('background'), face: v('face'),
                    size: v('size'), weight: v('weight'), italic: document.getElementById('italic').checked };
            });
            assert.deepEqual(fields, { text: 'プロジェクトの\n行の中の\u240dCR と\u240aLF\n終わり', c0: '#112233', c3: '#aabbcc',
                bg: '#fff8e0', face: 'Noto Sans CJK JP', size: '13', weight: '700', italic: true });
            assert.equal(await page.$eval('#preview', (e) => getComputedStyle(e).fontStyle), 'italic');
            const saved = await download(page, '#save-project');
            assert.equal(saved.name, 'sample.twr');
            assert.deepEqual(saved.bytes, project);
            assert.deepEqual((await download(page, '#download-tags')).bytes, native(['tags', file]));
            assert.deepEqual((await download(page, '#download-page')).bytes, native(['page', file]));

            // Not a project: said, and nothing changes.
            await input.uploadFile(files.file('wrong.twr', 'not a project'));
            await waitStatus(page, 'ファイル形式が違います。');
            assert.equal(await page.$eval('#text', (e) => e.value), fields.text);

            // Over a changed text the page asks first; No keeps the text and
            // the project as they were, Yes replaces them.
            await typeInto(page, '#text', '追加');
            const changed = await page.$eval('#text', (e) => e.value);
            const other = files.file('other.twr', native(['project', '--colors', '#000,#fff', '-o', '-'], 'other'));
            await input.uploadFile(other);
            await page.waitForSelector('#replace-dialog[open]');
            await page.click('#replace-no');
            await waitStatus(page, 'other.twr');
            assert.equal(await page.$eval('#text', (e) => e.value), changed);
            assert.equal(await page.$eval('#replace-dialog', (e) => e.open), false);
            await setControl(page, '#text', fields.text);
            assert.deepEqual((await download(page, '#save-project')).bytes, project);
            await typeInto(page, '#text', '!');
            await input.uploadFile(other);
            await page.waitForSelector('#replace-dialog[open]');
            await page.click('#replace-yes');
            await page.waitForFunction(() => document.getElementById('text').value === 'other');
            assert.equal(await page.$eval('#corner-1', (e) => e.value), '#ffffff');
            assert.deepEqual(page.messages, []);
            files.remove();
        });

        test('the page is reachable by keyboard, names every control, switches to English and passes axe', async () => {
            const page = await openPage();
            const reached = new Set();
            for (let i = 0; i < 40; ++i) {
                await page.keyboard.press('Tab');
                reached.add(await page.evaluate(() => document.activeElement.id));
            }
            for (const id of ['text', 'corner-0', 'background', 'face', 'size', 'weight', 'italic', 'format', 'merge', 'copy-tags', 'save-project', 'open-project'])
                assert.ok(reached.has(id), `${id} reached by Tab`);
            assert.deepEqual(await axeViolations(page), [], 'axe in Japanese');
            await page.click('#language');
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
            assert.equal(await page.$eval('#corner-0-box label', (e) => e.textContent), 'Top left');
            assert.deepEqual(await axeViolations(page), [], 'axe in English');
        });

        test('the single file opens from file:// and makes the same tags', { skip: !process.env.TINTWR_SINGLE && 'TINTWR_SINGLE names the single file' }, async () => {
            const page = await openPage('file://' + path.resolve(process.env.TINTWR_SINGLE));
            await typeInto(page, '#text', 'file:// でも同じ');
            const bytes = await page.evaluate(() => Array.from(window.tintwrPage.output()));
            const colors = await page.evaluate(() => [0, 1, 2, 3].map((i) => document.getElementById('corner-' + i).value).join(','));
            assert.deepEqual(Buffer.from(bytes), native(['tags', '--colors', colors], 'file:// でも同じ'));
            assert.deepEqual(page.messages, []);
        });
    });
}
