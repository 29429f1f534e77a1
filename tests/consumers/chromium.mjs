// Headless Chromium driven through its DevTools protocol (node's
// WebSocket), for the consumer tests that read pages back in it.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

// Starts Chromium with a profile in a new temporary folder (named from
// prefix), runs body({ dir, send, evaluate, evaluateUntil }) on its page,
// then ends the browser and removes the folder, whatever body did.
// send(method, params) answers the protocol's reply; evaluate(expression)
// the value of an expression that makes a JSON string, parsed ({} when it
// made none); evaluateUntil(expression, done) evaluates it until done(value)
// holds or 3000 tries have passed, and answers the last value.
export async function withChromium(prefix, body) {
    const dir = mkdtempSync(join(tmpdir(), prefix));
    const flags = [
        '--headless',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        `--user-data-dir=${join(dir, 'profile')}`,
        '--remote-debugging-port=0',
        'about:blank',
    ];
    if (process.getuid() === 0) flags.unshift('--no-sandbox');
    // A process group of its own, so that the end kills its helper processes
    // too: none may still write into the profile when it is removed.
    const browser = spawn('chromium', flags, { stdio: ['ignore', 'ignore', 'ignore'], detached: true });
    const exited = new Promise((resolve) => browser.once('exit', resolve));

    try {
        let port;
        for (let i = 0; i < 600 && !port; ++i) {
            try {
                port = readFileSync(join(dir, 'profile', 'DevToolsActivePort'), 'utf8').split('\n')[0];
            } catch {
                await sleep(50);
            }
        }
        const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
        const ws = new WebSocket(targets.find((t) => t.type === 'page').webSocketDebuggerUrl);
        await new Promise((resolve, reject) => {
            ws.onopen = resolve;
            ws.onerror = reject;
        });
        let next = 0;
        const waiting = new Map();
        ws.onmessage = (m) => {
            const msg = JSON.parse(m.data);
            if (msg.id !== undefined) waiting.get(msg.id)(msg);
        };
        const send = (method, params = {}) =>
            new Promise((resolve) => {
                const id = ++next;
                waiting.set(id, resolve);
                ws.send(JSON.stringify({ id, method, params }));
            });
        const evaluate = async (expression) => {
            const result = await send('Runtime.evaluate', { expression, returnByValue: true });
            return result.result.result.value ? JSON.parse(result.result.result.value) : {};
        };
        // A busy machine may be slow to load a page whole.
        const evaluateUntil = async (expression, done) => {
            let got = {};
            for (let i = 0; i < 3000; ++i) {
                got = await evaluate(expression);
                if (done(got)) break;
                await sleep(10);
            }
            return got;
        };
        await body({ dir, send, evaluate, evaluateUntil });
        ws.close();
    } finally {
        try {
            process.kill(-browser.pid, 'SIGKILL');
        } catch {
            // the group has ended
        }
        await exited;
        rmSync(dir, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    }
}
