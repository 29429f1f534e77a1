#!/usr/bin/env bash
# The desktop program timed where the user waits, on an X server of its own
# (Xvfb) with the real X11 clipboard: bench_desktop's actions on projects of
# 1, 16 and 64 MB and of one line of 16 and 200 MB, then the start-up of the
# installed-style program (tintwr) to its mapped window, over several runs.
#   usage: desktop_bench.sh BUILD_DIR [SIZE ...]   (sizes as bench_desktop takes them)
set -euo pipefail

build=$(realpath "${1:?usage: desktop_bench.sh BUILD_DIR [SIZE ...]}")
shift
for tool in Xvfb xwininfo xclip; do
  command -v "$tool" >/dev/null || { echo "desktop_bench: $tool is missing (scripts/setup.sh --test)" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime LANG=C.UTF-8
unset WAYLAND_DISPLAY

exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display <&3 || { echo "desktop_bench: Xvfb did not start" >&2; exit 1; }
exec 3<&-
export DISPLAY=:$display QT_QPA_PLATFORM=xcb

# What the toolkit and the engine print on start is left out.
"$build/bench/bench_desktop" "$@" 2>"$work/bench.log" | grep -v '^js:' || {
  echo "desktop_bench: bench_desktop failed" >&2
  tail -20 "$work/bench.log" >&2
  exit 1
}

# Start-up: from the process's start until its main window is mapped, the
# program copied into a folder of its own so that every run starts from
# the defaults.
mkdir -p "$work/app"
cp "$build/app/tintwr" "$work/app/tintwr"
times=()
for run in 1 2 3 4 5 6 7; do
  rm -f "$work/app/tintwr.ini"
  start=$(date +%s.%N)
  "$work/app/tintwr" >/dev/null 2>&1 &
  pid=$!
  mapped=
  for _ in $(seq 2000); do
    if xwininfo -root -children 2>/dev/null | grep -q 'Velmor Tintwright'; then
      id=$(xwininfo -root -children | awk '/Velmor Tintwright/ { print $1; exit }')
      xwininfo -id "$id" 2>/dev/null | grep -q IsViewable && { mapped=$(date +%s.%N); break; }
    fi
    sleep 0.005
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [[ -n "$mapped" ]] && times+=("$(awk -v a="$start" -v b="$mapped" 'BEGIN { printf "%.4f", b - a }')")
  sleep 0.5
done
printf '%s\n' "${times[@]}" | sort -n | awk '
  { t[NR] = $1 }
  END {
    if (NR == 0) { print "start-up: the window never appeared"; exit 1 }
    printf "start-up to a mapped window: median %.3f s (min %.3f, max %.3f, %d runs)\n", t[int((NR + 1) / 2)], t[1], t[NR], NR
  }'
