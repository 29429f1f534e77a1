#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR: exactly the expected files
# (no caches: those are the package manager's), the icons at their sizes,
# the programs runnable. Then a live install (no DESTDIR) into a temporary
# prefix: its MIME, desktop-entry and icon caches are made, and a desktop
# looking only there knows a project file by name and by content; the
# uninstall then removes every file, the caches included.
# Usage: install_test.sh BUILD-DIR EXPECTED-FILE-LIST
set -euo pipefail
build=$1
expected=$2
root=$(mktemp -d)
live=$(mktemp -d)
trap 'rm -rf "$root" "$live"' EXIT

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
diff -u "$expected" <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) \
  || { echo "FAIL: the installed files differ from $expected" >&2; exit 1; }

for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/com.velmor.tintwright.png
  file "$icon" | grep "PNG image data, $size x $size," >/dev/null || { echo "FAIL: $icon is not $size x $size" >&2; exit 1; }
done
[[ -x $root/usr/bin/tintwr && -x $root/usr/bin/tintwr-render ]] || { echo "FAIL: programs not executable" >&2; exit 1; }
"$root/usr/bin/tintwr-render" --version | grep '^tintwr-render ' >/dev/null || { echo "FAIL: tintwr-render --version" >&2; exit 1; }
cmake --install "$build" --prefix "$live/prefix" >"$live/install.log" 2>&1 \
  || { cat "$live/install.log" >&2; echo "FAIL: live install" >&2; exit 1; }
share=$live/prefix/share
[[ -s $share/mime/mime.cache ]] || { echo "FAIL: no MIME cache in $share/mime" >&2; exit 1; }
grep -qx 'application/x-tintwright-project=com.velmor.tintwright.desktop;' "$share/applications/mimeinfo.cache" \
  || { echo "FAIL: the desktop entries' cache lacks the project type" >&2; exit 1; }
gtk-update-icon-cache --validate "$share/icons/hicolor" \
  || { echo "FAIL: no valid icon cache in $share/icons/hicolor" >&2; exit 1; }
mkdir "$live/home"
printf 'TWRF\0\1\0\0' >"$live/named.twr"
printf 'TWRF\0\1\0\0' >"$live/unnamed"
for file in named.twr unnamed; do
  type=$(XDG_DATA_DIRS=$share XDG_DATA_HOME=$live/home gio info -a standard::content-type "$live/$file" \
    | sed -n 's/^ *standard::content-type: //p')
  [[ $type == application/x-tintwright-project ]] || { echo "FAIL: $file is $type" >&2; exit 1; }
done

# The README's uninstall: no file of the install left, and no cache that
# still names one.
cmake -P "$build/uninstall.cmake" >"$live/uninstall.log" 2>&1 \
  || { cat "$live/uninstall.log" >&2; echo "FAIL: uninstall" >&2; exit 1; }
left=$(find "$live/prefix" -type f -o -type l)
[[ -z $left ]] || { echo "FAIL: left after the uninstall: $left" >&2; exit 1; }
echo ok
