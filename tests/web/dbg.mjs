import { browsers, launch, serve } from './browsers.mjs';
const server = await serve('/work/wt/web/build-web/site');
for (const b of browsers) {
const s = await launch(b);
const page = await s.newPage(server.url);
await page.waitForFunction(() => document.body.dataset.ready === 'true');
console.log(b.name, await page.evaluate(() => {
  const words = ['グラデーション', '文字', 'の', '色', 'テキスト', 'ひらがな', '漢字', '四隅', 'から', '混ぜる'];
  const lines = []; let line = '', bytes = 0;
  for (let i = 0; bytes < 1048576; ++i) { line += words[(i * 7 + lines.length) % words.length] + ' '; if (line.length > (lines.length % 10 === 9 ? 40 : 60)) { lines.push(line); bytes += new TextEncoder().encode(line).length + 1; line = ''; } }
  const area = document.getElementById('text');
  area.value = lines.join('\n'); window.tintwrPage.render();
  const tw = window.tintwrPage.tw;
  const out = {};
  const time = (name, f) => { const t0 = performance.now(); const r = f(); out[name] = Math.round((performance.now() - t0) * 10) / 10; return r; };
  for (let k = 0; k < 3; ++k) {
    area.value = 'x' + area.value;
    const v = time('value', () => area.value);
    const e = time('editText', () => v.replace(/\r?\n/g, '\r\n'));
    const bytes = time('encode', () => new TextEncoder().encode(e));
    time('preview', () => tw.preview(bytes));
    time('render(all)', () => window.tintwrPage.render());
  }
  return out;
}));
await s.close();
}
server.close();
