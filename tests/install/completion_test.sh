#!/usr/bin/env bash
# The bash completion of tintwr-render completes what a user types, the
# "--option=value" forms included, as bash itself splits the line.
# Usage: completion_test.sh COMPLETION
set -uo pipefail
source /usr/share/bash-completion/bash_completion
source "$1"
cd "$(mktemp -d)" && touch notes.txt old.twr

# Completes the line (the cursor at its end) as readline splits it into
# words, with COMP_WORDBREAKS; prints the candidates sorted, one a line.
complete_line() {
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    local -a words
    read -ra words <<<"${1//=/ = }"
    [[ $1 == *' ' ]] && words+=("")
    COMP_WORDS=("${words[@]}")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tintwr_render tintwr-render "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd' '
}

status=0
while IFS='|' read -r line expected; do
    got=$(complete_line "$line")
    if [[ "$got" != "$expected" ]]; then
        echo "FAIL: '$line' completes to '$got', not '$expected'" >&2
        status=1
    fi
done <<'CASES'
tintwr-render t|tags
tintwr-render tags --form|--format
tintwr-render tags --format |ansi bbcode font span
tintwr-render tags --format=b|bbcode
tintwr-render tags --format=|ansi bbcode font span
tintwr-render tags --blend=o|oklab
tintwr-render tags --ansi-colors=2|24bit 256
tintwr-render tags --colors=s|sunset
tintwr-render tags --encoding=c|cp932
tintwr-render tags --output=no|notes.txt
tintwr-render tags --merge=|
tintwr-render tags --k|--keep-blanks
tintwr-render show |old.twr
CASES
exit $status
