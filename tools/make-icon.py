#!/usr/bin/env python3
"""Makes every picture of the program's icon from its one drawing,
resources/icons/hicolor/scalable/apps/velorin-hash.svg.

Writes the hicolor theme's PNGs beside the drawing and resources/velorin-hash.ico. The ICO's first
image is the 32 x 32, 16-colour picture drawn pixel by pixel below, which the Windows program's icon
resource has always shown; the 16, 24, 32, 48 and 256 px images after it are 32-bit renderings of
the drawing (the 256 px one as PNG, as Windows keeps large icons). The outputs are committed, so a
build needs none of this. Needs rsvg-convert (Debian: librsvg2-bin).
Run from anywhere: tools/make-icon.py
"""
import pathlib
import struct
import subprocess
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
THEME = ROOT / "resources" / "icons" / "hicolor"
DRAWING = THEME / "scalable" / "apps" / "velorin-hash.svg"
ICO = ROOT / "resources" / "velorin-hash.ico"
THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICO_SIZES = (16, 24, 32, 48, 256)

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


def classic_image(px):
    """The 16-colour image: a DIB with a 4-bit XOR mask and a 1-bit AND mask, bottom-up."""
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
    return header + palette + pixels


def render(size):
    """The drawing as PNG bytes, size x size."""
    return subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), str(DRAWING)],
                          check=True, stdout=subprocess.PIPE).stdout


def rgba_rows(png):
    """Rows of RGBA bytes of an 8-bit RGBA, non-interlaced PNG (what rsvg-convert writes)."""
    pos, idat, width = 8, b"", 0
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        data = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", data)
            if (depth, colour, interlace) != (8, 6, 0):
                sys.exit(f"make-icon: unexpected PNG form {depth}/{colour}/{interlace}")
        elif kind == b"IDAT":
            idat += data
        pos += 12 + length
    raw, stride, rows, prior = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prior[i]
            c = prior[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        rows.append(bytes(line))
        prior = line
    return rows


def true_colour_image(size):
    """A 32-bit DIB (straight alpha, BGRA, bottom-up) with the AND mask older readers want."""
    rows = rgba_rows(render(size))
    xor = b"".join(bytes(v for p in range(0, len(r), 4)
                         for v in (r[p + 2], r[p + 1], r[p], r[p + 3]))
                   for r in reversed(rows))
    mask_stride = (size + 31) // 32 * 4
    mask = b""
    for r in reversed(rows):
        bits = 0
        for p in range(0, len(r), 4):
            bits = (bits << 1) | (1 if r[p + 3] == 0 else 0)
        mask += (bits << (mask_stride * 8 - size)).to_bytes(mask_stride, "big")
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask),
                         0, 0, 0, 0)
    return header + xor + mask


def ico():
    # (width, colours, bits per pixel, image)
    images = [(SIZE, 16, 4, classic_image(draw()))]
    for size in ICO_SIZES:
        images.append((size, 0, 32, render(size) if size >= 256 else true_colour_image(size)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, colours, bits, image in images:
        side = size if size < 256 else 0
        out += struct.pack("<BBBBHHII", side, side, colours, 0, 1, bits, len(image), offset)
        offset += len(image)
    return out + b"".join(image for _, _, _, image in images)


if __name__ == "__main__":
    for size in THEME_SIZES:
        folder = THEME / f"{size}x{size}" / "apps"
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "velorin-hash.png").write_bytes(render(size))
    ICO.write_bytes(ico())
