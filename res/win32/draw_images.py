#!/usr/bin/env python3
"""Draws the Windows program's pictures and packs its icon; run from the repository root.

toolbar.bmp: one 16 x 15 picture per toolbar button, in toolbar order, on the light grey that
the toolbar maps to the button face.
bulb.bmp: the tip of the day's light bulb, 55 x 53 on white; the dialog floods the white that
touches its corner with the shadow colour, so the glass keeps a white gleam of its own.
Both are 4-bit bitmaps with the standard 16 colours.
quillmere.ico: the program's PNG pictures of res/icons packed as one icon file.
"""
import math
import struct

PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
           (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
           (255, 0, 255), (0, 255, 255), (255, 255, 255)]
BLACK, DARK_RED, DARK_GREEN, OLIVE, NAVY, PURPLE, TEAL, FACE, GREY, RED, GREEN, YELLOW, BLUE, MAGENTA, CYAN, WHITE = range(16)
# The letters of the pictures below; "." leaves the background.
KEY = {"k": BLACK, "R": DARK_RED, "G": DARK_GREEN, "o": OLIVE, "n": NAVY, "p": PURPLE, "t": TEAL, "s": FACE,
       "g": GREY, "r": RED, "l": GREEN, "y": YELLOW, "b": BLUE, "m": MAGENTA, "c": CYAN, "w": WHITE}
W, H = 16, 15

# Toolbar order: New scheduled action, Daily actions, Desktop shortcut, Hibernate and resume,
# Edit action, Delete action, About.
BUTTONS = [
    # a sheet with a folded corner, two lines of text and a green plus
    ["................",
     ".kkkkkkk........",
     ".kwwwwwkk.......",
     ".kwwwwwkwk......",
     ".kwwwwwkkkk.....",
     ".kwggggwwwk.....",
     ".kwwwwwwwwk.....",
     ".kwggggwwwk.....",
     ".kwwwwwwwGGG....",
     ".kwgggwwwGlG....",
     ".kwwwwwGGGlGGG..",
     ".kwwwwwGllllllG.",
     ".kkkkkkGGGlGGG..",
     ".........GlG....",
     ".........GGG...."],
    # a calendar page with its rings, today in red
    ["................",
     "...g...g...g....",
     ".kkgkkkgkkkgkk..",
     ".krrrrrrrrrrrk..",
     ".krrrrrrrrrrrk..",
     ".kkkkkkkkkkkkk..",
     ".kwwwwwwwwwwwk..",
     ".kwnnwnnwnnwwk..",
     ".kwwwwwwwwwwwk..",
     ".kwnnwnnwrrwwk..",
     ".kwwwwwwwrrwwk..",
     ".kwnnwnnwwwwwk..",
     ".kwwwwwwwwwwwk..",
     ".kkkkkkkkkkkkk..",
     "................"],
    # a screen and, on its corner, a shortcut's arrow
    ["................",
     ".kkkkkkkkkkkkkk.",
     ".kccccccccccctk.",
     ".kcccccccccccck.",
     ".kttcccccccccck.",
     ".ktttccccccccck.",
     "kkkkkkkktttttck.",
     "kwwwwwwkttttttk.",
     "kwwkkkwkttttttk.",
     "kwwwkkwkkkkkkkk.",
     "kwwkwkwk..kk....",
     "kwkwwwwk.kkkk...",
     "kwwwwwwk........",
     "kkkkkkkk........",
     "................"],
    None,  # hibernate and resume: drawn below
    None,  # edit: drawn below
    # a red cross
    ["................",
     "................",
     "..RR.......RR...",
     "..RrR.....RrR...",
     "...RrR...RrR....",
     "....RrR.RrR.....",
     ".....RrRrR......",
     "......RrR.......",
     ".....RrRrR......",
     "....RrR.RrR.....",
     "...RrR...RrR....",
     "..RrR.....RrR...",
     "..RR.......RR...",
     "................",
     "................"],
    None,  # about: drawn below
]


def blank(width, height, colour):
    return [[colour] * width for _ in range(height)]


def grid(rows):
    assert len(rows) == H and all(len(row) == W for row in rows), rows
    return [[FACE if c == "." else KEY[c] for c in row] for row in rows]


def disc(pixels, cx, cy, r, colour):
    for y in range(len(pixels)):
        for x in range(len(pixels[0])):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                pixels[y][x] = colour


