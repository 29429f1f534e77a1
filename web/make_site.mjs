// Puts the web edition together: the site folder (the page, its scripts,
// the module and its .wasm) and the single file, in which everything is
// inline so that it opens from file:// with no request at all.
//   node web/make_site.mjs MODULE_DIR SITE_DIR SINGLE_FILE
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';
import { iconPng } from './icon_png.mjs';

const [moduleDir, siteDir, singleFile] = process.argv.slice(2);
if (!moduleDir || !siteDir || !singleFile) {
    console.error('usage: make_site.mjs MODULE_DIR SITE_DIR SINGLE_FILE');
    process.exit(2);
}
const here = path.dirname(new URL(import.meta.url).pathname);
// The page's modules, each after those it imports.
const scripts = ['strings.mjs', 'tintwr.mjs', 'preview.mjs', 'corners.mjs', 'share_link.mjs', 'text_files.mjs', 'offline.mjs', 'app.js'];
const pageFiles = ['index.html', ...scripts, 'style.css', 'icon.svg', 'manifest.webmanifest'];
const moduleFiles = ['tintwr_core.js', 'tintwr_core.wasm'];

fs.mkdirSync(siteDir, { recursive: true });
for (const f of pageFiles) fs.copyFileSync(path.join(here, f), path.join(siteDir, f));
for (const f of moduleFiles) fs.copyFileSync(path.join(moduleDir, f), path.join(siteDir, f));
const icons = { 'icon-192.png': iconPng(192), 'icon-512.png': iconPng(512) };
for (const [f, bytes] of Object.entries(icons)) fs.writeFileSync(path.join(siteDir, f), bytes);

// The service worker keeps every file; its cache is named after their
// contents, so that a changed site replaces what browsers kept.
const siteFiles = [...pageFiles, ...moduleFiles, ...Object.keys(icons)];
const version = crypto.createHash('sha256');
for (const f of siteFiles) version.update(f).update(fs.readFileSync(path.join(siteDir, f)));
fs.writeFileSync(path.join(siteDir, 'sw.js'), fs.readFileSync(path.join(here, 'sw.js'), 'utf8')
    .replace('@VERSION@', version.digest('hex').slice(0, 16))
    .replace('@FILES@', siteFiles.map((f) => JSON.stringify('./' + f)).join(', ')));

// The page's modules as one script: each module's imports of its siblings
// are dropped and its exports made plain declarations, in dependency order.
const read = (f) => fs.readFileSync(path.join(here, f), 'utf8');
const bundle = scripts
    .map((f) => read(f)
        .replace(/^import .* from '\.\/.*';\n/gm, '')
        .replace(/^export \{[^}]*\};\n/gm, '')
        .replace(/^export (const|class|function|async function) /gm, '$1 '))
    .join('\n');
const core = fs.readFileSync(path.join(moduleDir, 'tintwr_core_single.js'), 'utf8');
const hash = (s) => `'sha256-${crypto.createHash('sha256').update(s, 'utf8').digest('base64')}'`;

let html = read('index.html');
const css = read('style.css');
html = html.replace(/^<link rel="manifest".*\n/m, '');
html = html.replace('href="icon.svg"', () => `href="data:image/svg+xml;base64,${Buffer.from(read('icon.svg')).toString('base64')}"`);
html = html.replace('<link rel="stylesheet" href="style.css">', () => `<style>\n${css}</style>`);
html = html.replace('<script src="tintwr_core.js"></script>', () => `<script>${core}</script>`);
html = html.replace('<script type="module" src="app.js"></script>', () => `<script type="module">\n${bundle}</script>`);
html = html.replace(/script-src 'self' 'wasm-unsafe-eval'/, () => `script-src ${hash(core)} ${hash('\n' + bundle)} 'wasm-unsafe-eval'`);
fs.writeFileSync(singleFile, html);
console.log(`web: ${siteDir} (${siteFiles.length + 1} files) and ${singleFile} (${html.length} bytes)`);
