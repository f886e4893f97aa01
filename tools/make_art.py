#!/usr/bin/env python3
"""Draws every picture of ペコリナ and writes them as PNG files.

    python3 tools/make_art.py             # write assets/pictures/*.png
    python3 tools/make_art.py --check     # verify the committed files
                                          # (pictures and desktop icons)
    python3 tools/make_art.py --preview D # also write 8x enlargements to D

Standard library only: the pictures are small ASCII pixel maps below, turned
into pixels through a palette, and a few shapes drawn in code.  Output is
byte-for-byte reproducible, so --check can tell whether the committed PNGs
are the ones this file draws.
"""

import argparse
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------
# Colours

BLACK = (0x00, 0x00, 0x00)
WHITE = (0xFF, 0xFF, 0xFF)
NAVY = (0x00, 0x00, 0x80)
LIGHT_GREY = (0xC0, 0xC0, 0xC0)
GREY = (0x80, 0x80, 0x80)
PINK = (0xFF, 0x9C, 0xB8)
DARK_PINK = (0xD8, 0x60, 0x88)
CHEEK_PINK = (0xFF, 0xC4, 0xD4)
EYE = (0x20, 0x20, 0x20)      # never pure black: black is the see-through key
CYAN = (0x00, 0xFF, 0xFF)
COURSE_GREEN = (0x00, 0x80, 0x00)
INFIELD_GREY = (0x80, 0x80, 0x80)
INFIELD_BROWN = (0x80, 0x40, 0x00)
LIGHT_BACK = (0xF0, 0xF0, 0xF0)

# Saddle cloth of each race slot, row by row on the sprite sheet.
SLOT_CLOTH = [
    (0xFF, 0xFF, 0xFF),
    (0x00, 0x00, 0x80),
    (0xFF, 0x00, 0x00),
    (0x00, 0xFF, 0xFF),
    (0xFF, 0xFF, 0x00),
    (0x00, 0xFF, 0x00),
]

CLOTH = 'S'   # map letter that each slot recolours

PALETTE = {
    '.': BLACK,         # background: see-through on the course, alpha 0 elsewhere
    'o': NAVY,          # outline
    'w': LIGHT_GREY,    # fur
    'g': GREY,          # fur in shadow
    'p': PINK,          # ears, nose, feet, tail
    'q': DARK_PINK,     # their shadow side
    'e': EYE,
    'h': WHITE,         # glint in the eye
    'k': CHEEK_PINK,
    'W': WHITE,         # the finish post and its mouse
    'l': LIGHT_GREY,    # their shadow side
    'c': CYAN,          # bars on the post
    CLOTH: WHITE,
}

CELL = 32
SHEET_COLUMNS = 10
SHEET_ROWS = 7
MASK_ROW = 6
GOAL_W, GOAL_H = 31, 74

# ---------------------------------------------------------------------------
# Images: rows of RGBA tuples.


class Image:
    def __init__(self, width, height, fill=(0, 0, 0, 255)):
        self.width = width
        self.height = height
        self.px = [[fill] * width for _ in range(height)]

    def get(self, x, y):
        return self.px[y][x]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.px[y][x] = colour if len(colour) == 4 else colour + (255,)

    def copy(self):
        out = Image(self.width, self.height)
        out.px = [row[:] for row in self.px]
        return out

    def crop(self, x, y, w, h):
        out = Image(w, h)
        out.px = [row[x:x + w] for row in self.px[y:y + h]]
        return out

    def paste(self, src, x, y):
        for j in range(src.height):
            self.px[y + j][x:x + src.width] = src.px[j]

    def flipped(self):
        out = Image(self.width, self.height)
        out.px = [row[::-1] for row in self.px]
        return out

    def rgb(self, x, y):
        return self.px[y][x][:3]

    def __eq__(self, other):
        return (isinstance(other, Image) and self.width == other.width
                and self.height == other.height and self.px == other.px)


def grid(text):
    """Split a pixel map into its rows, checking that it is rectangular."""
    rows = [line for line in text.split('\n') if line]
    width = len(rows[0])
    for n, row in enumerate(rows):
        if len(row) != width:
            raise ValueError('map row %d is %d wide, expected %d' % (n, len(row), width))
    return rows


def from_map(text, palette=PALETTE):
    rows = grid(text)
    img = Image(len(rows[0]), len(rows))
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            img.put(x, y, palette[ch])
    return img


def silhouette_mask(img):
    """Black wherever the picture has anything but black, white elsewhere."""
    out = Image(img.width, img.height)
    for y in range(img.height):
        for x in range(img.width):
            out.put(x, y, WHITE if img.rgb(x, y) == BLACK else BLACK)
    return out


def black_to_transparent(img):
    out = img.copy()
    for y in range(img.height):
        for x in range(img.width):
            if img.rgb(x, y) == BLACK:
                out.px[y][x] = (0, 0, 0, 0)
    return out


