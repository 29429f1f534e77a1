#!/usr/bin/env bash
# The Windows build: installs what it needs (scripts/packages-windows.txt),
# then cross-compiles the Qt-free core and tintwr-render with mingw-w64 into
# build-windows/, a static tintwr-render.exe with a version resource. The
# code page's and the Unicode tables come from a small native build in
# build-windows/native/ (Windows' C library has no CP932 to measure).
#
#   bash scripts/windows.sh            tintwr-render.exe only
#   bash scripts/windows.sh --tests    with the core's tests (run under Wine by scripts/windows_test.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

tests=OFF
case "${1:-}" in
  --tests) tests=ON ;;
  "") ;;
  *) echo "usage: windows.sh [--tests]" >&2; exit 2 ;;
esac

bash scripts/setup.sh --windows
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

cmake -S . -B build-windows/native -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DTINTWR_BUILD_GUI=OFF -DTINTWR_BUILD_TESTS=OFF -DTINTWR_BUILD_BENCH=OFF </dev/null >/dev/null
cmake --build build-windows/native -j "$jobs" --target tintwr_cp932_tables tintwr_text tintwr-render </dev/null >/dev/null
native="$PWD/build-windows/native"

cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/windows-toolchain.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh" \
  -DTINTWR_WERROR=ON -DTINTWR_BUILD_TESTS="$tests" \
  -DTINTWR_CP932_TABLES_FROM="$native/core_text/generated/core_text/cp932_tables.inc" \
  -DTINTWR_UNICODE_TABLES_FROM="$native/core_text/generated/core_text/unicode_tables.inc" \
  -DTINTWR_NATIVE_RENDER="$native/cli/tintwr-render" </dev/null >/dev/null
cmake --build build-windows -j "$jobs" </dev/null
cp build-windows/cli/tintwr-render.exe build-windows/tintwr-render.exe
echo "windows: build-windows/tintwr-render.exe"
