#!/usr/bin/env bash
# The web edition: installs what it needs, builds the WebAssembly module and
# the page into build-web/site/ (and the single file build-web/tintwr.html,
# which opens from file://), then serves the site on 127.0.0.1.
#
#   bash scripts/web.sh            build, then serve on http://127.0.0.1:8080/
#   bash scripts/web.sh --port N   serve on port N
#   bash scripts/web.sh --build    build only
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
port=8080
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build) serve=0 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: web.sh [--build] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/setup.sh --web
jobs=$(nproc)

# The code page's (and the Unicode) tables come from a native build: the
# WebAssembly C library has no CP932 to measure them with.
cmake -S . -B build-web/native -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTINTWR_BUILD_GUI=OFF -DTINTWR_BUILD_TESTS=OFF -DTINTWR_BUILD_BENCH=OFF </dev/null >/dev/null
cmake --build build-web/native -j "$jobs" --target tintwr_cp932_tables </dev/null >/dev/null
native="$PWD/build-web/native"
tables=(-DTINTWR_CP932_TABLES_FROM="$native/core_text/generated/core_text/cp932_tables.inc")
cmake --build build-web/native -j "$jobs" --target tintwr_text </dev/null >/dev/null
tables+=(-DTINTWR_UNICODE_TABLES_FROM="$native/core_text/generated/core_text/unicode_tables.inc")

# Debian's emscripten: its JavaScript tools find acorn under
# /usr/share/nodejs; its C and C++ libraries, built on first use, are kept
# in the user's cache (the system's copy cannot be written).
export NODE_PATH=/usr/share/nodejs
export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/tintwr/emscripten"
export EM_FROZEN_CACHE=
emcmake cmake -S . -B build-web/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DTINTWR_BUILD_WEB=ON -DTINTWR_BUILD_GUI=OFF -DTINTWR_BUILD_BENCH=OFF "${tables[@]}" </dev/null >/dev/null
cmake --build build-web/wasm -j "$jobs" </dev/null

node web/make_site.mjs build-web/wasm/web build-web/site build-web/tintwr.html
echo "web: the site is build-web/site/; the single file is build-web/tintwr.html"

if [[ $serve -eq 1 ]]; then
  exec node web/serve.mjs build-web/site "$port"
fi
