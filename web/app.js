// The web edition's page: the controls, the live preview, copying,
// downloading, and projects. Every byte that leaves the page (clipboard,
// downloads, project files) is the module's own output, never a view's
// value: a text area turns CR LF into LF.

import { Tintwr, TintwrError } from './tintwr.mjs';
import { strings, format } from './strings.mjs';
import { Preview } from './preview.mjs';
import { toHex, fromHex, swapped, rotated } from './corners.mjs';
import { fragmentOf, settingsOfFragment } from './share_link.mjs';
import { isProject, textOfFile } from './text_files.mjs';
import { keepOffline } from './offline.mjs';

const SETTINGS_KEY = 'tintwr-web-settings';
const SOURCE_SHOWN = 16 * 1024;
const utf8Decoder = new TextDecoder();
const $ = (id) => document.getElementById(id);

const ui = {
    text: $('text'),
    corners: [0, 1, 2, 3].map((i) => $(`corner-${i}`)),
    cornerHex: [0, 1, 2, 3].map((i) => $(`corner-${i}-hex`)),
    cornerBoxes: [0, 1, 2, 3].map((i) => $(`corner-${i}-box`)),
    preset: $('preset'),
    background: $('background'),
    backgroundHex: $('background-hex'),
    face: $('face'),
    size: $('size'),
    weight: $('weight'),
    italic: $('italic'),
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
    problems: $('problems'),
    status: $('status'),
    storageNote: $('storage-note'),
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

// A failure in the page's language: the module's by its status code.
function errorText(e) {
    if (e instanceof TintwrError) return t(`error_${e.code}`) ?? t('failed') + e.message;
    return t('failed') + (e?.message ?? String(e));
}

// Runs a button's work; whatever fails is said, and nothing stays half done.
function act(work) {
    return async (...args) => {
        try {
            await work(...args);
        } catch (e) {
            say(errorText(e));
        }
    };
}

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
    ui.cornerBoxes.forEach((box, i) => {
        box.querySelector('label').textContent = t(names[i]);
        ui.cornerHex[i].setAttribute('aria-label', format(t('colorText'), t(names[i])));
    });
    ui.backgroundHex.setAttribute('aria-label', format(t('colorText'), t('background')));
}

// The colour pickers and their text fields, each set from the other.
function setColour(input, hexField, hex) {
    input.value = hex;
    hexField.value = hex;
    hexField.removeAttribute('aria-invalid');
}

function setCorners(list) {
    list.forEach((c, i) => setColour(ui.corners[i], ui.cornerHex[i], c));
}

function applyLanguage() {
    document.documentElement.lang = language;
    for (const node of document.querySelectorAll('[data-i18n]')) node.textContent = t(node.dataset.i18n);
    document.title = t('title');
    showCornerMode();
    showLacking();
    checkInputs();
}

// A page's language tag, as the module takes it.
const LANGUAGE_TAG = /^[A-Za-z]{1,8}(-[A-Za-z0-9]{1,8})*$/;

// What the fields hold that cannot be used, checked as they are typed:
// [{ field, key }]. A field in the list keeps the module's last good value,
// so the preview goes on with it.
let faceRefused = false;
function inputProblems() {
    const problems = [];
    for (const field of [...ui.cornerHex, ui.backgroundHex])
        if (field.getAttribute('aria-invalid') === 'true' && !field.closest('[hidden]')) problems.push({ field, key: 'badColor' });
    if (faceRefused) problems.push({ field: ui.face, key: 'faceTooLong' });
    if (sizeTenths() === null) problems.push({ field: ui.size, key: 'sizeRange' });
    if (weightValue() === null) problems.push({ field: ui.weight, key: 'weightRange' });
    if (ui.lang.value.trim() !== '' && !LANGUAGE_TAG.test(ui.lang.value.trim())) problems.push({ field: ui.lang, key: 'langBad' });
    if (ui.format.value === 'bbcode' && ui.keepBlanks.checked && ui.encoding.value === 'shift_jis')
        problems.push({ field: ui.encoding, key: 'blanksNeedUtf8' });
    return problems;
}

