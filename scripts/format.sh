#!/usr/bin/env bash
# Formats the tree: every C++ file with the project's .clang-format, every
# JavaScript file with prettier (.prettierrc.json). With --check, lists the
# files that differ from them, lints the JavaScript with eslint
# (eslint.config.mjs), and exits non-zero on either.
#
# prettier and eslint are the versions package-lock.json pins, installed
# from the npm registry into node_modules/ (git-ignored) by npm ci whenever
# the lock file changes.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

fmt=$(command -v clang-format-14 || command -v clang-format)
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ((check)); then
  "$fmt" --dry-run --Werror "${files[@]}"
  echo "format: ${#files[@]} C++ files as .clang-format has them"
else
  "$fmt" -i "${files[@]}"
fi

mapfile -t js < <(git ls-files '*.js' '*.mjs')
stamp=node_modules/.tintwr-package-lock.json
if ! cmp -s package-lock.json "$stamp"; then
  command -v npm >/dev/null || { echo "format: npm is missing (scripts/setup.sh --test installs it)" >&2; exit 1; }
  if ! npm ci --no-audit --no-fund --loglevel=error >/dev/null; then
    echo "format: npm ci could not install the JavaScript tools of package-lock.json" >&2
    exit 1
  fi
  cp package-lock.json "$stamp"
fi
if ((check)); then
  node_modules/.bin/prettier --check --log-level warn "${js[@]}"
  node_modules/.bin/eslint --max-warnings 0 --no-warn-ignored "${js[@]}"
  echo "format: ${#js[@]} JavaScript files as prettier has them, and eslint finds nothing"
else
  node_modules/.bin/prettier --write --log-level warn "${js[@]}"
fi
