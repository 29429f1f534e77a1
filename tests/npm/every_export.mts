// Every export of the package, typed as a program would use it; checked by
// tsc --noEmit --strict against the installed package's declarations.
import {
    colorLevel, init, page, presets, readProject, tags, terminal, TintwrError, writeProject,
    type Color, type ColorLevel, type Cp932Options, type ErrorCode, type Font, type Options, type Project,
    type TerminalOptions, type Utf8Options,
} from 'tintwr';

await init();
const corners: Color[] = ['red', 0x00ff00, 'hsl(240, 100%, 50%)', '#fff'];
const font: Font = { face: 'Noto Sans', size: 10.5, weight: 700, italic: true };
const options: Utf8Options = { colors: corners, format: 'span', merge: true, keepBlanks: true, blend: 'oklab', font, dpi: 120 };
const html: string = tags('Hello\nworld', options);
const sjis: Uint8Array = tags('Hello', { colors: 'sunset', encoding: 'cp932' });
const cp932: Cp932Options = { encoding: 'CP932', controls: 'raw', format: 'ansi' };
const chosen: Options = Math.random() < 0.5 ? cp932 : { markdown: true, lang: 'en' };
const either: string | Uint8Array = tags('Hello', chosen);
const whole: string = page('Hello', { colors: 'red, blue', background: 0x102030 });
const sjisPage: Uint8Array = page(new Uint8Array([0x61]), { encoding: 'cp932', bestFit: false, strict: true });
const twr: Uint8Array = writeProject('Hello', { colors: 'ocean', font: { height: -20 } });
const project: Project = readProject(twr);
const first: string = project.colors[0];
const size: number = project.font.size;
const outcome: 'read' | 'data ended' = project.outcome;
const level: ColorLevel = colorLevel({ stream: { isTTY: true }, env: { COLORTERM: 'truecolor' } });
const term: TerminalOptions = { level, colors: 'aurora', ansiColors: '256' };
const coloured: string = terminal('Hello', term);
const names: string[] = presets();
try {
    tags('x', { colors: 'nope' });
} catch (e) {
    if (e instanceof TintwrError) {
        const code: ErrorCode = e.code;
        const where: number | undefined = e.line ?? e.column ?? e.count;
        console.log(code, where, e.message);
    }
}
console.log(html, sjis, either, whole, sjisPage, first, size, outcome, coloured, names);