function checkInputs() {
    const problems = inputProblems();
    for (const field of [ui.face, ui.size, ui.weight, ui.lang, ui.encoding]) {
        if (problems.some((p) => p.field === field)) field.setAttribute('aria-invalid', 'true');
        else field.removeAttribute('aria-invalid');
    }
    const words = [...new Set(problems.map((p) => t(p.key)))].join(' ');
    if (ui.problems.textContent !== words) ui.problems.textContent = words;
    ui.problems.hidden = words === '';
    return problems;
}

// The size as tenths of a point (0.1 to 10000 points, one decimal at
// most), or null.
function sizeTenths() {
    const m = /^\s*(\d{1,5})(?:\.(\d))?\s*$/.exec(ui.size.value);
    if (!m) return null;
    const tenths = Number(m[1]) * 10 + Number(m[2] ?? 0);
    return tenths >= 1 && tenths <= 100000 ? tenths : null;
}

function weightValue() {
    const m = /^\s*(\d{1,4})\s*$/.exec(ui.weight.value);
    return m && Number(m[1]) <= 1000 ? Number(m[1]) : null;
}

// The module's project from the controls; a field that cannot be used
// leaves the module's value as it was.
let goodFont = null;
function pushSettings() {
    tw.corners = cornersOfControls();
    tw.background = fromHex(ui.background.value);
    const tenths = sizeTenths();
    const weight = weightValue();
    const font = {
        face: ui.face.value,
        points: tenths === null ? goodFont.points : tenths / 10,
        weight: weight === null ? goodFont.weight : weight,
        italic: ui.italic.checked,
    };
    try {
        tw.setFont(font);
        faceRefused = false;
    } catch (e) {
        if (!(e instanceof TintwrError) || e.code !== 'BAD_OPTION') throw e;
        faceRefused = true;
        font.face = goodFont.face;
        tw.setFont(font);
    }
    goodFont = font;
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
        // Empty: the encoding's own (ja in UTF-8); one that is no language
        // tag is said by checkInputs and left out here.
        lang: ui.lang.value.trim() === '' || !LANGUAGE_TAG.test(ui.lang.value.trim()) ? undefined : ui.lang.value.trim(),
    };
}

// A CR or an LF that is not part of a line break is a character of its
// line; the text area shows it as a mark, and the mark stands for its byte.
const LONE_CR = '\u240D';
const LONE_LF = '\u240A';

// The text as the edit holds it: lines ended by CR LF, marks as their bytes.
function editText() {
    const text = ui.text.value.replace(/\r?\n/g, '\r\n');
    if (!text.includes(LONE_CR) && !text.includes(LONE_LF)) return text;
    return text.replaceAll(LONE_CR, '\r').replaceAll(LONE_LF, '\n');
}

// The text area's text for a text whose lines end at CR LF.
function areaText(text) {
    return text.replace(/\r\n|\r|\n/g, (m) => (m === '\r\n' ? '\n' : m === '\r' ? LONE_CR : LONE_LF));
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
    let shown = '';
    let note = '';
    try {
        const bytes = tw.render(text, outputOptions(false)).bytes;
        const cut = bytes.length > SOURCE_SHOWN;
        shown = utf8Decoder.decode(cut ? bytes.subarray(0, SOURCE_SHOWN) : bytes);
        if (ui.format.value === 'ansi') shown = shown.replace(/\x1b/g, '\u241b');
        if (cut) note = format(t('sourceCut'), SOURCE_SHOWN, bytes.length);
    } catch (e) {
        // The source says why it has no tags rather than show old ones.
        note = errorText(e);
    }
    if (shown !== sourceShown) ui.source.textContent = sourceShown = shown;
    ui.sourceNote.hidden = note === '';
    ui.sourceNote.textContent = note;
}

