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
jobs=$(( $(nproc) < 6 ? $(nproc) : 6 ))
# The Windows side of the sources under clang-tidy, as scripts/tidy.sh
# checks the rest: parsed for the mingw-w64 target with the cross
# compiler's C++ library and Windows headers (clang keeps its own compiler
# headers: GCC's intrinsics are not clang's).
tidy_args=(-extra-arg=--target=x86_64-w64-mingw32 -extra-arg=-nostdinc++)
while read -r dir; do
  dir=$(realpath "$dir")
  [[ $dir == */lib/gcc/*/include || $dir == */include-fixed ]] && continue
  tidy_args+=("-extra-arg=-isystem$dir")
done < <(echo | x86_64-w64-mingw32-g++-posix -xc++ -E -v - 2>&1 |
  sed -n '/^#include <...> search starts here/,/^End of search list/{/^ /s/^ //p}')
mkdir -p build-windows/tidy
sed 's/-std=c++23/-std=c++2b/g' build-windows/compile_commands.json >build-windows/tidy/compile_commands.json
mapfile -t win32_sources < <(git ls-files '*_win32.cpp' 'core_os/win32_*.cpp')
if ! run-clang-tidy-14 -clang-tidy-binary "$(command -v clang-tidy-14)" -p build-windows/tidy -j "$jobs" -quiet \
  "${tidy_args[@]}" "${win32_sources[@]}" >build-windows/tidy/report.txt 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' build-windows/tidy/report.txt | grep -E '(warning|error):' | sort -u >&2
  echo "windows: clang-tidy findings above (build-windows/tidy/report.txt)" >&2
  exit 1
fi
echo "windows: tidy: ${#win32_sources[@]} files as .clang-tidy has them"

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
# Ended by a signal (or a reader of its output that went away), the stage
# still ends the server and what it started.
trap 'exit 1' INT TERM HUP PIPE
# The server's own output goes nowhere: it must not hold the tests' pipes.
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1 || true
scripts/wine-run.sh build-windows/tintwr-render.exe --version </dev/null >/dev/null

ctest --test-dir build-windows --output-on-failure -j "$jobs" </dev/null
