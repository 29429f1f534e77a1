# Sourced by the tests that run the program as a real process: fail(), a
# temporary folder $work removed at exit, and the options a sanitizer build
# of the program needs (the browser engine's and fontconfig's own leaks and
# mismatched deletes are not ours).
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'leak:libQt6WebEngineCore.so\nleak:libfontconfig.so\n' >"$work/lsan.supp"
export LSAN_OPTIONS="suppressions=$work/lsan.supp" ASAN_OPTIONS="new_delete_type_mismatch=0"
