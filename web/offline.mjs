// The site works offline after one visit: its service worker (sw.js, made
// with the site) keeps every file of it. The single file, opened from
// file://, needs none and has no manifest.
export function keepOffline() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    if (!document.querySelector('link[rel="manifest"]')) return;
    navigator.serviceWorker.register('sw.js').catch(() => {
        // without it the page works the same, online only
    });
}
