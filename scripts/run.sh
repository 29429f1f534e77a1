#!/usr/bin/env bash
# Installs what is missing, builds the desktop program and starts it. A file
# name given is passed on and opened at start-up.
set -euo pipefail

args=()
for a in "$@"; do
  if [[ "$a" == -* ]]; then args+=("$a"); else args+=("$(realpath -m -- "$a")"); fi
done
cd "$(dirname "$0")/.."

bash scripts/setup.sh
# The programs and what an install puts beside them (manual pages, icons),
# so that `cmake --install build` works from here too; the tests and
# benchmarks need what the test command installs.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTINTWR_BUILD_TESTS=OFF -DTINTWR_BUILD_BENCH=OFF </dev/null
cmake --build build -j "$(nproc)" </dev/null

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); without one, use build/cli/tintwr-render to make the tags and the page from the command line." >&2
  exit 1
fi
exec build/app/tintwr "${args[@]}"
