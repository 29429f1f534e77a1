// Markdown renderers from the npm registry that allow inline HTML, as forum
// engines run them (markdown-it with html: true, and marked), render
// tintwr-render's --markdown tags: every character with its colour, merged
// or not, blanks kept or not, and no emphasis, strike-through, code, link,
// heading, list or table made of the text. Without --markdown the same
// texts do turn into such markup here, so the renderers are seen to read it.
// Usage: node markdown_hosts.mjs TINTWR-RENDER  (with node_modules beside it)
import MarkdownIt from 'markdown-it';
import { marked } from 'marked';
import { check, colours, expectedPieces, graphemes, perCharacter, run, same, texts } from './expected.mjs';

const markdownIt = new MarkdownIt({ html: true });
const hosts = [
    ['markdown-it', (s) => markdownIt.render(s)],
    ['marked', (s) => marked.parse(s)],
];

const markdownTexts = [
    ['emphasis', '*one* _two_ **three** __four__ ~~five~~ ~six~\n'],
    ['code', '`code` and ``more`` code\n'],
    ['backslashes', '\\ a\\b \\*x\\* \\\n\\\\\n'],
    ['links', '[a](b) ![c](d) [e] [f]: g\n'],
    ['blocks', '# heading\n- item\n+ item\n12. item\n| a | b |\n|---|---|\n> quote\n***\n'],
];

const references = { amp: '&', lt: '<', gt: '>', quot: '"', nbsp: '\u00a0' };
const decode = (s) => s.replace(/&(?:#(\d+)|#x([0-9a-f]+)|(amp|lt|gt|quot|nbsp));/gi,
    (_, dec, hex, name) => (name ? references[name] : String.fromCodePoint(dec ? Number(dec) : parseInt(hex, 16))));

const pieceOf = {
    font: /<font color="(#[0-9a-f]{6})">([^]*?)<\/font>/g,
    span: /<span style="color:(#[0-9a-f]{6})">([^]*?)<\/span>/g,
};

// The markup that a renderer made of the text rather than of the tags.
const made = /<(em|strong|del|s|code|pre|a|img|h[1-6]|ul|ol|li|table|blockquote|hr)\b/;

let pieces = 0;
for (const [name, text] of [...texts, ...markdownTexts]) {
    for (const format of ['font', 'span']) {
        for (const extra of [[], ['--merge'], ['--merge', '--keep-blanks']]) {
            const what = `'${name}' ${format} ${extra.join(' ')}`;
            const expected = perCharacter(expectedPieces(text, colours, extra.filter((o) => o !== '--merge')), graphemes);
            const tags = run(['tags', '--markdown', '--format', format, '--colors', colours, ...extra], text).toString('utf8');
            for (const [host, render] of hosts) {
                const html = render(tags);
                // Only the pieces, the line breaks and the paragraph around them.
                const rest = html.replace(pieceOf[format], '').replace(/<br>|<\/?p>|\s/g, '');
                check(rest === '', `${host} renders ${what} with more than colours: ${JSON.stringify(rest.slice(0, 300))}`);
                check(!made.test(html), `${host} makes markup of ${what}: ${html.slice(0, 300)}`);
                const lines = html.split('<br>').slice(0, -1).map((line) =>
                    [...line.matchAll(pieceOf[format])].map((m) => [decode(m[2]), m[1]]));
                const got = perCharacter(lines, graphemes);
                check(same(got, expected), `${host} renders ${what} as ${html.slice(0, 400)}`);
                pieces += got.flat().length;
            }
        }
    }
}

// Without --markdown the renderers take the text's markup across the tags,
// or a backslash of the text shows the tag after it as text.
// A link needs its brackets in one piece: merged, then.
for (const [name, text] of markdownTexts.filter(([n]) => n !== 'blocks')) {
    for (const [host, render] of hosts) {
        const acts = [[], ['--merge']].some((extra) => {
            const html = render(run(['tags', '--colors', 'red', ...extra], text).toString('utf8'));
            return made.test(html) || /&lt;\/?font/.test(html);
        });
        check(acts, `${host} reads no markup in '${name}' without --markdown`);
    }
}
console.log(`markdown-it and marked rendered ${pieces} coloured characters back`);
