#!/usr/bin/env bash
# Fails each file call of three of the program's writes in turn, one call
# per run, under fiu-run: a project saved by tintwr-render, the settings a
# run writes at its end and the preview page. A failure before the new file
# is in place leaves the old file byte for byte, with its owner and mode,
# and nothing beside it; one after (the folder's sync) leaves the new file
# whole; either way the failure is reported: exit status 1 and the program's
# message. Only steps that may fail without harm (cleaning up after killed
# saves, closing what was only read, the settings' lock) may be absorbed,
# and then the new file is in place, whole.
# Usage: fault_injection_test.sh FIU-RUN FAULT-CALLS.so TINTWR-RENDER STORAGE-WRITE-PROBE
set -uo pipefail
fiu_run=$1
shim=$2
render=$3
probe=$4

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# In the sanitizer build, the address sanitizer's runtime must come before
# libfiu's, which wraps the allocation functions too.
asan=$(ldd "$render" | awk '/libasan/ { print $3 }')
export TINTWR_PRELOAD_FIRST=$asan

# point and the errno it fails with: every file call a write makes; libfiu's
# POSIX library wraps write, fsync and close, tintwr_fault_calls the rest.
points=(
  "posix/io/oc/open 5"
  "posix/io/oc/openat 5"
  "posix/io/stat/fstatat 5"
  "posix/io/stat/faccessat 5"
  "posix/io/lock/flock 5"
  "posix/io/perm/fchown 5"
  "posix/io/perm/fchmod 5"
  "posix/io/rw/write 28"
  "posix/io/sync/fsync 5"
  "posix/io/oc/close 5"
  "posix/io/dir/linkat 5"
  "posix/io/dir/renameat 5"
)
absorbable=" posix/io/oc/openat posix/io/stat/fstatat posix/io/oc/close "
# The settings are written under a lock between processes when it can be
# had; without it (its file cannot be opened or locked) they are still
# replaced in one step.
absorbable_settings=" posix/io/oc/open posix/io/lock/flock "
declare -A reason=([5]="Input/output error" [28]="No space left on device")
declare -A cause=([5]="へのｱｸｾｽ中にﾊｰﾄﾞｳｪｱ I/O ｴﾗｰが報告されました。" [28]="へのｱｸｾｽ中にﾃﾞｨｽｸがいっぱいになりました。")

printf 'a line of the gradient text\nanother line\n' >"$work/input.txt"

# command WRITER TARGET: the write itself, into the array cmd.
command() {
  case $1 in
    project) cmd=("$render" project "$work/input.txt" -o "$2") ;;
    settings | preview) cmd=("$probe" "$1" "$2") ;;
  esac
}

# The old file of each writer; root saves another user's project and
# settings, so that their owner is given back (fchown).
other=$(id -u)
[[ $other -eq 0 ]] && other=65534
declare -A old_bytes=([project]="an old project" [settings]=$'[Other]\r\nKey=1\r\n' [preview]="an old page")
declare -A old_owner=([project]=$other [settings]=$other [preview]=$(id -u))
declare -A old_mode=([project]=640 [settings]=644 [preview]=600)

# reset WRITER DIR: the old file alone in DIR.
reset() {
  rm -rf "$2"
  mkdir -p "$2"
  printf '%s' "${old_bytes[$1]}" >"$2/target"
  chown "${old_owner[$1]}" "$2/target"
  chmod "${old_mode[$1]}" "$2/target"
  cp -p "$2/target" "$work/old"
}

runs=0
declare -A synced_folder=()
for writer in project settings preview; do
  dir=$work/$writer
  # What the write makes of the old file when nothing fails.
  reset "$writer" "$dir"
  command "$writer" "$dir/target"
  "${cmd[@]}" 2>"$work/err" || fail "$writer: fails without faults: $(cat "$work/err")"
  cp "$dir/target" "$work/new"
  want_meta="${old_owner[$writer]} ${old_mode[$writer]}"
  for p in "${points[@]}"; do
    read -r point err <<<"$p"
    for ((n = 0; ; n++)); do
      ((n < 40)) || fail "$writer: $point still failing at call $n"
      reset "$writer" "$dir"
      rm -f "$work/report"
      TINTWR_FAIL_CALL="$point $n $err" TINTWR_FAIL_REPORT="$work/report" \
        "$fiu_run" -x -f "" bash -c 'LD_PRELOAD="$TINTWR_PRELOAD_FIRST $LD_PRELOAD $0" exec "$@"' "$shim" "${cmd[@]}" >/dev/null 2>"$work/err" </dev/null
      rc=$?
      ((runs++))
      what="$writer: $point call $n"
      if [[ ! -s $work/report ]]; then
        # The write makes no such call: done with this point.
        [[ $rc -eq 0 ]] || fail "$what: failed though nothing was injected: $(cat "$work/err")"
        break
      fi
      # (The settings' lock between processes stays beside them.)
      [[ $(ls -A "$dir" | grep -vx target.lock) == target ]] || fail "$what: left $(ls -A "$dir" | tr '\n' ' ')"
      [[ "$(stat -c '%u %a' "$dir/target")" == "$want_meta" ]] \
        || fail "$what: the file's owner and mode are $(stat -c '%u %a' "$dir/target"), not $want_meta"
      if [[ $rc -eq 0 ]]; then
        [[ $absorbable == *" $point "* || ($writer == settings && $absorbable_settings == *" $point "*) ]] \
          || fail "$what: reported success"
        cmp -s "$dir/target" "$work/new" || fail "$what: reported success, but the file is not the new one"
        continue
      fi
      [[ $rc -eq 1 ]] || fail "$what: exit status $rc: $(cat "$work/err")"
      if grep -q "renamed=1" "$work/report"; then
        [[ $point == posix/io/sync/fsync ]] && synced_folder[$writer]=1
        cmp -s "$dir/target" "$work/new" || fail "$what: after the new file was in place, it is not whole"
      else
        cmp -s "$dir/target" "$work/old" || fail "$what: the old file was changed"
      fi
      message=$(cat "$work/err")
      case $writer in
        project) expected="tintwr-render: cannot write '$dir/target': ${reason[$err]}" ;;
        # The program has no word for settings it could not write, nor for a
        # page it could not open.
        settings) expected="" ;;
        preview) expected="$dir/target ${cause[$err]}" ;;
      esac
      # A failure that reaches the project's input first (where open() is
      # wrapped: builds without the checked functions) is told as such.
      [[ $writer == project && $message == "tintwr-render: cannot read '$work/input.txt': ${reason[$err]}" ]] \
        && continue
      [[ $message == "$expected" || ($writer == preview && -z $message) ]] \
        || fail "$what: said '$message', not '$expected'"
    done
  done
done
# The files kept on the disk are flushed and so is their folder, after the
# rename; the preview page is neither.
for writer in project settings; do
  [[ -n ${synced_folder[$writer]:-} ]] || fail "$writer: the folder was not synced after the rename"
done
[[ -z ${synced_folder[preview]:-} ]] || fail "preview: the page's folder was synced"
echo "ok: $runs runs, each with one file call failed"
