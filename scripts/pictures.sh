# Shared by the scripts that draw the README's pictures (source it).

# True when a PNG holds more than a few colours: a window or page that was
# not drawn comes out as a single flat colour.
drawn() {
  [[ -s "$1" ]] && [[ $(pngtopnm "$1" 2>/dev/null | ppmhist -noheader 2>/dev/null | wc -l) -gt 8 ]]
}

# keep NEW OLD: replaces OLD by NEW unless it is the same size and nearly the
# same: a caret more or less is about 40 dB of luminance PSNR, a changed line
# of text far less. So an unchanged build leaves the tree clean.
keep() {
  local new=$1 old=$2 luma scratch
  if [[ -f "$old" ]]; then
    scratch=$(mktemp -d)
    pngtopnm "$new" >"$scratch/new.ppm"
    pngtopnm "$old" >"$scratch/old.ppm"
    luma=$(pnmpsnr -machine "$scratch/new.ppm" "$scratch/old.ppm" 2>/dev/null | awk '{ print $1 }') || luma=
    rm -rf "$scratch"
    [[ "$luma" == inf ]] && return
    [[ -n "$luma" ]] && awk -v y="$luma" 'BEGIN { exit !(y >= 36) }' && return
  fi
  cp "$new" "$old"
  echo "pictures: wrote $old"
}
