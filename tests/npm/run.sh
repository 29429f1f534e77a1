#!/usr/bin/env bash
# The npm package's tests: the packed tarball installed into an empty
# folder with `npm install <tgz>` and nothing else, then there: `node
# --test` against the native tintwr-render, `tsc --noEmit --strict` over a
# program using every export, and a page that esbuild bundles with the
# package and one that imports it as a plain ES module, run in headless
# Chromium. TypeScript, esbuild and puppeteer-core (no browser downloaded)
# come from tests/npm/tools (pinned, installed with `npm ci` into WORK/tools).
# Usage: run.sh TARBALL TINTWR-RENDER WORK-FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tarball=$(realpath "$1")
render=$(realpath "$2")
work=$3
mkdir -p "$work"
work=$(realpath "$work")

tools=$work/tools
if ! cmp -s "$here/tools/package-lock.json" "$tools/package-lock.json" || [[ ! -d $tools/node_modules ]]; then
  mkdir -p "$tools"
  cp "$here/tools/package.json" "$here/tools/package-lock.json" "$tools"/
  npm ci --prefix "$tools" --no-audit --no-fund --loglevel=error >/dev/null
fi
cp "$here/tools/chromium.mjs" "$tools"/

consumer=$(mktemp -d "$work/consumer.XXXXXX")
trap 'rm -rf "$consumer"' EXIT
# A package.json of its own, so that npm installs here and not into the
# nearest folder above that has one (the source tree's, for its linters).
printf '{ "private": true }\n' >"$consumer/package.json"
(cd "$consumer" && npm install --no-audit --no-fund --loglevel=error "$tarball" >/dev/null)
[[ $(ls "$consumer/node_modules") == tintwr ]] || { echo "FAIL: installing the tarball brought more than tintwr" >&2; exit 1; }
cp "$here/package.test.mjs" "$here/every_export.mts" "$here/browser_page.test.mjs" "$here/page_entry.js" "$consumer"/

(cd "$consumer" && TINTWR_RENDER=$render node --test --test-reporter=spec package.test.mjs)
"$tools/node_modules/.bin/tsc" --noEmit --strict --target es2022 --module nodenext --moduleResolution nodenext \
  --lib es2022,dom "$consumer/every_export.mts"
echo "tsc: every export type-checks under --strict"
(cd "$consumer" && TINTWR_RENDER=$render TINTWR_ESBUILD=$tools/node_modules/.bin/esbuild TINTWR_BROWSER=$tools/chromium.mjs \
  TINTWR_SERVE=$here/../../web/serve.mjs node --test --test-reporter=spec browser_page.test.mjs)
