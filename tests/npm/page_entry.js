// A page's script that uses the package as a web application would: the
// bundler resolves 'tintwr' to the package's browser entry. It makes the
// outputs of the cases in the page's #cases and leaves their bytes, in
// base64, in window.results.
import { init, page, readProject, tags, terminal, writeProject } from 'tintwr';

const base64 = (bytes) => btoa(Array.from(bytes, (b) => String.fromCharCode(b)).join(''));
const bytesOf = (out) => (typeof out === 'string' ? new TextEncoder().encode(out) : out);
const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
const calls = { tags, page, writeProject, terminal };

try {
    await init();
    const cases = JSON.parse(document.getElementById('cases').textContent);
    window.results = cases.map(({ fn, text, bytes, options }) => {
        if (fn === 'readProject') return readProject(fromBase64(bytes));
        return base64(bytesOf(calls[fn](bytes ? fromBase64(bytes) : text, options)));
    });
} catch (e) {
    window.failure = `${e.name} ${e.code ?? ''}: ${e.message}`;
}
