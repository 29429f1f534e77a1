#!/usr/bin/env bash
# Runs one consumer test: SCRIPT.mjs against tintwr-render, in a folder of
# the build tree. The npm packages it imports come from package.json and
# package-lock.json here, installed there with `npm ci` when they change.
# Exits 77 (skipped) with one line when a reader cannot be had.
# Usage: run_consumer.sh SCRIPT TINTWR-RENDER WORK-FOLDER TOOL...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
script=$1 render=$2 work=$3
shift 3
for tool in node "$@"; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/setup.sh --test installs it)"; exit 77; }
done
mkdir -p "$work"
# Each script is replaced whole, so that a test starting beside this one
# never reads one half copied.
for file in "$here"/*.mjs; do
  cp "$file" "$work/.$$.tmp"
  mv -f "$work/.$$.tmp" "$work/$(basename "$file")"
done
if [[ $script == bbcode_* || $script == markdown_* ]]; then
  # Several tests may start at once: one checks and installs while the
  # others wait, so that none runs on a half-installed folder.
  exec 9>"$work/.npm-lock"
  flock 9
  if ! cmp -s "$here/package-lock.json" "$work/package-lock.json" || [[ ! -d $work/node_modules ]]; then
    cp "$here/package.json" "$here/package-lock.json" "$work"/
    if ! npm ci --prefix "$work" --no-audit --no-fund --loglevel=error >"$work/npm.log" 2>&1; then
      rm -f "$work/package-lock.json"
      echo "SKIP: the npm packages of tests/consumers/package.json cannot be installed: $(tail -1 "$work/npm.log")"
      exit 77
    fi
  fi
  flock -u 9
fi
# The DevTools client needs node's WebSocket: built in from node 22, behind
# a flag in node 20.
has_websocket='process.exit(typeof WebSocket === "function" ? 0 : 1)'
node_flags=()
if ! node -e "$has_websocket" 2>/dev/null; then
  node_flags=(--experimental-websocket)
  if ! node "${node_flags[@]}" -e "$has_websocket" 2>/dev/null; then
    [[ $script == chromium_* ]] && { echo "SKIP: node $(node --version) has no WebSocket (node 20 or later has)"; exit 77; }
    node_flags=()
  fi
fi
node "${node_flags[@]}" "$work/$script" "$render"
