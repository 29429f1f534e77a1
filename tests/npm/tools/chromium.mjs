// The system's Chromium, headless, through puppeteer-core (installed beside
// this file from package-lock.json; no browser is downloaded). Returns
// null when there is no Chromium.
import fs from 'node:fs';
import puppeteer from 'puppeteer-core';

export async function launchChromium() {
    const candidates = [process.env.TINTWR_CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'];
    const executablePath = candidates.find((file) => {
        try {
            fs.accessSync(file ?? '', fs.constants.X_OK);
            return true;
        } catch {
            return false;
        }
    });
    if (!executablePath) return null;
    // Chromium's sandbox refuses to start as root; other users keep it.
    const args = process.getuid?.() === 0 ? ['--no-sandbox'] : [];
    return puppeteer.launch({ executablePath, headless: true, args, protocolTimeout: 120000 });
}
