#!/usr/bin/env bash
# The npm package: builds the WebAssembly module (scripts/web.sh --build),
# puts it with the JavaScript, the declarations and the read-me of
# npm/package/ into build-npm/package/, and packs that into
# build-npm/tintwr-<version>.tgz, the version being the project's (its first
# three numbers: npm versions have three). Prints the tarball's path last.
#
#   bash scripts/npm-pack.sh            build, then pack
#   bash scripts/npm-pack.sh --no-build pack what build-web/ holds
set -euo pipefail
cd "$(dirname "$0")/.."

build=1
[[ ${1:-} == --no-build ]] && build=0
if [[ $build -eq 1 ]]; then
  bash scripts/web.sh --build >/dev/null
fi
module=build-web/wasm/npm/tintwr_module.mjs
wasm=build-web/wasm/npm/tintwr_module.wasm
[[ -f $module && -f $wasm ]] || { echo "npm-pack: no $module: run without --no-build" >&2; exit 1; }

version=$(sed -n 's/^project(VelmorTintwright VERSION \([0-9]*\.[0-9]*\.[0-9]*\).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || { echo "npm-pack: no project version in CMakeLists.txt" >&2; exit 1; }

stage=build-npm/package
rm -rf "$stage"
mkdir -p "$stage"
cp -r npm/package/. "$stage/"
cp LICENSE "$stage/LICENSE"
cp "$module" "$stage/tintwr_module.js"
# The WebAssembly's bytes as a script of their own: a bundler, a browser
# and Node.js all load them as an ordinary import, and nothing is fetched.
{
  printf '// The WebAssembly of tintwr_module.js, in base64.\nexport const wasmBase64 =\n  "'
  base64 -w0 "$wasm"
  printf '";\n'
} >"$stage/tintwr_wasm.js"
node -e '
  const fs = require("fs");
  const [file, version] = process.argv.slice(1);
  const p = JSON.parse(fs.readFileSync(file, "utf8"));
  p.version = version;
  fs.writeFileSync(file, JSON.stringify(p, null, 2) + "\n");
' "$stage/package.json" "$version"
chmod 755 "$stage/bin/tintwr.js"
rm -f build-npm/tintwr-*.tgz
(cd build-npm && npm pack --silent ./package >/dev/null)
tarball=build-npm/tintwr-$version.tgz
[[ -f $tarball ]] || { echo "npm-pack: npm pack made no $tarball" >&2; exit 1; }
echo "$tarball"