def ring(pixels, cx, cy, r, colour):
    """The pixels of a disc of radius r that have a neighbour outside it."""
    inside = lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    for y in range(len(pixels)):
        for x in range(len(pixels[0])):
            if inside(x, y) and not all(inside(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                pixels[y][x] = colour


def hibernate_and_resume():
    # a crescent moon, and a clock for the time it wakes up
    p = blank(W, H, FACE)
    for y in range(H):
        for x in range(W):
            if (x - 6) ** 2 + (y - 7) ** 2 <= 36 and (x - 9.5) ** 2 + (y - 4.5) ** 2 > 30:
                p[y][x] = NAVY
    disc(p, 11, 10, 4.2, WHITE)
    ring(p, 11, 10, 4.2, BLACK)
    for x, y in ((11, 7), (11, 8), (11, 9), (11, 10), (12, 10), (13, 10)):
        p[y][x] = BLACK
    p[2][12] = p[1][13] = p[3][13] = p[2][14] = p[2][13] = YELLOW
    return p


def pencil():
    # a pencil along the diagonal: s = x + y across it, u = x - y along it
    p = blank(W, H, FACE)
    for y in range(H):
        for x in range(W):
            s, u = x + y, x - y
            if u < -9 or u > 10:
                continue
            if u == -9 and s == 15:
                p[y][x] = BLACK                     # the lead
            elif -8 <= u <= -6 and abs(s - 15) <= (u + 9) // 2:
                p[y][x] = WHITE                     # the sharpened wood
            elif -5 <= u <= 5 and abs(s - 15) <= 1:
                p[y][x] = YELLOW if s != 16 else OLIVE
            elif 6 <= u <= 7 and abs(s - 15) <= 1:
                p[y][x] = GREY                      # the metal band
            elif 8 <= u <= 9 and abs(s - 15) <= 1:
                p[y][x] = RED                       # the eraser
            elif abs(s - 15) == 2 and -7 <= u <= 10 or u == 10 and abs(s - 15) <= 1:
                p[y][x] = BLACK
    for x, y in ((2, 12), (3, 11), (4, 12), (3, 13), (2, 13)):
        if p[y][x] == FACE:
            p[y][x] = BLACK
    return p


def about():
    # a question mark on a blue disc
    p = blank(W, H, FACE)
    disc(p, 7.5, 7, 6.8, BLUE)
    ring(p, 7.5, 7, 6.8, NAVY)
    mark = ["..wwww..",
            ".ww..ww.",
            ".....ww.",
            "....ww..",
            "...ww...",
            "...ww...",
            "........",
            "...ww...",
            "...ww..."]
    for dy, row in enumerate(mark):
        for dx, c in enumerate(row):
            if c == "w":
                p[2 + dy][4 + dx] = WHITE
    return p


def bulb():
    width, height = 55, 53
    p = blank(width, height, WHITE)
    cx, cy, r = 27, 20, 17
    # the glass, with a dark rim, and its neck down to the base
    disc(p, cx, cy, r, YELLOW)
    for y in range(cy, 39):
        half = 10 - (y - 33) * 0.5 if y >= 33 else min(r, math.sqrt(max(0, r * r - (y - cy) ** 2)) + 0.5)
        half = max(half, 7)
        for x in range(width):
            if abs(x - cx) <= half:
                p[y][x] = YELLOW
    outline = [[False] * width for _ in range(height)]
    for y in range(height):
        for x in range(width):
            if p[y][x] == YELLOW:
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if not (0 <= nx < width and 0 <= ny < height) or p[ny][nx] == WHITE:
                        outline[y][x] = True
    for y in range(height):
        for x in range(width):
            if outline[y][x]:
                p[y][x] = OLIVE
    # a gleam on the glass, white but closed in by yellow
    for y in range(height):
        for x in range(width):
            d = math.hypot(x - cx, y - cy)
            if 11 <= d <= 13.5 and x < cx - 3 and y < cy - 3:
                p[y][x] = WHITE
    # the filament
    wave = lambda x: 24 + int(round(2 * math.sin((x - cx) * 1.2)))
    for x in range(cx - 6, cx + 7):
        for y in range(min(wave(x), wave(x + 1)), max(wave(x), wave(x + 1)) + 1):
            p[y][x] = DARK_RED
    for y in range(25, 38):
        p[y][cx - 6] = GREY
        p[y][cx + 6] = GREY
    # the screw base: grey bands with dark grooves, and the contact
    for y in range(39, 49):
        half = 8 if y < 47 else 6
        for x in range(cx - half, cx + half + 1):
            p[y][x] = GREY if (y - 39) % 3 != 2 else BLACK
        p[y][cx - half] = p[y][cx + half] = BLACK
    for y in range(49, 52):
        for x in range(cx - 3, cx + 4):
            p[y][x] = BLACK
    return p


def bmp(pixels):
    width, height = len(pixels[0]), len(pixels)
    row_bytes = (width + 1) // 2
    stride = (row_bytes + 3) & ~3
    rows = b""
    for y in reversed(range(height)):
        row = bytearray(stride)
        for x in range(width):
            row[x // 2] |= pixels[y][x] << (4 if x % 2 == 0 else 0)
        rows += bytes(row)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(rows), 2835, 2835, 16, 16)
    offset = 14 + len(header) + len(palette)
    return struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset) + header + palette + rows


def toolbar():
    drawn = {3: hibernate_and_resume, 4: pencil, 6: about}
    pictures = [drawn[i]() if rows is None else grid(rows) for i, rows in enumerate(BUTTONS)]
    strip = blank(W * len(pictures), H, FACE)
    for index, picture in enumerate(pictures):
        for y in range(H):
            for x in range(W):
                strip[y][index * W + x] = picture[y][x]
    return strip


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
    open("res/win32/toolbar.bmp", "wb").write(bmp(toolbar()))
    open("res/win32/bulb.bmp", "wb").write(bmp(bulb()))
    open("res/win32/quillmere.ico", "wb").write(icon())
