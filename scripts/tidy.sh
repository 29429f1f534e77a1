#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the program's own
# sources (not the tests, benchmarks or fuzzers), every finding an error,
# on all cores. Takes a configured and built build folder (for its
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
"$runner" -clang-tidy-binary "$tidy" -p "$build/tidy" -j "$(nproc)" -quiet "${files[@]}" >"$build/tidy/report.txt" 2>&1 || {
  sed 's/\x1b\[[0-9;]*m//g' "$build/tidy/report.txt" | grep -E '(warning|error):' | sort -u >&2
  echo "tidy: findings above (whole report: $build/tidy/report.txt)" >&2
  exit 1
}
echo "tidy: ${#files[@]} files as .clang-tidy has them"
