// A BBCode parser from the npm registry (@bbob/html with its HTML5 preset)
// renders tintwr-render's bbcode: every character with its colour, merged
// or not, and no BBCode of the text turned into formatting.
// Usage: node bbcode_bbob.mjs TINTWR-RENDER  (with node_modules beside it)
import html from '@bbob/html';
import presetHTML5 from '@bbob/preset-html5';
import { check, colors, expectedPieces, graphemes, perCharacter, run, same, texts } from './expected.mjs';

const preset = presetHTML5();
let pieces = 0;
// One colour as well, so that merging joins whole lines.
for (const [name, text, corners] of texts.flatMap(([n, t]) => [
    [n, t, colors],
    [n + ' in one colour', t, 'teal'],
])) {
    for (const extra of [[], ['--merge'], ['--merge', '--keep-blanks']]) {
        const blanks = extra.includes('--keep-blanks') ? ['--keep-blanks'] : [];
        const expected = perCharacter(expectedPieces(text, corners, blanks), graphemes);
        const bbcode = run(['tags', '--format', 'bbcode', '--colors', corners, ...extra], text).toString('utf8');
        const rendered = html(bbcode, preset);
        // Only colour spans, each holding text alone, and the line breaks.
        const spans = /<span style="color: (#[0-9a-f]{6});">([^]*?)<\/span>/g;
        const rest = rendered.replace(spans, '').replace(/\r\n/g, '');
        check(
            rest === '',
            `@bbob renders '${name}' ${extra.join(' ')} with more than colours: ${JSON.stringify(rest)}`,
        );
        const lines = rendered
            .split('\r\n')
            .slice(0, -1)
            .map((line) => [...line.matchAll(spans)].map((m) => [m[2], m[1]]));
        const got = perCharacter(lines, graphemes);
        check(same(got, expected), `@bbob renders '${name}' ${extra.join(' ')} as ${rendered.slice(0, 400)}`);
        pieces += got.flat().length;
    }
}
console.log(`@bbob/html rendered ${pieces} coloured characters back`);
