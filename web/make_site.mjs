// Puts the web edition together: the site folder (the page, its scripts,
// the module and its .wasm) and the single file, in which everything is
// inline so that it opens from file:// with no request at all.
//   node web/make_site.mjs MODULE_DIR SITE_DIR SINGLE_FILE
import fs from 'node:fs';
import path from 'node:path';
import crypto from 'node:crypto';

const [moduleDir, siteDir, singleFile] = process.argv.slice(2);
if (!moduleDir || !siteDir || !singleFile) {
    console.error('usage: make_site.mjs MODULE_DIR SITE_DIR SINGLE_FILE');
    process.exit(2);
}
const here = path.dirname(new URL(import.meta.url).pathname);
const pageFiles = ['index.html', 'app.js', 'tintwr.mjs', 'strings.mjs', 'preview.mjs', 'style.css', 'icon.svg'];
const moduleFiles = ['tintwr_core.js', 'tintwr_core.wasm'];

fs.mkdirSync(siteDir, { recursive: true });
for (const f of pageFiles) fs.copyFileSync(path.join(here, f), path.join(siteDir, f));
for (const f of moduleFiles) fs.copyFileSync(path.join(moduleDir, f), path.join(siteDir, f));

// The page's modules as one script: each module's imports of its siblings
// are dropped and its exports made plain declarations, in dependency order.
const read = (f) => fs.readFileSync(path.join(here, f), 'utf8');
const bundle = ['strings.mjs', 'tintwr.mjs', 'preview.mjs', 'app.js']
    .map((f) => read(f)
        .replace(/^import .* from '\.\/.*';\n/gm, '')
        .replace(/^export \{[^}]*\};\n/gm, '')
        .replace(/^export (const|class|function|async function) /gm, '$1 '))
    .join('\n');
const core = fs.readFileSync(path.join(moduleDir, 'tintwr_core_single.js'), 'utf8');
const hash = (s) => `'sha256-${crypto.createHash('sha256').update(s, 'utf8').digest('base64')}'`;

let html = read('index.html');
const css = read('style.css');
html = html.replace('href="icon.svg"', () => `href="data:image/svg+xml;base64,${Buffer.from(read('icon.svg')).toString('base64')}"`);
html = html.replace('<link rel="stylesheet" href="style.css">', () => `<style>\n${css}</style>`);
html = html.replace('<script src="tintwr_core.js"></script>', () => `<script>${core}</script>`);
html = html.replace('<script type="module" src="app.js"></script>', () => `<script type="module">\n${bundle}</script>`);
html = html.replace(/script-src 'self' 'wasm-unsafe-eval'/, () => `script-src ${hash(core)} ${hash('\n' + bundle)} 'wasm-unsafe-eval'`);
fs.writeFileSync(singleFile, html);
console.log(`web: ${siteDir} (${pageFiles.length + moduleFiles.length} files) and ${singleFile} (${html.length} bytes)`);
