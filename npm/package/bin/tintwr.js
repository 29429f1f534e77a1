#!/usr/bin/env node
// tintwr COMMAND [OPTIONS] [INPUT]: the package's generator from the
// command line, with tintwr-render's commands (tags, page, project, show),
// its options, messages and exit statuses (0 done, 1 an input or output that
// fails, 2 bad usage).
import { closeSync, fsyncSync, openSync, readFileSync, renameSync, statSync, unlinkSync, writeSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';

import { TintwrError, init, make, presetNames, readProjectRecord, version } from '../core.js';

const COLOUR_FORMS = '#rgb, #rrggbb, rrggbb, rgb(r, g, b), hsl(h, s%, l%) or a CSS colour name';
const INT32 = [-2147483648, 2147483647];

class UsageError extends Error {}
class CommandError extends Error {}

const quoted = (s) => `'${s}'`;

// The arguments as tintwr-render takes them: the first error wins.
function parseArguments(args) {
    const o = { options: {}, input: '-', output: null, outputGiven: false, font: {} };
    const fail = (message) => {
        throw new UsageError(message);
    };
    let positionals = 0;
    let optionsEnded = false;
    for (let i = 0; i < args.length; ++i) {
        const arg = args[i];
        if (!optionsEnded && arg === '--') {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || arg.length <= 1 || arg[0] !== '-') {
            if (positionals++ === 0) {
                if (!['tags', 'page', 'project', 'show'].includes(arg)) fail(`unknown command ${quoted(arg)}`);
                o.command = arg;
            } else if (positionals === 2) {
                o.input = arg;
            } else {
                fail(`too many arguments: ${quoted(arg)}`);
            }
            continue;
        }
        let name = arg;
        let attached;
        const eq = arg.indexOf('=');
        if (arg.startsWith('--') && eq >= 0) {
            name = arg.slice(0, eq);
            attached = arg.slice(eq + 1);
        } else if (arg.length > 2 && arg.startsWith('-o')) {
            name = '-o';
            attached = arg.slice(2);
        }
        const value = () => {
            if (attached !== undefined) return attached;
            if (i + 1 >= args.length) fail(`option ${name} needs a value`);
            return args[++i];
        };
        const flag = () => {
            if (attached !== undefined) fail(`option ${name} takes no value`);
            return true;
        };
        const number = (min, max) => {
            const v = value();
            if (!/^-?[0-9]+$/.test(v) || Number(v) < min || Number(v) > max)
                fail(`malformed number ${quoted(v)} for ${name} (expected an integer from ${min} to ${max})`);
            return Number(v);
        };
        const choose = (v, names, message) => {
            if (!names.includes(v)) fail(message);
            return v;
        };
        switch (name) {
        case '--help': case '-h': o.help = flag(); break;
        case '--version': o.version = flag(); break;
        case '--italic': o.font.italic = flag(); break;
        case '--merge': o.options.merge = flag(); break;
        case '--strict': o.options.strict = flag(); break;
        case '--keep-blanks': o.options.keepBlanks = flag(); break;
        case '--best-fit': o.options.bestFit = flag(); break;
        case '--markdown': o.options.markdown = flag(); break;
        case '--controls': {
            const v = value();
            o.options.controls = choose(v, ['visible', 'raw'], `unknown controls ${quoted(v)} for --controls (visible or raw)`);
            break;
        }
        case '--lang': {
            const v = value();
            if (v !== '' && !/^[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})*$/.test(v))
                fail(`malformed language tag ${quoted(v)} for --lang (expected a tag such as ja or en-US, or '' for none)`);
            o.options.lang = v;
            break;
        }
        case '--blend': {
            const v = value();
            o.options.blend = choose(v, ['rgb', 'oklab'], `unknown blend ${quoted(v)} (rgb or oklab)`);
            break;
        }
        case '--ansi-colors': {
            const v = value();
            o.options.ansiColors = choose(v, ['24bit', '256'],
                `unknown colours ${quoted(v)} for --ansi-colors (24bit or 256)`);
            break;
        }
        case '--format': {
            const v = value();
            o.options.format = choose(v, ['font', 'span', 'bbcode', 'ansi'],
                `unknown format ${quoted(v)} (font, span, bbcode or ansi)`);
            break;
        }
        case '--colors': {
            const v = value();
            checkColours({ colors: v });
            o.options.colors = v;
            break;
        }
        case '--background': {
            const v = value();
            try {
                checkColours({ colors: [v] });
            } catch {
                fail(`malformed colour ${quoted(v)} for --background (expected ${COLOUR_FORMS})`);
            }
            o.options.background = v;
            break;
        }
        case '--font': o.font.face = value(); break;
        case '--font-height': o.font.height = number(...INT32); break;
        case '--font-size': {
            const v = value();
            if (!/^[0-9]{1,5}(\.[0-9])?$/.test(v) || Number(v) < 0.1 || Number(v) > 10000)
                fail(`malformed size ${quoted(v)} for --font-size (expected points from 0.1 to 10000, at most one decimal)`);
            o.font.size = Number(v);
            break;
        }
        case '--font-weight': o.font.weight = number(...INT32); break;
        case '--dpi': o.options.dpi = number(1, 100000); break;
        case '--encoding': {
            const v = value();
            o.options.encoding = choose(v, ['utf-8', 'utf8', 'UTF-8', 'cp932', 'CP932'],
                `unknown encoding ${quoted(v)} (utf-8 or cp932)`);
            break;
        }
        case '-o': case '--output': {
            const v = value();
            o.outputGiven = true;
            if (v === '') fail(`option ${name} needs a file name`);
            o.output = v === '-' ? null : v;
            break;
        }
        default: fail(`unknown option ${quoted(name)}`);
        }
    }
    if (o.help || o.version) return o;
    if (!o.command) fail('missing command: tags, page, project or show (see --help)');
    if (o.command === 'project' && !o.outputGiven) fail('the project command needs -o FILE.twr');
    if (Object.keys(o.font).length) o.options.font = o.font;
    if (o.command === 'show') return o;
    // The rules between the options, before any input is read.
    try {
        make(o.command, '', o.options);
    } catch (e) {
        if (e instanceof TintwrError) throw new UsageError(e.message);
        throw e;
    }
    return o;
}

