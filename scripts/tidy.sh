#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the program's own
# sources (not the tests, benchmarks or fuzzers), every finding an error,
# on all cores. Takes a configured and built build folder (for its
# compile_commands.json and generated headers): bash scripts/tidy.sh build-dev
# (or build-windows, the Windows side of the core and tintwr-render)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/tidy.sh <build folder>}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
# clang 14 knows C++23 as c++2b; the rest of the commands are as built.
mkdir -p "$build/tidy"
sed 's/-std=c++23/-std=c++2b/g' "$build/compile_commands.json" >"$build/tidy/compile_commands.json"
mapfile -t files < <(git ls-files 'core_*/*.cpp' 'cli/*.cpp' 'framework/*.cpp' 'resources/*.cpp' \
  'workspace/*.cpp' 'app/*.cpp' 'packaging/*.cpp')
# A cross build for Windows (scripts/windows.sh): clang parses its sources
# for that target, with the cross compiler's own headers.
extra=()
cross=$(sed -n 's/.*"command": "\([^ ]*x86_64-w64-mingw32-g++[^ ]*\) .*/\1/p' "$build/compile_commands.json" | head -n1)
if [[ -n "$cross" ]]; then
  # Its C++ library and the Windows headers; clang keeps its own
  # compiler headers (GCC's intrinsics are not clang's).
  extra=(-extra-arg=--target=x86_64-w64-mingw32 -extra-arg=-nostdinc++)
  while read -r dir; do
    dir=$(realpath "$dir")
    [[ $dir == */lib/gcc/*/include || $dir == */include-fixed ]] && continue
    extra+=("-extra-arg=-isystem$dir")
  done < <(echo | "$cross" -xc++ -E -v - 2>&1 | sed -n '/^#include <...> search starts here/,/^End of search list/{/^ /s/^ //p}')
fi
"$runner" -clang-tidy-binary "$tidy" -p "$build/tidy" -j "$(nproc)" -quiet "${extra[@]}" "${files[@]}" >"$build/tidy/report.txt" 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' "$build/tidy/report.txt" | grep -E '(warning|error):' | sort -u >&2
  echo "tidy: findings above (whole report: $build/tidy/report.txt)" >&2
  exit 1
}
echo "tidy: ${#files[@]} files as .clang-tidy has them"
