#!/usr/bin/env python3
"""Writes the seeds of fuzz_bitmap_file (fuzz/seeds/bitmap/): small valid BMP
files of 1, 4, 8 and 24 bits per pixel, one RLE8 and one RLE4."""
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "bitmap")
W, H = 5, 3
VALUES = [1, 0, 1, 1, 0, 0, 1, 2, 3, 15, 255, 128, 7, 0, 1]  # bottom row first


def rows(bits):
    stride = (bits * W + 31) // 32 * 4
    out = bytearray(stride * H)
    for y in range(H):
        for x in range(W):
            v = VALUES[y * W + x]
            at = y * stride
            if bits == 24:
                out[at + 3 * x:at + 3 * x + 3] = bytes([v, (v + 1) & 255, (v + 2) & 255])
            else:
                per = 8 // bits
                shift = 8 - bits * (1 + x % per)
                out[at + x // per] |= (v & ((1 << bits) - 1)) << shift
    return bytes(out)


def bmp(bits, compression, pixels):
    colours = 0 if bits == 24 else 1 << bits
    palette = b"".join(bytes([i & 255, (2 * i) & 255, (3 * i) & 255, 0]) for i in range(colours))
    off = 14 + 40 + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, bits, compression,
                       len(pixels) if compression else 0, 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", off + len(pixels), 0, 0, off)
    return head + info + palette + pixels


SEEDS = {
    "plain1.bmp": bmp(1, 0, rows(1)),
    "plain4.bmp": bmp(4, 0, rows(4)),
    "plain8.bmp": bmp(8, 0, rows(8)),
    "plain24.bmp": bmp(24, 0, rows(24)),
    # A run, a literal, a delta, line ends, the end mark.
    "rle8.bmp": bmp(8, 1, bytes([5, 7, 0, 0, 0, 3, 1, 2, 3, 0, 2, 9, 0, 0, 0, 2, 2, 0, 2, 4, 0, 1])),
    "rle4.bmp": bmp(4, 2, bytes([5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 0,
                                 0, 2, 2, 0, 4, 0xFF, 0, 0, 0, 1])),
}

os.makedirs(OUT, exist_ok=True)
for name, data in SEEDS.items():
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
