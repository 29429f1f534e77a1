#!/usr/bin/env bash
# Another user flips a link of theirs, att/d, between a folder of theirs and
# a folder only root may enter, while root saves a project through
# att/d/target again and again. Every save lands whole in one of the two
# folders, with the owner of the file it replaced there, and no file of that
# user ever appears outside their own folder.
# Usage: folder_swap_race_test.sh PATH/TO/tintwr-render [SAVES]
set -uo pipefail
render=$1
saves=${2:-500}

fail() { echo "FAIL: $*" >&2; exit 1; }
if [[ $(id -u) -ne 0 ]]; then
  echo "skipped: needs root to add a throwaway user and save as root"
  exit 77
fi

user=tintwr-race-$$
work=$(mktemp -d)
flipper=
cleanup() {
  [[ -n $flipper ]] && kill "$flipper" 2>/dev/null && wait "$flipper" 2>/dev/null
  userdel "$user" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
# Ended from outside (a test's time limit), it still removes the user.
trap 'exit 1' TERM INT HUP
useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin --user-group "$user" \
  || fail "cannot add the user $user"
uid=$(id -u "$user")
gid=$(id -g "$user")

chmod 755 "$work"
mkdir -p "$work/att/theirs" "$work/rootonly"
chmod 700 "$work/rootonly"
printf 'a line of the gradient text\nanother line\n' >"$work/input.txt"
"$render" project "$work/input.txt" -o "$work/expected.twr" || fail "cannot write the expected project"
printf 'theirs before' >"$work/att/theirs/target"
printf 'root before' >"$work/rootonly/target"
chown -R "$uid:$gid" "$work/att"

# The other user's side: the link is replaced in one step each time, so it
# always names one folder or the other. Bounded by count; ended when the
# saves are done.
setpriv --reuid="$uid" --regid="$gid" --clear-groups bash -c '
  cd "$1" || exit 1
  for ((i = 0; i < 10000000; i++)); do
    ln -sfn theirs d.new && mv -T d.new d
    ln -sfn ../rootonly d.new && mv -T d.new d
  done' flipper "$work/att" &
flipper=$!
for ((i = 0; i < 500; i++)); do
  [[ -L $work/att/d ]] && break
  sleep 0.01
done
[[ -L $work/att/d ]] || fail "the other user's link never appeared"

inode() { stat -c %i "$1"; }
landed_theirs=0
landed_root=0
for ((i = 0; i < saves; i++)); do
  theirs=$(inode "$work/att/theirs/target")
  root=$(inode "$work/rootonly/target")
  "$render" project "$work/input.txt" -o "$work/att/d/target" 2>"$work/err" \
    || fail "save $i failed: $(cat "$work/err")"
  changed=()
  [[ $(inode "$work/att/theirs/target") != "$theirs" ]] && changed+=("att/theirs") && ((landed_theirs++))
  [[ $(inode "$work/rootonly/target") != "$root" ]] && changed+=("rootonly") && ((landed_root++))
  [[ ${#changed[@]} -eq 1 ]] || fail "save $i replaced ${#changed[@]} files: ${changed[*]}"
  cmp -s "$work/expected.twr" "$work/${changed[0]}/target" || fail "save $i left ${changed[0]}/target torn"
  [[ $(stat -c %u "$work/att/theirs/target") == "$uid" ]] || fail "save $i: their file is no longer theirs"
  [[ $(stat -c %u "$work/rootonly/target") == 0 ]] || fail "save $i: root's file is no longer root's"
  leaked=$(find "$work" -path "$work/att" -prune -o -user "$user" -print)
  [[ -z $leaked ]] || fail "save $i: a file of $user outside their folder: $leaked"
done
for folder in att/theirs rootonly; do
  left=$(ls -A "$work/$folder")
  [[ $left == target ]] || fail "files left in $folder: $left"
done
echo "$saves saves: $landed_theirs in the other user's folder, $landed_root in root's, none astray"
# Both folders must have been hit, or the race was never run.
((landed_theirs > 0 && landed_root > 0)) || fail "the link never moved during the saves"
