// The npm package against gradient-string (npm) and the native
// tintwr-render, side by side in one run: the package's terminal() and
// tags({ format: 'ansi' }), gradient-string's gradient([...]).multiline(),
// and `tintwr-render tags --format ansi` as a whole process (into a file), on 1 KB,
// 100 KB and 1 MB of text. Each time is the median of a fixed number of
// rounds, beside the time of copying the package's output once (the
// baseline, as the other benchmarks have memcpy). Run by bench/npm_bench.sh.
// Usage (in a folder with tintwr and gradient-string installed):
//   FORCE_COLOR=3 node npm_bench.mjs TINTWR-RENDER [--markdown]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import gradient from 'gradient-string';
import { tags, terminal } from 'tintwr';

const render = process.argv[2];
const markdown = process.argv.includes('--markdown');
if (!render) throw new Error('usage: node npm_bench.mjs TINTWR-RENDER [--markdown]');

// Japanese and ASCII words in lines of about 60 characters.
function textOf(bytes) {
    const words = ['グラデーション', 'Tintwright', '文字', 'colour', 'の', 'every', '色', 'gradient'];
    const lines = [];
    let size = 0;
    let line = '';
    for (let i = 0; size < bytes; ++i) {
        line += `${words[i % words.length]} `;
        if (line.length > 60) {
            lines.push(line);
            size += Buffer.byteLength(line) + 1;
            line = '';
        }
    }
    return `${lines.join('\n')}\n`;
}

function median(rounds, fn) {
    const times = [];
    let out;
    for (let i = 0; i < rounds; ++i) {
        const start = process.hrtime.bigint();
        out = fn();
        times.push(Number(process.hrtime.bigint() - start) / 1e6);
    }
    times.sort((a, b) => a - b);
    return { ms: times[Math.floor(times.length / 2)], out };
}

const colours = ['#ff4b2b', '#7048e8'];
const work = mkdtempSync(join(tmpdir(), 'tintwr-npm-bench-'));
const rows = [];
try {
    for (const [label, bytes, rounds] of [['1 KB', 1024, 201], ['100 KB', 100 * 1024, 21], ['1 MB', 1024 * 1024, 7]]) {
        const text = textOf(bytes);
        const file = join(work, 'text.txt');
        writeFileSync(file, text);
        const gs = gradient(colours);
        const ours = median(rounds, () => tags(text, { colors: colours, format: 'ansi' }));
        const term = median(rounds, () => terminal(text, { colors: colours, level: 3 }));
        const theirs = median(rounds, () => gs.multiline(text));
        const native = median(rounds, () => execFileSync(render, ['tags', '--format', 'ansi', '--colors',
            colours.join(','), file, '-o', join(work, 'out.txt')]));
        const outBytes = Buffer.from(ours.out);
        const copy = median(rounds, () => Buffer.from(outBytes));
        rows.push({ label, ours, term, theirs, native, copy, outBytes: outBytes.length,
            theirBytes: Buffer.byteLength(theirs.out) });
    }
} finally {
    rmSync(work, { recursive: true, force: true });
}

const f = (ms) => (ms < 10 ? ms.toFixed(3) : ms.toFixed(1));
const x = (a, b) => `${(a / b).toFixed(1)}×`;
const header = ['text', 'tags ansi', 'terminal()', 'gradient-string multiline', 'tintwr-render (process)',
    'copy of the output', 'gradient-string ÷ tags', 'tintwr-render ÷ tags'];
const lines = rows.map((r) => [r.label, `${f(r.ours.ms)} ms`, `${f(r.term.ms)} ms`, `${f(r.theirs.ms)} ms`,
    `${f(r.native.ms)} ms`, `${f(r.copy.ms)} ms`, x(r.theirs.ms, r.ours.ms), x(r.native.ms, r.ours.ms)]);
if (markdown) {
    console.log(`| ${header.join(' | ')} |`);
    console.log(`|${header.map(() => '---').join('|')}|`);
    for (const l of lines) console.log(`| ${l.join(' | ')} |`);
} else {
    for (const l of [header, ...lines]) console.log(l.map((c, i) => c.padEnd(i === 0 ? 8 : 14)).join(' '));
}
for (const r of rows)
    console.error(`${r.label}: output ${r.outBytes} bytes (gradient-string ${r.theirBytes}); `
        + `tags at ${(r.copy.ms / r.ours.ms).toFixed(3)} of the copy's rate`);
