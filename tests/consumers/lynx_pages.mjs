// lynx, a text browser, which merges consecutive line breaks, reads
// tintwr-render's pages with --keep-blanks: every line of the text stays a
// line, empty ones and their blanks included, merged or not, in font and
// span. Without --keep-blanks the empty lines are lost here, so the reader
// is seen to merge them.
// Usage: node lynx_pages.mjs TINTWR-RENDER
import { execFileSync } from 'node:child_process';
import { check, run } from './expected.mjs';

const dump = (page) => execFileSync('lynx', ['-dump', '-stdin', '-nolist', '-width=200', '-display_charset=utf-8'],
    { input: page }).toString('utf8');

// The lines as lynx lays them out: its margin of three blanks, no blanks at
// the ends, and nothing after the last line that holds something.
const linesOf = (s) => {
    const lines = s.replace(/\t/g, '        ').split('\n').map((l) => l.trimEnd());
    while (lines.length && lines[lines.length - 1] === '') lines.pop();
    return lines;
};
const laidOut = (text) => linesOf(text).map((l) => (l === '' ? '' : '   ' + l));

const texts = [
    ['empty lines between', 'a\n\n\nb\n'],
    ['leading blanks and an empty line', '  two  blanks\n\n   three\n'],
    ['empty lines first', '\n\nx\n'],
];
let lines = 0;
for (const [name, text] of texts) {
    for (const extra of [[], ['--merge'], ['--format', 'span'], ['--format', 'span', '--merge']]) {
        const got = linesOf(dump(run(['page', '--keep-blanks', '--colors', 'red,blue', ...extra], text)).replace(/\u00a0/g, ' '));
        check(JSON.stringify(got) === JSON.stringify(laidOut(text)),
            `lynx shows '${name}' ${extra.join(' ')} as ${JSON.stringify(got)}, not ${JSON.stringify(laidOut(text))}`);
        lines += got.length;
    }
}
const merged = linesOf(dump(run(['page'], 'a\n\n\nb\n')));
check(merged.length === 2, `lynx keeps the empty lines of a page without --keep-blanks: ${JSON.stringify(merged)}`);
console.log(`lynx kept ${lines} lines of ${texts.length} texts`);
