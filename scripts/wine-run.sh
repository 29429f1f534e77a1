#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests (CMake's emulator of the
# cross build): quietly, in the prefix and with the server that
# scripts/windows_test.sh set up, or a private prefix of the build's.
set -euo pipefail
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [[ -z "${WINEPREFIX:-}" ]]; then
  export WINEPREFIX="$(cd "$(dirname "$0")/.." && pwd)/build-windows/wine-prefix"
fi
exec wine "$@"
