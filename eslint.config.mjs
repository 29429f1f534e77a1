// The lint of the tree's JavaScript (scripts/format.sh --check runs it; the
// layout is prettier's). The pages' scripts run in the browser, the tools,
// tests and benchmarks in Node.js, the npm package's core in both: each
// group names the globals it may use.
import js from '@eslint/js';
import globals from 'globals';

export default [
    // The service worker is a template that the site's maker fills in.
    { ignores: ['build/**', 'build-*/**', '**/node_modules/**', 'web/sw.js'] },
    js.configs.recommended,
    {
        languageOptions: { ecmaVersion: 2022, sourceType: 'module' },
        linterOptions: { reportUnusedDisableDirectives: 'error' },
        rules: {
            'no-unused-vars': ['error', { args: 'after-used', argsIgnorePattern: '^_', caughtErrors: 'none' }],
            'prefer-const': 'error',
            'no-var': 'error',
            eqeqeq: ['error', 'always', { null: 'ignore' }],
            // Terminal output is matched by its escape sequences.
            'no-control-regex': 'off',
        },
    },
    {
        // The page and what it imports; the site's tools run in Node.js.
        files: ['web/**/*.js', 'web/**/*.mjs', 'tests/npm/page_entry.js'],
        ignores: ['web/make_site.mjs', 'web/serve.mjs', 'web/icon_png.mjs'],
        languageOptions: { globals: globals.browser },
    },
    {
        // Injected into each preview document as a classic script.
        files: ['resources/page_layout.js'],
        languageOptions: { sourceType: 'script', globals: globals.browser },
    },
    {
        files: ['web/make_site.mjs', 'web/serve.mjs', 'web/icon_png.mjs', 'tests/**/*.mjs', 'bench/**/*.mjs'],
        languageOptions: { globals: globals.node },
    },
    {
        // The browser tests hand functions to the page they drive.
        files: ['tests/web/**/*.mjs', 'tests/npm/**/*.mjs', 'tests/consumers/**/*.mjs', 'bench/web_page_bench.mjs'],
        languageOptions: { globals: { ...globals.node, ...globals.browser } },
    },
    {
        // The npm package: its core runs in browsers and in Node.js alike.
        files: ['npm/package/core.js', 'npm/package/index.js'],
        languageOptions: { globals: globals['shared-node-browser'] },
    },
    {
        files: ['npm/package/node.js', 'npm/package/bin/*.js'],
        languageOptions: { globals: globals.node },
    },
];