// Downloads in UTF-8 keep every character; Shift_JIS downloads and every
// project lose the lacking ones. The note changes only when its words do.
let lackingShown = [];
function showLacking(lacking = lackingShown) {
    lackingShown = lacking;
    const words = lacking.length === 0 ? ''
        : format(t(ui.encoding.value === 'shift_jis' ? 'lacking' : 'lackingInProject'), lacking.length, lacking.join(' '));
    if (ui.lacking.textContent !== words) ui.lacking.textContent = words;
    ui.lacking.hidden = words === '';
}

// A keystroke's work: the preview's tags made again and the blocks whose
// tags changed laid out again. The source, in the chosen format, follows
// when typing pauses.
function render() {
    pending = 0;
    try {
        const started = performance.now();
        pushSettings();
        checkInputs();
        const text = editText();
        // The face as the page's CSS names it, escaped by the module.
        preview.setStyle({ background: ui.background.value, family: tw.font.family, points: goodFont.points,
            weight: goodFont.weight, italic: goodFont.italic });
        const change = tw.preview(text, { keepBlanks: ui.keepBlanks.checked, blend: ui.blend.value });
        preview.change(change);
        showLacking(change.lacking);
        scheduleSource(text);
        // The benchmark counts the layout of the change as part of the keystroke.
        if (window.tintwrPage.measureLayout) $('preview').getBoundingClientRect();
        window.tintwrPage.lastRenderMs = performance.now() - started;
    } catch (e) {
        // The next change starts the preview over, from no lines.
        tw.forgetPreview();
        preview.clear();
        say(errorText(e));
    }
}

// Controls that fire many changes a frame (a colour picker dragged) wait
// for the next frame; the text's own change is made at once, so that the
// key's frame shows the text and its preview together.
function scheduleRender() {
    if (!pending) pending = requestAnimationFrame(render);
}

