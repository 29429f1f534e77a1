// tmux, a real terminal, shows tintwr-render's ansi output: the control
// characters of the text are on the screen as stand-ins in the colours of
// their columns, and none of them sets the title, moves the cursor, writes
// the clipboard or switches to the other screen. The same texts with
// --controls raw do all of that here, so the terminal is seen to act.
// Usage: node ansi_tmux.mjs TINTWR-RENDER
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { check, expectedPieces, run } from './expected.mjs';

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwr-tmux-'));
// A server of this test's own, started afresh for each output.
const socket = `tintwr-test-${process.pid}`;
// -u: UTF-8 whatever the locale says, so that tmux hands back what it shows.
const tmux = (...args) => execFileSync('tmux', ['-u', '-L', socket, '-f', '/dev/null', ...args]).toString('utf8');
const pause = (ms) => Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, ms);
const end = '__END__';

// Shows the bytes in a pane of 100 x 30 cells and reads the terminal back:
// the screen with its colours, the pane's title, the cursor, whether the
// other screen is on and what reached tmux's clipboard.
let shown = 0;
function show(bytes) {
    const file = path.join(dir, `out${++shown}`);
    fs.writeFileSync(file, bytes);
    // The pane waits until its title is set, then shows the bytes and a mark.
    tmux('new-session', '-d', '-x', '100', '-y', '30', '-s', 'show',
        `tmux wait-for go; cat '${file}'; printf ${end}; exec cat`,
        ';', 'set-option', '-g', 'set-clipboard', 'on', ';', 'select-pane', '-t', 'show', '-T', 'before');
    try {
        tmux('wait-for', '-S', 'go');
        let screen = '';
        for (let i = 0; i < 400 && !screen.includes(end); ++i) {
            if (i > 0) pause(25);
            screen = tmux('capture-pane', '-e', '-p', '-t', 'show');
        }
        const [title, x, y, alternate] = tmux('display-message', '-p', '-t', 'show',
            '#{pane_title}|#{cursor_x}|#{cursor_y}|#{alternate_on}').replace(/\n$/, '').split('|');
        return { screen, title, cursor: [Number(x), Number(y)], alternate: alternate === '1', clipboard: tmux('list-buffers') };
    } finally {
        tmux('kill-server');
    }
}

// The screen's lines as [character, "#rrggbb" or "default"] cells, from the
// colour sequences that capture-pane writes.
function cells(screen) {
    return screen.split('\n').map((line) => {
        const out = [];
        let colour = 'default';
        for (const m of line.matchAll(/\x1b\[([0-9;]*)m|([^\x1b])/gu)) {
            if (m[2] !== undefined) {
                out.push([m[2], colour]);
                continue;
            }
            const p = m[1].split(';').map(Number);
            for (let i = 0; i < p.length; ++i) {
                if (p[i] === 38 && p[i + 1] === 2) {
                    colour = '#' + p.slice(i + 2, i + 5).map((v) => v.toString(16).padStart(2, '0')).join('');
                    i += 4;
                } else if (p[i] === 0 || p[i] === 39 || m[1] === '') {
                    colour = 'default';
                }
            }
        }
        return out;
    });
}

// A control character of the text as cat -v shows it.
function standIn(c) {
    const code = c.codePointAt(0);
    if (code === 0x7f) return '^?';
    if (code >= 0x80 && code < 0xa0) return 'M-' + standIn(String.fromCodePoint(code - 0x80));
    return code < 0x20 && c !== '\t' ? '^' + String.fromCodePoint(code + 0x40) : c;
}

// Attacks that a text can carry, each with what the terminal does with them
// raw.
const attacks = [
    ['the title and the cursor', 'a\x1b]2;PWNED\x07b \x1b[5;1HMOVED\n', ['--merge', '--colors', 'white'],
        (t) => t.title === 'PWNED' && t.cursor[1] === 5],
    ['the clipboard and the other screen', 'x\x1b]52;c;UFdORUQ=\x07y\x1b[?1049hz\n', ['--merge', '--colors', 'white'],
        (t) => t.clipboard.includes('PWNED') && t.alternate],
    ['BEL, BS and a lone CR', 'abcdef\rXY tail\b\b\x07\n', [],
        (t) => cells(t.screen)[0].map(([c]) => c).join('').startsWith('XY tail')],
    ['C1 controls in UTF-8, in a gradient', 'p\u009b5;1Hq\u0085r\x7fs\n\x1b[2J\x1b[Ht\x07u\n',
        ['--colors', '#ff0000,#00ff00,#0000ff,#ffffff'], null],
];

let checked = 0;
for (const [name, text, options, actsRaw] of attacks) {
    const args = ['tags', '--format', 'ansi', ...options];
    const lines = text.split('\n').length - 1;
    const t = show(run(args, text));
    check(t.title === 'before', `${name}: the title became ${JSON.stringify(t.title)}`);
    check(t.cursor[0] === end.length && t.cursor[1] === lines, `${name}: the cursor ended at ${t.cursor}`);
    check(!t.alternate, `${name}: the other screen is on`);
    check(t.clipboard === '', `${name}: the clipboard got ${JSON.stringify(t.clipboard)}`);
    // Each character of the text in its column's colour, a stand-in in its
    // character's colour; the mark on the line after the text.
    const colours = options.includes('--colors') ? options[options.indexOf('--colors') + 1] : 'sunset';
    const expected = expectedPieces(text, colours).map((line) =>
        line.flatMap(([c, colour]) => [...standIn(c)].map((s) => [s, colour])));
    const screen = cells(t.screen);
    const got = screen.slice(0, lines);
    check(JSON.stringify(got) === JSON.stringify(expected),
        `${name}: the screen shows ${JSON.stringify(got).slice(0, 400)}, not ${JSON.stringify(expected).slice(0, 400)}`);
    check(screen[lines].map(([c]) => c).join('') === end, `${name}: the mark is not on line ${lines + 1}`);
    checked += got.flat().length;
    if (actsRaw) {
        const raw = show(run([...args, '--controls', 'raw'], text));
        check(actsRaw(raw), `${name}: the raw bytes did not act in tmux: ${JSON.stringify(raw).slice(0, 400)}`);
    }
}
fs.rmSync(dir, { recursive: true, force: true });
console.log(`tmux showed ${checked} cells of ${attacks.length} attacks as text, in their colours`);
