#!/usr/bin/env bash
# `cmake --install` into a temporary DESTDIR: exactly the expected files,
# the icons at their sizes, the programs runnable.
# Usage: install_test.sh BUILD-DIR EXPECTED-FILE-LIST
set -euo pipefail
build=$1
expected=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
diff -u "$expected" <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) \
  || { echo "FAIL: the installed files differ from $expected" >&2; exit 1; }

for size in 16 22 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/com.velmor.tintwright.png
  file "$icon" | grep -q "PNG image data, $size x $size," || { echo "FAIL: $icon is not $size x $size" >&2; exit 1; }
done
[[ -x $root/usr/bin/tintwr && -x $root/usr/bin/tintwr-render ]] || { echo "FAIL: programs not executable" >&2; exit 1; }
"$root/usr/bin/tintwr-render" --version | grep -q '^tintwr-render ' || { echo "FAIL: tintwr-render --version" >&2; exit 1; }
echo ok
