#!/usr/bin/env bash
# executable_test.sh OBJDUMP EXE VERSION
#
# tintwr-render.exe stands alone: it imports only DLLs that every Windows
# has (the C and C++ runtimes and the thread library are linked in), and
# its version resource names this version.
set -euo pipefail
objdump=$1 exe=$2 version=$3
status=0
system_dlls='^(KERNEL32|msvcrt|SHELL32|USER32|ADVAPI32|ntdll)\.dll$'
while read -r dll; do
  if ! [[ $dll =~ $system_dlls ]]; then
    echo "tintwr-render.exe needs $dll beside it" >&2
    status=1
  fi
done < <("$objdump" -p "$exe" | sed -n 's/^\s*DLL Name: //p')
# The resource's strings are UTF-16: every other byte a zero.
if ! LC_ALL=C tr -d '\0' <"$exe" | grep -aF "FileVersion$version" >/dev/null; then
  echo "tintwr-render.exe has no version resource of $version" >&2
  status=1
fi
exit $status
