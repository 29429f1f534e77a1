#!/usr/bin/env bash
# The manual page and the shell completion of tintwr-render name exactly the
# options and commands that its --help lists.
# Usage: manual_test.sh PATH/TO/tintwr-render MANUAL-PAGE COMPLETION
set -euo pipefail
render=$1
manual=$2
completion=$3

help=$("$render" --help)
# An option line of the help starts with two blanks and the option, or its
# short and long names ("-o, --output FILE"), before the blanks of the
# description column.
from_help=$(grep '^  -' <<<"$help" | sed 's/   .*//' | tr ',' '\n' | sed 's/^ *//; s/ .*//' | LC_ALL=C sort -u)
# An option entry of the page is a tagged paragraph's .B/.BI/.BR line,
# naming each of its names.
from_manual=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$manual" | grep '^\.B[IR]\{0,1\} \\-' \
  | grep -o '\\-[-a-z0-9\\]*' | sed 's/\\-/-/g' | LC_ALL=C sort -u)
from_completion=$(sed -n "s/^ *local options='\([^']*\)'.*/\1/p" "$completion" | tr ' ' '\n' | LC_ALL=C sort -u)

status=0
diff -u <(echo "$from_help") <(echo "$from_manual") || { echo "FAIL: the manual page's options differ from --help" >&2; status=1; }
diff -u <(echo "$from_help") <(echo "$from_completion") || { echo "FAIL: the completion's options differ from --help" >&2; status=1; }

for command in $(sed -n 's/^  tintwr-render \([a-z]*\) .*/\1/p' <<<"$help" | sort -u); do
  grep -q "^\.B tintwr-render $command" "$manual" || { echo "FAIL: the manual page lacks the command $command" >&2; status=1; }
  grep -q "\b$command\b" "$completion" || { echo "FAIL: the completion lacks the command $command" >&2; status=1; }
done
exit $status
