// The settings as a link's fragment, so that a look can be shared: the
// corners, the page and the output options, never the text. The fragment
// stays on the reader's side (browsers send no fragment to a server).
// A value that does not read is left out, so a damaged link sets less,
// never something wrong.

const HEX = /^#[0-9a-f]{6}$/;

// The fragment ("#...") of the settings as saveSettings keeps them.
export function fragmentOf(settings) {
    const q = new URLSearchParams();
    q.set('colors', settings.corners.map((c) => c.slice(1)).join(','));
    q.set('mode', String(settings.mode));
    q.set('bg', settings.background.slice(1));
    if (settings.face) q.set('face', settings.face);
    q.set('size', settings.size);
    if (Number(settings.weight)) q.set('weight', settings.weight);
    if (settings.italic) q.set('italic', '1');
    q.set('format', settings.format);
    if (settings.merge) q.set('merge', '1');
    if (settings.keepBlanks) q.set('blanks', '1');
    if (settings.blend !== 'rgb') q.set('blend', settings.blend);
    if (settings.ansiColors !== '24bit') q.set('ansi', settings.ansiColors);
    if (settings.encoding !== 'utf-8') q.set('encoding', settings.encoding);
    if (settings.controls && settings.controls !== 'visible') q.set('controls', settings.controls);
    if (settings.markdown) q.set('markdown', '1');
    if (settings.lang) q.set('lang', settings.lang);
    return '#' + q.toString();
}

// The settings a fragment names, in saveSettings' shape; null when it
// names none.
export function settingsOfFragment(hash) {
    const q = new URLSearchParams(hash.replace(/^#/, ''));
    if (!q.has('colors')) return null;
    const corners = (q.get('colors') ?? '').split(',').map((c) => '#' + c.toLowerCase());
    const s = { merge: q.get('merge') === '1', keepBlanks: q.get('blanks') === '1', italic: q.get('italic') === '1' };
    if (corners.length === 4 && corners.every((c) => HEX.test(c))) s.corners = corners;
    if (['1', '2', '4'].includes(q.get('mode'))) s.mode = Number(q.get('mode'));
    if (HEX.test('#' + (q.get('bg') ?? '').toLowerCase())) s.background = '#' + q.get('bg').toLowerCase();
    s.face = q.get('face') ?? '';
    if (q.has('size')) s.size = q.get('size');
    s.weight = q.get('weight') ?? '0';
    s.format = q.get('format') ?? 'font';
    s.blend = q.get('blend') ?? 'rgb';
    s.ansiColors = q.get('ansi') ?? '24bit';
    s.encoding = q.get('encoding') ?? 'utf-8';
    s.controls = q.get('controls') ?? 'visible';
    s.markdown = q.get('markdown') === '1';
    s.lang = q.get('lang') ?? '';
    return s;
}
