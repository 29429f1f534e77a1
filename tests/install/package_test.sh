#!/usr/bin/env bash
# The Debian package: built by CPack from the build folder, checked by
# lintian, its fields, files and licence checked, unpacked into a temporary
# root, its programs run from there, its desktop entry and metainfo
# validated.
# The C library's two packages are checked with it.
# Usage: package_test.sh BUILD-DIR EXPECTED-FILE-LIST LICENSE
set -uo pipefail
build=$1
expected=$2
licence=$3
source "$(dirname "$0")/run_as_user.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log"; fail "cpack"; }
debs=("$work"/out/velmor-tintwright_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "no single velmor-tintwright_*.deb in $(ls "$work/out")"
deb=${debs[0]}
# The C library as Debian ships libraries: the shared library in a package
# named after its soname, its development files beside it.
libdeb=$(echo "$work"/out/libtintwr0_*.deb)
devdeb=$(echo "$work"/out/libtintwr-dev_*.deb)
[[ -f $libdeb && -f $devdeb ]] || fail "no libtintwr0 and libtintwr-dev packages in $(ls "$work/out")"
all=("$deb" "$libdeb" "$devdeb")

[[ $(dpkg-deb -f "$deb" Package) == velmor-tintwright ]] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6webenginewidgets6 libqt6webenginecore6-bin libstdc++6 libc6 \
  fonts-noto-cjk fonts-symbola qt6-translations-l10n; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
twice=$(tr ',' '\n' <<<"$depends" | awk '{ print $1 }' | sort | uniq -d)
[[ -z $twice ]] || fail "Depends names a package twice: $twice in $depends"
version=$(dpkg-deb -f "$deb" Version)
[[ $(dpkg-deb -f "$libdeb" Section) == libs && $(dpkg-deb -f "$devdeb" Section) == libdevel ]] \
  || fail "the library's sections: $(dpkg-deb -f "$libdeb" Section), $(dpkg-deb -f "$devdeb" Section)"
[[ $(dpkg-deb -f "$libdeb" Depends) != *qt6* ]] || fail "the library depends on Qt: $(dpkg-deb -f "$libdeb" Depends)"
[[ $(dpkg-deb -f "$devdeb" Depends) == *"libtintwr0 (= $version)"* ]] \
  || fail "libtintwr-dev's Depends: $(dpkg-deb -f "$devdeb" Depends)"
mkdir "$work/control"
dpkg-deb -e "$libdeb" "$work/control"
grep -qx "libtintwr 0 libtintwr0 (= $version)" "$work/control/shlibs" || fail "libtintwr0's shlibs: $(cat "$work/control/shlibs")"
grep -qs ldconfig "$work"/control/triggers "$work"/control/postinst || fail "libtintwr0 does not run ldconfig"
# What apt would do with them on this system: every dependency resolvable.
apt-get install --simulate "${all[@]}" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install --simulate"; }
diff -u "$expected" <(for d in "${all[@]}"; do dpkg-deb -c "$d"; done | awk '$1 !~ /^d/ { print $6 }' \
  | sed 's|^\./||' | LC_ALL=C sort) || fail "the packages' files differ from $expected"
dpkg-deb -c "$libdeb" | awk '$1 !~ /^d/ { print $6 }' | grep '/include/\|\.pc$\|\.so$' >/dev/null \
  && fail "libtintwr0 holds development files"

# lintian as an ordinary user (it warns about root): no error, no warning;
# informational tags may remain.
mkdir "$work/lintian"
cp "${all[@]}" "$work/lintian/"
chmod 755 "$work/lintian"
chmod 644 "$work"/lintian/*.deb
(as_user env HOME="$work" lintian -EvIL +pedantic --fail-on error,warning "$work"/lintian/*.deb) \
  >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log"; fail "lintian"; }
if grep -E '^[EW]: ' "$work/lintian.log"; then fail "lintian reports errors or warnings"; fi

root=$work/root
dpkg -x "$deb" "$root"
chmod 755 "$root"
bin=$root/usr/bin

# The licence: the machine-readable copyright file says MIT, with LICENSE's
# copyright line and its text; the metainfo says MIT too.
copyright=$root/usr/share/doc/velmor-tintwright/copyright
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
  || fail "copyright is not in the copyright format"
holder=$(sed -n 's/^Copyright (c) //p' "$licence")
grep -qx "Copyright: $holder" "$copyright" || fail "copyright lacks \"Copyright: $holder\""
[[ $(grep -cx 'License: MIT' "$copyright") -eq 2 ]] || fail "copyright does not name MIT for the files and give its text"
diff -u <(sed '1,/^Copyright (c)/d' "$licence" | sed '/./,$!d') \
  <(sed '1,/^Files:/d' "$copyright" | sed '1,/^License: MIT$/d' | sed '1,/^License: MIT$/d' | sed 's/^ //; s/^\.$//') \
  || fail "copyright's licence text differs from LICENSE"
grep -q '<project_license>MIT</project_license>' "$root/usr/share/metainfo/com.velmor.tintwright.metainfo.xml" \
  || fail "the metainfo's licence is not MIT"

[[ $("$bin/tintwr-render" --version) == "tintwr-render $(dpkg-deb -f "$deb" Version)" ]] \
  || fail "tintwr-render --version: $("$bin/tintwr-render" --version)"
printf 'ab' | "$bin/tintwr-render" tags --colors '#ff0000,#0000ff,#ff0000,#0000ff' >"$work/tags"
printf '<font color="#ff0000">a</font><font color="#0000ff">b</font><br>\r\n' >"$work/tags.expected"
cmp "$work/tags.expected" "$work/tags" || fail "tintwr-render tags gave: $(cat "$work/tags")"

desktop-file-validate "$root/usr/share/applications/com.velmor.tintwright.desktop" || fail "desktop-file-validate"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/com.velmor.tintwright.metainfo.xml" \
  || fail "appstreamcli validate"

# The MIME type: the database built from the package's file knows .twr by
# name and "TWRF" and a zero byte at the start by content.
cp -r "$root/usr/share/mime" "$work/mime"
update-mime-database "$work/mime" >/dev/null || fail "update-mime-database"
grep -qx '50:application/x-tintwright-project:\*.twr' "$work/mime/globs2" || fail "no *.twr glob: $(cat "$work/mime/globs2")"
printf 'MIME-Magic\000\n[60:application/x-tintwright-project]\n>0=\000\004TWRF\n1>4=\000\001\000\n' >"$work/magic.expected"
cmp "$work/magic.expected" "$work/mime/magic" || fail "the magic rule is not \"TWRF\" and a zero byte"

# The program from the unpacked package, started by a user who cannot write
# its folder, comes up, and ends cleanly on SIGTERM with its settings in
# the user's configuration folder.
home=$work/home
mkdir -p "$home" "$work/run"
give_to_user "$home" "$work/run"
chmod 700 "$work/run"
as_user env -u XDG_CONFIG_HOME HOME="$home" XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen \
  QTWEBENGINE_DISABLE_SANDBOX=1 "$bin/tintwr" >"$work/tintwr.log" 2>&1 &
pid=$!
wait_for "$work/run/tintwr-??????.tmp" || { kill -KILL $pid; cat "$work/tintwr.log"; fail "the program did not come up"; }
kill -TERM $pid
wait $pid || { cat "$work/tintwr.log"; fail "the program did not end cleanly"; }
[[ -f $home/.config/tintwr/tintwr.ini ]] || fail "no settings in $home/.config/tintwr"
[[ $(ls -A "$bin") == $'tintwr\ntintwr-render' ]] || fail "files written beside the program: $(ls -A "$bin")"
echo ok