def scaled(img, k):
    out = Image(img.width * k, img.height * k)
    out.px = [[p for p in row for _ in range(k)] for row in img.px for _ in range(k)]
    return out

# ---------------------------------------------------------------------------
# PNG files


def _chunk(kind, data):
    return (struct.pack('>I', len(data)) + kind + data
            + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF))


def png_bytes(img, alpha):
    channels = 4 if alpha else 3
    raw = bytearray()
    for row in img.px:
        raw.append(0)                       # filter: none
        for p in row:
            raw.extend(p[:channels])
    header = struct.pack('>IIBBBBB', img.width, img.height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + _chunk(b'IHDR', header)
            + _chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + _chunk(b'IEND', b''))


def read_png(path):
    """Read an 8-bit RGB or RGBA, non-interlaced PNG (what this tool writes)."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('%s: not a PNG file' % path)
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace:
        raise ValueError('%s: only 8-bit RGB/RGBA without interlace is read' % path)
    bpp = 4 if colour_type == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    img = Image(width, height)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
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
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        for x in range(width):
            p = tuple(line[x * bpp:(x + 1) * bpp])
            img.px[y][x] = p if bpp == 4 else p + (255,)
        prev = line
    return img, colour_type == 6

# ---------------------------------------------------------------------------
# Race sprites.  Each map is one 32x32 cell; '.' is the black that lets the
# course show through, so nothing inside a mouse may be pure black (the eye
# is 'e', a very dark grey).  'S' is the saddle cloth, recoloured per slot.
# Side views and the spurt are drawn facing left and mirrored when needed.
# The two frames of a pair alternate so the mouse scurries: legs stretched
# out, then gathered under a body one pixel lower (seen from behind or in
# front: one foot down, then the other), with the tail flicked each time.

SIDE_STRETCH = """
................................
................................
................................
................................
................................
........ooo.....................
.......owwwo....................
......owpppgo...................
......owppppgo..................
......owppppgo..................
......oowpppgoooooo.............
.....owwwwggoSSSSSSoo...........
....owwwwwwoSSSSSSSSSo..........
...owwwwwwwoSSSSSSSSSwo.........
..owwehwwwwoSSSSSSSSSwwo........
.owwweewwwwwoSSSSSSSowwgo.......
owwwwwwwwwwwwoooooooowwgo.......
qpwwwwwwwwwwwwwwwwwwwwwggo.....p
oowwwwwwwwwwwwwwwwwwwwwggo....pq
..ooowwwwwwwwwwwwwwwwwwggo...pq.
.....owwwwwwwwwwwwwwwwggoppppq..
....owwwwwwwwwwwwwwwwwggoqqqq...
....owgwwwwwwwwwwwwwwggoo.......
....oogggggggggggggggggo........
...owwgoooooooooooowwgggo.......
..owgoo...........oowwggo.......
.opqo...............oqppo.......
..oo.................ooo........
................................
................................
................................
................................
"""

SIDE_GATHER = """
................................
................................
................................
................................
................................
................................
........ooo.....................
.......owwwo....................
......owpppgo...................
......owppppgo..................
......owppppgo..................
......oowpppgoooooo.............
.....owwwwggoSSSSSSoo...........
....owwwwwwoSSSSSSSSSo..........
...owwwwwwwoSSSSSSSSSwo.........
..owwehwwwwoSSSSSSSSSwwo........
.owwweewwwwwoSSSSSSSowwgo.......
owwwwwwwwwwwwoooooooowwgo.......
qpwwwwwwwwwwwwwwwwwwwwwggo......
oowwwwwwwwwwwwwwwwwwwwwggo......
..ooowwwwwwwwwwwwwwwwwwggo......
.....owwwwwwwwwwwwwwwwggoppq....
.....oggwwwwwwwwwwwwwwggoqqpp...
.....oggggggwwwwwwwwwgggo..qqpp.
......owgooogggggggggggo.....qqp
......owgo...oowgggooo..........
.....oqppo...oqppo..............
......ooo.....ooo...............
................................
................................
................................
................................
"""

SPURT_STRETCH = """
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
..........oooo..................
.........owpppoo................
........owpppppgoooooooooo......
......oowwwwgggoSSSSSSSSSSoo....
.....owwwwwwwwoSSSSSSSSSSSSwo...
....owwehwwwwwoSSSSSSSSSSSSwgo..
...owwweewwwwwwoSSSSSSSSSSowggo.
..owwwwwwwwwwwwwoooooooooowwggo.
qpwwwwwwwwwwwwwwwwwwwwwwwwwwggpp
oowwwwwwwwwwwwwwwwwwwwwwwwwggoqq
..oooowwwwwwwwwwwwwwwwwwwwggo...
......ooggwwwwwwwwwwwwwwwggoo...
....ooggggoogggggggggggggggggoo.
..oogggoo...oooooooooooooowwggqo
oqppoo....................oooqpo
.oo..........................oo.
................................
................................
................................
................................
................................
................................
"""

SPURT_GATHER = """
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
................................
..........oooo..................
.........owpppoo................
........owpppppgoooooooooo......
......oowwwwgggoSSSSSSSSSSoo....
.....owwwwwwwwoSSSSSSSSSSSSwo...
....owwehwwwwwoSSSSSSSSSSSSwgo..
...owwweewwwwwwoSSSSSSSSSSowggo.
..owwwwwwwwwwwwwoooooooooowwggo.
qpwwwwwwwwwwwwwwwwwwwwwwwwwwggo.
oowwwwwwwwwwwwwwwwwwwwwwwwwggopp
..oooowwwwwwwwwwwwwwwwwwwwggoqq.
......ooggwwwwwwwwwwwwwwwggoo...
.......oogggggggggggggggggo.....
.......owggooooooooowwggoo......
......owgoo........oowggo.......
.....oqpo............oqppo......
......oo..............ooo.......
................................
................................
................................
................................
"""

BACK_LEFT_DOWN = """
................................
................................
.......oooo..........oooo.......
......owwwwo........owwwwo......
.....owwwwggo......owwwwggo.....
.....owwwwggo.oooo.owwwwggo.....
.....owwwgggoowwwwoowwwgggo.....
......owwggowwwwwwwwowwggo......
.......oooowwwwwwwwwwoooo.......
..........owwwwwwwwwwo..........
..........owwwwwwwwwgo..........
.........owwwwwwwwwwggo.........
........owwoooooooooogwo........
.......owwoSSSSSSSSSSoggo.......
......owwwoSSSSSSSSSSowggo......
......owwwoSSSSSSSSSSowggo......
.....owwwwoSSSSSSSSSSowwggo.....
.....owwwwoSSSSSSSSSSowwggo.....
.....owwwwoSSSSSSSSSSowwggo.....
.....owwwwoSSSSSSSSSSowwggo.....
.....owwwwwooooooooooowwggo.....
.....owwwwwwwwwwwwwwwwwwggo.....
.....owwwwwwwwwwwwwwwwwwggoo....
.....owwwwwwwwwwwwwwwwwgggqpo...
....oowwwwwwwwwwwwwwwwwggooo....
...owgowwwwwwwwwwwwwwwgggo......
...owgooowwwwwwwwwwwwgggoo......
..oqppo..oogggggggggggoo........
..oqppo....ooooqpoooo...........
..oqppo.......opo...............
...ooo.......opo................
.............oo.................
"""

BACK_RIGHT_DOWN = """
................................
................................
................................
.......oooo..........oooo.......
......owwwwo........owwwwo......
.....owwwwggo......owwwwggo.....
.....owwwwggo.oooo.owwwwggo.....
.....owwwgggoowwwwoowwwgggo.....
......owwggowwwwwwwwowwggo......
.......oooowwwwwwwwwwoooo.......
..........owwwwwwwwwwo..........
..........owwwwwwwwwgo..........
.........owwwwwwwwwwggo.........
........owwoooooooooogwo........
.......owwoSSSSSSSSSSoggo.......
......owwwoSSSSSSSSSSowggo......
......owwwoSSSSSSSSSSowggo......
.....owwwwoSSSSSSSSSSowwggo.....
.....owwwwoSSSSSSSSSSowwggo.....
.....owwwwoSSSSSSSSSSowwggo.....
.....owwwwoSSSSSSSSSSowwggo.....
.....owwwwwooooooooooowwggo.....
.....owwwwwwwwwwwwwwwwwwggo.....
....oowwwwwwwwwwwwwwwwwwggo.....
...opqgwwwwwwwwwwwwwwwwgggo.....
....ooowwwwwwwwwwwwwwwwggoo.....
......owwwwwwwwwwwwwwwgggowgo...
......oowwwwwwwwwwwwwgggooggo...
........oogggggggggggoo..oqppo..
..........ooooqpoooo.....oqppo..
...............opo.......oqppo..
................opo.......ooo...
"""

FRONT_LEFT_DOWN = """
................................
....................oo..........
...................opo..........
...........ooooooooqoo..........
.........oowwwwwwwwwwwoo........
........owwwwwwwwwwwwwwgo.......
.......owoooooooooooooogo.......
.......owoSSSSSSSSSSSSogo.......
......owwoSSSSSSSSSSSSowgo......
......owwoSSSSSSSSSSSSowgo......
..oooooowoSSSSSSSSSSSSogooooo...
.owwwwwooooooooooooooooowwwwo...
owwppppwoowwwwwwwwwwwwoowpppgo..
owppppppowwwwwwwwwwwwwwopppppgo.
owppppppowwwwwwwwwwwwwwopppppgo.
owppppppowwwwwwwwwwwwwwopppppgo.
owwpppppowwwwwwwwwwwwwwoppppggo.
.owwwwwoowwwwwwwwwwwwwwoowgggo..
..oooooowwwhewwwwwwwhewgooooo...
.......owwweewwwwwwweewgo.......
.......owwwwwwwwwwwwwwwgo.......
.......owwwwwwwwwwwwwwggo.......
........owwwwwwwwwwwwwggo.......
....gg..owwwwwwwwwwwwggo..gg....
.......ggowwwwppwwwwwgogg.......
.........owwwwppwwwwwgoooo......
..........owwwwwwwwwgooqppo.....
.........oowooooooooo.oqppo.....
........owgo...........ooo......
........oqppo...................
........oqppo...................
.........ooo....................
"""

FRONT_RIGHT_DOWN = """
................................
..........oo....................
..........opo...................
...........oqooooooooo..........
.........oowwwwwwwwwwwoo........
........owwwwwwwwwwwwwwgo.......
.......owoooooooooooooogo.......
.......owoSSSSSSSSSSSSogo.......
......owwoSSSSSSSSSSSSowgo......
......owwoSSSSSSSSSSSSowgo......
..oooooowoSSSSSSSSSSSSogooooo...
.owwwwwooooooooooooooooowwwwo...
owwppppwoowwwwwwwwwwwwoowpppgo..
owppppppowwwwwwwwwwwwwwopppppgo.
owppppppowwwwwwwwwwwwwwopppppgo.
owppppppowwwwwwwwwwwwwwopppppgo.
owwpppppowwwwwwwwwwwwwwoppppggo.
.owwwwwoowwwwwwwwwwwwwwoowgggo..
..oooooowwwhewwwwwwwhewgooooo...
.......owwweewwwwwwweewgo.......
.......owwwwwwwwwwwwwwwgo.......
.......owwwwwwwwwwwwwwggo.......
........owwwwwwwwwwwwwggo.......
....gg..owwwwwwwwwwwwggo..gg....
.......ggowwwwppwwwwwgogg.......
......oooowwwwppwwwwwgo.........
.....oppqoowwwwwwwwwgo..........
.....oppqo.oooooooooooo.........
......ooo..........ogwo.........
...................oppqo........
...................oppqo........
....................ooo.........
"""

# Sheet column = 2 * heading + frame.  Heading: 0 left, 1 right, 2 up (seen
# from behind), 3 down (seen from the front), 4 spurt to the right.
HEADINGS = [
    ((SIDE_STRETCH, SIDE_GATHER), False),
    ((SIDE_STRETCH, SIDE_GATHER), True),
    ((BACK_LEFT_DOWN, BACK_RIGHT_DOWN), False),
    ((FRONT_LEFT_DOWN, FRONT_RIGHT_DOWN), False),
    ((SPURT_STRETCH, SPURT_GATHER), True),
]


def mouse_cell(column, cloth):
    maps, mirrored = HEADINGS[column // 2]
    img = from_map(maps[column % 2], dict(PALETTE, **{CLOTH: cloth}))
    return img.flipped() if mirrored else img


def sprite_sheet():
    """Rows 0-5: one row per slot; row 6: the masks, cut from row 0."""
    sheet = Image(CELL * SHEET_COLUMNS, CELL * SHEET_ROWS)
    for column in range(SHEET_COLUMNS):
        for row, cloth in enumerate(SLOT_CLOTH):
            sheet.paste(mouse_cell(column, cloth), column * CELL, row * CELL)
        mask = silhouette_mask(sheet.crop(column * CELL, 0, CELL, CELL))
        sheet.paste(mask, column * CELL, MASK_ROW * CELL)
    return sheet

# ---------------------------------------------------------------------------
# The finish post: a white mouse sitting on a platform, then the post with
# its cyan bars repeated down to the foot.

GOAL_TOP = """
...............................
...........oooo................
..........oWWWWo...............
.........oWppppWo..............
.........oWppppWo..............
.........oWppppWo..............
..........oWppWlo..............
.......ooooWWWlooooo...........
......oWWWWWWWoWWWWWoo.........
.....oWWWWWWWWWWWWWWWWo........
....oWWeWWWWWWWWWWWWWWWo.......
...oWWeeWWWWWWWWWWWWWWWlo......
..oWWWWWWWWWWWWWWWWWWWWlo......
.oqWWWWWWWWWWWWWWWWWWWWllo.....
..ooWWWWWWWWWWWWWWWWWWWllo.....
....ooooWWWWWWWWWWWWWWWllo..o..
.......oWWWWWWWWWWWWWWWllo.opo.
.......oWWWWWWWWWWWWWWWlo..opo.
.......oWWWWWWWWWWWWWWllo.opo..
........oWWWWWWWWWWWWlllooppo..
.......opWWoooooooooopWWooo....
......ooooooooooooooooooo......
......oWWWWWWWWWWWWWWWWlo......
......ollllllllllllllllllo.....
.......oooooooooooooooooo......
"""

GOAL_POST = """
...........oWWWWWWlo...........
...........oWcccccco...........
...........oWcccccco...........
...........oWWWWWWlo...........
"""

GOAL_FOOT = """
...........oWWWWWWlo...........
.........ooWWWWWWWWloo.........
........oWWWWWWWWWWWllo........
........olllllllllllllo........
........ooooooooooooooo........
"""


def goal_post():
    top, post, foot = grid(GOAL_TOP), grid(GOAL_POST), grid(GOAL_FOOT)
    repeats = (GOAL_H - len(top) - len(foot)) // len(post)
    rows = top + post * repeats + foot
    if len(rows) != GOAL_H or any(len(r) != GOAL_W for r in rows):
        raise ValueError('finish post is %dx%d' % (len(rows[0]), len(rows)))
    post_img = from_map('\n'.join(rows))
    out = Image(2 * GOAL_W, GOAL_H)
    out.paste(post_img, 0, 0)
    out.paste(silhouette_mask(post_img), GOAL_W, 0)
    return out

# ---------------------------------------------------------------------------
# The mouse's face for the retirement window, 64x64, drawn from round shapes
# on a transparent background.  Shapes are centred on x = 32 (the line between
# the two middle columns) and every left-hand feature is mirrored.

FACE = 64

MOUTH = """
...oo...
o..oo..o
.oo..oo.
"""


def _inside(x, y, cx, cy, rx, ry):
    dx = (x + 0.5 - cx) / rx
    dy = (y + 0.5 - cy) / ry
    return dx * dx + dy * dy <= 1.0


def fill_ellipse(img, cx, cy, rx, ry, colour, within=None):
    for y in range(img.height):
        for x in range(img.width):
            if _inside(x, y, cx, cy, rx, ry) and (within is None or within(x, y)):
                img.put(x, y, colour)


def draw_line(img, x0, y0, x1, y1, colour):
    steps = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(steps + 1):
        img.put(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), colour)


def mouse_face():
    img = Image(FACE, FACE, (0, 0, 0, 0))

    def pair(cx, cy, rx, ry, colour, outline=False):
        for x in (cx, FACE - cx):
            if outline:
                fill_ellipse(img, x, cy, rx + 1, ry + 1, NAVY)
            fill_ellipse(img, x, cy, rx, ry, colour)

    # big round ears behind the head
    pair(13, 17, 12, 12, LIGHT_GREY, outline=True)
    pair(14, 18, 8, 8, PINK)
    # head: grey underneath, light grey where the light from the upper left falls
    hx, hy, hrx, hry = 32, 38, 23, 20
    fill_ellipse(img, hx, hy, hrx + 1, hry + 1, NAVY)
    fill_ellipse(img, hx, hy, hrx, hry, GREY)
    fill_ellipse(img, hx - 1.5, hy - 2, hrx - 1.5, hry - 1.5, LIGHT_GREY,
                 within=lambda x, y: _inside(x, y, hx, hy, hrx, hry))
    pair(15.5, 46, 4, 2.6, CHEEK_PINK)
    pair(24, 36, 3.3, 4.3, EYE)
    pair(22.8, 34, 1.6, 1.8, WHITE)
    fill_ellipse(img, 32, 43.5, 3.2, 2.4, PINK)
    mouth = grid(MOUTH)
    for y, row in enumerate(mouth):
        for x, ch in enumerate(row):
            if ch == 'o':
                img.put(32 - len(row) // 2 + x, 46 + y, NAVY)
    for y0, y1 in ((44, 41), (47, 48)):               # whiskers
        draw_line(img, 13, y0, 2, y1, GREY)
        draw_line(img, FACE - 1 - 13, y0, FACE - 1 - 2, y1, GREY)
    return img

# Window icons: the same face, drawn pixel by pixel at the small sizes.

ICON_32 = """
................................
................................
...ooooooo............ooooooo...
..owwwwwwwo..........owwwwwwwo..
.owwwwwwwwwo........owwwwwwwwwo.
owwwwppppwwwo......owwwppppwwwwo
owwwppppppwwo......owwppppppwwwo
owwppppppppwo......owppppppppwwo
owwppppppppwwoooooowwppppppppwwo
owwpppppppoowwwwwwwwoopppppppwwo
owwpppppoowwwwwwwwwwwwoopppppwwo
owwwpppowwwwwwwwwwwwwwwwopppwwwo
.owwwpowwwwwwwwwwwwwwwwwwopwwwo.
..owwowwwwwwwwwwwwwwwwwwwwowwo..
...ooowwwwwwwwwwwwwwwwwwwwooo...
....owwwwwwwwwwwwwwwwwwwwwwo....
....owwwwweewwwwwwwweewwwwwo....
....owwwweheewwwwwweehewwwwo....
....owwwweeeewwwwwweeeewwwwo....
....owwwwweewwwwwwwweewwwwwo....
....owwwwwwwwwwwwwwwwwwwwwwo....
....owwwwwwwwwppppwwwwwwwwwo....
....owkkkkwwwwwppwwwwwkkkkwo....
.....okkkkwwwwwwwwwwwwkkkko.....
.....oggwwwwwwwwwwwwwwwwggo.....
......oggwwwwwwwwwwwwwwggo......
.......ogggwwwwwwwwwwgggo.......
........ooggggwwwwggggoo........
..........ooggggggggoo..........
............oooooooo............
................................
................................
"""

ICON_16 = """
................
.ooo........ooo.
owwwo......owwwo
owppwo....owppwo
owpppwoooowpppwo
.owppowwwwoppwo.
..oowwwwwwwwoo..
..owwwwwwwwwwo..
.owwewwwwwwewwo.
.owwewwwwwwewwo.
.owwwwwppwwwwwo.
.okkwwwwwwwwkko.
..ogwwwwwwwwgo..
...oggwwwwggo...
....oooooooo....
................
"""



# The desktop icons: every size the menu asks for, each an exact enlargement
# of the 16 or 32 pixel drawing (no smoothing), from the sharper fitting one.
ICON_SIZES = (16, 32, 48, 64, 128, 256)


def desktop_icons():
    """Every desktop icon by file name."""
    small = black_to_transparent(from_map(ICON_16))
    large = black_to_transparent(from_map(ICON_32))
    icons = {}
    for size in ICON_SIZES:
        base = large if size % 32 == 0 else small
        icons['%dx%d.png' % (size, size)] = scaled(base, size // base.width)
    return icons


# The registration file's icon in the file manager: a sheet of paper with its
# corner folded, a few lines of writing and the mouse's face on it, drawn in
# code at 16 and 32 pixels and enlarged like the desktop icons.
PAPER = WHITE
PAPER_FOLD = LIGHT_GREY
WRITING = GREY


def registration_sheet(size):
    """The sheet alone: outline, folded corner, lines of writing."""
    img = Image(size, size)
    left, right = size // 8, size - 1 - size // 8
    top, bottom = 0, size - 1
    fold = size // 4
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            if x - (right - fold) > y - top:      # cut away beyond the fold
                continue
            edge = x in (left, right) or y in (top, bottom) or x - (right - fold) == y - top
            img.put(x, y, NAVY if edge else PAPER)
    for i in range(fold):                         # the folded-over flap
        y = top + i
        for x in range(right - fold, right - fold + i + 1):
            on_edge = x == right - fold or y == top + fold or x == right - fold + i
            img.put(x, y, NAVY if on_edge else PAPER_FOLD)
    for x in range(right - fold, right + 1):
        img.put(x, top + fold, NAVY)
    step = max(2, size // 8)
    for n, y in enumerate(range(top + fold + step, bottom - size // 2 + 1, step)):
        end = right - 2 - (size // 6 if n % 2 else 0)
        for x in range(left + 2, end):
            img.put(x, y, WRITING)
    return img


def registration_icon(size):
    """The sheet with the window icon's face in its lower half."""
    img = registration_sheet(size)
    face = from_map(ICON_16)
    if size == 16:
        # Too small for the whole face: two pink ears and a nose under the writing.
        for x, y, colour in ((5, 11, PINK), (10, 11, PINK), (7, 13, PINK), (8, 13, PINK),
                             (6, 12, EYE), (9, 12, EYE)):
            img.put(x, y, colour)
        return black_to_transparent(img)
    k = size // 32
    x0, y0 = size // 2 - face.width * k // 2, size - face.height * k - k
    for y in range(face.height):
        for x in range(face.width):
            if face.rgb(x, y) != BLACK:
                for dy in range(k):
                    for dx in range(k):
                        img.put(x0 + x * k + dx, y0 + y * k + dy, face.get(x, y))
    return black_to_transparent(img)