function renderNow() {
    if (pending) cancelAnimationFrame(pending);
    render();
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

// The output the buttons give, or null when the settings cannot make it
// (said, and nothing made).
function makeOutput(page, encoding = 'utf-8') {
    pushSettings();
    const problems = checkInputs().filter((p) => encoding === 'shift_jis' || p.key !== 'blanksNeedUtf8');
    if (problems.length) {
        say(t('fixFirst') + [...new Set(problems.map((p) => t(p.key)))].join(' '));
        return null;
    }
    if (page && (ui.format.value === 'bbcode' || ui.format.value === 'ansi')) {
        say(t('pageFormatsOnly'));
        return null;
    }
    return tw.render(editText(), { ...outputOptions(page), encoding }).bytes;
}

// The clipboard gets the text and, where the browser allows it, the same
// bytes as HTML, so that a rich-text editor shows the colours.
async function copyBytes(bytes, html, done) {
    const text = utf8Decoder.decode(bytes);
    try {
        if (html && window.ClipboardItem && navigator.clipboard?.write) {
            await navigator.clipboard.write([new ClipboardItem({
                'text/plain': new Blob([text], { type: 'text/plain' }),
                'text/html': new Blob([bytes], { type: 'text/html' }),
            })]);
            say(done);
            return;
        }
        if (navigator.clipboard?.writeText) {
            await navigator.clipboard.writeText(text);
            say(done);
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
        say(ok ? done : t('copyFailed') + e.message);
    }
}

async function copy(page) {
    const bytes = makeOutput(page);
    if (!bytes) return;
    const html = ui.format.value === 'font' || ui.format.value === 'span' || page;
    await copyBytes(bytes, html, format(t(html ? 'copied' : 'copiedText'), bytes.length));
}

function downloadOutput(page) {
    const encoding = ui.encoding.value;
    const bytes = makeOutput(page, encoding);
    if (!bytes) return;
    const charset = encoding === 'shift_jis' ? 'Shift_JIS' : 'utf-8';
    const html = page || ui.format.value === 'font' || ui.format.value === 'span';
    download(bytes, fileName('tintwr', page), `${html ? 'text/html' : 'text/plain'};charset=${charset}`);
}

function showProjectInControls(text) {
    setCorners(tw.corners.map(toHex));
    document.querySelector('input[name="corner-mode"][value="4"]').checked = true;
    setColour(ui.background, ui.backgroundHex, toHex(tw.background));
    const font = tw.font;
    ui.face.value = font.face;
    ui.size.value = String(font.points);
    ui.weight.value = String(font.weight);
    ui.italic.checked = font.italic;
    ui.text.value = areaText(text);
    showCornerMode();
}

let projectName = 'tintwr.twr';
// The text as last opened or saved: a text that differs from it and is not
// empty is not replaced by a file without asking.
let keptText = '';
const textChanged = () => ui.text.value !== '' && ui.text.value !== keptText;

// Whether the user lets the file replace the changed text.
function askReplace() {
    const dialog = $('replace-dialog');
    return new Promise((resolve) => {
        const answer = (yes) => {
            $('replace-yes').onclick = $('replace-no').onclick = dialog.oncancel = null;
            dialog.close();
            resolve(yes);
        };
        $('replace-yes').onclick = () => answer(true);
        $('replace-no').onclick = () => answer(false);
        dialog.oncancel = (event) => { event.preventDefault(); answer(false); };
        dialog.showModal();
        $('replace-no').focus();
    });
}

// A project (.twr, or a file that starts as one) or a text file, from the
// file input or dropped.
async function openFile(file) {
    try {
        const bytes = new Uint8Array(await file.arrayBuffer());
        if (isProject(bytes) || /\.twr$/i.test(file.name)) await openProject(file, bytes);
        else await openText(file, bytes);
    } catch (e) {
        say(format(t('openFailed'), file.name) + errorText(e));
    }
}

async function openProject(file, bytes) {
    // The module takes a project only when it reads whole; asked and
    // refused, it gets its own project back, every field as it was.
    pushSettings();
    const before = tw.saveProject(editText());
    let text = tw.openProject(bytes);
    if (textChanged()) {
        tw.openProject(before);
        if (!(await askReplace())) {
            say(format(t('openCancelled'), file.name));
            return;
        }
        text = tw.openProject(bytes);
    }
    projectName = file.name;
    showProjectInControls(text);
    opened(file);
}

async function openText(file, bytes) {
    const text = textOfFile(bytes);
    if (text === null) throw new TintwrError('NOT_TEXT', 'not text');
    if (textChanged() && !(await askReplace())) {
        say(format(t('openCancelled'), file.name));
        return;
    }
    projectName = file.name.replace(/\.[^.]*$/, '') + '.twr';
    ui.text.value = areaText(text);
    opened(file);
}

function opened(file) {
    keptText = ui.text.value;
    render();
    saveSettings();
    say(format(t('opened'), file.name));
}

function saveProject() {
    const problems = checkInputs().filter((p) => p.key !== 'blanksNeedUtf8');
    if (problems.length) {
        say(t('fixFirst') + [...new Set(problems.map((p) => t(p.key)))].join(' '));
        return;
    }
    pushSettings();
    download(tw.saveProject(editText()), projectName, 'application/x-tintwr-project');
    keptText = ui.text.value;
}

// The settings of the controls (not the text, not the language).
function controlSettings() {
    return {
        corners: ui.corners.map((c) => c.value),
        mode: cornerMode(),
        background: ui.background.value,
        face: ui.face.value,
        size: ui.size.value,
        weight: ui.weight.value,
        italic: ui.italic.checked,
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
}

// Sets the controls from settings kept or shared; what is missing or does
// not read is left as it is.
function applySettings(settings) {
    const hex = (v) => typeof v === 'string' && /^#[0-9a-f]{6}$/i.test(v);
    if (Array.isArray(settings.corners)) settings.corners.forEach((c, i) => { if (i < 4 && hex(c)) setColour(ui.corners[i], ui.cornerHex[i], c.toLowerCase()); });
    const mode = document.querySelector(`input[name="corner-mode"][value="${Number(settings.mode)}"]`);
    if (mode) mode.checked = true;
    if (hex(settings.background)) setColour(ui.background, ui.backgroundHex, settings.background.toLowerCase());
    if (typeof settings.face === 'string') ui.face.value = settings.face;
    if (typeof settings.size === 'string' || typeof settings.size === 'number') ui.size.value = String(settings.size);
    if (typeof settings.weight === 'string' || typeof settings.weight === 'number') ui.weight.value = String(settings.weight);
    if (typeof settings.italic === 'boolean') ui.italic.checked = settings.italic;
    if (['font', 'span', 'bbcode', 'ansi'].includes(settings.format)) ui.format.value = settings.format;
    if (typeof settings.merge === 'boolean') ui.merge.checked = settings.merge;
    if (typeof settings.keepBlanks === 'boolean') ui.keepBlanks.checked = settings.keepBlanks;
    if (['rgb', 'oklab'].includes(settings.blend)) ui.blend.value = settings.blend;
    if (['24bit', '256'].includes(settings.ansiColors)) ui.ansiColors.value = settings.ansiColors;
    if (['visible', 'raw'].includes(settings.controls)) ui.controls.value = settings.controls;
    if (typeof settings.markdown === 'boolean') ui.markdown.checked = settings.markdown;
    if (typeof settings.lang === 'string') ui.lang.value = settings.lang;
    if (['utf-8', 'shift_jis'].includes(settings.encoding)) ui.encoding.value = settings.encoding;
}

// The last visit's settings; a browser without storage (or with too little
// for the text) works the same, it only forgets them, and says so once.
function noStorage() {
    ui.storageNote.textContent = t('noStorage');
    ui.storageNote.dataset.i18n = 'noStorage';
    ui.storageNote.hidden = false;
}

function saveSettings() {
    try {
        localStorage.setItem(SETTINGS_KEY, JSON.stringify({ language, text: ui.text.value, ...controlSettings() }));
    } catch {
        noStorage();
    }
}

function loadSettings() {
    let settings = null;
    try {
        settings = JSON.parse(localStorage.getItem(SETTINGS_KEY) ?? 'null');
    } catch {
        noStorage();
    }
    if (settings?.language === 'en' || settings?.language === 'ja') {
        language = settings.language;
    } else {
        // The first of the browser's languages that the page speaks.
        const first = (navigator.languages ?? [navigator.language]).find((l) => /^(ja|en)\b/i.test(l ?? ''));
        language = first && /^en/i.test(first) ? 'en' : 'ja';
    }
    if (!settings || typeof settings !== 'object') return;
    if (typeof settings.text === 'string') ui.text.value = settings.text;
    applySettings(settings);
}

// A shared link's settings, over those kept.
function applyFragment() {
    const shared = settingsOfFragment(location.hash);
    if (!shared) return false;
    applySettings(shared);
    showCornerMode();
    return true;
}

async function copyLink() {
    const hash = fragmentOf(controlSettings());
    history.replaceState(null, '', hash);
    const link = location.href;
    await copyBytes(new TextEncoder().encode(link), false, t('linkCopied'));
}

function showPresets() {
    for (const { name, corners } of tw.presets) {
        const option = document.createElement('option');
        option.value = corners.map(toHex).join(',');
        option.textContent = name;
        ui.preset.appendChild(option);
    }
}

function cornersChanged() {
    ui.preset.value = '';
    scheduleRender();
}

function listen() {
    ui.text.addEventListener('input', renderNow);
    for (const input of [ui.face, ui.size, ui.weight, ui.italic, ui.format, ui.merge, ui.keepBlanks, ui.blend, ui.ansiColors,
        ui.controls, ui.markdown, ui.lang])
        input.addEventListener('input', scheduleRender);
    ui.corners.forEach((input, i) => input.addEventListener('input', () => {
        setColour(input, ui.cornerHex[i], input.value);
        cornersChanged();
    }));
    const hexFields = [...ui.cornerHex.map((field, i) => [field, ui.corners[i]]), [ui.backgroundHex, ui.background]];
    for (const [field, input] of hexFields) {
        field.addEventListener('input', () => {
            const c = tw.parseColor(field.value);
            if (c === null) {
                field.setAttribute('aria-invalid', 'true');
            } else {
                field.removeAttribute('aria-invalid');
                input.value = toHex(c);
            }
            if (input === ui.background) scheduleRender();
            else cornersChanged();
        });
        // Leaving a field that reads shows the colour as the picker has it.
        field.addEventListener('change', () => { if (field.getAttribute('aria-invalid') !== 'true') field.value = input.value; });
    }
    ui.background.addEventListener('input', () => {
        setColour(ui.background, ui.backgroundHex, ui.background.value);
        scheduleRender();
    });
    ui.preset.addEventListener('change', () => {
        if (!ui.preset.value) return;
        setCorners(ui.preset.value.split(','));
        document.querySelector('input[name="corner-mode"][value="4"]').checked = true;
        showCornerMode();
        scheduleRender();
    });
    const turn = (how) => () => {
        setCorners(how(cornersOfControls()).map(toHex));
        document.querySelector('input[name="corner-mode"][value="4"]').checked = true;
        showCornerMode();
        cornersChanged();
    };
    $('swap-corners').addEventListener('click', turn(swapped));
    $('rotate-corners').addEventListener('click', turn(rotated));
    for (const radio of document.querySelectorAll('input[name="corner-mode"]'))
        radio.addEventListener('change', () => { showCornerMode(); scheduleRender(); });
    ui.encoding.addEventListener('change', () => { showLacking(); checkInputs(); saveSettings(); });
    ui.language.addEventListener('click', () => {
        language = language === 'ja' ? 'en' : 'ja';
        applyLanguage();
        render();
    });
    $('copy-tags').addEventListener('click', act(() => copy(false)));
    $('copy-page').addEventListener('click', act(() => copy(true)));
    $('download-tags').addEventListener('click', act(() => downloadOutput(false)));
    $('download-page').addEventListener('click', act(() => downloadOutput(true)));
    $('save-project').addEventListener('click', act(saveProject));
    $('copy-link').addEventListener('click', act(copyLink));
    $('open-project').addEventListener('change', (event) => {
        const file = event.target.files?.[0];
        if (file) openFile(file);
        event.target.value = '';
    });
    // A file dropped anywhere on the page opens as the file input opens it.
    document.addEventListener('dragover', (event) => {
        if (!event.dataTransfer?.types.includes('Files')) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', (event) => {
        const file = event.dataTransfer?.files?.[0];
        if (!file) return;
        event.preventDefault();
        openFile(file);
    });
    window.addEventListener('hashchange', () => { if (applyFragment()) scheduleRender(); });
}

async function start() {
    preview = new Preview($('preview'), (first, end) => tw.previewTags(first, end));
    say(t('loading'));
    try {
        // eslint-disable-next-line no-undef
        const module = await createTintwrModule();
        tw = new Tintwr(module);
    } catch (e) {
        say(t('loadFailed') + e.message);
        return;
    }
    goodFont = tw.font;
    ui.face.value = goodFont.face;
    showPresets();
    loadSettings();
    const shared = applyFragment();
    applyLanguage();
    listen();
    render();
    say(t(shared ? 'linkOpened' : 'ready'));
    document.body.dataset.ready = 'true';
    keepOffline();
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
