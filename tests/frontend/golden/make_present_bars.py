#!/usr/bin/env python3
"""Expected screenshot of the present test: a 320 x 240 display of four vertical bars
with one block in the lower left, shown 4:3 in a 640 x 480 window with nearest scaling.
Colours follow the 15-bit display read-out: 24-bit command colour -> 5-bit channels -> c << 3."""
import struct
import sys
import zlib

BARS = [0x0000F8, 0x00F800, 0xF80000, 0x808080]  # GP0 colour words: R bits 0-7, G 8-15, B 16-23
BLOCK = 0x40C0F8
W, H = 640, 480


def expand(c5):
    return c5 << 3


def rgb(word):
    return tuple(expand(((word >> s) & 0xFF) >> 3) for s in (0, 8, 16))


def display_pixel(x, y):
    if x < 80 and y >= 120:
        return rgb(BLOCK)
    return rgb(BARS[x // 80])


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


rows = bytearray()
for y in range(H):
    rows.append(0)
    for x in range(W):
        rows.extend(display_pixel(x // 2, y // 2))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
with open(sys.argv[1] if len(sys.argv) > 1 else "present_bars.png", "wb") as f:
    f.write(png)
