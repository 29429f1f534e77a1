#!/usr/bin/env bash
# Formats every C++ file of the tree with the project's .clang-format, or
# with --check lists the files that differ from it and exits non-zero.
set -euo pipefail
cd "$(dirname "$0")/.."
fmt=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ "${1:-}" == "--check" ]]; then
  "$fmt" --dry-run --Werror "${files[@]}"
  echo "format: ${#files[@]} files as .clang-format has them"
else
  "$fmt" -i "${files[@]}"
fi