function checkColours(options) {
    try {
        make('tags', '', options);
    } catch (e) {
        if (e instanceof TintwrError) throw new UsageError(e.message);
        throw e;
    }
}

const REASONS = {
    ENOENT: 'No such file or directory',
    EACCES: 'Permission denied',
    EPERM: 'Operation not permitted',
    EISDIR: 'Is a directory',
    ENOTDIR: 'Not a directory',
    ENOSPC: 'No space left on device',
    EROFS: 'Read-only file system',
    EIO: 'Input/output error',
    ELOOP: 'Too many levels of symbolic links',
    ENAMETOOLONG: 'File name too long',
    EMFILE: 'Too many open files',
};
const reason = (e) => REASONS[e.code] ?? e.message;
const inputName = (path) => (path === '-' ? 'standard input' : quoted(path));

function readInput(path) {
    try {
        return new Uint8Array(readFileSync(path === '-' ? 0 : path));
    } catch (e) {
        throw new CommandError(`cannot read ${inputName(path)}: ${reason(e)}`);
    }
}

const MAGIC = [0x54, 0x57, 0x52, 0x46, 0];
const isProject = (path, bytes) => path.toLowerCase().endsWith('.twr') || MAGIC.every((b, i) => bytes[i] === b);

// A project's text as a text file holds the same lines: its lines end at
// CR LF, and a final CR LF starts an empty last line.
const asTextFile = (text) => (text.endsWith('\r\n') ? `${text}\r\n` : text);

