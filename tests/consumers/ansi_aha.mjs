// aha, a converter of terminal colours to HTML, reads back tintwr-render's
// ansi output: every character with its colour, merged or not, 24-bit or in
// the xterm palette.
// Usage: node ansi_aha.mjs TINTWR-RENDER
import { execFileSync } from 'node:child_process';
import { check, colors, expectedPieces, graphemes, perCharacter, run, same, texts, unescapeHtml } from './expected.mjs';

let pieces = 0;
for (const [name, text] of texts) {
    const expected = perCharacter(expectedPieces(text, colors), graphemes);
    for (const extra of [[], ['--merge']]) {
        const ansi = run(['tags', '--format', 'ansi', '--colors', colors, ...extra], text);
        const html = execFileSync('aha', ['--no-header'], { input: ansi }).toString('utf8');
        const lines = html
            .split('\n')
            .slice(0, -1)
            .map((line) =>
                [...line.matchAll(/<span style="color:(#[0-9a-f]{6});">(.*?)<\/span>/g)].map((m) => [
                    unescapeHtml(m[2]),
                    m[1],
                ]),
            );
        const got = perCharacter(lines, graphemes);
        // aha writes a tab as it is and a CR before LF only as part of the text.
        check(
            same(
                got,
                expected.map((line) => line.filter(([c]) => c !== '\r')),
            ) || same(got, expected),
            `aha reads '${name}' ${extra.join(' ')} as ${JSON.stringify(got).slice(0, 300)}`,
        );
        pieces += got.flat().length;
    }
}
// The palette: pure corners are palette colours themselves.
const palette = run(
    ['tags', '--format', 'ansi', '--ansi-colors', '256', '--colors', 'red,blue,lime,white'],
    'ab\ncd\n',
);
const html = execFileSync('aha', ['--no-header'], { input: palette }).toString('utf8');
check(
    html.includes('color:#ff0000;">a<') &&
        html.includes('color:#0000ff;">b<') &&
        html.includes('color:#00ff00;">c<') &&
        html.includes('color:#ffffff;">d<'),
    `aha reads the palette's colours as ${html}`,
);
console.log(`aha read ${pieces} coloured characters back`);
