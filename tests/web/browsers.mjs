// The browsers the page is tested and measured in, driven by puppeteer-core
// (tests/web/node_modules, from package-lock.json): the system's Chromium
// over the DevTools protocol and the system's Firefox ESR over WebDriver
// BiDi. Nothing is downloaded; a browser that is not installed is left out.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const here = path.dirname(new URL(import.meta.url).pathname);

function executable(named, candidates) {
    for (const file of [named, ...candidates]) {
        if (!file) continue;
        try {
            fs.accessSync(file, fs.constants.X_OK);
            return file;
        } catch {
            // not here
        }
    }
    return null;
}

// Each browser: its name in test titles, and what puppeteer launches.
export const browsers = [
    { name: 'chromium', browser: 'chrome', protocol: 'cdp',
        executablePath: executable(process.env.TINTWR_CHROMIUM, ['/usr/bin/chromium', '/usr/bin/chromium-browser']) },
    { name: 'firefox', browser: 'firefox', protocol: 'webDriverBiDi',
        executablePath: executable(process.env.TINTWR_FIREFOX, ['/usr/bin/firefox-esr', '/usr/bin/firefox']) },
].filter((b) => b.executablePath);

// Launches a browser headless with a folder of its own for downloads, its
// languages Japanese first. dark: the page sees prefers-color-scheme: dark
// (Firefox takes it as a preference at launch; Chromium emulates it per
// page).
export async function launch(kind, { dark = false } = {}) {
    const downloads = fs.mkdtempSync(path.join(os.tmpdir(), `tintwr-${kind.name}-downloads-`));
    const args = kind.browser === 'chrome' ? ['--lang=ja', '--accept-lang=ja,en'] : [];
    // Chromium's sandbox refuses to start as root; other users keep it.
    if (kind.browser === 'chrome' && process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await puppeteer.launch({
        browser: kind.browser,
        protocol: kind.protocol,
        executablePath: kind.executablePath,
        headless: true,
        args,
        extraPrefsFirefox: {
            // the clipboard read back without a prompt
            'dom.events.testing.asyncClipboard': true,
            'intl.accept_languages': 'ja,en',
            ...(dark ? { 'layout.css.prefers-color-scheme.content-override': 0 } : {}),
        },
        protocolTimeout: 120000,
    });
    const context = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } });
    return {
        kind,
        browser,
        context,
        downloads,
        dark,
        async newPage(url) {
            const page = await context.newPage();
            page.messages = [];
            page.on('console', (m) => { if (m.type() === 'error' || m.type() === 'warn') page.messages.push(m.text()); });
            page.on('pageerror', (e) => page.messages.push(`exception: ${e.message}`));
            await page.setViewport({ width: 1280, height: 900 });
            if (dark && kind.browser === 'chrome') await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
            if (url) await page.goto(url);
            return page;
        },
        // Never throws, so that a test's end cannot hang on it.
        async close() {
            try {
                await Promise.race([browser.close(), new Promise((r) => setTimeout(r, 10000))]);
            } catch {
                // already gone
            }
            try {
                browser.process()?.kill('SIGKILL');
            } catch {
                // ended
            }
            fs.rmSync(downloads, { recursive: true, force: true });
        },
    };
}

// The file a click downloads, once complete: { name, bytes }.
export async function downloadOf(session, click, timeoutMs = 30000) {
    const before = new Set(fs.readdirSync(session.downloads));
    await click();
    const until = Date.now() + timeoutMs;
    for (;;) {
        const added = fs.readdirSync(session.downloads)
            .filter((f) => !before.has(f) && !f.endsWith('.crdownload') && !f.endsWith('.part'));
        const partial = fs.readdirSync(session.downloads).some((f) => f.endsWith('.crdownload') || f.endsWith('.part'));
        if (added.length === 1 && !partial) {
            const file = path.join(session.downloads, added[0]);
            const bytes = fs.readFileSync(file);
            fs.rmSync(file);
            return { name: added[0], bytes };
        }
        if (added.length > 1) throw new Error(`more than one file downloaded: ${added.join(', ')}`);
        if (Date.now() > until) throw new Error(`no download in ${timeoutMs} ms`);
        await new Promise((r) => setTimeout(r, 50));
    }
}

// The site served on 127.0.0.1 by the page's own server: { url, close() }.
export async function serve(site) {
    const child = spawn(process.execPath, [path.join(here, '../../web/serve.mjs'), site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    const url = await new Promise((resolve, reject) => {
        child.stdout.on('data', (d) => {
            const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
            if (m) resolve(m[0]);
        });
        child.on('exit', (code) => reject(new Error(`server ended with ${code}`)));
    });
    return { url, child, close: () => child.kill() };
}