function writeAll(fd, bytes) {
    for (let at = 0; at < bytes.length;) at += writeSync(fd, bytes, at, bytes.length - at);
}

// A regular file (or a new one) is replaced whole through a temporary file
// beside it; anything else (a pipe, a device) is written in place.
function writeOutput(path, bytes) {
    if (path === null) {
        try {
            writeAll(1, bytes);
        } catch (e) {
            throw new CommandError(`cannot write standard output: ${reason(e)}`);
        }
        return;
    }
    let stat = null;
    try {
        stat = statSync(path);
    } catch {
        // a new file
    }
    try {
        if (stat && !stat.isFile()) {
            const fd = openSync(path, 'w');
            try {
                writeAll(fd, bytes);
            } finally {
                closeSync(fd);
            }
            return;
        }
        const temporary = join(dirname(path), `.${basename(path).slice(0, 200)}.${process.pid}.tmp`);
        const fd = openSync(temporary, 'wx', stat ? stat.mode & 0o7777 : 0o666);
        try {
            writeAll(fd, bytes);
            fsyncSync(fd);
            closeSync(fd);
            renameSync(temporary, path);
        } catch (e) {
            try {
                unlinkSync(temporary);
            } catch {
                // already gone
            }
            throw e;
        }
    } catch (e) {
        if (e instanceof CommandError) throw e;
        throw new CommandError(`cannot write ${quoted(path)}: ${reason(e)}`);
    }
}

const characters = (n) => `${n} ${n === 1 ? 'character' : 'characters'} that CP932 lacks`;

// The terminal's controls (C0 but TAB, DEL, C1) as caret stand-ins: a face
// name comes from the file and must not reach a terminal as it is.
const withStandIns = (text) => text.replace(/[\x00-\x08\x0a-\x1f\x7f-\x9f]/g, (ch) => {
    let c = ch.charCodeAt(0);
    const prefix = c >= 0x80 ? 'M-' : '';
    if (c >= 0x80) c -= 0x80;
    return `${prefix}^${c === 0x7f ? '?' : String.fromCharCode(c + 0x40)}`;
});

// A project's record as "name: value" lines, as tintwr-render shows it; a
// damaged project shows what was read before its data ended.
function show(o) {
    const bytes = readInput(o.input);
    const failure = (why) => new CommandError(`cannot read project ${inputName(o.input)}: ${why}`);
    let r;
    try {
        r = readProjectRecord(bytes);
    } catch (e) {
        if (e instanceof TintwrError && e.code === 'NOT_PROJECT') throw failure('wrong magic');
        throw e;
    }
    const fields = ['lfHeight', 'lfWidth', 'lfEscapement', 'lfOrientation', 'lfWeight', 'lfItalic', 'lfUnderline',
        'lfStrikeOut', 'lfCharSet', 'lfOutPrecision', 'lfClipPrecision', 'lfQuality', 'lfPitchAndFamily'];
    const lines = [`outcome: ${r.outcome}`, `colors: ${r.colors.join(' ')}`, `background: ${r.background}`,
        ...fields.map((f) => `${f}: ${r[f]}`), `lfFaceName: ${withStandIns(r.face)}`, `text-bytes: ${r.storedTextSize}`,
        `text-lines: ${r.text.split('\r\n').length}`];
    writeOutput(o.output, new TextEncoder().encode(`${lines.join('\n')}\n`));
    if (r.outcome !== 'read') throw failure(r.outcome);
}

