// The web edition's page: the controls, the live preview, copying,
// downloading, and projects. Every byte that leaves the page (clipboard,
// downloads, project files) is the module's own output, never a view's
// value: a text area turns CR LF into LF.

import { Tintwr, TintwrError } from './tintwr.mjs';
import { strings, format } from './strings.mjs';
import { Preview } from './preview.mjs';

const SETTINGS_KEY = 'tintwr-web-settings';
const SOURCE_SHOWN = 16 * 1024;
const utf8Decoder = new TextDecoder();
const $ = (id) => document.getElementById(id);

const ui = {
    text: $('text'),
    corners: [0, 1, 2, 3].map((i) => $(`corner-${i}`)),
    cornerBoxes: [0, 1, 2, 3].map((i) => $(`corner-${i}-box`)),
    background: $('background'),
    face: $('face'),
    size: $('size'),
    format: $('format'),
    merge: $('merge'),
    keepBlanks: $('keep-blanks'),
    blend: $('blend'),
    ansiColors: $('ansi-colors'),
    controls: $('controls'),
    markdown: $('markdown'),
    lang: $('lang'),
    encoding: $('encoding'),
    lacking: $('lacking'),
    status: $('status'),
    source: $('source'),
    sourceNote: $('source-note'),
    language: $('language'),
};

let tw = null;
let language = 'ja';
let preview = null;
let pending = 0;

const t = (key) => strings[language][key] ?? strings.ja[key];

function say(message) {
    ui.status.textContent = message;
}

function toHex(rgb) { return '#' + rgb.toString(16).padStart(6, '0'); }
function fromHex(hex) { return parseInt(hex.slice(1), 16); }

function cornerMode() {
    return Number(document.querySelector('input[name="corner-mode"]:checked').value);
}

// The four corners the controls give: four, two (left, right) or one colour.
function cornersOfControls() {
    const c = ui.corners.map((input) => fromHex(input.value));
    switch (cornerMode()) {
    case 1: return [c[0], c[0], c[0], c[0]];
    case 2: return [c[0], c[1], c[0], c[1]];
    default: return c;
    }
}

function showCornerMode() {
    const mode = cornerMode();
    ui.cornerBoxes[1].hidden = mode === 1;
    ui.cornerBoxes[2].hidden = mode !== 4;
    ui.cornerBoxes[3].hidden = mode !== 4;
    const names = mode === 4 ? ['topLeft', 'topRight', 'bottomLeft', 'bottomRight']
        : mode === 2 ? ['left', 'right', 'bottomLeft', 'bottomRight'] : ['color', 'topRight', 'bottomLeft', 'bottomRight'];
    ui.cornerBoxes.forEach((box, i) => { box.querySelector('span').textContent = t(names[i]); });
}

function applyLanguage() {
    document.documentElement.lang = language;
    for (const node of document.querySelectorAll('[data-i18n]')) node.textContent = t(node.dataset.i18n);
    document.title = t('title');
    showCornerMode();
}

// The module's project from the controls.
function pushSettings() {
    tw.corners = cornersOfControls();
    tw.background = fromHex(ui.background.value);
    const points = Number(ui.size.value);
    tw.setFont({ face: ui.face.value, points: points > 0 ? points : 12 });
}

function outputOptions(page) {
    const format = page ? (ui.format.value === 'span' ? 'span' : 'font') : ui.format.value;
    return {
        format,
        merge: ui.merge.checked,
        keepBlanks: ui.keepBlanks.checked,
        blend: ui.blend.value,
        ansiColors: ui.ansiColors.value,
        controls: ui.controls.value,
        // Markdown hosts take the HTML tags, not a page.
        markdown: ui.markdown.checked && !page && (format === 'font' || format === 'span'),
        page,
        // Empty: the encoding's own (ja in UTF-8).
        lang: ui.lang.value.trim() === '' ? undefined : ui.lang.value.trim(),
    };
}

// The text as the edit holds it: lines ended by CR LF.
function editText() {
    return ui.text.value.replace(/\r?\n/g, '\r\n');
}

// The source shows the beginning of the tags in the chosen format; it is
// made and laid out when typing pauses, so that a keystroke waits for the
// preview alone.
const SOURCE_DELAY_MS = 150;
let sourceShown = '';
let sourceTimer = 0;
function scheduleSource(text) {
    clearTimeout(sourceTimer);
    sourceTimer = setTimeout(() => showSource(text), SOURCE_DELAY_MS);
}

function showSource(text) {
    saveSettings();
    try {
        const bytes = tw.render(text, outputOptions(false)).bytes;
        const cut = bytes.length > SOURCE_SHOWN;
        let shown = utf8Decoder.decode(cut ? bytes.subarray(0, SOURCE_SHOWN) : bytes);
        if (ui.format.value === 'ansi') shown = shown.replace(/\x1b/g, '\u241b');
        if (shown !== sourceShown) ui.source.textContent = sourceShown = shown;
        ui.sourceNote.hidden = !cut;
        ui.sourceNote.textContent = cut ? format(t('sourceCut'), SOURCE_SHOWN, bytes.length) : '';
    } catch (e) {
        say(t('failed') + e.message);
    }
}

