// What a reader of tintwr-render's outputs should find: each character of
// each line with its colour, as tintwr-render's own unmerged span tags give
// them, and the small texts the consumer tests run on.
import { execFileSync } from 'node:child_process';

export const render = process.argv[2];

export function run(args, input) {
    return execFileSync(render, args, { input: typeof input === 'string' ? Buffer.from(input, 'utf8') : input });
}

const entities = { '&amp;': '&', '&quot;': '"', '&lt;': '<', '&gt;': '>', '&nbsp;': '\u00a0' };
export const unescapeHtml = (s) => s.replace(/&(amp|quot|lt|gt|nbsp);/g, (e) => entities[e]);

// Lines of [character, "#rrggbb"] pairs; a cluster counts as one character.
export function expectedPieces(text, colours, extra = []) {
    const out = run(['tags', '--format', 'span', '--colors', colours, ...extra], text).toString('utf8');
    return out.split('<br>\r\n').slice(0, -1).map((line) =>
        [...line.matchAll(/<span style="color:(#[0-9a-f]{6})">(.*?)<\/span>/gs)].map((m) => [unescapeHtml(m[2]), m[1]]));
}

// Per-character pairs of pieces that may each hold several characters.
export function perCharacter(lines, pieces) {
    return lines.map((line) => line.flatMap(([text, colour]) => pieces(text).map((c) => [c, colour])));
}

// Graphemes as the generator groups them, for the texts below (no CP932
// character joins another).
const segmenter = new Intl.Segmenter('en', { granularity: 'grapheme' });
export const graphemes = (s) => [...segmenter.segment(s)].map((g) => g.segment);

export const texts = [
    ['ascii', 'Hello, world\nsecond line\n'],
    ['japanese', '日本語のテキスト、かなカナ\nｶﾀｶﾅ ー ～\n'],
    ['escaped', `a<b>&"c' <script>x</script>\n&amp; &lt;\n`],
    ['bbcode in the text', '[b]bold?[/b] [i]x[/i] [color=red]y[/color]\n[/color][[]]\n'],
    ['crlf', 'one\r\ntwo\r\n\r\nfour\r\n'],
    ['blanks', '  two  blanks\n\tand\ttabs\n'],
];

export const colours = '#ff0000,#00ff00,#0000ff,#ffffff';

export function check(ok, what) {
    if (!ok) {
        console.error(`FAIL: ${what}`);
        process.exitCode = 1;
    }
}

export function same(a, b) {
    return JSON.stringify(a) === JSON.stringify(b);
}
