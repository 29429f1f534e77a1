#!/usr/bin/env bash
# compare_render.sh LINUX_RENDER WINDOWS_RENDER_EXE EMULATOR
#
# Runs the Linux tintwr-render and tintwr-render.exe (under EMULATOR, Wine)
# on the same table of cases, each in a fresh copy of the same folder of
# inputs, and fails unless both give the same standard output, the same
# exit status, the same standard error (the Windows one with CR LF line
# ends) and the same files afterwards, byte for byte.
#
# A case is: NAME | STDIN | ARGUMENTS. STDIN is "-" (none), "<FILE" (the
# file) or "pipe:FILE" (the file through a pipe). In ARGUMENTS, {S} is the path
# separator: "/" on Linux, "\" on Windows (messages are compared with "\"
# read as "/").
set -uo pipefail

linux=$(realpath "$1")
windows=$(realpath "$2")
emulator=$(realpath "$3")
work=$(mktemp -d "${TMPDIR:-/tmp}/tintwr-windows-XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

# The inputs every case starts from.
inputs="$work/inputs"
mkdir -p "$inputs/sub" "$inputs/フォルダ" "$inputs/a folder"
cd "$inputs"
printf 'Hello\nworld\n' >hello.txt
printf 'Hello\r\nworld\r\n' >crlf.txt
printf 'before\x1aafter\nline two\x1a\n' >ctrlz.txt
printf '\xef\xbb\xbfWith a byte-order mark\nsecond\n' >bom.txt
printf 'blank   and\ttab\n  lead\n' >blanks.txt
printf '日本語のテキスト\n色のグラデーション\n' >ja.txt
printf '\x93\xfa\x96\x7b\x8c\xea\n\x82\xa0\x82\xa2\n' >sjis.txt
printf 'caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 \xf0\x9f\x87\xaf\xf0\x9f\x87\xb5\n' >unicode.txt
printf 'bad \xff\xfe utf-8\n' >invalid.txt
printf 'zero\0byte\n' >zero.txt
printf 'esc \x1b[31m bell \x07 lone\rcr\n' >controls.txt
printf '# title\n* item _under_ `code`\n1. one\n' >markdown.txt
printf 'a <b> & "c"\n' >markup.txt
printf '' >empty.txt
printf 'no final break' >nobreak.txt
printf 'in sub\n' >sub/in.txt
printf '絵文字の名前\n' >"😀 emoji.txt"
printf '日本語の名前\n' >日本語.txt
printf 'in a Japanese folder\n' >フォルダ/中身.txt
printf 'spaces\n' >"a folder/in file.txt"
printf 'old bytes\n' >old.html
printf 'old bytes\n' >read-only.html
chmod a-w read-only.html
ln -s old.html link.html
ln -s hello.txt linked.txt
"$linux" project --colors 'red,yellow,blue,green' --font-size 16 ja.txt -o project.twr
"$linux" project --colors ocean --background navy --italic crlf.txt -o crlf.twr
printf 'not a project' >fake.twr
cd - >/dev/null
# A text of a megabyte, read and written in many pieces; kept beside the
# cases' folders (../large.txt from each), not copied into every one.
yes '日本語と ASCII の行 with some words' | head -n 25000 >"$work/large.txt"

cases=$(cat <<'TABLE'
tags, stdin pipe                  | pipe:hello.txt | tags --colors red,blue
tags, stdin file                  | <hello.txt     | tags --colors red,blue
tags, stdin dash                  | <hello.txt     | tags --colors red,blue -
tags, file                        | -              | tags --colors red,blue hello.txt
tags, four corners                | -              | tags --colors '#f00, lime, blue, white' hello.txt
tags, one colour                  | -              | tags --colors orange hello.txt
tags, default colours             | -              | tags hello.txt
tags, preset                      | -              | tags --colors sunset ja.txt
tags, rgb and hsl                 | -              | tags --colors 'rgb(1,2,3), hsl(120, 50%, 50%)' hello.txt
tags, merge                       | -              | tags --merge --colors red hello.txt
tags, merge gradient              | -              | tags --merge --colors red,blue ja.txt
tags, span                        | -              | tags --format span --colors red,blue hello.txt
tags, span merge                  | -              | tags --format span --merge --colors red,red hello.txt
tags, bbcode                      | -              | tags --format bbcode --colors orange,purple hello.txt
tags, bbcode merge                | -              | tags --format bbcode --merge --colors orange hello.txt
tags, bbcode keep blanks          | -              | tags --format bbcode --keep-blanks blanks.txt
tags, ansi                        | -              | tags --format ansi hello.txt
tags, ansi merge                  | -              | tags --format ansi --merge --colors red,blue ja.txt
tags, ansi 256                    | -              | tags --format ansi --ansi-colors 256 --colors fire ja.txt
tags, oklab                       | -              | tags --blend oklab --colors red,blue hello.txt
tags, ansi controls visible       | -              | tags --format ansi controls.txt
tags, ansi controls raw           | -              | tags --format ansi --controls raw controls.txt
tags, markdown                    | -              | tags --markdown --colors red,blue markdown.txt
page, language                    | -              | page --lang en hello.txt
tags, keep blanks                 | -              | tags --keep-blanks --colors red,blue blanks.txt
tags, markup escaped              | -              | tags --colors red,blue markup.txt
tags, crlf file                   | -              | tags --colors red,blue crlf.txt
tags, crlf stdin                  | pipe:crlf.txt  | tags --colors red,blue
tags, ctrl-z file                 | -              | tags --colors red,blue ctrlz.txt
tags, ctrl-z stdin file           | <ctrlz.txt     | tags --colors red,blue
tags, ctrl-z stdin pipe           | pipe:ctrlz.txt | tags --colors red,blue
tags, bom file                    | -              | tags --colors red,blue bom.txt
tags, bom stdin                   | pipe:bom.txt   | tags --colors red,blue
tags, empty                       | -              | tags --colors red empty.txt
tags, empty stdin                 | <empty.txt     | tags --colors red
tags, no final break              | -              | tags --colors red,blue nobreak.txt
tags, japanese                    | -              | tags --colors red,blue ja.txt
tags, unicode kept                | -              | tags --colors red,blue unicode.txt
tags, best fit                    | -              | tags --best-fit --colors red,blue unicode.txt
tags, strict refuses              | -              | tags --strict --colors red,blue unicode.txt -o strict.html
tags, strict passes               | -              | tags --strict --colors red,blue ja.txt
tags, cp932 file                  | -              | tags --encoding cp932 --colors red,blue sjis.txt
tags, cp932 stdin                 | pipe:sjis.txt  | tags --encoding cp932 --colors red,blue
tags, cp932 merge                 | -              | tags --encoding cp932 --merge --colors red sjis.txt
tags, cp932 span                  | -              | tags --encoding cp932 --format span sjis.txt
tags, a megabyte through a pipe   | pipe:../large.txt | tags --colors sunset
page, a megabyte to a file        | <../large.txt  | page --merge --format span -o big.html
page, default                     | -              | page hello.txt
page, colours and background      | -              | page --colors '#f00, lime, blue, white' --background black hello.txt
page, font                        | -              | page --font 'Noto Serif CJK JP' --font-size 16 ja.txt
page, font height and weight      | -              | page --font-height -20 --font-weight 700 --italic hello.txt
page, dpi                         | -              | page --dpi 120 --font-size 10.5 hello.txt
page, span merge                  | -              | page --format span --merge --colors ocean ja.txt
page, keep blanks                 | -              | page --keep-blanks --colors sunset --blend oklab blanks.txt
page, cp932                       | -              | page --encoding cp932 --colors red,blue sjis.txt
page, unicode                     | -              | page --colors red,blue unicode.txt
page, crlf stdin                  | <crlf.txt      | page --colors red,blue
page, from project                | -              | page project.twr
page, project with overrides      | -              | page --font 'Noto Serif CJK JP' --colors red project.twr
page, project from stdin          | <project.twr   | page
page, project cp932               | -              | page --encoding cp932 project.twr
tags, from project                | -              | tags crlf.twr
tags, project merge               | -              | tags --merge --format span crlf.twr
project, write                    | -              | project --colors red,yellow,blue,green --font-size 16 hello.txt -o new.twr
project, from stdin               | pipe:ja.txt    | project --colors candy -o new.twr
project, crlf and ctrl-z          | -              | project ctrlz.txt -o new.twr
project, over a file              | -              | project --colors red hello.txt -o project.twr
project, to stdout                | -              | project --colors red hello.txt
project, without output           | -              | project hello.txt -o -
show, project                     | -              | show project.twr
show, crlf project                | -              | show crlf.twr
show, stdin                       | <project.twr   | show -
show, not a project               | -              | show fake.twr
show, missing                     | -              | show missing.twr
output, new file                  | -              | tags --colors red,blue hello.txt -o new.html
output, over a file               | -              | tags --colors red,blue hello.txt -o old.html
output, -oFILE                    | -              | page hello.txt -onew.html
output, --output                  | -              | page hello.txt --output new.html
output, to stdout by dash         | -              | tags hello.txt -o -
output, read-only file            | -              | tags hello.txt -o read-only.html
output, into a missing folder     | -              | tags hello.txt -o nowhere{S}new.html
output, a folder                  | -              | tags hello.txt -o sub
output, through a link            | -              | tags hello.txt -o link.html
output, over its own input        | -              | tags --colors red,blue crlf.txt -o crlf.txt
output, into a subfolder          | -              | tags hello.txt -o sub{S}new.html
output, japanese name             | -              | page ja.txt -o 出力.html
output, emoji name                | -              | page ja.txt -o '😀 out.html'
output, japanese folder           | -              | page ja.txt -o フォルダ{S}結果.html
output, folder with spaces        | -              | tags hello.txt -o 'a folder{S}out put.html'
input, backslash path             | -              | tags --colors red,blue sub{S}in.txt
input, through a link             | -              | tags --colors red,blue linked.txt
input, japanese name              | -              | tags --colors red,blue 日本語.txt
input, emoji name                 | -              | tags --colors red,blue '😀 emoji.txt'
input, japanese folder            | -              | tags フォルダ{S}中身.txt
input, folder with spaces         | -              | tags 'a folder{S}in file.txt'
input, both separators            | -              | page -o sub{S}x.html 'a folder/in file.txt'
error, missing input              | -              | tags missing.txt
error, missing in folder          | -              | tags sub{S}missing.txt
error, missing japanese           | -              | tags 無い.txt
error, input is a folder          | -              | tags sub
error, invalid utf-8              | -              | tags invalid.txt -o new.html
error, zero byte                  | -              | tags zero.txt -o new.html
error, unknown option             | -              | tags --bogus hello.txt
error, unknown command            | -              | paint hello.txt
error, no command                 | -              |
error, bad colour                 | -              | tags --colors 'notacolour' hello.txt
error, too many colours           | -              | tags --colors red,red,red,red,red hello.txt
error, bad format                 | -              | tags --format pdf hello.txt
error, ansi page                  | -              | page --format ansi hello.txt
error, bad encoding               | -              | tags --encoding latin1 hello.txt
error, project without -o         | -              | project hello.txt
error, font size and height       | -              | page --font-size 12 --font-height 16 hello.txt
error, show a text                | -              | show hello.txt
error, missing option value       | -              | tags --colors
help                              | -              | --help
version                           | -              | --version
TABLE
)

# Runs one side of a case in its own copy of the inputs: out, err, rc, files.
run_side() { # side program separator stdin args...
  local side=$1 program=$2 sep=$3 stdin=$4
  shift 4
  local dir="$work/$side"
  rm -rf "$dir"
  cp -a "$inputs" "$dir"
  local args=()
  for a in "$@"; do args+=("${a//\{S\}/$sep}"); done
  local runner=("$program")
  [[ $side == windows ]] && runner=("$emulator" "$program")
  (
    cd "$dir" || exit 99
    case "$stdin" in
      -) "${runner[@]}" "${args[@]}" </dev/null ;;
      \<*) "${runner[@]}" "${args[@]}" <"${stdin#<}" ;;
      pipe:*) cat "${stdin#pipe:}" | "${runner[@]}" "${args[@]}" ;;
    esac
  ) >"$work/$side.out" 2>"$work/$side.err"
  echo $? >"$work/$side.rc"
  (cd "$dir" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum &&
    find . -type l -printf '%p -> %l\n' | sort) >"$work/$side.files"
}

