#!/usr/bin/env bash
# The Windows stage of the test command: builds tintwr-render.exe and the
# core's tests with mingw-w64 (scripts/windows.sh --tests), then runs them
# under Wine with ctest: the core's GoogleTests, the pure-core checks and
# tintwr-render.exe against the Linux build byte for byte.
#
# Wine's server would otherwise start and stop with every program and
# inherit the tests' pipes, stalling each case for seconds: one server is
# started for the whole stage, warmed by a first program, and ended at the
# end. Its prefix is a temporary folder of the build.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/windows.sh --tests </dev/null
# The Windows side of the sources under clang-tidy, as the Linux side is.
bash scripts/tidy.sh build-windows </dev/null

mkdir -p build-windows
WINEPREFIX=$(mktemp -d "$PWD/build-windows/wine-XXXXXX")
export WINEPREFIX
export WINEDEBUG=-all
# No Mono or Gecko installer prompts in the new prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap finish EXIT
# The server's own output goes nowhere: it must not hold the tests' pipes.
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1 || true
scripts/wine-run.sh build-windows/tintwr-render.exe --version </dev/null >/dev/null

jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
ctest --test-dir build-windows --output-on-failure -j "$jobs" </dev/null
