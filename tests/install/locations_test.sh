#!/usr/bin/env bash
# Where the program keeps its settings and its preview file, started as a
# real process from a folder that can or cannot be written, with and without
# the base-directory variables. Usage: locations_test.sh PATH/TO/tintwr
set -uo pipefail
program=$1
source "$(dirname "$0")/run_as_user.sh"
source "$(dirname "$0")/../support/program_process.sh"
chmod 755 "$work"

# One case: NAME FOLDER-MODE CONFIG-HOME RUNTIME-DIR EXPECTED-INI EXPECTED-PREVIEW
# ("-" leaves a variable unset; paths are below the case's folder; the
# preview is a glob, or "app" for the file beside the program, which the
# program marks with a lock on that folder).
cases=(
  "writable     755 -    run  app/tintwr.ini              app"
  "ro-config    555 cfg  run  cfg/tintwr/tintwr.ini       run/tintwr-??????.tmp"
  "ro-home      555 -    run  home/.config/tintwr/tintwr.ini run/tintwr-??????.tmp"
  "ro-noruntime 555 -    -    home/.config/tintwr/tintwr.ini tmp/tintwr-??????/tintwr.tmp"
  "shared       777 cfg  run  cfg/tintwr/tintwr.ini       run/tintwr-??????.tmp"
)

for c in "${cases[@]}"; do
  read -r name mode config runtime ini preview <<<"$c"
  dir=$work/$name
  mkdir -p "$dir/app" "$dir/home" "$dir/run" "$dir/tmp"
  cp "$program" "$dir/app/tintwr"
  give_to_user "$dir"
  chmod 700 "$dir/run"
  chmod "$mode" "$dir/app"
  # In a folder that everyone may write, someone planted links at the
  # program's names: none of them may be followed.
  if [[ $mode == 777 ]]; then
    echo victim >"$dir/victim"
    for n in tintwr.tmp tintwr.ini tintwr.ini.lock; do ln -s "$dir/victim-$n" "$dir/app/$n"; done
    ln -sf "$dir/victim" "$dir/app/tintwr.tmp"
  fi

  env_args=(-u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR HOME="$dir/home" TMPDIR="$dir/tmp"
    QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1)
  [[ $config != - ]] && env_args+=(XDG_CONFIG_HOME="$dir/$config")
  [[ $runtime != - ]] && env_args+=(XDG_RUNTIME_DIR="$dir/$runtime")

  as_user env "${env_args[@]}" "$dir/app/tintwr" >"$dir/log" 2>&1 &
  pid=$!
  if [[ $preview == app ]]; then
    wait_locked $pid "$dir/app" || { kill -KILL $pid; cat "$dir/log"; fail "$name: the folder was not locked"; }
    ! compgen -G "$dir/run/tintwr-??????.tmp" >/dev/null || fail "$name: a file of its own although the folder can be written"
  else
    wait_for "$dir/$preview" || { kill -KILL $pid; cat "$dir/log"; fail "$name: no preview file $preview"; }
    found=$(compgen -G "$dir/$preview" | head -1)
    [[ $(stat -c %a "$found") == 600 ]] || fail "$name: $found has mode $(stat -c %a "$found")"
  fi
  kill -TERM $pid
  wait $pid
  rc=$?
  [[ $rc -eq 0 ]] || { cat "$dir/log"; fail "$name: exit status $rc after SIGTERM"; }
  [[ -f $dir/$ini ]] || fail "$name: no settings file $ini"
  grep -q '^Window=' "$dir/$ini" || fail "$name: $ini lacks the window placement"
  [[ $preview == app ]] || ! compgen -G "$dir/$preview" >/dev/null || fail "$name: $preview left behind at exit"
  if [[ $name == ro-noruntime ]]; then
    ! compgen -G "$dir/tmp/tintwr-??????" >/dev/null || fail "$name: private folder left behind: $(ls -A "$dir/tmp")"
  fi
  if [[ $mode == 555 ]]; then
    [[ $(ls -A "$dir/app") == tintwr ]] || fail "$name: files written beside the program: $(ls -A "$dir/app")"
  fi
  if [[ $mode == 777 ]]; then
    [[ $(cat "$dir/victim") == victim ]] || fail "$name: a planted link was written through"
    ! compgen -G "$dir/victim-*" >/dev/null || fail "$name: a file made through a planted link"
    for n in tintwr.tmp tintwr.ini tintwr.ini.lock; do [[ -L $dir/app/$n ]] || fail "$name: $n replaced"; done
  fi
  chmod 755 "$dir/app"
  echo "ok: $name"
