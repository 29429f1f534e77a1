// The corner colours as the page's controls hold them: "#rrggbb" texts,
// top-left, top-right, bottom-left, bottom-right.

export function toHex(rgb) { return '#' + rgb.toString(16).padStart(6, '0'); }
export function fromHex(hex) { return parseInt(hex.slice(1), 16); }

// Left and right change places.
export function swapped([tl, tr, bl, br]) { return [tr, tl, br, bl]; }

// A quarter turn clockwise: the top-left colour goes to the top right, and
// so on round.
export function rotated([tl, tr, bl, br]) { return [bl, tl, br, tr]; }
