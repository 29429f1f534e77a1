// Chromium reads tintwr-render's pages back from file://: the text of every
// piece and its computed colour, in UTF-8 and in CP932, merged or not, with
// and without kept blanks. Drives headless Chromium through its DevTools
// protocol (node --experimental-websocket).
// Usage: node --experimental-websocket chromium_pages.mjs TINTWR-RENDER
import { execFileSync } from 'node:child_process';
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { withChromium } from './chromium.mjs';
import { check, colors, expectedPieces, graphemes, perCharacter, run, same, texts } from './expected.mjs';

// The text in CP932, by glibc's converter.
const cp932 = (text) => execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], { input: text });

await withChromium('tintwr-chromium-', async ({ dir, send, evaluate, evaluateUntil }) => {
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
                    // Read once this page has loaded whole.
                    const got = await evaluateUntil(read, (g) => g.url === search && g.ready === 'complete');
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
        const css = await evaluate(mix);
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
});
