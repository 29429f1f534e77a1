// The web edition's page where the user waits, in headless Chromium and
// Firefox ESR (puppeteer-core; `npm ci --prefix tests/web` first): for a
// Japanese and a Hangul text of 10 KB, 100 KB and 1 MB, a key's time to the
// next paint as the browser measures it (the Event Timing API's duration of
// the key's keydown, from the event to the frame painted after its
// handlers; the median and the longest of 5 keys typed at the start of the
// text; under 16 ms the browser reports none, shown as <16), the same span
// as the page sees it (the key event to a task after the next frame), the
// page's own work for the key (its script and the layout of the change),
// and a paste of
// the whole text until its first screen is painted. Run by hand:
//   node bench/web_page_bench.mjs [build-web/site] [chromium|firefox]
import { browsers, launch, serve } from '../tests/web/browsers.mjs';

const site = process.argv[2] ?? 'build-web/site';
const only = process.argv[3];
const server = await serve(site);

// Lines of about 60 characters of words of the script, every tenth line a
// little shorter, as texts have.
function textOf(words, size) {
    const lines = [];
    let bytes = 0, line = '';
    for (let i = 0; bytes < size; ++i) {
        line += words[(i * 7 + lines.length) % words.length] + ' ';
        if (line.length > (lines.length % 10 === 9 ? 40 : 60)) {
            lines.push(line);
            bytes += Buffer.byteLength(line) + 1;
            line = '';
        }
    }
    return lines.join('\n');
}
const scripts = {
    Japanese: ['グラデーション', '文字', 'の', '色', 'テキスト', 'ひらがな', '漢字', '四隅', 'から', '混ぜる'],
    Hangul: ['그라데이션', '글자', '의', '색', '텍스트', '한글', '모서리', '에서', '섞다', '무지개'],
};

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const shown = (ms) => (ms === null ? '<16' : String(Math.round(ms)));

async function measure(page, text) {
    // The paste: the whole text into the empty text area, until the frame
    // after the one that laid out its first screen.
    const paste = await page.evaluate(async (t) => {
        const area = document.getElementById('text');
        const frame = () => new Promise((r) => requestAnimationFrame(() => r()));
        area.value = '';
        area.dispatchEvent(new Event('input', { bubbles: true }));
        await frame();
        await frame();
        const t0 = performance.now();
        area.value = t;
        area.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertFromPaste' }));
        await frame();
        await frame();
        return performance.now() - t0;
    }, text);
    await page.evaluate(() => {
        const area = document.getElementById('text');
        area.focus();
        area.setSelectionRange(0, 0);
        window.benchKeys = [];
        window.benchPaints = [];
        window.tintwrPage.measureLayout = true;
        // The same span measured the page's way, alike in every browser:
        // from the key event to a task after the next frame's callbacks,
        // which runs once that frame is painted.
        window.addEventListener('keydown', (e) => {
            const t0 = e.timeStamp;
            requestAnimationFrame(() => setTimeout(() => window.benchPaints.push(performance.now() - t0), 0));
        }, { capture: true });
        new PerformanceObserver((list) => {
            for (const e of list.getEntries()) if (e.name === 'keydown') window.benchKeys.push(e.duration);
        }).observe({ type: 'event', durationThreshold: 16 });
    });
    const keys = [], works = [], paints = [];
    for (let i = 0; i < 5; ++i) {
        const before = await page.evaluate(() => window.benchKeys.length);
        await page.keyboard.press('x');
        // The key's frame, the one after it, in which the browser reports
        // the entry, and a typist's pause, in which the source follows.
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(r, 250)))));
        const entries = await page.evaluate((n) => window.benchKeys.slice(n), before);
        keys.push(entries.length ? Math.max(...entries) : null);
        works.push(await page.evaluate(() => window.tintwrPage.lastRenderMs));
        paints.push(await page.evaluate(() => window.benchPaints.at(-1)));
    }
    const known = keys.filter((k) => k !== null);
    // Keys under the threshold count as 0 for the median.
    const key = median(keys.map((k) => k ?? 0));
    return { paste, key: key === 0 ? null : key, keyMax: known.length ? Math.max(...known) : null, work: median(works), paint: median(paints), paintMax: Math.max(...paints) };
}

console.log('browser   text      size    key ms (median / max)  to frame ms (median / max)  script ms  paste ms');
for (const kind of browsers.filter((b) => !only || b.name === only)) {
    const session = await launch(kind);
    const page = await session.newPage(server.url);
    await page.waitForFunction(() => document.body.dataset.ready === 'true');
    await measure(page, textOf(scripts.Japanese, 10240)); // warms up the page's scripts and the module
    for (const [script, words] of Object.entries(scripts)) {
        for (const [label, size] of [['10 KB', 10240], ['100 KB', 102400], ['1 MB', 1048576]]) {
            const r = await measure(page, textOf(words, size));
            console.log(`${kind.name.padEnd(9)} ${script.padEnd(9)} ${label.padEnd(7)} ${shown(r.key).padStart(6)} / ${shown(r.keyMax).padEnd(14)} ${Math.round(r.paint).toString().padStart(8)} / ${Math.round(r.paintMax).toString().padEnd(16)} ${r.work.toFixed(1).padStart(9)} ${Math.round(r.paste).toString().padStart(7)}`);
        }
    }
    await session.close();
}
server.close();
