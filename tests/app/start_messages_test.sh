#!/usr/bin/env bash
# What the program, a real process, says as it starts. Without a display:
# one line on standard error and exit status 1, never an abort or a core
# dump, and no file left behind (--help and --version answer all the same); TINTWR_DEBUG=1 adds
# the toolkit's own lines before it. With a display: none of the browser
# engine's configuration dump, unless TINTWR_DEBUG=1 asks for it.
# Usage: start_messages_test.sh PATH/TO/tintwr
set -uo pipefail
program=$1

source "$(dirname "$0")/../support/program_process.sh"
mkdir -p "$work/app" "$work/home" "$work/run" "$work/tmp" "$work/cwd"
chmod 700 "$work/run"
cp "$program" "$work/app/tintwr"
base_env=(-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u TINTWR_DEBUG -u QT_LOGGING_RULES
  HOME="$work/home" XDG_RUNTIME_DIR="$work/run" TMPDIR="$work/tmp")
no_display='ディスプレイに接続できません。 (tintwr: cannot open display)'

# --help and --version need no display: their text on standard output,
# status 0, nothing else written.
for c in "--help|^Usage: tintwr " "-h|^Usage: tintwr " "--version|^tintwr [0-9.]+$"; do
  IFS='|' read -r switch pattern <<<"$c"
  (cd "$work/cwd" && exec env "${base_env[@]}" "$work/app/tintwr" "$switch" "$work/missing.twr") \
    >"$work/out" 2>"$work/err" </dev/null
  status=$?
  [[ $status -eq 0 ]] || fail "$switch: exit status $status, stderr: $(cat "$work/err")"
  head -n 1 "$work/out" | grep -Eq "$pattern" || fail "$switch: stdout is: $(cat "$work/out")"
  [[ ! -s $work/err ]] || fail "$switch: stderr is: $(cat "$work/err")"
  left=$(find "$work/cwd" "$work/tmp" "$work/run" -mindepth 1)
  [[ -z $left ]] || fail "$switch: files left: $left"
  echo "ok: no display, $switch"
done

# name | switches
cases=(
  "plain|"
  "qt switch|-platform xcb"
  "file|$work/missing.twr"
)
for c in "${cases[@]}"; do
  IFS='|' read -r name args <<<"$c"
  # shellcheck disable=SC2086 # the switches are split as a shell would
  (cd "$work/cwd" && ulimit -c unlimited && exec env "${base_env[@]}" "$work/app/tintwr" $args) \
    >"$work/out" 2>"$work/err" </dev/null
  status=$?
  [[ $status -eq 1 ]] || fail "$name: exit status $status, stderr: $(cat "$work/err")"
  [[ $(cat "$work/err") == "$no_display" ]] || fail "$name: stderr is: $(cat "$work/err")"
  [[ ! -s $work/out ]] || fail "$name: stdout is: $(cat "$work/out")"
  left=$(find "$work/cwd" "$work/tmp" "$work/run" -mindepth 1)
  [[ -z $left ]] || fail "$name: files left: $left"
  echo "ok: no display, $name"
done

(cd "$work/cwd" && exec env "${base_env[@]}" TINTWR_DEBUG=1 "$work/app/tintwr") >"$work/out" 2>"$work/err" </dev/null
status=$?
[[ $status -eq 1 ]] || fail "debug: exit status $status"
[[ $(tail -n 1 "$work/err") == "$no_display" && $(wc -l <"$work/err") -gt 1 ]] \
  || fail "debug: stderr is: $(cat "$work/err")"
echo "ok: no display, debug"

# With a display (an X server of the test's own, as the engine logs its
# dump only where it finds a graphics backend): start_and_end LOG ENV...
# starts the program, waits (bounded) for its main window to be mapped,
# which is after its browser engine started, then ends it as the session
# would.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 10 display <&3 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
exec 3<&-
start_and_end() {
  local log=$1 i
  shift
  # (On a real X display the toolkit unloads libraries that still hold
  # blocks at the end, which a sanitizer build's leak check cannot even
  # name; our own code's leaks are checked offscreen.)
  env "${base_env[@]}" DISPLAY=":$display" QTWEBENGINE_DISABLE_SANDBOX=1 \
    ASAN_OPTIONS="new_delete_type_mismatch=0:detect_leaks=0" "$@" "$work/app/tintwr" \
    >"$log" 2>&1 </dev/null &
  local pid=$!
  for ((i = 0; i < 300; i++)); do
    xwininfo -display ":$display" -root -children | grep -q 'Velmor Tintwright' && break
    sleep 0.1
  done
  ((i < 300)) || { kill -KILL $pid; cat "$log" >&2; fail "the window did not appear"; }
  kill -TERM $pid
  wait $pid || { cat "$log" >&2; fail "the program did not end cleanly"; }
}
start_and_end "$work/quiet.log"
if grep -q 'qt.webenginecontext' "$work/quiet.log"; then fail "the browser engine's dump was shown: $(cat "$work/quiet.log")"; fi
start_and_end "$work/debug.log" TINTWR_DEBUG=1
grep -q '^qt.webenginecontext:' "$work/debug.log" || fail "TINTWR_DEBUG=1 did not show the dump: $(cat "$work/debug.log")"
echo "ok: quiet start, debug start"
