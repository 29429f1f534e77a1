#!/usr/bin/env bash
# Draws the README's two pictures from a build: docs/window.png, the desktop
# program's window with a sample project open (under a private Xvfb), and
# docs/page.png, the page tintwr-render makes of the same project (drawn by
# headless Chromium). Fails when either cannot be drawn. A picture is
# replaced only when its pixels changed, so an unchanged build leaves the
# tree clean.
#   usage: screenshots.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/pictures.sh"

build=$(realpath "${1:?usage: screenshots.sh BUILD_DIR}")
docs=$(realpath "$(dirname "$0")/../docs")
tintwr=$build/app/tintwr
render=$build/cli/tintwr-render
for tool in Xvfb xwininfo xwd xwdtopnm pnmtopng pngtopnm chromium; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# The program and everything it writes live in the temporary folder: its
# settings file stands beside it, so every run starts from the defaults.
mkdir -p "$work/app" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
cp "$tintwr" "$work/app/tintwr"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/runtime
export LANG=C.UTF-8 TZ=UTC
unset WAYLAND_DISPLAY

printf '%s\n' 'Velmor Tintwright' '一文字ずつ、四隅の色から' 'グラデーションを作ります。' \
  'Every character gets its own colour,' 'blended from the four corners.' >"$work/sample.txt"
colours='#e6283c, #fac828, #285ae6, #28b464'
"$render" project --colors "$colours" --font-size 16 "$work/sample.txt" -o "$work/サンプル.twr"

# The window, under an X server of its own on a free display number.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 800x560x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r -t 10 display <&3 || { echo "screenshots: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
exec 3<&-
export DISPLAY=:$display
QT_QPA_PLATFORM=xcb "$work/app/tintwr" "$work/サンプル.twr" >"$work/tintwr.log" 2>&1 &
app_pid=$!

# Wait for the main window to be mapped, then for it to be drawn and to
# stop changing (the browser engine starts behind it): bounded by rounds.
window=
for _ in $(seq 100); do
  window=$(xwininfo -root -children 2>/dev/null | awk '/サンプル\.twr/ { print $1; exit }')
  [[ -n "$window" ]] && xwininfo -id "$window" | grep -q 'IsViewable' && break
  window=
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$window" ]]; then
  echo "screenshots: the window did not appear" >&2
  cat "$work/tintwr.log" >&2
  exit 1
fi
previous=
for _ in $(seq 50); do
  sleep 0.2
  xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng >"$work/window.png" 2>/dev/null || continue
  current=$(pngtopnm "$work/window.png" | md5sum)
  [[ "$current" == "$previous" ]] && drawn "$work/window.png" && break
  previous=$current
done
drawn "$work/window.png" || { echo "screenshots: the window was not drawn" >&2; exit 1; }
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=

# The page, as a browser shows it.
"$render" page --font 'Noto Sans CJK JP' "$work/サンプル.twr" -o "$work/page.html"
sandbox=()
[[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
chromium --headless --disable-gpu --disable-quic --no-first-run --disable-background-networking \
  --disable-component-update --disable-sync --user-data-dir="$work/chromium" "${sandbox[@]}" \
  --hide-scrollbars --window-size=520,200 --screenshot="$work/page.png" "file://$work/page.html" \
  >"$work/chromium.log" 2>&1 </dev/null || true
drawn "$work/page.png" || { echo "screenshots: the page was not drawn" >&2; cat "$work/chromium.log" >&2; exit 1; }

mkdir -p "$docs"
keep "$work/window.png" "$docs/window.png"
keep "$work/page.png" "$docs/page.png"