function run(o) {
    if (o.command === 'show') {
        show(o);
        return;
    }
    const bytes = readInput(o.input);
    let text = bytes;
    const options = { ...o.options };
    if (isProject(o.input, bytes)) {
        let record;
        try {
            record = readProjectRecord(bytes);
        } catch (e) {
            if (e instanceof TintwrError && e.code === 'NOT_PROJECT')
                throw new CommandError(`cannot read project ${inputName(o.input)}: wrong magic`);
            throw e;
        }
        if (record.outcome !== 'read')
            throw new CommandError(`cannot read project ${inputName(o.input)}: ${record.outcome}`);
        // The project's values, with the options given put over them.
        options.colors ??= record.colors;
        options.background ??= record.background;
        const given = o.options.font ?? {};
        const font = { face: record.face, weight: record.lfWeight, italic: record.lfItalic !== 0 || !!given.italic };
        if (given.face !== undefined) font.face = given.face;
        if (given.weight !== undefined) font.weight = given.weight;
        if (given.size !== undefined) font.size = given.size;
        else font.height = given.height ?? record.lfHeight;
        options.font = font;
        const cp932 = options.encoding === 'cp932' || options.encoding === 'CP932';
        // The text is the project's CP932, as the desktop program colours it.
        if (!cp932) options.bestFit = true;
        text = asTextFile(record.text);
    }
    let result;
    try {
        result = make(o.command, text, options);
    } catch (e) {
        if (!(e instanceof TintwrError)) throw e;
        const name = inputName(o.input);
        if (e.code === 'NOT_TEXT') throw new CommandError(`${name} is not text: it holds a zero byte on line ${e.line}`);
        if (e.code === 'INVALID_UTF8')
            throw new CommandError(`${name} is not valid UTF-8 (the first bad byte on line ${e.line}, column ${e.column}); `
                + 'for Shift_JIS text use --encoding cp932');
        if (e.code === 'LACKING_CHARACTER')
            throw new CommandError(`${characters(e.count)} (the first on line ${e.line}, column ${e.column}); `
                + 'nothing written (--strict)');
        throw new CommandError(`cannot process ${name}: ${e.message}`);
    }
    writeOutput(o.output, result.bytes);
    const r = result.replaced;
    if (r.count > 0)
        process.stderr.write(`tintwr: warning: ${characters(r.count)} ${r.count === 1 ? 'was' : 'were'} replaced `
            + `(the first on line ${r.line}, column ${r.column})\n`);
}

function usage() {
    return `Usage:
  tintwr tags [OPTIONS] [INPUT]    write the tags text
  tintwr page [OPTIONS] [INPUT]    write the whole preview page
  tintwr project [OPTIONS] [INPUT] -o FILE.twr
                                   write a project file
  tintwr show FILE.twr             print a project file's record

INPUT is a text file or a project file (recognised by its magic, or by the
name *.twr); absent or "-" reads standard input. The options are
tintwr-render's: --colors LIST, --background COLOUR, --format
font|span|bbcode|ansi, --merge, --keep-blanks, --blend rgb|oklab,
--ansi-colors 24bit|256, --controls visible|raw, --markdown, --lang TAG,
--font FACE, --font-size PT, --font-height N,
--font-weight N, --italic, --dpi N, --encoding utf-8|cp932, --best-fit,
--strict, -o FILE, -h/--help, --version (see tintwr-render --help).

Presets, four corners each:
  ${presetNames().join(', ')}

Exit status: 0 on success, 1 when the input cannot be read (or is not text) or
the output cannot be written, 2 for bad usage.
`;
}

await init();
let status = 0;
try {
    const o = parseArguments(process.argv.slice(2));
    if (o.help) writeOutput(null, new TextEncoder().encode(usage()));
    else if (o.version) writeOutput(null, new TextEncoder().encode(`tintwr ${version()}\n`));
    else run(o);
} catch (e) {
    if (e instanceof UsageError) {
        process.stderr.write(`tintwr: ${e.message}\nTry 'tintwr --help' for more information.\n`);
        status = 2;
    } else if (e instanceof CommandError) {
        process.stderr.write(`tintwr: ${e.message}\n`);
        status = 1;
    } else {
        process.stderr.write(`tintwr: ${e.message}\n`);
        status = 1;
    }
}
process.exitCode = status;
