#!/usr/bin/env python3
"""Draws the tip of the day's light bulb; run from the repository root.

bulb.png: 55 x 53 pixels in the standard 16 colours, on pure white, which the dialog replaces
by its strip's colour where it touches the picture's corner (the white highlight inside the
glass stays white).
"""
import struct
import zlib

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, OLIVE, FACE, GREY, YELLOW, WHITE = 0, 3, 7, 8, 11, 15
W, H = 55, 53
CX, CY, R = 27, 19, 15  # the glass


def draw():
    pixels = [[WHITE] * W for _ in range(H)]

    def put(x, y, colour):
        if 0 <= x < W and 0 <= y < H:
            pixels[y][x] = colour

    # The glass: a disc with a dark rim, narrowing into the neck above the base.
    for y in range(H):
        for x in range(W):
            d2 = (x - CX) ** 2 + (y - CY) ** 2
            if d2 <= R * R:
                pixels[y][x] = BLACK if d2 > (R - 1.5) ** 2 else YELLOW
    for y in range(CY + 10, 37):
        half = 9 - (y - CY - 10) // 3
        for x in range(CX - half, CX + half + 1):
            pixels[y][x] = BLACK if abs(x - CX) >= half - 1 else YELLOW
    # A highlight inside the glass and the filament.
    for y in range(9, 16):
        for x in range(17, 20):
            if (x - 18) ** 2 + (y - 12) ** 2 <= 5:
                put(x, y, WHITE)
    for x in range(22, 33):
        put(x, 22 + abs(x - CX) // 3, OLIVE)
    for y in range(22, 36):
        put(23, y, OLIVE)
        put(31, y, OLIVE)
    # The screw base and its contact.
    for y in range(37, 47):
        for x in range(20, 35):
            pixels[y][x] = GREY if (y - 37) % 3 == 2 else FACE
        put(19, y, BLACK)
        put(35, y, BLACK)
    for y in range(47, 51):
        half = 5 - (y - 47)
        for x in range(CX - half, CX + half + 1):
            pixels[y][x] = BLACK
    # Rays around the glass.
    for dx, dy in ((-1, 0), (1, 0), (0, -1), (-1, -1), (1, -1)):
        for step in range(R + 3, R + 8):
            diagonal = 0.71 if dx and dy else 1.0
            put(int(CX + dx * step * diagonal), int(CY + dy * step * diagonal), OLIVE)
    return pixels


def png(pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", W, H, 8, 3, 0, 0, 0)
    palette = b"".join(bytes(colour) for colour in PALETTE)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    open("res/tips/bulb.png", "wb").write(png(draw()))
