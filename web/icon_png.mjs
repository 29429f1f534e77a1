// The site's PNG icons, drawn as the program colours a text: the four
// corners of the "sunset" preset interpolated across the square.
import zlib from 'node:zlib';

const CORNERS = [[0xff, 0x4b, 0x2b], [0xff, 0xb0, 0x00], [0xc0, 0x30, 0x7a], [0x70, 0x48, 0xe8]];

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});
function crc32(bytes) {
    let c = 0xffffffff;
    for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, 'latin1');
    data.copy(out, 8);
    out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
}

// A size x size RGB PNG.
export function iconPng(size) {
    const rows = Buffer.alloc(size * (1 + 3 * size));
    for (let y = 0; y < size; ++y) {
        const v = y / (size - 1);
        const row = y * (1 + 3 * size);
        for (let x = 0; x < size; ++x) {
            const u = x / (size - 1);
            for (let ch = 0; ch < 3; ++ch) {
                const top = CORNERS[0][ch] * (1 - u) + CORNERS[1][ch] * u;
                const bottom = CORNERS[2][ch] * (1 - u) + CORNERS[3][ch] * u;
                rows[row + 1 + 3 * x + ch] = Math.round(top * (1 - v) + bottom * v);
            }
        }
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(size, 0);
    header.writeUInt32BE(size, 4);
    header[8] = 8; // bits per channel
    header[9] = 2; // RGB
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
        chunk('IDAT', zlib.deflateSync(rows)), chunk('IEND', Buffer.alloc(0))]);
}
