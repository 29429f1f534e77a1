#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the program's own
# sources (not the tests, benchmarks or fuzzers), every finding an error,
# on all cores; the web edition's C interface, which only emscripten
# builds, as WebAssembly against emscripten's own headers. Takes a configured and built build folder (for its
# compile_commands.json and generated headers): bash scripts/tidy.sh build-dev
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: scripts/tidy.sh <build folder>}
tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
# clang 14 knows C++23 as c++2b; the rest of the commands are as built.
mkdir -p "$build/tidy"
sed 's/-std=c++23/-std=c++2b/g' "$build/compile_commands.json" >"$build/tidy/compile_commands.json"
mapfile -t files < <(git ls-files 'core_*/*.cpp' 'cli/*.cpp' 'libtintwr/*.cpp' 'framework/*.cpp' 'resources/*.cpp' \
  'workspace/*.cpp' 'app/*.cpp' 'packaging/*.cpp')
failed=0
"$runner" -clang-tidy-binary "$tidy" -p "$build/tidy" -j "$(nproc)" -quiet "${files[@]}" >"$build/tidy/report.txt" 2>&1 || failed=1

sysroot=/usr/share/emscripten/cache/sysroot
if [[ ! -f $sysroot/include/emscripten/emscripten.h ]]; then
  echo "tidy: emscripten's headers are missing ($sysroot; scripts/setup.sh --web installs them)" >&2
  exit 1
fi
mapfile -t web < <(git ls-files 'web/*.cpp')
for file in "${web[@]}"; do
  "$tidy" --quiet "$file" -- --target=wasm32-unknown-emscripten --sysroot="$sysroot" -D__EMSCRIPTEN__ -fexceptions \
    -std=c++20 -ffp-contract=off -I. -I"$build/core_base/generated" -I"$build/core_text/generated" \
    >>"$build/tidy/report.txt" 2>&1 || failed=1
done

if ((failed)); then
  sed 's/\x1b\[[0-9;]*m//g' "$build/tidy/report.txt" | grep -E '(warning|error):' | sort -u >&2
  echo "tidy: findings above (whole report: $build/tidy/report.txt)" >&2
  exit 1
fi
echo "tidy: $((${#files[@]} + ${#web[@]})) files as .clang-tidy has them"
