#!/usr/bin/env bash
# Runs bench/npm_bench.mjs: packs the npm package (scripts/npm-pack.sh),
# installs it and gradient-string (bench/npm/package-lock.json) into
# build-npm/bench/, and times them against BUILD/cli/tintwr-render.
# Usage: bash bench/npm_bench.sh BUILD-DIR [--markdown] [--no-build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: bench/npm_bench.sh BUILD-DIR [--markdown] [--no-build]}
shift
pack=() markdown=()
for a in "$@"; do
  case $a in
    --no-build) pack=(--no-build) ;;
    --markdown) markdown=(--markdown) ;;
    *) echo "unknown argument $a" >&2; exit 2 ;;
  esac
done
tarball=$(realpath "$(bash scripts/npm-pack.sh "${pack[@]}")")
render=$(realpath "$build/cli/tintwr-render")
work=build-npm/bench
mkdir -p "$work"
cp bench/npm/package.json bench/npm/package-lock.json bench/npm_bench.mjs "$work"/
(cd "$work" && npm ci --no-audit --no-fund --loglevel=error >/dev/null \
  && npm install --no-save --no-audit --no-fund --loglevel=error "$tarball" >/dev/null)
# gradient-string colours only when its chalk sees a colour terminal.
(cd "$work" && FORCE_COLOR=3 node npm_bench.mjs "$render" "${markdown[@]}")
