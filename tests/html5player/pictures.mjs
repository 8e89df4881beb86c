// Pictures for the browser tests: PNG files written from a colour function,
// and the colour of a one-pixel screenshot.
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

// The colour of a one-pixel PNG screenshot: with a single pixel in its row
// every PNG filter leaves the bytes as they are.
export function onePixel(shot) {
    let offset = 8;
    const data = [];
    while (offset < shot.length) {
        const length = shot.readUInt32BE(offset);
        const type = shot.toString("ascii", offset + 4, offset + 8);
        if (type === "IDAT")
            data.push(shot.subarray(offset + 8, offset + 8 + length));
        offset += 12 + length;
    }
    const row = zlib.inflateSync(Buffer.concat(data));
    return (row[1] << 16) | (row[2] << 8) | row[3];
}

export const hex = (c) => "#" + c.toString(16).padStart(6, "0");

export function near(got, want) {
    for (const shift of [16, 8, 0]) {
        if (Math.abs(((got >> shift) & 0xff) - ((want >> shift) & 0xff)) > 24)
            return false;
    }
    return true;
}

// The colour drawn at (x, y) of the page, once the last change has been
// drawn (two frames on).
export async function colourAt(page, x, y) {
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    return onePixel(await page.screenshot({ clip: { x, y, width: 1, height: 1 } }));
}
