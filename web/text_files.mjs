// Files opened or dropped on the page: a project, told by its first bytes,
// or a plain text file in UTF-8 (a byte-order mark allowed), UTF-16 with
// its byte-order mark, or else Shift_JIS, as the desktop's texts are.

const PROJECT_MAGIC = [0x54, 0x57, 0x52, 0x46]; // "TWRF"

export function isProject(bytes) {
    return PROJECT_MAGIC.every((b, i) => bytes[i] === b);
}

// The text of a text file's bytes; null when it holds a zero byte (it is
// not text). Its lines end at LF or CR LF, and a final line break ends the
// last line.
export function textOfFile(bytes) {
    let text;
    if (bytes[0] === 0xff && bytes[1] === 0xfe) text = new TextDecoder('utf-16le').decode(bytes.subarray(2));
    else if (bytes[0] === 0xfe && bytes[1] === 0xff) text = new TextDecoder('utf-16be').decode(bytes.subarray(2));
    else {
        try {
            text = new TextDecoder('utf-8', { fatal: true, ignoreBOM: false }).decode(bytes);
        } catch {
            text = new TextDecoder('shift_jis').decode(bytes);
        }
    }
    if (text.includes('\0')) return null;
    return text.replace(/\r?\n$/, '').replace(/\r?\n/g, '\r\n');
}
