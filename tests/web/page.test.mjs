// The web edition's page in headless Chromium, used as a user uses it: typing,
// a corner, a format, a project opened through the file input and saved
// back, downloads and the clipboard, each compared with the native bytes.
//   TINTWR_RENDER=<native tintwr-render> TINTWR_SITE=<site folder> [TINTWR_SINGLE=<single file>]
//   [TINTWR_WEB_SCREENSHOT=<png>] node --test tests/web/page.test.mjs
// (bash scripts/web-test.sh runs them with a build's own.)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Browser, findChromium } from './cdp.mjs';

const render = process.env.TINTWR_RENDER;
const site = process.env.TINTWR_SITE;
const chromium = findChromium();
// Without them every case would be skipped and the run would pass: fail.
if (!render || !site) {
    throw new Error('TINTWR_RENDER and TINTWR_SITE must name the native tintwr-render and the site folder '
        + '(bash scripts/web-test.sh sets them)');
}
if (!chromium) throw new Error('no chromium on PATH (or TINTWR_CHROMIUM)');
const skip = false;

let server, browser, origin, downloads;

function native(args, input) {
    const r = spawnSync(render, args, { input, maxBuffer: 1 << 28 });
    if (r.status !== 0) throw new Error(`tintwr-render ${args.join(' ')}: ${r.stderr}`);
    return r.stdout;
}

