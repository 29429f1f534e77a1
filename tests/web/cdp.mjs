// A small client of the DevTools protocol over Chromium's pipe
// (--remote-debugging-pipe): the system's browser, nothing downloaded, no
// port opened.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export function findChromium() {
    const named = process.env.TINTWR_CHROMIUM;
    if (named) return named;
    for (const dir of (process.env.PATH ?? '').split(':')) {
        for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
            const file = path.join(dir, name);
            try {
                fs.accessSync(file, fs.constants.X_OK);
                return file;
            } catch {
                // not here
            }
        }
    }
    return null;
}

export class Browser {
    static async launch(executable) {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tintwr-chromium-'));
        const args = [
            '--headless',
            '--disable-gpu',
            '--disable-quic',
            '--no-first-run',
            '--disable-background-networking',
            '--disable-component-update',
            '--disable-sync',
            '--remote-debugging-pipe',
            `--user-data-dir=${profile}`,
            'about:blank',
        ];
        // The browser's sandbox refuses to start as root; other users keep it.
        if (process.getuid?.() === 0) args.unshift('--no-sandbox');
        // A process group of its own, so that closing ends its helper
        // processes too.
        const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
        const browser = new Browser(child, profile);
        await browser.send('Target.setDiscoverTargets', { discover: true });
        return browser;
    }

    constructor(child, profile) {
        this.child = child;
        this.profile = profile;
        this.nextId = 1;
        this.waiting = new Map();
        this.listeners = [];
        this.stderr = '';
        child.stderr.on('data', (d) => {
            this.stderr = (this.stderr + d).slice(-4000);
        });
        let buffer = '';
        child.stdio[4].on('data', (chunk) => {
            buffer += chunk.toString('utf8');
            let end;
            while ((end = buffer.indexOf('\0')) >= 0) {
                const message = JSON.parse(buffer.slice(0, end));
                buffer = buffer.slice(end + 1);
                this.receive(message);
            }
        });
        this.exited = new Promise((resolve) => child.on('exit', resolve));
    }

    receive(message) {
        if (message.id && this.waiting.has(message.id)) {
            const { resolve, reject } = this.waiting.get(message.id);
            this.waiting.delete(message.id);
            if (message.error) reject(new Error(`${message.error.message} ${message.error.data ?? ''}`));
            else resolve(message.result);
            return;
        }
        for (const listener of this.listeners) listener(message);
    }

    // A command's answer; a browser that does not answer within the time
    // fails the call instead of hanging the test.
    send(method, params = {}, sessionId = undefined, timeoutMs = 60000) {
        const id = this.nextId++;
        const message = JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) });
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                this.waiting.delete(id);
                reject(new Error(`${method}: no answer in ${timeoutMs} ms; browser said: ${this.stderr.slice(-500)}`));
            }, timeoutMs);
            this.waiting.set(id, {
                resolve: (v) => {
                    clearTimeout(timer);
                    resolve(v);
                },
                reject: (e) => {
                    clearTimeout(timer);
                    reject(e);
                },
            });
            this.child.stdio[3].write(message + '\0');
        });
    }

    on(listener) {
        this.listeners.push(listener);
    }

    async newPage(url) {
        const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
        const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
        const page = new Page(this, sessionId);
        await page.send('Page.enable');
        await page.send('Runtime.enable');
        if (url) await page.goto(url);
        return page;
    }

    // Ends the browser and every process it started, then removes its
    // profile; never throws, so that a test's end cannot hang on it.
    async close() {
        try {
            await Promise.race([
                this.send('Browser.close', {}, undefined, 5000),
                new Promise((r) => setTimeout(r, 2000)),
            ]);
        } catch {
            // already gone
        }
        try {
            process.kill(-this.child.pid, 'SIGKILL');
        } catch {
            // the group has ended
        }
        await Promise.race([this.exited, new Promise((r) => setTimeout(r, 5000))]);
        for (let i = 0; i < 20; ++i) {
            try {
                fs.rmSync(this.profile, { recursive: true, force: true });
                return;
            } catch {
                // a helper process may still be writing into it
                await new Promise((r) => setTimeout(r, 100));
            }
        }
    }
}

export class Page {
    constructor(browser, sessionId) {
        this.browser = browser;
        this.sessionId = sessionId;
        this.console = [];
        browser.on((m) => {
            if (m.sessionId !== sessionId) return;
            if (m.method === 'Runtime.consoleAPICalled')
                this.console.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
            if (m.method === 'Runtime.exceptionThrown')
                this.console.push(
                    'exception: ' +
                        (m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text),
                );
        });
    }

    send(method, params = {}) {
        return this.browser.send(method, params, this.sessionId);
    }

    async goto(url, timeoutMs = 30000) {
        const loaded = new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error(`${url} did not load in ${timeoutMs} ms`)), timeoutMs);
            const listener = (m) => {
                if (m.sessionId === this.sessionId && m.method === 'Page.loadEventFired') {
                    clearTimeout(timer);
                    resolve();
                }
            };
            this.browser.on(listener);
        });
        await this.send('Page.navigate', { url });
        await loaded;
    }

    // Evaluates an expression (awaiting a promise) and returns its value.
    async eval(expression) {
        const r = await this.send('Runtime.evaluate', {
            expression,
            awaitPromise: true,
            returnByValue: true,
            userGesture: true,
        });
        if (r.exceptionDetails) throw new Error(r.exceptionDetails.exception?.description ?? r.exceptionDetails.text);
        return r.result.value;
    }

    async waitFor(expression, timeoutMs = 10000) {
        const until = Date.now() + timeoutMs;
        for (;;) {
            if (await this.eval(`Boolean(${expression})`)) return;
            if (Date.now() > until)
                throw new Error(`timed out waiting for ${expression}; console: ${this.console.join(' | ')}`);
            await new Promise((r) => setTimeout(r, 25));
        }
    }

    async screenshot(file) {
        const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
        fs.writeFileSync(file, Buffer.from(data, 'base64'));
    }
}
