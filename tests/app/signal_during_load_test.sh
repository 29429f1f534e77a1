#!/usr/bin/env bash
# A termination signal while a large project named on the command line goes
# into the edit: the program, a real process, ends soon after, as when the
# session ends it: status 0, settings written, preview file removed, the
# project untouched and not saved. Usage: signal_during_load_test.sh PATH/TO/tintwr
set -uo pipefail
program=$1

source "$(dirname "$0")/../support/program_process.sh"

# A project of 64 MiB of CR LF lines: it takes the edit some seconds to fill.
size=$((64 << 20))
project=$work/big.twr
le32() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $((($1 >> 8) & 255)))\\$(printf %03o $((($1 >> 16) & 255)))\\$(printf %03o $((($1 >> 24) & 255)))"; }
{
  printf 'TWRF\0'
  head -c 80 /dev/zero
  printf '\377\377\377'
  le32 $size
  yes $'a line of the gradient text, 0123456789\r' | head -c $size
} >"$project"
cp "$project" "$work/original.twr"

# in_load PID: the process holds the project open, read to its end: its text
# is going into the edit.
in_load() {
  local fd pos
  for fd in $(find /proc/"$1"/fd -lname "$project" -printf '%f\n' 2>/dev/null); do
    pos=$(sed -n 's/^pos:[[:space:]]*//p' /proc/"$1"/fdinfo/"$fd" 2>/dev/null)
    [[ -n $pos && $pos -ge $size ]] && return 0
  done
  return 1
}

for signal in TERM INT HUP; do
  dir=$work/$signal
  mkdir -p "$dir/app" "$dir/run"
  chmod 700 "$dir/run"
  cp "$program" "$dir/app/tintwr"
  env -u XDG_CONFIG_HOME HOME="$dir" XDG_RUNTIME_DIR="$dir/run" QT_QPA_PLATFORM=offscreen \
    QTWEBENGINE_DISABLE_SANDBOX=1 "$dir/app/tintwr" "$project" >"$dir/log" 2>&1 &
  pid=$!
  for ((i = 0; i < 1500; i++)); do
    in_load $pid && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.02
  done
  in_load $pid || { kill -KILL $pid; cat "$dir/log"; fail "$signal: the load was never seen in progress"; }
  started=$(date +%s%N)
  kill -$signal $pid
  # Bounded by count: ten seconds at most, where the load alone takes longer
  # and, without the signal being kept, the program never ends.
  for ((i = 0; i < 100; i++)); do
    kill -0 $pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 $pid 2>/dev/null; then
    kill -KILL $pid
    cat "$dir/log"
    fail "$signal: still running 10 s after the signal"
  fi
  wait $pid
  rc=$?
  echo "SIG$signal: ended $(((($(date +%s%N) - started) / 1000000))) ms after the signal, status $rc"
  [[ $rc -eq 0 ]] || { cat "$dir/log"; fail "$signal: exit status $rc"; }
  # Root keeps its settings in its own configuration folder, never beside
  # the program.
  ini=$dir/app/tintwr.ini
  if [[ $(id -u) -eq 0 ]]; then
    ini=$dir/.config/tintwr/tintwr.ini
    [[ $(ls -A "$dir/app") == tintwr ]] || fail "$signal: root wrote beside the program: $(ls -A "$dir/app")"
  fi
  [[ -f $ini ]] || fail "$signal: no settings file"
  for key in Window Font Colors BgColor; do
    grep -q "^$key=" "$ini" || fail "$signal: the settings lack $key"
  done
  # Cut short: a completed load would have put the project in the recent files.
  ! grep -q "big.twr" "$ini" || fail "$signal: the load completed before the signal"
  ! compgen -G "$dir/app/*.tmp" >/dev/null && ! compgen -G "$dir/run/*.tmp" >/dev/null \
    || fail "$signal: a preview file was left: $(ls -A "$dir/app" "$dir/run")"
  cmp -s "$project" "$work/original.twr" || fail "$signal: the project was changed"
  rm -rf "$dir"
done
echo ok