async function startServer() {
    const here = path.dirname(new URL(import.meta.url).pathname);
    const child = spawn(process.execPath, [path.join(here, '../../web/serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    const url = await new Promise((resolve, reject) => {
        child.stdout.on('data', (d) => {
            const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
            if (m) resolve(m[0]);
        });
        child.on('exit', (code) => reject(new Error(`server ended with ${code}`)));
    });
    return { child, url };
}

before(async () => {
    if (skip) return;
    ({ child: server, url: origin } = await startServer());
    browser = await Browser.launch(chromium);
    downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwr-downloads-'));
    await browser.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
});

after(async () => {
    server?.kill();
    await browser?.close();
    if (downloads) fs.rmSync(downloads, { recursive: true, force: true });
});

async function openPage(url = origin) {
    const page = await browser.newPage(url);
    await page.send('Emulation.setDeviceMetricsOverride', { width: 1280, height: 900, deviceScaleFactor: 1, mobile: false });
    await page.waitFor('document.body.dataset.ready === "true"');
    return page;
}

// A real mouse click in the middle of the element.
async function click(page, selector) {
    const box = await page.eval(`(() => { const e = document.querySelector(${JSON.stringify(selector)});
        e.scrollIntoView({ block: 'center', inline: 'center' }); const r = e.getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
    for (const type of ['mousePressed', 'mouseReleased'])
        await page.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', clickCount: 1 });
}

async function typeInto(page, selector, text) {
    await click(page, selector);
    for (const [i, line] of text.split('\n').entries()) {
        if (i > 0) {
            await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' });
            await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13 });
        }
        if (line) await page.send('Input.insertText', { text: line });
    }
}

async function setControl(page, selector, value) {
    await page.eval(`(() => { const e = document.querySelector(${JSON.stringify(selector)}); e.focus();
        e.value = ${JSON.stringify(value)}; e.dispatchEvent(new Event('input', { bubbles: true }));
        e.dispatchEvent(new Event('change', { bubbles: true })); })()`);
}

async function downloaded(page, selector) {
    let timer;
    const done = new Promise((resolve, reject) => {
        timer = setTimeout(() => reject(new Error(`no download from ${selector} in 30 s`)), 30000);
        let guid = null;
        browser.on((m) => {
            if (m.method === 'Browser.downloadWillBegin') guid = m.params.guid;
            if (m.method === 'Browser.downloadProgress' && m.params.state === 'completed' && (!guid || m.params.guid === guid))
                resolve(m.params);
        });
    }).finally(() => clearTimeout(timer));
    const names = new Set(fs.readdirSync(downloads));
    await click(page, selector);
    await done;
    const added = fs.readdirSync(downloads).filter((f) => !names.has(f) && !f.endsWith('.crdownload'));
    assert.equal(added.length, 1, `one file downloaded by ${selector}`);
    const file = path.join(downloads, added[0]);
    const bytes = fs.readFileSync(file);
    fs.rmSync(file);
    return { name: added[0], bytes };
}

test('typing, a corner and a format give the native tags, downloaded and copied', { skip }, async () => {
    const page = await openPage();
    const text = 'グラデーション\nTintwright <b>&</b>\n三行目';
    await typeInto(page, '#text', text);
    await click(page, 'input[name="corner-mode"][value="4"]');
    await setControl(page, '#corner-0', '#ff8800');
    await setControl(page, '#corner-1', '#0088ff');
    await setControl(page, '#corner-2', '#00aa00');
    await setControl(page, '#corner-3', '#aa00aa');
    await setControl(page, '#format', 'span');
    await click(page, '#merge');
    const colors = ['--colors', '#ff8800,#0088ff,#00aa00,#aa00aa'];

    const tags = await downloaded(page, '#download-tags');
    assert.deepEqual(tags.bytes, native(['tags', ...colors, '--format', 'span', '--merge'], text));
    const pageBytes = await downloaded(page, '#download-page');
    assert.deepEqual(pageBytes.bytes, native(['page', ...colors, '--format', 'span', '--merge'], text));

    await setControl(page, '#encoding', 'shift_jis');
    const sjis = await downloaded(page, '#download-tags');
    const project = native(['project', ...colors, '-o', '-'], text);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwr-p-'));
    fs.writeFileSync(path.join(dir, 'p.twr'), project);
    assert.deepEqual(sjis.bytes, native(['tags', '--format', 'span', '--merge', '--encoding', 'cp932', path.join(dir, 'p.twr')]));
    fs.rmSync(dir, { recursive: true, force: true });

    // The clipboard: the tags as text and as HTML.
    await browser.send('Browser.grantPermissions', { origin: origin.replace(/\/$/, ''), permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'] });
    await click(page, '#copy-tags');
    await page.waitFor('document.getElementById("status").textContent.includes("コピー")');
    const clip = await page.eval(`(async () => { const [item] = await navigator.clipboard.read(); const out = {};
        for (const type of item.types) out[type] = await (await item.getType(type)).text(); return out; })()`);
    const expected = native(['tags', ...colors, '--format', 'span', '--merge'], text).toString('utf8');
    assert.equal(clip['text/plain'], expected);
    // The browser may wrap the HTML it hands out; the tags are in it whole.
    assert.ok(clip['text/html'].includes(expected.split('<br>')[0]), 'the tags as HTML');

    // The preview shows the first character in its colour.
    const first = await page.eval(`getComputedStyle(document.querySelector('#preview span')).color`);
    const [r, g, b] = /#(..)(..)(..)/.exec(expected).slice(1).map((h) => parseInt(h, 16));
    assert.equal(first, `rgb(${r}, ${g}, ${b})`);
    if (process.env.TINTWR_WEB_SCREENSHOT) {
        await page.eval('window.scrollTo(0, 0)');
        await page.screenshot(process.env.TINTWR_WEB_SCREENSHOT);
    }
    assert.deepEqual(page.console, []);
});

test("the controls, Markdown and language controls reach the downloads", { skip }, async () => {
    // Without the settings that the tests before left.
    await (await openPage()).eval('localStorage.clear()');
    const page = await openPage();
    const text = 'a\x1b]2;T\x07*b*\n- c';
    await typeInto(page, '#text', text);
    await click(page, 'input[name="corner-mode"][value="1"]');
    await setControl(page, '#corner-0', '#123456');
    const colors = ['--colors', '#123456'];
    await setControl(page, '#format', 'ansi');
    assert.deepEqual((await downloaded(page, '#download-tags')).bytes, native(['tags', ...colors, '--format', 'ansi'], text));
    await setControl(page, '#controls', 'raw');
    assert.deepEqual((await downloaded(page, '#download-tags')).bytes,
        native(['tags', ...colors, '--format', 'ansi', '--controls', 'raw'], text));
    await setControl(page, '#format', 'span');
    await click(page, '#markdown');
    assert.deepEqual((await downloaded(page, '#download-tags')).bytes,
        native(['tags', ...colors, '--format', 'span', '--markdown'], text));
    // A page takes no Markdown references; it takes the language.
    await setControl(page, '#lang', 'en-GB');
    assert.deepEqual((await downloaded(page, '#download-page')).bytes,
        native(['page', ...colors, '--format', 'span', '--lang', 'en-GB'], text));
    assert.deepEqual(page.console, []);
});

test('a project opened through the file input shows its fields and saves back the same bytes', { skip }, async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwr-p-'));
    const file = path.join(dir, 'sample.twr');
    const project = native(['project', '--colors', '#112233,#445566,#778899,#aabbcc', '--background', '#fff8e0',
        '--font', 'Noto Sans CJK JP', '--font-size', '14', '-o', '-'], 'プロジェクトの\r\nテキスト');
    fs.writeFileSync(file, project);
    const page = await openPage();
    const { root } = await page.send('DOM.getDocument');
    const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#open-project' });
    await page.send('DOM.setFileInputFiles', { nodeId, files: [file] });
    await page.waitFor('document.getElementById("status").textContent.includes("sample.twr")');
    const fields = await page.eval(`({ text: document.getElementById('text').value,
        c0: document.getElementById('corner-0').value, c3: document.getElementById('corner-3').value,
        bg: document.getElementById('background').value, face: document.getElementById('face').value,
        size: document.getElementById('size').value })`);
    assert.deepEqual(fields, { text: 'プロジェクトの\nテキスト', c0: '#112233', c3: '#aabbcc', bg: '#fff8e0', face: 'Noto Sans CJK JP', size: '14' });
    const saved = await downloaded(page, '#save-project');
    assert.equal(saved.name, 'sample.twr');
    assert.deepEqual(saved.bytes, project);

    fs.writeFileSync(file, 'not a project');
    await page.send('DOM.setFileInputFiles', { nodeId, files: [file] });
    await page.waitFor('document.getElementById("status").textContent.includes("ファイル形式が違います。")');
    assert.equal(await page.eval(`document.getElementById('text').value`), 'プロジェクトの\nテキスト');
    fs.rmSync(dir, { recursive: true, force: true });
});

test('a hostile project\'s face stays the font of the preview and of the downloaded page', { skip }, async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwr-face-'));
    const file = path.join(dir, 'face.twr');
    // The face's bytes: a lead byte, then a quote that would end its string.
    const project = Buffer.from(native(['project', '--font', 'A', '-o', '-'], 'a'));
    project.fill(0, 49, 81);
    Buffer.concat([Buffer.from([0x81]), Buffer.from("';background:url(z);")]).copy(project, 49);
    fs.writeFileSync(file, project);
    const page = await openPage();
    const { root } = await page.send('DOM.getDocument');
    const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#open-project' });
    await page.send('DOM.setFileInputFiles', { nodeId, files: [file] });
    await page.waitFor('document.getElementById("status").textContent.includes("face.twr")');
    await page.waitFor('document.querySelector("#preview font, #preview span") !== null');
    // The face field shows the lone lead byte as U+FFFD, which CP932 lacks:
    // the face the page is made with is "?" there, as for any such character.
    const face = "?';background:url(z);";
    const shown = await page.eval(`(() => { const style = getComputedStyle(document.getElementById('preview'));
        const d = document.createElement('div'); d.style.fontFamily = ${JSON.stringify(`"${face}", monospace`)};
        return { family: style.fontFamily, expected: d.style.fontFamily, background: style.backgroundImage,
            fetched: performance.getEntriesByType('resource').filter((e) => e.name.endsWith('/z')).length }; })()`);
    assert.equal(shown.family, shown.expected);
    assert.equal(shown.background, 'none');
    assert.equal(shown.fetched, 0);
    // The page's controls as an earlier visit left them in the browser's
    // storage, made tintwr-render's options.
    await setControl(page, '#format', 'font');
    await setControl(page, '#encoding', 'utf-8');
    const controls = await page.eval(`(() => { const $ = (id) => document.getElementById(id);
        return { merge: $('merge').checked, keepBlanks: $('keep-blanks').checked, blend: $('blend').value,
            lang: $('lang').value }; })()`);
    const options = [...(controls.merge ? ['--merge'] : []), ...(controls.keepBlanks ? ['--keep-blanks'] : []),
        '--blend', controls.blend, ...(controls.lang ? ['--lang', controls.lang] : [])];
    const downloadedPage = await downloaded(page, '#download-page');
    assert.deepEqual(downloadedPage.bytes, native(['page', '--font', face, ...options, file]));
    fs.rmSync(dir, { recursive: true, force: true });
});

test('the page is reachable by keyboard, names every control and switches to English', { skip }, async () => {
    const page = await openPage();
    const unnamed = await page.eval(`[...document.querySelectorAll('input, select, textarea, button')]
        .filter((e) => !(e.labels?.length || e.getAttribute('aria-label') || e.textContent.trim())).map((e) => e.id || e.name)`);
    assert.deepEqual(unnamed, []);
    const reached = new Set();
    for (let i = 0; i < 40; ++i) {
        await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 });
        await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 });
        reached.add(await page.eval('document.activeElement.id'));
    }
    for (const id of ['text', 'corner-0', 'background', 'face', 'size', 'format', 'merge', 'copy-tags', 'save-project', 'open-project'])
        assert.ok(reached.has(id), `${id} reached by Tab`);
    await click(page, '#language');
    assert.equal(await page.eval('document.documentElement.lang'), 'en');
    assert.equal(await page.eval(`document.querySelector('#corner-0-box span').textContent`), 'Top left');
});

test('the single file opens from file:// and makes the same tags', { skip: skip || (!process.env.TINTWR_SINGLE && 'TINTWR_SINGLE names the single file') }, async () => {
    const page = await openPage('file://' + path.resolve(process.env.TINTWR_SINGLE));
    await typeInto(page, '#text', 'file:// でも同じ');
    const bytes = await page.eval('Array.from(window.tintwrPage.output())');
    const colors = await page.eval(`[0,1,2,3].map((i) => document.getElementById('corner-' + i).value).join(',')`);
    assert.deepEqual(Buffer.from(bytes), native(['tags', '--colors', colors], 'file:// でも同じ'));
    assert.deepEqual(page.console, []);
});
