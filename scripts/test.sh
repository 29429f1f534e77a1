#!/usr/bin/env bash
# From a fresh clone: install what is missing (the test tools included),
# configure and build from scratch, run every test. Exits non-zero on any
# failure. Builds only in folders of its own; build/, which the run command
# uses and where the settings of a program started from there live, is
# left alone.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh --test
bash scripts/format.sh --check
jobs=$(nproc)

# Every build here treats compiler warnings as errors (TINTWR_WERROR), so
# that this command fails on a warning wherever it runs, CI included.
# With ccache installed the builds share its cache, so the Release build
# below and a second run cost little.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
rm -rf build-test build-release build-sanitize build-fuzz build-web
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTINTWR_WERROR=ON "${launcher[@]}" </dev/null
cmake --build build-test -j "$jobs" </dev/null
# The Release build that the README installs and the .deb packages: GCC
# warns at -O3 of what it does not see at -O2. Built without the tests, as
# installed, with the benchmarks, which must build without them.
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTINTWR_BUILD_TESTS=OFF -DTINTWR_WERROR=ON \
  "${launcher[@]}" </dev/null
cmake --build build-release -j "$jobs" </dev/null
bash scripts/tidy.sh build-test </dev/null
# The README's pictures, drawn by this build; fails when nothing can be drawn.
bash scripts/screenshots.sh build-test </dev/null
ctest --test-dir build-test --output-on-failure -j "$jobs" </dev/null

# The web edition: the core's own tests as WebAssembly under Node.js, the
# module against this build's tintwr-render byte for byte, and the page in
# headless Chromium and Firefox ESR (driven by puppeteer-core and checked by
# axe-core, both from npm at the versions of tests/web/package-lock.json).
bash scripts/web.sh --build </dev/null
ctest --test-dir build-web/wasm --output-on-failure </dev/null
bash scripts/web-test.sh build-test </dev/null

# The npm package, packed from the web build: installed into an empty folder
# and tested there against this build's tintwr-render (TypeScript and
# esbuild, pinned in tests/npm/tools, come from the npm registry).
tarball=$(bash scripts/npm-pack.sh --no-build </dev/null)
bash tests/npm/run.sh "$tarball" build-test/cli/tintwr-render build-npm/tests </dev/null

# The same tests once more with the address and undefined-behaviour
# sanitizers on everything of ours.
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTINTWR_SANITIZE=ON -DTINTWR_BUILD_BENCH=OFF -DTINTWR_WERROR=ON "${launcher[@]}" </dev/null
cmake --build build-sanitize -j "$jobs" </dev/null
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" </dev/null

# The Windows build: tintwr-render.exe and the core cross-compiled with
# mingw-w64, the core's tests run under Wine, and tintwr-render.exe against
# the Linux build byte for byte.
rm -rf build-windows
bash scripts/windows_test.sh </dev/null

# The fuzzers: clang's libFuzzer over the core, each run for a short,
# bounded time from the seed corpus.
CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTINTWR_BUILD_GUI=OFF -DTINTWR_BUILD_BENCH=OFF -DTINTWR_BUILD_FUZZ=ON -DTINTWR_SANITIZE=ON \
  -DTINTWR_WERROR=ON "${launcher[@]}" </dev/null
cmake --build build-fuzz -j "$jobs" </dev/null
ctest --test-dir build-fuzz --output-on-failure -j "$jobs" </dev/null
