#!/usr/bin/env bash
# Installs the Debian packages that building and running the programs need
# (scripts/packages-run.txt) and, with --test, those the tests add
# (scripts/packages-test.txt, scripts/packages-web.txt and
# scripts/packages-windows.txt; --web, --windows: that edition's alone),
# non-interactively and only when something is missing. Those files are the
# one place each list lives.
set -euo pipefail
cd "$(dirname "$0")"

case "${1:-}" in
  --test) lists=(packages-run.txt packages-test.txt packages-web.txt packages-windows.txt) ;;
  --web) lists=(packages-web.txt) ;;
  --windows) lists=(packages-windows.txt) ;;
  "") lists=(packages-run.txt) ;;
  *) echo "usage: setup.sh [--test|--web|--windows]" >&2; exit 2 ;;
esac

packages=()
for list in "${lists[@]}"; do
  while read -r p; do
    [[ -n "$p" && "$p" != \#* ]] && packages+=("$p")
  done <"$list"
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: all packages are installed"
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  as_root=(sudo -n)
else
  echo "setup: these packages are missing and installing them needs root (or sudo without a password): ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q </dev/null
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
