#!/usr/bin/env python3
"""Compares two pictures saved by the driver host (8-bit RGB or RGBA PNG,
not interlaced) pixel by pixel.

    png_diff.py A.png B.png [MAX_PIXELS]

Prints the number of pixels that differ and the box around them; exits 0
when at most MAX_PIXELS (default 0) differ and the sizes are equal, 1 when
more differ, 2 when a file cannot be read.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
        pos += 12 + length
    if header is None:
        raise ValueError("no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("only 8-bit RGB/RGBA, not interlaced")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append(bytes(line))
        prev = line
    return width, height, bpp, rows


def main(argv):
    if len(argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    limit = int(argv[3]) if len(argv) == 4 else 0
    try:
        wa, ha, bpp_a, rows_a = read_png(argv[1])
        wb, hb, bpp_b, rows_b = read_png(argv[2])
    except (OSError, ValueError, zlib.error) as e:
        print("png_diff: %s" % e, file=sys.stderr)
        return 2
    if (wa, ha) != (wb, hb):
        print("sizes differ: %dx%d and %dx%d" % (wa, ha, wb, hb))
        return 1
    count, box = 0, None
    for y in range(ha):
        if rows_a[y] == rows_b[y]:
            continue
        for x in range(wa):
            if rows_a[y][x * bpp_a:x * bpp_a + 3] != rows_b[y][x * bpp_b:x * bpp_b + 3]:
                count += 1
                box = (x, y, x, y) if box is None else (
                    min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    if count:
        print("%d pixels differ, within (%d,%d)-(%d,%d)" % ((count,) + box))
    return 0 if count <= limit else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
