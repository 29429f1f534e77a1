# Sourced by the install tests. `as_user COMMAND... &` starts a command in
# the background (its pid in $!, as the command replaces the subshell) as a
# user who cannot write the test's read-only folders. Run as root, that is "nobody" (the
# permissions would not stop root); otherwise the user running the test.
if [[ $(id -u) -eq 0 ]]; then
  test_uid=$(id -u nobody)
  test_gid=$(id -g nobody)
  as_user() { exec setpriv --reuid="$test_uid" --regid="$test_gid" --clear-groups -- "$@"; }
else
  test_uid=$(id -u)
  test_gid=$(id -g)
  as_user() { exec "$@"; }
fi
give_to_user() { chown -R "$test_uid:$test_gid" "$@" 2>/dev/null || true; }

# wait_for PATTERN: true once a file matches the glob, polling a bounded
# number of times (the program starts its browser engine first).
wait_for() {
  local i
  for ((i = 0; i < 300; i++)); do
    compgen -G "$1" >/dev/null && return 0
    sleep 0.1
  done
  return 1
}

fail() { echo "FAIL: $*" >&2; exit 1; }

# wait_locked PID PATH: true once process PID holds a flock on PATH, as
# /proc/locks tells (a probe that takes the lock itself could race with the
# program for it).
wait_locked() {
  local i inode
  inode=$(stat -c %i "$2")
  for ((i = 0; i < 300; i++)); do
    grep -qE "FLOCK +ADVISORY +WRITE +$1 [0-9a-f]+:[0-9a-f]+:$inode " /proc/locks && return 0
    sleep 0.1
  done
  return 1
}