done

# Two copies from one writable folder: the first holds the preview file
# beside the program, the second gets one of its own; each removes only the
# file it wrote, so a page that someone else put beside the program stays.
dir=$work/two
mkdir -p "$dir/app" "$dir/home" "$dir/run" "$dir/tmp"
cp "$program" "$dir/app/tintwr"
give_to_user "$dir"
chmod 700 "$dir/run" "$dir/tmp"
env_args=(-u XDG_CONFIG_HOME HOME="$dir/home" XDG_RUNTIME_DIR="$dir/run" TMPDIR="$dir/tmp"
  QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1)
as_user env "${env_args[@]}" "$dir/app/tintwr" >"$dir/log-a" 2>&1 &
first=$!
wait_locked $first "$dir/app" || { kill -KILL $first; fail "two: the first copy took no lock"; }
as_user env "${env_args[@]}" "$dir/app/tintwr" >"$dir/log-b" 2>&1 &
second=$!
wait_for "$dir/run/tintwr-??????.tmp" || { kill -KILL $first $second; fail "two: the second copy has no file of its own"; }
own=$(compgen -G "$dir/run/tintwr-??????.tmp")
echo "a page of someone else's" >"$dir/app/tintwr.tmp"
kill -TERM $second
wait $second || fail "two: the second copy failed"
[[ -f $dir/app/tintwr.tmp ]] || fail "two: the second copy removed the first one's preview file"
[[ ! -e $own ]] || fail "two: the second copy left its own file behind"
kill -TERM $first
wait $first || fail "two: the first copy failed"
[[ $(cat "$dir/app/tintwr.tmp") == "a page of someone else's" ]] || fail "two: the first copy removed a file it never wrote"
rm -f "$dir/app/tintwr.tmp"
echo "ok: two copies"

# A copy that was killed holds nothing any more: the next copy takes the
# preview file beside the program again.
as_user env "${env_args[@]}" "$dir/app/tintwr" >"$dir/log-c" 2>&1 &
killed=$!
wait_locked $killed "$dir/app" || { kill -KILL $killed; fail "killed: no lock"; }
kill -KILL $killed
wait $killed
as_user env "${env_args[@]}" "$dir/app/tintwr" >"$dir/log-d" 2>&1 &
next=$!
wait_locked $next "$dir/app" || { kill -KILL $next; fail "killed: the next copy did not take the folder"; }
! compgen -G "$dir/run/tintwr-??????.tmp" >/dev/null || fail "killed: the next copy took a file of its own"
kill -TERM $next
wait $next || fail "killed: the next copy failed"
# The font alias file: one, which every copy rewrites, nothing in $TMPDIR.
fonts=$(compgen -G "$dir/run/tintwr-fonts-*.conf" | wc -l)
[[ $fonts -eq 1 ]] || fail "killed: $fonts font alias files in the runtime folder"
[[ -z $(ls -A "$dir/tmp") ]] || fail "killed: left in the temporary folder: $(ls -A "$dir/tmp")"
echo "ok: after a killed copy"

# Root, from a folder of its own that nobody else may write (as an install
# prefix is): nothing beside the program; its settings and its page go to
# its own folders.
if [[ $(id -u) -eq 0 ]]; then
  dir=$work/root
  mkdir -p "$dir/app" "$dir/cfg" "$dir/run"
  chmod 755 "$dir" "$dir/app"
  chmod 700 "$dir/run"
  cp "$program" "$dir/app/tintwr"
  env -u HOME XDG_CONFIG_HOME="$dir/cfg" XDG_RUNTIME_DIR="$dir/run" TMPDIR="$dir/run" \
    QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 "$dir/app/tintwr" >"$dir/log" 2>&1 &
  pid=$!
  wait_for "$dir/run/tintwr-??????.tmp" || { kill -KILL $pid; cat "$dir/log"; fail "root: no preview file of its own"; }
  kill -TERM $pid
  wait $pid || { cat "$dir/log"; fail "root: exit status $? after SIGTERM"; }
  grep -q '^Window=' "$dir/cfg/tintwr/tintwr.ini" || fail "root: no settings in its configuration folder"
  [[ $(ls -A "$dir/app") == tintwr ]] || fail "root: written beside the program: $(ls -A "$dir/app")"
  ! compgen -G "$dir/run/tintwr-??????.tmp" >/dev/null || fail "root: its preview file left behind"
  echo "ok: root"
else
  echo "skip: root (not running as root)"
fi
