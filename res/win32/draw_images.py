#!/usr/bin/env python3
"""Draws the Windows program's toolbar strip and packs its icon; run from the repository root.

toolbar.bmp: one 16 x 15 picture per toolbar button, in toolbar order, on the light grey that
the toolbar maps to the button face (a 4-bit bitmap with the standard 16 colours).
quillmere.ico: the program's PNG pictures of res/icons packed as one icon file.
"""
import struct

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DARK_RED, DARK_GREEN, OLIVE, NAVY, PURPLE, TEAL, FACE, GREY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(16)
W, H = 16, 15

# One picture per button: New, Daily Actions, Desktop Shortcut, Hibernate and Resume, Edit,
# Delete, About. Each is a few filled rectangles (x0, y0, x1, y1 inclusive, colour).
BUTTONS = [
    # a sheet with a folded corner and a plus
    [(3, 1, 11, 13, WHITE), (3, 1, 3, 13, GREY), (3, 13, 11, 13, GREY), (11, 4, 11, 13, GREY),
     (9, 1, 11, 3, FACE), (9, 1, 9, 3, GREY), (9, 3, 11, 3, GREY), (12, 8, 14, 8, DARK_GREEN),
     (13, 7, 13, 9, DARK_GREEN)],
    # a calendar page
    [(2, 2, 13, 13, WHITE), (2, 2, 13, 4, RED), (2, 2, 2, 13, GREY), (13, 2, 13, 13, GREY),
     (2, 13, 13, 13, GREY), (4, 6, 5, 7, NAVY), (7, 6, 8, 7, NAVY), (10, 6, 11, 7, NAVY),
     (4, 9, 5, 10, NAVY), (7, 9, 8, 10, NAVY)],
    # a screen with an arrow
    [(1, 2, 14, 10, GREY), (2, 3, 13, 9, TEAL), (6, 11, 9, 12, GREY), (4, 13, 11, 13, GREY),
     (5, 5, 9, 5, WHITE), (9, 5, 9, 8, WHITE), (8, 7, 8, 7, WHITE), (6, 6, 6, 6, WHITE)],
    # a moon and a clock hand
    [(4, 2, 9, 12, NAVY), (3, 4, 3, 10, NAVY), (10, 4, 10, 10, NAVY), (6, 3, 10, 11, FACE),
     (11, 5, 11, 9, FACE), (11, 2, 14, 2, OLIVE), (12, 3, 12, 5, OLIVE)],
    # a pencil
    [(3, 10, 4, 11, BLACK), (4, 9, 6, 10, OLIVE), (5, 8, 7, 9, YELLOW), (6, 7, 8, 8, YELLOW),
     (7, 6, 9, 7, YELLOW), (8, 5, 10, 6, YELLOW), (9, 4, 11, 5, YELLOW), (10, 3, 12, 4, RED),
     (11, 2, 13, 3, RED)],
    # a red cross
    [(3, 3, 4, 4, RED), (4, 4, 5, 5, RED), (5, 5, 6, 6, RED), (6, 6, 9, 9, RED), (9, 9, 10, 10, RED),
     (10, 10, 11, 11, RED), (11, 11, 12, 12, RED), (11, 3, 12, 4, RED), (10, 4, 11, 5, RED),
     (9, 5, 10, 6, RED), (5, 9, 6, 10, RED), (4, 10, 5, 11, RED), (3, 11, 4, 12, RED)],
    # a question mark in a bubble
    [(3, 2, 12, 10, WHITE), (2, 3, 13, 9, WHITE), (4, 11, 6, 12, WHITE), (6, 4, 9, 4, NAVY),
     (9, 4, 9, 6, NAVY), (7, 6, 9, 6, NAVY), (7, 6, 7, 7, NAVY), (7, 9, 7, 9, NAVY)],
]


def toolbar_bmp():
    width = W * len(BUTTONS)
    pixels = [[FACE] * width for _ in range(H)]
    for index, shapes in enumerate(BUTTONS):
        for x0, y0, x1, y1, colour in shapes:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    pixels[y][index * W + x] = colour
    row_bytes = (width + 1) // 2
    stride = (row_bytes + 3) & ~3
    rows = b""
    for y in reversed(range(H)):
        row = bytearray(stride)
        for x in range(width):
            row[x // 2] |= pixels[y][x] << (4 if x % 2 == 0 else 0)
        rows += bytes(row)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, width, H, 1, 4, 0, len(rows), 2835, 2835, 16, 16)
    offset = 14 + len(header) + len(palette)
    return struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset) + header + palette + rows


def icon():
    sizes = [16, 24, 32, 48, 64, 256]
    images = [open("res/icons/quillmere-%d.png" % size, "rb").read() for size in sizes]
    data = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        data += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return data + b"".join(images)


if __name__ == "__main__":
    open("res/win32/toolbar.bmp", "wb").write(toolbar_bmp())
    open("res/win32/quillmere.ico", "wb").write(icon())
