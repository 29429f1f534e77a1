// The web edition's page in headless Chromium and Firefox, used as a user
// uses it: typing, a corner, a format, a project opened through the file
// input and saved back, downloads and the clipboard, each compared with the
// native bytes; then the keyboard, the languages and axe-core's checks.
//   TINTWR_RENDER=<native tintwr-render> TINTWR_SITE=<site folder> [TINTWR_SINGLE=<single file>]
//   [TINTWR_WEB_SCREENSHOT=<png>] node --test tests/web/page.test.mjs
// (bash scripts/web-test.sh runs them with a build's own.)
import { describe, test, before, after, beforeEach, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { browsers, launch, downloadOf, serve } from './browsers.mjs';

const render = process.env.TINTWR_RENDER;
const site = process.env.TINTWR_SITE;
// Without them every case would be skipped and the run would pass: fail.
if (!render || !site) {
    throw new Error(
        'TINTWR_RENDER and TINTWR_SITE must name the native tintwr-render and the site folder ' +
            '(bash scripts/web-test.sh sets them)',
    );
}
if (browsers.length < 2)
    throw new Error('chromium and firefox-esr must be installed (or named by TINTWR_CHROMIUM and TINTWR_FIREFOX)');
const skip = false;
const here = path.dirname(new URL(import.meta.url).pathname);
const axeSource = fs.readFileSync(path.join(here, 'node_modules/axe-core/axe.min.js'), 'utf8');

function native(args, input) {
    const r = spawnSync(render, args, { input, maxBuffer: 1 << 28 });
    if (r.status !== 0) throw new Error(`tintwr-render ${args.join(' ')}: ${r.stderr}`);
    return r.stdout;
}

// A folder of project and text files for one test.
function scratch() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwr-page-'));
    return {
        file: (name, bytes) => {
            const f = path.join(dir, name);
            if (bytes !== undefined) fs.writeFileSync(f, bytes);
            return f;
        },
        remove: () => fs.rmSync(dir, { recursive: true, force: true }),
    };
}

let server;
before(async () => {
    if (!skip) server = await serve(site);
});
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
    await page.$eval(
        selector,
        (e, v) => {
            e.focus();
            e.value = v;
            e.dispatchEvent(new Event('input', { bubbles: true }));
            e.dispatchEvent(new Event('change', { bubbles: true }));
        },
        value,
    );
}

const statusText = (page) => page.$eval('#status', (e) => e.textContent);
// The status once it matches: a click's handlers may end after the click.
async function saysNow(page, pattern) {
    try {
        await page.waitForFunction(
            (source, flags) => new RegExp(source, flags).test(document.getElementById('status').textContent),
            { timeout: 30000 },
            pattern.source,
            pattern.flags,
        );
    } catch {
        assert.match(await statusText(page), pattern);
    }
}
const waitStatus = (page, part) =>
    page.waitForFunction((p) => document.getElementById('status').textContent.includes(p), {}, part);

