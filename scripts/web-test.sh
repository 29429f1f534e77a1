#!/usr/bin/env bash
# The web edition's tests: the module against a native build's tintwr-render
# byte for byte, and the page in headless Chromium and Firefox ESR. Needs a native build
# (default build-test/) and the web build of `bash scripts/web.sh --build`
# (build-web/). Redraws docs/web-edition.png, replacing it only when it
# looks different.
#   usage: web-test.sh [NATIVE_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/pictures.sh

native=${1:-build-test}
for need in "$native/cli/tintwr-render" build-web/wasm/web/tintwr_core.js build-web/site/index.html build-web/tintwr.html; do
  [[ -e "$need" ]] || { echo "web-test: $need is missing (build $native, then bash scripts/web.sh --build)" >&2; exit 1; }
done

# The browsers' driver and the accessibility checker, at the versions of
# tests/web/package-lock.json (no browser is downloaded).
npm ci --prefix tests/web --no-audit --no-fund --loglevel=error </dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
TINTWR_RENDER="$native/cli/tintwr-render" TINTWR_WEB=build-web/wasm/web TINTWR_SITE=build-web/site \
  TINTWR_SINGLE=build-web/tintwr.html TINTWR_WEB_SCREENSHOT="$work/web-edition.png" \
  node --test --test-timeout=300000 tests/web/ </dev/null
drawn "$work/web-edition.png" || { echo "web-test: the page was not drawn" >&2; exit 1; }
keep "$work/web-edition.png" docs/web-edition.png