passed=0
failed=0
while IFS='|' read -r name stdin argtext; do
  name=$(echo "$name" | sed 's/ *$//')
  stdin=$(echo "$stdin" | tr -d ' ')
  [[ -z "$stdin" ]] && stdin=-
  eval "args=($argtext)"
  run_side linux "$linux" / "$stdin" "${args[@]}"
  run_side windows "$windows" '\' "$stdin" "${args[@]}"
  problems=()
  cmp -s "$work/linux.out" "$work/windows.out" || problems+=("standard output differs")
  cmp -s "$work/linux.rc" "$work/windows.rc" || problems+=("exit status $(cat "$work/linux.rc") on Linux, $(cat "$work/windows.rc") on Windows")
  cmp -s "$work/linux.files" "$work/windows.files" || problems+=("the files differ: $(diff "$work/linux.files" "$work/windows.files" | tr '\n' ' ')")
  # Windows' standard error ends its lines with CR LF, and names paths
  # with the separator it was given.
  if LC_ALL=C grep -q $'[^\r]$' "$work/windows.err" 2>/dev/null || [[ -s "$work/windows.err" && $(tail -c1 "$work/windows.err" | od -An -c | tr -d ' ') != '\n' ]]; then
    problems+=("standard error has lines without CR LF")
  fi
  if ! cmp -s "$work/linux.err" <(tr -d '\r' <"$work/windows.err" | tr '\\' '/'); then
    problems+=("standard error differs: $(diff "$work/linux.err" <(tr -d '\r' <"$work/windows.err" | tr '\\' '/') | tr '\n' ' ')")
  fi
  if [[ ${#problems[@]} -eq 0 ]]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL: $name: ${problems[*]}"
  fi
done <<<"$cases"

echo "tintwr-render.exe matched the Linux build in $passed of $((passed + failed)) cases"
[[ $failed -eq 0 && $passed -ge 80 ]]