async function axeViolations(page) {
    await page.evaluate(axeSource);
    return page.evaluate(async () =>
        (await window.axe.run(document)).violations.map(
            (v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`,
        ),
    );
}

for (const kind of browsers) {
    describe(kind.name, { skip }, () => {
        let session;
        before(async () => {
            session = await launch(kind);
        });
        after(async () => {
            await session?.close();
        });
        // Each test in a context of its own, whose pages are closed before
        // the next test's open: nothing kept from the last.
        beforeEach(() => session.fresh());
        afterEach(() => session.endContext());

        async function openPage(url = server.url) {
            const page = await session.newPage(url);
            await page.waitForFunction(() => document.body.dataset.ready === 'true');
            return page;
        }
        const download = (page, selector) => downloadOf(session, page, () => page.click(selector));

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
            assert.deepEqual(
                sjis.bytes,
                native(['tags', '--format', 'span', '--merge', '--encoding', 'cp932', project]),
            );
            files.remove();

            // The clipboard: the tags as text and as HTML.
            if (kind.browser === 'chrome')
                await session.context.overridePermissions(server.url, [
                    'clipboard-read',
                    'clipboard-write',
                    'clipboard-sanitized-write',
                ]);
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
            const [r, g, b] = /#(..)(..)(..)/
                .exec(expected)
                .slice(1)
                .map((h) => parseInt(h, 16));
            assert.equal(first, `rgb(${r}, ${g}, ${b})`);
            if (process.env.TINTWR_WEB_SCREENSHOT && kind.browser === 'chrome') {
                await page.evaluate(() => window.scrollTo(0, 0));
                await page.screenshot({ path: process.env.TINTWR_WEB_SCREENSHOT });
            }
            assert.deepEqual(page.messages, []);
        });

        test('the controls, Markdown and language controls reach the downloads', async () => {
            const page = await openPage();
            const text = 'a\x1b]2;T\x07*b*\n- c';
            await setControl(page, '#text', text);
            await page.click('input[name="corner-mode"][value="1"]');
            await setControl(page, '#corner-0', '#123456');
            const colors = ['--colors', '#123456'];
            await page.select('#format', 'ansi');
            assert.deepEqual(
                (await download(page, '#download-tags')).bytes,
                native(['tags', ...colors, '--format', 'ansi'], text),
            );
            await page.select('#controls', 'raw');
            assert.deepEqual(
                (await download(page, '#download-tags')).bytes,
                native(['tags', ...colors, '--format', 'ansi', '--controls', 'raw'], text),
            );
            await page.select('#format', 'span');
            await page.click('#markdown');
            assert.deepEqual(
                (await download(page, '#download-tags')).bytes,
                native(['tags', ...colors, '--format', 'span', '--markdown'], text),
            );
            // A page takes no Markdown references; it takes the language.
            await setControl(page, '#lang', 'en-GB');
            assert.deepEqual(
                (await download(page, '#download-page')).bytes,
                native(['page', ...colors, '--format', 'span', '--lang', 'en-GB'], text),
            );
            assert.deepEqual(page.messages, []);
        });

        test('a project keeps every field and its lone CR and LF through the page and back', async () => {
            const files = scratch();
            // Bold italic, a height that is no whole number of points, and a
            // CR and an LF inside lines.
            // A text file's LF ends a line, so the project's lone LF stands
            // in as "~" until the bytes are made.
            const text = 'プロジェクトの\r\n行の中の\rCR と~LF\r\n終わり';
            const project = Buffer.from(
                native(
                    [
                        'project',
                        '--colors',
                        '#112233,#445566,#778899,#aabbcc',
                        '--background',
                        '#fff8e0',
                        '--font',
                        'Noto Sans CJK JP',
                        '--font-height',
                        '-17',
                        '--font-weight',
                        '700',
                        '--italic',
                        '-o',
                        '-',
                    ],
                    text,
                )
                    .toString('latin1')
                    .replace('~LF', '\nLF'),
                'latin1',
            );
            const file = files.file('sample.twr', project);
            const page = await openPage();
            const input = await page.$('#open-project');
            await input.uploadFile(file);
            await waitStatus(page, 'sample.twr');
            const fields = await page.evaluate(() => {
                const v = (id) => document.getElementById(id).value;
                return {
                    text: v('text'),
                    c0: v('corner-0'),
                    c3: v('corner-3'),
                    bg: v('background'),
                    face: v('face'),
                    size: v('size'),
                    weight: v('weight'),
                    italic: document.getElementById('italic').checked,
                };
            });
            assert.deepEqual(fields, {
                text: 'プロジェクトの\n行の中の\u240dCR と\u240aLF\n終わり',
                c0: '#112233',
                c3: '#aabbcc',
                bg: '#fff8e0',
                face: 'Noto Sans CJK JP',
                size: '13',
                weight: '700',
                italic: true,
            });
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

        test("a hostile project's face stays the font of the preview and of the downloaded page", async () => {
            const files = scratch();
            // The face's bytes: a lead byte, then a quote that would end its string.
            const project = Buffer.from(native(['project', '--font', 'A', '-o', '-'], 'a'));
            project.fill(0, 49, 81);
            Buffer.concat([Buffer.from([0x81]), Buffer.from("';background:url(z);")]).copy(project, 49);
            const file = files.file('face.twr', project);
            const page = await openPage();
            await (await page.$('#open-project')).uploadFile(file);
            await saysNow(page, /face\.twr/);
            assert.equal(await page.$eval('#replace-dialog', (e) => e.open), false);
            await page.waitForSelector('#preview span');
            // The face field shows the lone lead byte as U+FFFD, which CP932
            // lacks: the face the page is made with is "?" there, as for any
            // such character.
            const face = "?';background:url(z);";
            const shown = await page.$eval(
                '#preview',
                (e, family) => {
                    const d = document.createElement('div');
                    d.style.fontFamily = family;
                    return {
                        family: getComputedStyle(e).fontFamily,
                        expected: d.style.fontFamily,
                        background: getComputedStyle(e).backgroundImage,
                        fetched: performance.getEntriesByType('resource').filter((r) => r.name.endsWith('/z')).length,
                    };
                },
                `"${face}", monospace`,
            );
            assert.equal(shown.family, shown.expected);
            assert.equal(shown.background, 'none');
            assert.equal(shown.fetched, 0);
            // The page's controls, whatever such a page left, as tintwr-render's options.
            await page.select('#format', 'font');
            await page.select('#encoding', 'utf-8');
            const controls = await page.evaluate(() => {
                const $ = (id) => document.getElementById(id);
                return {
                    merge: $('merge').checked,
                    keepBlanks: $('keep-blanks').checked,
                    blend: $('blend').value,
                    lang: $('lang').value,
                };
            });
            const options = [
                ...(controls.merge ? ['--merge'] : []),
                ...(controls.keepBlanks ? ['--keep-blanks'] : []),
                '--blend',
                controls.blend,
                ...(controls.lang ? ['--lang', controls.lang] : []),
            ];
            assert.deepEqual(
                (await download(page, '#download-page')).bytes,
                native(['page', '--font', face, ...options, file]),
            );
            files.remove();
        });

        test('the page is reachable by keyboard, names every control, switches to English and passes axe', async () => {
            const page = await openPage();
            const reached = new Set();
            for (let i = 0; i < 40; ++i) {
                await page.keyboard.press('Tab');
                reached.add(await page.evaluate(() => document.activeElement.id));
            }
            for (const id of [
                'text',
                'corner-0',
                'background',
                'face',
                'size',
                'weight',
                'italic',
                'format',
                'merge',
                'copy-tags',
                'save-project',
                'open-project',
            ])
                assert.ok(reached.has(id), `${id} reached by Tab`);
            assert.deepEqual(await axeViolations(page), [], 'axe in Japanese');
            await page.click('#language');
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
            assert.equal(await page.$eval('#corner-0-box label', (e) => e.textContent), 'Top left');
            assert.deepEqual(await axeViolations(page), [], 'axe in English');

            // Dark chrome, the preview as the project has it.
            const dark = await launch(kind, { dark: true });
            try {
                const night = await dark.newPage(server.url);
                await night.waitForFunction(() => document.body.dataset.ready === 'true');
                assert.equal(await night.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), true);
                assert.notEqual(
                    await night.$eval('body', (e) => getComputedStyle(e).backgroundColor),
                    'rgb(246, 247, 249)',
                );
                assert.equal(
                    await night.$eval('#preview', (e) => getComputedStyle(e).backgroundColor),
                    'rgb(255, 255, 255)',
                );
                assert.deepEqual(await axeViolations(night), [], 'axe in Japanese, dark');
                await night.click('#language');
                assert.deepEqual(await axeViolations(night), [], 'axe in English, dark');
            } finally {
                await dark.close();
            }
        });

        test("errors are said in the page's language as they are typed, and nothing is left stuck", async () => {
            const page = await openPage();
            const problems = () => page.$eval('#problems', (e) => (e.hidden ? '' : e.textContent));
            const previewText = () => page.$eval('#preview', (e) => e.textContent);
            await typeInto(page, '#text', 'あいう');
            // A face of 40 bytes in Shift_JIS: refused as typed, while the
            // preview goes on with the last face that fitted.
            await setControl(page, '#face', 'ＭＳ Ｐゴシック'.repeat(3));
            await page.waitForFunction(() => document.getElementById('face').getAttribute('aria-invalid') === 'true');
            assert.match(await problems(), /31 バイト/);
            await typeInto(page, '#text', 'え');
            await page.waitForFunction(() => document.getElementById('preview').textContent.includes('あいうえ'));
            await page.click('#download-tags');
            await saysNow(page, /^作れません。設定を直してください: フォント名は/);
            await setControl(page, '#face', 'Noto Sans');
            await page.waitForFunction(() => !document.getElementById('face').hasAttribute('aria-invalid'));
            for (const [size, ok] of [
                ['8000', true],
                ['20000', false],
                ['12.25', false],
                ['', false],
                ['0.5', true],
            ]) {
                await setControl(page, '#size', size);
                await page.waitForFunction(
                    (want) => document.getElementById('size').hasAttribute('aria-invalid') === want,
                    {},
                    !ok,
                );
            }
            assert.equal(await problems(), '');
            assert.deepEqual((await download(page, '#download-tags')).bytes.length > 0, true);

            // BBCode with blanks kept: said at once for Shift_JIS, refused
            // for its download, made in UTF-8.
            await page.select('#format', 'bbcode');
            await page.click('#keep-blanks');
            await page.select('#encoding', 'shift_jis');
            await page.waitForFunction(() => document.getElementById('problems').textContent.includes('UTF-8'));
            await page.click('#download-tags');
            await saysNow(page, /ノーブレークスペース/);
            await page.select('#encoding', 'utf-8');
            await page.waitForFunction(() => document.getElementById('problems').hidden);
            assert.deepEqual(
                (await download(page, '#download-tags')).bytes,
                native(
                    ['tags', '--colors', '#ff0000,#0000ff,#00ff00,#ffff00', '--format', 'bbcode', '--keep-blanks'],
                    'あいうえ',
                ),
            );
            // A page in BBCode is refused, not made in another format.
            await page.click('#download-page');
            await saysNow(page, /^ページは font か span の形式で作ります。$/);

            // The lacking characters: kept in UTF-8 downloads, lost in Shift_JIS.
            await typeInto(page, '#text', '😀');
            await page.waitForFunction(() =>
                document.getElementById('lacking').textContent.startsWith('プロジェクトに保存すると'),
            );
            await page.select('#encoding', 'shift_jis');
            await page.waitForFunction(() =>
                document.getElementById('lacking').textContent.startsWith('Shift_JIS にない文字 (1 種類)'),
            );

            // A page language that is no language tag.
            await setControl(page, '#lang', 'ja_JP!');
            await page.waitForFunction(() => document.getElementById('problems').textContent.includes('言語タグ'));
            await setControl(page, '#lang', 'en-GB');
            await page.waitForFunction(() => !document.getElementById('lang').hasAttribute('aria-invalid'));

            // In English, every word of it.
            await page.click('#language');
            await setControl(page, '#weight', '1200');
            await page.waitForFunction(() =>
                document.getElementById('problems').textContent.includes('whole number from 0 to 1000'),
            );
            await page.click('#download-tags');
            await saysNow(page, /^Nothing made\. Correct the settings: /);
            assert.match(
                await page.$eval('#lacking', (e) => e.textContent),
                /^1 kinds of characters that Shift_JIS lacks/,
            );
            assert.equal((await previewText()).startsWith('あいうえ'), true);
            assert.deepEqual(page.messages, []);
        });

        test('a browser without storage says so and keeps saying it', async () => {
            const page = await session.newPage();
            await page.evaluateOnNewDocument(() => {
                Object.defineProperty(window, 'localStorage', {
                    get() {
                        throw new DOMException('denied', 'SecurityError');
                    },
                });
            });
            await page.goto(server.url);
            await page.waitForFunction(() => document.body.dataset.ready === 'true');
            await typeInto(page, '#text', 'abc');
            await page.waitForFunction(() => document.getElementById('source').textContent.includes('>c<'));
            assert.equal(
                await page.$eval('#storage-note', (e) => (e.hidden ? '' : e.textContent)),
                '設定とテキストはこのブラウザーに保存できません。このページを閉じると消えます。',
            );
            assert.equal(await statusText(page), '準備ができました。');
        });

        test('presets, swapped and rotated corners and colour text fields give the native tags', async () => {
            const page = await openPage();
            const text = '四隅\nの色';
            await typeInto(page, '#text', text);
            const tags = async () => (await download(page, '#download-tags')).bytes;
            const options = await page.$$eval('#preset option', (o) => o.map((e) => e.textContent));
            assert.ok(options.includes('ocean') && options.includes('sunset'), options.join(' '));
            await page.select(
                '#preset',
                await page.$$eval('#preset option', (o) => o.find((e) => e.textContent === 'ocean').value),
            );
            assert.deepEqual(await tags(), native(['tags', '--colors', 'ocean'], text));
            await setControl(page, '#corner-0-hex', 'rebeccapurple');
            assert.equal(await page.$eval('#corner-0', (e) => e.value), '#663399');
            assert.equal(await page.$eval('#preset', (e) => e.value), '');
            const list = ['#663399', '#0072ff', '#00b894', '#3949ab'];
            assert.deepEqual(await tags(), native(['tags', '--colors', list.join(',')], text));
            await page.click('#swap-corners');
            assert.deepEqual(
                await tags(),
                native(['tags', '--colors', [list[1], list[0], list[3], list[2]].join(',')], text),
            );
            await page.click('#rotate-corners');
            // swapped [1,0,3,2], then a quarter turn: [bl, tl, br, tr]
            assert.deepEqual(
                await tags(),
                native(['tags', '--colors', [list[3], list[1], list[2], list[0]].join(',')], text),
            );
            await setControl(page, '#corner-1-hex', 'not a colour');
            assert.equal(await page.$eval('#corner-1-hex', (e) => e.getAttribute('aria-invalid')), 'true');
            await page.click('#download-tags');
            await saysNow(page, /色は #rgb/);
        });

        test('a shared link carries the settings but not the text, and sets them when opened', async () => {
            const page = await openPage();
            await typeInto(page, '#text', '秘密のテキスト');
            await setControl(page, '#corner-2', '#123456');
            await page.select('#format', 'span');
            await page.click('#merge');
            await setControl(page, '#face', 'Noto Serif CJK JP');
            await page.click('#copy-link');
            await waitStatus(page, 'リンク');
            const link = await page.evaluate(() => location.href);
            assert.ok(!decodeURIComponent(link).includes('秘密'), link);
            // Opened where the page has never been: the storage keeps no text.
            await session.fresh();
            const other = await session.newPage(link);
            await other.waitForFunction(() => document.body.dataset.ready === 'true');
            const fields = await other.evaluate(() => ({
                c2: document.getElementById('corner-2').value,
                format: document.getElementById('format').value,
                merge: document.getElementById('merge').checked,
                face: document.getElementById('face').value,
                text: document.getElementById('text').value,
            }));
            assert.deepEqual(fields, {
                c2: '#123456',
                format: 'span',
                merge: true,
                face: 'Noto Serif CJK JP',
                text: '',
            });
            assert.equal(await statusText(other), 'リンクの設定で開きました。');
        });

        test('a project or a text file dropped on the page opens', async () => {
            const page = await openPage();
            const drop = (name, bytes) =>
                page.evaluate(
                    (n, b) => {
                        const data = new DataTransfer();
                        data.items.add(new File([new Uint8Array(b)], n));
                        const target = document.getElementById('preview');
                        for (const type of ['dragenter', 'dragover', 'drop'])
                            target.dispatchEvent(
                                new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: data }),
                            );
                    },
                    name,
                    [...bytes],
                );
            const project = native(['project', '--colors', '#ff0000,#00ff00', '-o', '-'], 'ドロップ');
            await drop('dropped.twr', project);
            await waitStatus(page, 'dropped.twr');
            assert.equal(await page.$eval('#text', (e) => e.value), 'ドロップ');
            assert.equal(await page.$eval('#corner-1', (e) => e.value), '#00ff00');
            // Shift_JIS with a lone CR and a final line break.
            await drop('plain.txt', Buffer.from([0x82, 0xa0, 0x0d, 0x41, 0x0d, 0x0a, 0x42, 0x0a]));
            await waitStatus(page, 'plain.txt');
            assert.equal(await page.$eval('#text', (e) => e.value), 'あ\u240dA\nB');
            assert.equal((await download(page, '#save-project')).name, 'plain.twr');
            await drop('zero.bin', Buffer.from([0x41, 0x00, 0x42]));
            await waitStatus(page, 'ゼロのバイト');
            assert.equal(await page.$eval('#text', (e) => e.value), 'あ\u240dA\nB');
        });

        test("the first language is the browser's, then the one chosen", async () => {
            const page = await session.newPage();
            await page.evaluateOnNewDocument(() => {
                Object.defineProperty(navigator, 'languages', { get: () => ['en-GB', 'ja'] });
            });
            await page.goto(server.url);
            await page.waitForFunction(() => document.body.dataset.ready === 'true');
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'en');
            await page.click('#language');
            await typeInto(page, '#text', 'x');
            await page.waitForFunction(
                () => JSON.parse(localStorage.getItem('tintwr-web-settings') ?? '{}').language === 'ja',
            );
            await page.goto(server.url);
            await page.waitForFunction(() => document.body.dataset.ready === 'true');
            assert.equal(await page.evaluate(() => document.documentElement.lang), 'ja');
        });

        test('on a phone the preview comes right after the text', async () => {
            const page = await openPage();
            await page.setViewport({ width: 360, height: 740 });
            const box = await page.evaluate(() => {
                const r = (id) => document.getElementById(id).getBoundingClientRect();
                return {
                    text: r('text').bottom,
                    preview: r('preview').top,
                    controls: document.querySelector('.controls').getBoundingClientRect().top,
                    wide: document.documentElement.scrollWidth,
                };
            });
            assert.ok(box.preview - box.text < 150, `preview ${box.preview - box.text} px below the text`);
            assert.ok(box.controls > box.preview, 'the settings after the preview');
            assert.ok(box.wide <= 360, `the page is ${box.wide} px wide`);
        });

        test('after one visit the site opens and works with the network cut', async () => {
            const own = await serve(site);
            const page = await session.newPage(own.url);
            await page.waitForFunction(() => document.body.dataset.ready === 'true');
            await page.evaluate(async () => {
                await navigator.serviceWorker.ready;
            });
            await page.waitForFunction(() => navigator.serviceWorker.controller !== null || true);
            own.close();
            await new Promise((r) => own.child.once('exit', r));
            await page.reload();
            await page.waitForFunction(() => document.body.dataset.ready === 'true');
            await typeInto(page, '#text', 'オフライン');
            await page.waitForFunction(() => document.getElementById('preview').textContent.includes('オフライン'));
            assert.deepEqual(page.messages, []);
        });

        test(
            'the single file opens from file:// and makes the same tags',
            { skip: !process.env.TINTWR_SINGLE && 'TINTWR_SINGLE names the single file' },
            async () => {
                const page = await openPage('file://' + path.resolve(process.env.TINTWR_SINGLE));
                await typeInto(page, '#text', 'file:// でも同じ');
                const bytes = await page.evaluate(() => Array.from(window.tintwrPage.output()));
                const colors = await page.evaluate(() =>
                    [0, 1, 2, 3].map((i) => document.getElementById('corner-' + i).value).join(','),
                );
                assert.deepEqual(Buffer.from(bytes), native(['tags', '--colors', colors], 'file:// でも同じ'));
                assert.deepEqual(page.messages, []);
            },
        );
    });
}
