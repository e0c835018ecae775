#!/usr/bin/env python3
"""Draws the program's icon, a single 32 x 32 image in 16 colours, and writes it as an ICO file.

The picture: a white sheet with a folded corner, a navy hash sign on it and a green badge with a
white tick at its lower right. Run: tools/make-icon.py resources/velorin-hash.ico
"""
import struct
import sys

SIZE = 32
# The standard 16-colour palette, (R, G, B).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, GREEN, NAVY, SILVER, GRAY, WHITE = 0, 2, 4, 7, 8, 15
CLEAR = None


def draw():
    px = [[CLEAR] * SIZE for _ in range(SIZE)]

    def put(x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            px[y][x] = c

    # The sheet: x 4..25, y 1..30, the top-right corner folded over 7 pixels.
    left, right, top, bottom, fold = 4, 25, 1, 30, 7
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - fold) > y - top:
                continue  # cut off by the fold
            edge = x in (left, right) or y in (top, bottom) or x - (right - fold) == y - top
            put(x, y, GRAY if edge else WHITE)
    for i in range(fold + 1):  # the folded flap
        for x in range(right - fold, right - fold + i + 1):
            put(x, top + i, GRAY if x in (right - fold, right - fold + i) or i == fold else SILVER)

    # The hash sign: two slanted uprights and two crossbars, 2 pixels thick.
    for y in range(9, 25):
        shift = (24 - y) // 5
        for x in (9 + shift, 10 + shift, 16 + shift, 17 + shift):
            put(x, y, NAVY)
    for y in (12, 13, 19, 20):
        for x in range(7, 22):
            put(x, y, NAVY)

    # The badge: a green disc with a black rim and a white tick.
    cx, cy, r = 24.5, 24.5, 7.0
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if d <= r - 1:
                put(x, y, GREEN)
            elif d <= r:
                put(x, y, BLACK)
    tick = [(20, 24), (21, 25), (22, 26), (23, 27), (24, 26), (25, 25), (26, 24), (27, 23),
            (28, 22)]
    for x, y in tick:
        put(x, y, WHITE)
        put(x, y - 1, WHITE)
    return px


def ico(px):
    xor_rows, and_rows = [], []
    for row in reversed(px):  # bottom-up
        nibbles = [0 if c is CLEAR else c for c in row]
        xor_rows.append(bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, SIZE, 2)))
        bits = 0
        for c in row:
            bits = (bits << 1) | (1 if c is CLEAR else 0)
        and_rows.append(bits.to_bytes(SIZE // 8, "big"))
    pixels = b"".join(xor_rows) + b"".join(and_rows)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    image = header + palette + pixels
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(ico(draw()))
