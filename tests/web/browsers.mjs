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
    {
        name: 'chromium',
        browser: 'chrome',
        protocol: 'cdp',
        executablePath: executable(process.env.TINTWR_CHROMIUM, ['/usr/bin/chromium', '/usr/bin/chromium-browser']),
    },
    {
        name: 'firefox',
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: executable(process.env.TINTWR_FIREFOX, ['/usr/bin/firefox-esr', '/usr/bin/firefox']),
    },
].filter((b) => b.executablePath);

// Launches a browser headless, its languages Japanese first. dark: the
// page sees prefers-color-scheme: dark (Firefox takes it as a preference at
// launch; Chromium emulates it per page).
export async function launch(kind, { dark = false } = {}) {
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
    // A test's pages live in a context of their own (storage, service
    // workers, permissions, a downloads folder), made by fresh() and
    // closed with its pages before the next test's: no page of one test
    // can save into the storage of the next.
    const session = {
        kind,
        browser,
        context: null,
        downloads: null,
        dark,
        async fresh() {
            await this.endContext();
            this.downloads = fs.mkdtempSync(path.join(os.tmpdir(), `tintwr-${kind.name}-downloads-`));
            this.context = await browser.createBrowserContext({
                downloadBehavior: { policy: 'allow', downloadPath: this.downloads },
            });
            return this.context;
        },
        async endContext() {
            const { context, downloads } = this;
            this.context = null;
            this.downloads = null;
            if (context) {
                for (const page of await context.pages()) await page.close({ runBeforeUnload: false });
                await context.close();
            }
            if (downloads) fs.rmSync(downloads, { recursive: true, force: true });
        },
        async newPage(url) {
            if (!this.context) await this.fresh();
            const page = await this.context.newPage();
            // Waits are on conditions; a loaded machine gets long to meet them.
            page.setDefaultTimeout(60000);
            page.messages = [];
            page.on('console', (m) => {
                if (m.type() === 'error' || m.type() === 'warn') page.messages.push(m.text());
            });
            page.on('pageerror', (e) => page.messages.push(`exception: ${e.message}`));
            // Every blob the page makes, so that a download is known by its size.
            await page.evaluateOnNewDocument(() => {
                const made = [];
                const create = URL.createObjectURL;
                URL.createObjectURL = (object) => {
                    if (object instanceof Blob) made.push(object.size);
                    return create.call(URL, object);
                };
                Object.defineProperty(window, '__tintwrBlobs', { value: made });
            });
            await page.setViewport({ width: 1280, height: 900 });
            if (dark && kind.browser === 'chrome')
                await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
            if (url) await page.goto(url);
            return page;
        },
        // Never throws, so that a test's end cannot hang on it.
        async close() {
            try {
                await Promise.race([this.endContext(), new Promise((r) => setTimeout(r, 30000))]);
            } catch {
                // already gone
            }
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
        },
    };
    await session.fresh();
    return session;
}

// The file a click on a page downloads, once complete: { name, bytes }.
// The page's blob gives the size the file must reach: a browser may show
// the file's name, empty, before it writes the bytes.
export async function downloadOf(session, page, click, timeoutMs = 60000) {
    const folder = session.downloads;
    const before = new Set(fs.readdirSync(folder));
    const blobs = await page.evaluate(() => window.__tintwrBlobs.length);
    await click();
    await page.waitForFunction((n) => window.__tintwrBlobs.length > n, { timeout: timeoutMs }, blobs);
    const size = await page.evaluate(() => window.__tintwrBlobs.at(-1));
    const partial = (f) => f.endsWith('.crdownload') || f.endsWith('.part');
    const until = Date.now() + timeoutMs;
    for (;;) {
        const files = fs.readdirSync(folder);
        const added = files.filter((f) => !before.has(f) && !partial(f));
        if (added.length > 1) throw new Error(`more than one file downloaded: ${added.join(', ')}`);
        if (added.length === 1 && !files.some(partial)) {
            const file = path.join(folder, added[0]);
            const bytes = fs.readFileSync(file);
            if (bytes.length === size) {
                fs.rmSync(file);
                return { name: added[0], bytes };
            }
        }
        if (Date.now() > until) throw new Error(`no download of ${size} bytes in ${timeoutMs} ms`);
        await new Promise((r) => setTimeout(r, 50));
    }
}

// The site served on 127.0.0.1 by the page's own server: { url, close() }.
export async function serve(site) {
    const child = spawn(process.execPath, [path.join(here, '../../web/serve.mjs'), site, '0'], {
        stdio: ['ignore', 'pipe', 'inherit'],
    });
    const url = await new Promise((resolve, reject) => {
        child.stdout.on('data', (d) => {
            const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(String(d));
            if (m) resolve(m[0]);
        });
        child.on('exit', (code) => reject(new Error(`server ended with ${code}`)));
    });
    return { url, child, close: () => child.kill() };
}
