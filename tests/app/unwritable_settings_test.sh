#!/usr/bin/env bash
# Settings that cannot be written when the program ends (a real process,
# ended by SIGTERM as the session ends it): one line on the standard error
# names the file and the reason, the old file stays as it was, and nothing
# is written anywhere else. Run as root, the program runs as "nobody", so
# that the folder's permissions and another user's file stop it.
# Usage: unwritable_settings_test.sh PATH/TO/tintwr
set -uo pipefail
program=$1
source "$(dirname "$0")/../install/run_as_user.sh"
source "$(dirname "$0")/../support/program_process.sh"
chmod 755 "$work"

# One case: NAME SETTINGS-FILE (below the case's folder) REASON (%1 the file).
# app/ holds the program: a folder of root's, so that nobody keeps the
# settings in cfg/tintwr/, or of nobody's own for the portable case.
cases=(
  "read-only-folder|cfg/tintwr/tintwr.ini|%1 へのｱｸｾｽは拒否されました。"
  "another-users-file|cfg/tintwr/tintwr.ini|%1 へのｱｸｾｽは拒否されました。"
  "another-users-file-beside|app/tintwr.ini|%1 へのｱｸｾｽは拒否されました。"
)

for c in "${cases[@]}"; do
  IFS='|' read -r name ini reason <<<"$c"
  if [[ $name == another-users-* && $(id -u) -ne 0 ]]; then
    echo "skip: $name (needs root for a second user)"
    continue
  fi
  dir=$work/$name
  mkdir -p "$dir/app" "$dir/cfg/tintwr" "$dir/run"
  cp "$program" "$dir/app/tintwr"
  printf '[Settings]\r\nPreviewPages=3\r\n' >"$dir/$ini"
  give_to_user "$dir/cfg" "$dir/run"
  [[ $name == *-beside ]] && give_to_user "$dir/app"
  chmod 700 "$dir/run"
  chmod 600 "$dir/$ini"
  case $name in
    read-only-folder) chmod 555 "$dir/cfg/tintwr" ;;
    another-users-*) chown 0:0 "$dir/$ini"; chmod 644 "$dir/$ini" ;;
  esac
  cp -p "$dir/$ini" "$work/$name.old"
  touch "$work/$name.mark"
  sleep 0.01

  as_user env -u HOME XDG_CONFIG_HOME="$dir/cfg" XDG_RUNTIME_DIR="$dir/run" TMPDIR="$dir/run" \
    QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 "$dir/app/tintwr" >"$work/$name.log" 2>&1 &
  pid=$!
  # Up once it holds its preview file: beside it (the lock on its folder) or
  # a file of its own.
  if [[ $name == *-beside ]]; then started() { wait_locked $pid "$dir/app"; }
  else started() { wait_for "$dir/run/tintwr-??????.tmp"; }; fi
  started || { kill -KILL $pid; cat "$work/$name.log"; fail "$name: the program did not start"; }
  kill -TERM $pid
  wait $pid
  rc=$?
  [[ $rc -eq 0 ]] || { cat "$work/$name.log"; fail "$name: exit status $rc"; }
  expected="tintwr: 設定を保存できませんでした。 ${reason//%1/$dir/$ini}"
  [[ $(grep -cF "$expected" "$work/$name.log") -eq 1 ]] \
    || { cat "$work/$name.log"; fail "$name: not told once: $expected"; }
  cmp -s "$dir/$ini" "$work/$name.old" || fail "$name: the settings file was changed"
  written=$(find "$dir" -newer "$work/$name.mark" -type f ! -name '*.lock' ! -name 'tintwr-fonts-*.conf')
  [[ -z $written ]] || fail "$name: written elsewhere: $written"
  chmod -R u+w "$dir"
  echo "ok: $name"
done
