#!/usr/bin/env python3
"""The icon files as committed: the Windows .ico holds the classic 32 x 32, 16-colour picture first,
byte for byte as it always was, then 16, 24, 32, 48 and 256 px in 32-bit colour (256 as PNG); the
hicolor theme has a PNG of each size it names. Usage: check_icons.py <source folder>"""
import hashlib
import pathlib
import struct
import sys

# (side, bits per pixel, stored as PNG)
ICO_ENTRIES = [(32, 4, False), (16, 32, False), (24, 32, False), (32, 32, False), (48, 32, False),
               (256, 32, True)]
# SHA-256 of the one image of the .ico before the larger sizes came (its bytes 22 to the end).
CLASSIC_IMAGE_SHA256 = "16df59e76097857dd41f88cb2784a0f1c8a1438c52a80e7d63bc3d6eea28b052"
THEME_SIDES = [16, 22, 24, 32, 48, 64, 128, 256]
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def png_side(data):
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        return None
    width, height = struct.unpack(">II", data[16:24])
    return width if width == height else None


def check_true_colour_dib(image, side, name):
    size, width, height, planes, bits = struct.unpack("<IiiHH", image[:16])
    check((size, width, height, planes, bits) == (40, side, 2 * side, 1, 32),
          f"{name}: header {size} {width}x{height} planes {planes} bits {bits}")
    alphas = image[40 + 3:40 + side * side * 4:4]
    # The sheet is opaque and the corners beside it transparent: a picture, not a blank.
    check(max(alphas, default=0) == 255 and min(alphas, default=255) == 0,
          f"{name}: no picture in its alpha channel")


def check_ico(path):
    data = path.read_bytes()
    reserved, kind, count = struct.unpack("<HHH", data[:6])
    check((reserved, kind, count) == (0, 1, len(ICO_ENTRIES)),
          f"ico header {reserved} {kind} {count}")
    for index, (side, bits, as_png) in enumerate(ICO_ENTRIES[:count]):
        width, height, colours, _, planes, bpp, length, offset = struct.unpack(
            "<BBBBHHII", data[6 + 16 * index:22 + 16 * index])
        name = f"ico entry {index} ({side} px, {bits} bits)"
        check((width or 256, height or 256, bpp) == (side, side, bits),
              f"{name}: directory says {width}x{height}, {bpp} bits")
        image = data[offset:offset + length]
        check(len(image) == length, f"{name}: cut short")
        if index == 0:
            check(hashlib.sha256(image).hexdigest() == CLASSIC_IMAGE_SHA256 and colours == 16,
                  f"{name}: not the classic 16-colour picture")
        elif as_png:
            check(png_side(image) == side, f"{name}: no {side} px PNG")
        else:
            check_true_colour_dib(image, side, name)


def check_theme(theme):
    for side in THEME_SIDES:
        path = theme / f"{side}x{side}" / "apps" / "velorin-hash.png"
        check(path.is_file() and png_side(path.read_bytes()) == side, f"{path}: no {side} px PNG")
    drawing = theme / "scalable" / "apps" / "velorin-hash.svg"
    check(b"<svg" in drawing.read_bytes(), "no scalable icon")


if __name__ == "__main__":
    resources = pathlib.Path(sys.argv[1]) / "resources"
    check_ico(resources / "velorin-hash.ico")
    check_theme(resources / "icons" / "hicolor")
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)