function showLacking(lacking) {
    ui.lacking.hidden = lacking.length === 0;
    if (lacking.length) ui.lacking.textContent = format(t('lacking'), lacking.length, lacking.join(' '));
}

// A keystroke's work: the preview's tags made again and the blocks whose
// tags changed laid out again. The source, in the chosen format, follows
// when typing pauses.
function render() {
    pending = 0;
    try {
        const started = performance.now();
        pushSettings();
        const text = editText();
        const font = tw.font;
        preview.setStyle({ background: ui.background.value, family: font.family, points: Number(ui.size.value) || 12 });
        const change = tw.preview(text, { keepBlanks: ui.keepBlanks.checked, blend: ui.blend.value });
        preview.change(change);
        showLacking(change.lacking);
        scheduleSource(text);
        // The benchmark counts the layout of the change as part of the keystroke.
        if (window.tintwrPage.measureLayout) $('preview').getBoundingClientRect();
        window.tintwrPage.lastRenderMs = performance.now() - started;
    } catch (e) {
        say(t('failed') + e.message);
    }
}

function scheduleRender() {
    if (!pending) pending = requestAnimationFrame(render);
}

function fileName(base, page) {
    const ext = page ? '.html' : ui.format.value === 'ansi' ? '.ans' : ui.format.value === 'bbcode' ? '.txt' : '.html';
    return base + ext;
}

function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    say(format(t('downloaded'), name, bytes.length));
}

function makeOutput(page) {
    pushSettings();
    if (page && (ui.format.value === 'bbcode' || ui.format.value === 'ansi')) say(t('pageFormatsOnly'));
    return tw.render(editText(), outputOptions(page)).bytes;
}

// The clipboard gets the text and, where the browser allows it, the same
// tags as HTML, so that a rich-text editor shows the colours.
async function copy(page) {
    const bytes = makeOutput(page);
    const text = utf8Decoder.decode(bytes);
    const html = ui.format.value === 'font' || ui.format.value === 'span' || page;
    try {
        if (html && window.ClipboardItem && navigator.clipboard?.write) {
            await navigator.clipboard.write([new ClipboardItem({
                'text/plain': new Blob([text], { type: 'text/plain' }),
                'text/html': new Blob([bytes], { type: 'text/html' }),
            })]);
            say(format(t('copied'), bytes.length));
            return;
        }
        if (navigator.clipboard?.writeText) {
            await navigator.clipboard.writeText(text);
            say(format(t('copiedText'), bytes.length));
            return;
        }
        throw new Error('no clipboard');
    } catch (e) {
        // Without the asynchronous clipboard (file://, older browsers) the
        // copy event still carries exactly these bytes.
        const onCopy = (event) => {
            event.clipboardData.setData('text/plain', text);
            if (html) event.clipboardData.setData('text/html', text);
            event.preventDefault();
        };
        document.addEventListener('copy', onCopy, { once: true });
        const ok = document.execCommand('copy');
        document.removeEventListener('copy', onCopy);
        say(ok ? format(t('copiedText'), bytes.length) : t('copyFailed') + e.message);
    }
}

function downloadOutput(page) {
    pushSettings();
    const encoding = ui.encoding.value;
    const options = { ...outputOptions(page), encoding };
    const bytes = tw.render(editText(), options).bytes;
    const charset = encoding === 'shift_jis' ? 'Shift_JIS' : 'utf-8';
    const type = (page || options.format === 'font' || options.format === 'span' ? 'text/html' : 'text/plain')
        + `;charset=${charset}`;
    download(bytes, fileName('tintwr', page), type);
}

function showProjectInControls(text) {
    const corners = tw.corners;
    corners.forEach((c, i) => { ui.corners[i].value = toHex(c); });
    document.querySelector('input[name="corner-mode"][value="4"]').checked = true;
    ui.background.value = toHex(tw.background);
    const font = tw.font;
    ui.face.value = font.face;
    ui.size.value = String(font.points);
    ui.text.value = text.replace(/\r\n/g, '\n');
    showCornerMode();
}

let projectName = 'tintwr.twr';

async function openProject(file) {
    try {
        const bytes = new Uint8Array(await file.arrayBuffer());
        const text = tw.openProject(bytes);
        projectName = file.name;
        showProjectInControls(text);
        render();
        say(format(t('opened'), file.name));
    } catch (e) {
        const reason = e.message === 'wrong magic' ? t('wrongMagic') : e.message === 'data ended' ? t('dataEnded') : e.message;
        say(format(t('openFailed'), file.name) + reason);
    }
}

