#!/usr/bin/env bash
# A program built against the installed library, as its users build one:
# `cmake --install` of the library's components into a temporary prefix,
# then the header and the library found by `pkg-config --cflags --libs
# tintwr` alone. Its output must be tintwr-render's, byte for byte, on a
# table of texts and options.
# Usage: installed_library_test.sh BUILD-DIR TINTWR-RENDER PROGRAM.c [CFLAGS]
set -euo pipefail
build=$1
render=$2
program=$3
read -r -a cflags <<<"${4:-}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

for component in library development; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
pc=$(find "$prefix" -name tintwr.pc)
[[ -n $pc ]] || { echo "FAIL: no tintwr.pc installed" >&2; exit 1; }
export PKG_CONFIG_PATH=${pc%/*}
# The library and its header, from their installed places only.
libdir=$(pkg-config --variable=libdir tintwr)
[[ $libdir == "$prefix"/* && -e $libdir/libtintwr.so.0 ]] \
  || { echo "FAIL: pkg-config's libdir $libdir does not hold the installed libtintwr.so.0" >&2; exit 1; }
soname=$(objdump -p "$libdir/libtintwr.so.0" | awk '$1 == "SONAME" {print $2}')
[[ $soname == libtintwr.so.0 ]] || { echo "FAIL: the soname is '$soname'" >&2; exit 1; }
# shellcheck disable=SC2046 # pkg-config's flags are words
cc -std=c99 -pedantic -Wall -Wextra -Werror "${cflags[@]}" -o "$work/render" "$program" $(pkg-config --cflags --libs tintwr) \
  -Wl,-rpath,"$libdir"
ldd "$work/render" | grep "libtintwr.so.0 => $libdir/" >/dev/null \
  || { echo "FAIL: the program does not load the installed library" >&2; ldd "$work/render" >&2; exit 1; }

printf 'Hello, world\nA second line\n\nend' >"$work/ascii.txt"
printf '色づく\tテキスト  two  blanks\r\n日本語と ASCII\r\n' >"$work/japanese.txt"
printf 'caf\xc3\xa9 e\xcc\x81 \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd \xf0\x9f\x87\xaf\xf0\x9f\x87\xb5\n\xe2\x80\x94 \xc2\xa9 \xe2\x82\xac\n' \
  >"$work/unicode.txt"
printf '\xef\xbb\xbfwith a byte-order mark\n' >"$work/bom.txt"
# Outputs of several hundred kilobytes, which the library's block grows for.
for i in $(seq 3000); do printf 'line %d: 色づくテキスト with words\n' "$i"; done >"$work/long.txt"
printf '*bold* _it_ [link](x) `code`\n# heading\n1. item | cell\n' >"$work/markdown.txt"
printf 'bell\a escape\033]0;title\a tab\t del\x7f c1 \xc2\x9b\n' >"$work/controls.txt"
printf '\x90\x46\x82\xc3\x82\xad\r\nShift_JIS \x83\x65\x83\x4c\x83\x58\x83\x67\n' >"$work/sjis.txt"

cases=(
  "tags ascii.txt"
  "tags ascii.txt --colors red,lime,blue,white"
  "tags japanese.txt --colors sunset --format span --merge"
  "tags japanese.txt --colors ocean --format bbcode --keep-blanks"
  "tags japanese.txt --colors #f00,#00f --keep-blanks"
  "tags unicode.txt --colors aurora --format ansi"
  "tags unicode.txt --format ansi --ansi-colors 256 --merge"
  "tags unicode.txt --colors rgb(255,0,0),hsl(240,100%,50%) --blend oklab"
  "tags unicode.txt --colors fire --best-fit"
  "tags bom.txt --colors candy --format span"
  "tags sjis.txt --encoding cp932 --colors forest"
  "page sjis.txt --encoding cp932 --colors forest --format span --background #102030"
  "page japanese.txt --colors ocean --font-size 10.5 --dpi 120 --italic --font-weight 700"
  "page unicode.txt --font FixedSys --font-height -20 --merge"
  "tags long.txt --colors ocean --format span"
  "page long.txt --colors sunset --merge"
  "tags markdown.txt --colors candy --format span --markdown"
  "tags markdown.txt --markdown --merge"
  "tags controls.txt --format ansi"
  "tags controls.txt --format ansi --controls raw --merge"
  "page japanese.txt --lang en-US"
  "page sjis.txt --encoding cp932 --lang ja"
  "project japanese.txt --colors sunset --background navy --font-size 9"
  "project unicode.txt --colors red"
  "project sjis.txt --encoding cp932"
)
failures=0
for c in "${cases[@]}"; do
  read -r -a args <<<"$c"
  command=${args[0]}
  input=$work/${args[1]}
  options=("${args[@]:2}")
  "$render" "$command" "${options[@]}" "$input" -o "$work/expected" 2>/dev/null
  if ! "$work/render" "$command" "${options[@]}" "$input" -o "$work/got"; then
    echo "FAIL: $c: the library failed" >&2
    failures=$((failures + 1))
  elif ! cmp -s "$work/expected" "$work/got"; then
    echo "FAIL: $c: the bytes differ from tintwr-render's" >&2
    cmp "$work/expected" "$work/got" >&2 || true
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]] || exit 1
echo "ok: ${#cases[@]} cases as tintwr-render makes them"