def file_type_icons():
    """The registration file's icons by file name, enlarged from the 16 or 32 pixel drawing."""
    small, large = registration_icon(16), registration_icon(32)
    icons = {}
    for size in ICON_SIZES:
        base = large if size % 32 == 0 else small
        icons['registration-%dx%d.png' % (size, size)] = scaled(base, size // base.width)
    return icons


def pictures():
    """Every picture by file name, with whether it carries an alpha channel."""
    sheet = sprite_sheet()
    return {
        'sprites.png': (sheet, False),
        'goal.png': (goal_post(), False),
        # the naming and week windows' running mouse: slot 0's left-facing pair
        'mouse0.png': (black_to_transparent(sheet.crop(0, 0, CELL, CELL)), True),
        'mouse1.png': (black_to_transparent(sheet.crop(CELL, 0, CELL, CELL)), True),
        'face.png': (mouse_face(), True),
        'icon.png': (black_to_transparent(from_map(ICON_32)), True),
        'icon16.png': (black_to_transparent(from_map(ICON_16)), True),
    }

# ---------------------------------------------------------------------------
# Checks on the written files.  The race draws a sprite by AND-ing its mask
# onto the course and OR-ing the sprite over it, so the sprite must be black
# exactly where the mask is white, and a black pixel enclosed by a mouse would
# be a hole that shows the course through it.

SPRITE_COLOURS = {BLACK, NAVY, LIGHT_GREY, GREY, WHITE, PINK, DARK_PINK, EYE}


def and_or(course, mask, sprite):
    """The masked blit, channel by channel, as the race performs it."""
    out = course.copy()
    for y in range(course.height):
        for x in range(course.width):
            c, m, s = course.rgb(x, y), mask.rgb(x, y), sprite.rgb(x, y)
            out.put(x, y, tuple((ci & mi) | si for ci, mi, si in zip(c, m, s)))
    return out


def holes(img):
    """Black pixels that cannot be reached from the edge through black."""
    w, h = img.width, img.height
    seen = set()
    todo = [(x, y) for x in range(w) for y in (0, h - 1)] + \
           [(x, y) for y in range(h) for x in (0, w - 1)]
    while todo:
        x, y = todo.pop()
        if (x, y) in seen or not (0 <= x < w and 0 <= y < h) or img.rgb(x, y) != BLACK:
            continue
        seen.add((x, y))
        todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    return [(x, y) for y in range(h) for x in range(w)
            if img.rgb(x, y) == BLACK and (x, y) not in seen]


def check_masked(name, sprite, mask, problems):
    if mask != silhouette_mask(sprite):
        problems.append('%s: mask is not the silhouette of the picture' % name)
    for x, y in holes(sprite)[:1]:
        problems.append('%s: black hole inside the figure at (%d, %d)' % (name, x, y))
    for ground in (COURSE_GREEN, INFIELD_GREY, INFIELD_BROWN):
        course = Image(sprite.width, sprite.height, ground + (255,))
        drawn = and_or(course, mask, sprite)
        for y in range(sprite.height):
            for x in range(sprite.width):
                inside = mask.rgb(x, y) == BLACK
                want = sprite.rgb(x, y) if inside else ground
                if drawn.rgb(x, y) != want:
                    problems.append('%s: drawn on %s, (%d, %d) is %s instead of %s'
                                    % (name, ground, x, y, drawn.rgb(x, y), want))
                    return


def check_sheet(sheet, problems):
    if (sheet.width, sheet.height) != (CELL * SHEET_COLUMNS, CELL * SHEET_ROWS):
        problems.append('sprites.png: size %dx%d' % (sheet.width, sheet.height))
        return
    for column in range(SHEET_COLUMNS):
        base = sheet.crop(column * CELL, 0, CELL, CELL)
        mask = sheet.crop(column * CELL, MASK_ROW * CELL, CELL, CELL)
        for row, cloth in enumerate(SLOT_CLOTH):
            name = 'sprites.png column %d row %d' % (column, row)
            cell = sheet.crop(column * CELL, row * CELL, CELL, CELL)
            stray = {cell.rgb(x, y) for y in range(CELL) for x in range(CELL)} \
                - SPRITE_COLOURS - {cloth}
            if stray:
                problems.append('%s: unexpected colours %s' % (name, sorted(stray)))
            # only the cloth may differ from slot 0, and it must show in every pose
            cloth_px, stray_px = 0, None
            for y in range(CELL):
                for x in range(CELL):
                    was, now = base.rgb(x, y), cell.rgb(x, y)
                    if was == WHITE and now == cloth:
                        cloth_px += 1
                    elif now != was and stray_px is None:
                        stray_px = (x, y)
            if stray_px:
                problems.append('%s: (%d, %d) differs from row 0 outside the cloth'
                                % ((name,) + stray_px))
            if cloth_px < 12:
                problems.append('%s: saddle cloth hardly visible (%d pixels)' % (name, cloth_px))
            check_masked(name, cell, mask, problems)
        if column % 2:
            if sheet.crop((column - 1) * CELL, 0, CELL, CELL) == base:
                problems.append('sprites.png columns %d and %d: frames are identical'
                                % (column - 1, column))


def check_alpha_picture(name, img, size, problems):
    if (img.width, img.height) != (size, size):
        problems.append('%s: size %dx%d, expected %dx%d' % (name, img.width, img.height, size, size))
        return
    alphas = {p[3] for row in img.px for p in row}
    if not alphas <= {0, 255} or 0 not in alphas:
        problems.append('%s: alpha should be 0 around the figure and 255 on it' % name)
    if any(img.get(x, y)[3] for x in (0, size - 1) for y in (0, size - 1)):
        problems.append('%s: corners are not transparent' % name)


def check_files(out_dir):
    problems = []
    loaded = {}
    for name, (img, alpha) in pictures().items():
        path = os.path.join(out_dir, name)
        try:
            loaded[name], has_alpha = read_png(path)
        except (OSError, ValueError, zlib.error) as err:
            problems.append('%s: cannot read (%s)' % (name, err))
            continue
        if has_alpha != alpha or loaded[name] != img:
            problems.append('%s: differs from what this tool draws; regenerate it' % name)
    if 'sprites.png' in loaded:
        check_sheet(loaded['sprites.png'], problems)
    if 'goal.png' in loaded:
        goal = loaded['goal.png']
        if (goal.width, goal.height) != (2 * GOAL_W, GOAL_H):
            problems.append('goal.png: size %dx%d' % (goal.width, goal.height))
        else:
            post = goal.crop(0, 0, GOAL_W, GOAL_H)
            check_masked('goal.png', post, goal.crop(GOAL_W, 0, GOAL_W, GOAL_H), problems)
            colours = {post.rgb(x, y) for y in range(GOAL_H) for x in range(GOAL_W)}
            for want in (WHITE, PINK, CYAN):
                if want not in colours:
                    problems.append('goal.png: no %s in the post' % (want,))
    for name, size in (('mouse0.png', CELL), ('mouse1.png', CELL), ('face.png', FACE),
                       ('icon.png', 32), ('icon16.png', 16)):
        if name in loaded:
            check_alpha_picture(name, loaded[name], size, problems)
    if 'mouse0.png' in loaded and loaded.get('mouse0.png') == loaded.get('mouse1.png'):
        problems.append('mouse0.png and mouse1.png are the same frame')
    return problems


def check_icons(icon_dir):
    problems = []
    for name, img in {**desktop_icons(), **file_type_icons()}.items():
        path = os.path.join(icon_dir, name)
        try:
            loaded, has_alpha = read_png(path)
        except (OSError, ValueError, zlib.error) as err:
            problems.append('icons/%s: cannot read (%s)' % (name, err))
            continue
        if not has_alpha or loaded != img:
            problems.append('icons/%s: differs from what this tool draws; regenerate it' % name)
            continue
        check_alpha_picture('icons/' + name, loaded, img.width, problems)
    return problems

# ---------------------------------------------------------------------------
# Enlarged previews for looking at the art: the sheet and the post are drawn
# with the race's AND/OR rule onto the course colours, the others onto a
# light window background.


def over(img, background):
    out = Image(img.width, img.height, background + (255,))
    for y in range(img.height):
        for x in range(img.width):
            if img.get(x, y)[3]:
                out.put(x, y, img.get(x, y))
    return out


def write_previews(preview_dir, scale=8):
    os.makedirs(preview_dir, exist_ok=True)
    pics = pictures()
    sheet = pics['sprites.png'][0]
    course = Image(sheet.width, sheet.height, COURSE_GREEN + (255,))
    for column in range(SHEET_COLUMNS):
        mask = sheet.crop(column * CELL, MASK_ROW * CELL, CELL, CELL)
        for row in range(len(SLOT_CLOTH)):
            ground = Image(CELL, CELL, (INFIELD_GREY if row % 2 else COURSE_GREEN) + (255,))
            cell = sheet.crop(column * CELL, row * CELL, CELL, CELL)
            course.paste(and_or(ground, mask, cell), column * CELL, row * CELL)
        course.paste(mask, column * CELL, MASK_ROW * CELL)
    previews = {'sprites.png': course}
    goal = pics['goal.png'][0]
    post, mask = goal.crop(0, 0, GOAL_W, GOAL_H), goal.crop(GOAL_W, 0, GOAL_W, GOAL_H)
    both = Image(4 * GOAL_W, GOAL_H)
    both.paste(goal, 0, 0)
    for n, ground in enumerate((COURSE_GREEN, INFIELD_GREY)):
        base = Image(GOAL_W, GOAL_H, ground + (255,))
        both.paste(and_or(base, mask, post), (2 + n) * GOAL_W, 0)
    previews['goal.png'] = both
    for name in ('mouse0.png', 'mouse1.png', 'face.png', 'icon.png', 'icon16.png'):
        previews[name] = over(pics[name][0], LIGHT_BACK)
    for name, img in previews.items():
        with open(os.path.join(preview_dir, name), 'wb') as f:
            f.write(png_bytes(scaled(img, scale), alpha=False))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description='Draw the pictures of ペコリナ.')
    parser.add_argument('--out', default=os.path.join(here, '..', 'assets', 'pictures'),
                        help='directory of the PNG files (default: assets/pictures)')
    parser.add_argument('--icons', default=os.path.join(here, '..', 'assets', 'icons'),
                        help='directory of the desktop icons (default: assets/icons)')
    parser.add_argument('--check', action='store_true',
                        help='do not write; verify the files in --out and --icons instead')
    parser.add_argument('--preview', metavar='DIR',
                        help='also write 8x enlargements on course colours to DIR')
    args = parser.parse_args(argv)
    if args.preview:
        write_previews(args.preview)
    if args.check:
        problems = check_files(args.out) + check_icons(args.icons)
        for p in problems:
            print(p, file=sys.stderr)
        print('%d problem(s)' % len(problems) if problems else 'pictures OK')
        return 1 if problems else 0
    os.makedirs(args.out, exist_ok=True)
    for name, (img, alpha) in pictures().items():
        with open(os.path.join(args.out, name), 'wb') as f:
            f.write(png_bytes(img, alpha))
    os.makedirs(args.icons, exist_ok=True)
    for name, img in {**desktop_icons(), **file_type_icons()}.items():
        with open(os.path.join(args.icons, name), 'wb') as f:
            f.write(png_bytes(img, alpha=True))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
