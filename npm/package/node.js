// The package under Node.js: the WebAssembly is started on import, so that
// every call works at once (init() is still there, and resolves at once).
import { init } from './core.js';

export * from './index.js';

await init();
