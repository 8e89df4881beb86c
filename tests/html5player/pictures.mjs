// Pictures for the browser tests: PNG files written from a colour function,
// and the colours of screenshots.
import zlib from "node:zlib";

const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k)
        c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
});

function crc32(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes)
        c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, "ascii");
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, tail]);
}

// An RGB PNG whose pixel (x, y) is colour(x, y), a 0xRRGGBB number.
export function png(width, height, colour) {
    const rows = Buffer.alloc((3 * width + 1) * height);
    for (let y = 0; y < height; ++y) {
        const start = y * (3 * width + 1);
        for (let x = 0; x < width; ++x) {
            const c = colour(x, y);
            rows[start + 1 + 3 * x] = (c >> 16) & 0xff;
            rows[start + 2 + 3 * x] = (c >> 8) & 0xff;
            rows[start + 3 + 3 * x] = c & 0xff;
        }
    }
    const header = Buffer.alloc(13);
    header.writeUInt32BE(width, 0);
    header.writeUInt32BE(height, 4);
    header[8] = 8;
    header[9] = 2;
    return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
                          chunk("IDAT", zlib.deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

// The pixels of a PNG screenshot (8-bit RGB or RGBA, not interlaced), and
// the 0xRRGGBB colour of pixel (x, y).
function unfilter(kind, row, previous, bpp) {
    for (let i = 0; i < row.length; ++i) {
        const a = i >= bpp ? row[i - bpp] : 0;
        const b = previous[i];
        const c = i >= bpp ? previous[i - bpp] : 0;
        let predicted = 0;
        if (kind === 1)
            predicted = a;
        else if (kind === 2)
            predicted = b;
        else if (kind === 3)
            predicted = (a + b) >> 1;
        else if (kind === 4) {
            const p = a + b - c;
            const pa = Math.abs(p - a);
            const pb = Math.abs(p - b);
            predicted = pa <= pb && pa <= Math.abs(p - c) ? a : (pb <= Math.abs(p - c) ? b : c);
        }
        row[i] = (row[i] + predicted) & 0xff;
    }
}

export function pixels(shot) {
    let offset = 8;
    let width = 0;
    let height = 0;
    let bpp = 3;
    const data = [];
    while (offset < shot.length) {
        const length = shot.readUInt32BE(offset);
        const type = shot.toString("ascii", offset + 4, offset + 8);
        if (type === "IHDR") {
            width = shot.readUInt32BE(offset + 8);
            height = shot.readUInt32BE(offset + 12);
            bpp = shot[offset + 17] === 6 ? 4 : 3;
        } else if (type === "IDAT") {
            data.push(shot.subarray(offset + 8, offset + 8 + length));
        }
        offset += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * bpp;
    const rows = [];
    let previous = new Uint8Array(stride);
    for (let y = 0; y < height; ++y) {
        const row = Uint8Array.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        unfilter(raw[y * (stride + 1)], row, previous, bpp);
        rows.push(row);
        previous = row;
    }
    return {
        width, height,
        colour: (x, y) => (rows[y][x * bpp] << 16) | (rows[y][x * bpp + 1] << 8) | rows[y][x * bpp + 2]
    };
}

export const hex = (c) => "#" + c.toString(16).padStart(6, "0");

export function near(got, want) {
    for (const shift of [16, 8, 0]) {
        if (Math.abs(((got >> shift) & 0xff) - ((want >> shift) & 0xff)) > 24)
            return false;
    }
    return true;
}

const drawn = (page) =>
    page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));

// The colour drawn at (x, y) of the page, once the last change has been
// drawn (two frames on), read from a screenshot of the whole page: a
// clipped screenshot draws only the clip, which can hide what goes wrong
// when the whole page is drawn.
export async function colourAt(page, x, y) {
    await drawn(page);
    return pixels(await page.screenshot()).colour(Math.round(x), Math.round(y));
}