function saveProject() {
    pushSettings();
    download(tw.saveProject(editText()), projectName, 'application/x-tintwr-project');
}

// The last visit's settings; a browser without storage works the same,
// it only forgets them.
function saveSettings() {
    const settings = {
        language,
        text: ui.text.value,
        corners: ui.corners.map((c) => c.value),
        mode: cornerMode(),
        background: ui.background.value,
        face: ui.face.value,
        size: ui.size.value,
        format: ui.format.value,
        merge: ui.merge.checked,
        keepBlanks: ui.keepBlanks.checked,
        blend: ui.blend.value,
        ansiColors: ui.ansiColors.value,
        controls: ui.controls.value,
        markdown: ui.markdown.checked,
        lang: ui.lang.value,
        encoding: ui.encoding.value,
    };
    try {
        localStorage.setItem(SETTINGS_KEY, JSON.stringify(settings));
    } catch {
        // no storage: nothing kept
    }
}

function loadSettings() {
    let settings = null;
    try {
        settings = JSON.parse(localStorage.getItem(SETTINGS_KEY) ?? 'null');
    } catch {
        say(t('noStorage'));
    }
    if (!settings || typeof settings !== 'object') return;
    const hex = (v, d) => (typeof v === 'string' && /^#[0-9a-f]{6}$/i.test(v) ? v : d);
    if (settings.language === 'en' || settings.language === 'ja') language = settings.language;
    if (typeof settings.text === 'string') ui.text.value = settings.text;
    if (Array.isArray(settings.corners)) ui.corners.forEach((c, i) => { c.value = hex(settings.corners[i], c.value); });
    const mode = document.querySelector(`input[name="corner-mode"][value="${Number(settings.mode)}"]`);
    if (mode) mode.checked = true;
    ui.background.value = hex(settings.background, ui.background.value);
    if (typeof settings.face === 'string') ui.face.value = settings.face;
    if (Number(settings.size) > 0) ui.size.value = String(settings.size);
    if (['font', 'span', 'bbcode', 'ansi'].includes(settings.format)) ui.format.value = settings.format;
    ui.merge.checked = settings.merge === true;
    ui.keepBlanks.checked = settings.keepBlanks === true;
    if (['rgb', 'oklab'].includes(settings.blend)) ui.blend.value = settings.blend;
    if (['24bit', '256'].includes(settings.ansiColors)) ui.ansiColors.value = settings.ansiColors;
    if (['visible', 'raw'].includes(settings.controls)) ui.controls.value = settings.controls;
    ui.markdown.checked = settings.markdown === true;
    if (typeof settings.lang === 'string') ui.lang.value = settings.lang;
    if (['utf-8', 'shift_jis'].includes(settings.encoding)) ui.encoding.value = settings.encoding;
}

async function start() {
    preview = new Preview($('preview'));
    say(t('loading'));
    try {
        // eslint-disable-next-line no-undef
        const module = await createTintwrModule();
        tw = new Tintwr(module);
    } catch (e) {
        say(t('loadFailed') + e.message);
        return;
    }
    ui.face.value = tw.font.face;
    loadSettings();
    applyLanguage();

    ui.text.addEventListener('input', scheduleRender);
    for (const input of [...ui.corners, ui.background, ui.face, ui.size, ui.format, ui.merge, ui.keepBlanks, ui.blend, ui.ansiColors,
        ui.controls, ui.markdown, ui.lang])
        input.addEventListener('input', scheduleRender);
    for (const radio of document.querySelectorAll('input[name="corner-mode"]'))
        radio.addEventListener('change', () => { showCornerMode(); scheduleRender(); });
    ui.encoding.addEventListener('change', saveSettings);
    ui.language.addEventListener('click', () => {
        language = language === 'ja' ? 'en' : 'ja';
        applyLanguage();
        render();
    });
    $('copy-tags').addEventListener('click', () => copy(false));
    $('copy-page').addEventListener('click', () => copy(true));
    $('download-tags').addEventListener('click', () => downloadOutput(false));
    $('download-page').addEventListener('click', () => downloadOutput(true));
    $('save-project').addEventListener('click', saveProject);
    $('open-project').addEventListener('change', (event) => {
        const file = event.target.files?.[0];
        if (file) openProject(file);
        event.target.value = '';
    });
    render();
    say(t('ready'));
    document.body.dataset.ready = 'true';
}

// For the browser tests: the page's own bytes, as the buttons make them.
window.tintwrPage = {
    output: (page = false, encoding = 'utf-8') => { pushSettings(); return tw.render(editText(), { ...outputOptions(page), encoding }).bytes; },
    project: () => { pushSettings(); return tw.saveProject(editText()); },
    render,
    get tw() { return tw; },
    get preview() { return preview; },
};

export { TintwrError };
start();
