#!/usr/bin/env python3
"""Draws the component set's toolbar images (Source/icons/<CLASS NAME>.png, 24 x 24) from a few shapes and
a small pixel font, so that they can be drawn again when a component is added. No imaging library needed."""
import os
import struct
import zlib

SIZE = 24
FONT = {  # 3 x 5 pixels, rows top to bottom
    'A': ['010', '101', '111', '101', '101'], 'B': ['110', '101', '110', '101', '110'],
    'C': ['011', '100', '100', '100', '011'], 'D': ['110', '101', '101', '101', '110'],
    'F': ['111', '100', '110', '100', '100'], 'L': ['100', '100', '100', '100', '111'],
    'N': ['101', '111', '111', '101', '101'], 'P': ['110', '101', '110', '100', '100'],
    'R': ['110', '101', '110', '101', '101'], 'T': ['111', '010', '010', '010', '010'],
}


def png(pixels):
    raw = b''.join(b'\x00' + bytes(v for p in row for v in p) for row in pixels)
    chunk = lambda kind, data: struct.pack('>I', len(data)) + kind + data + struct.pack(
        '>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def icon(colour, letters='', shape=None, calendar=False):
    clear = (0, 0, 0, 0)
    px = [[clear] * SIZE for _ in range(SIZE)]

    def put(x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            px[y][x] = c

    # A rounded tile in the family's colour.
    for y in range(1, 23):
        for x in range(1, 23):
            if (x in (1, 22)) and (y in (1, 22)):
                continue
            put(x, y, colour + (255,))
    white = (255, 255, 255, 255)
    if calendar:  # a calendar page: a dark band across the top with two rings
        for y in range(2, 6):
            for x in range(2, 22):
                put(x, y, (150, 30, 30, 255))
        for x in (7, 16):
            put(x, 1, (60, 60, 60, 255))
            put(x, 2, (60, 60, 60, 255))
    top = 9 if calendar else 7
    if shape == 'rect':
        for x in range(6, 18):
            put(x, top, white)
            put(x, top + 9, white)
        for y in range(top, top + 10):
            put(6, y, white)
            put(17, y, white)
    elif shape == 'swatches':  # four colour chips of a palette, each framed in white
        chips = [(6, top), (13, top), (6, top + 7), (13, top + 7)]
        for (cx, cy), chip in zip(chips, [(220, 40, 40), (240, 200, 40), (40, 160, 60), (50, 90, 220)]):
            for y in range(cy, cy + 6):
                for x in range(cx, cx + 6):
                    edge = x in (cx, cx + 5) or y in (cy, cy + 5)
                    put(x, y, white if edge else chip + (255,))
    elif shape == 'line':
        for i in range(13):
            put(5 + i, top + 10 - (i * 10) // 12, white)
            put(6 + i, top + 10 - (i * 10) // 12, white)
    width = len(letters) * 7 - 1
    left = (SIZE - width) // 2
    for n, letter in enumerate(letters):
        for row, bits in enumerate(FONT[letter]):
            for col, bit in enumerate(bits):
                if bit == '1':
                    for dy in (0, 1):
                        for dx in (0, 1):
                            put(left + n * 7 + col * 2 + dx, top + row * 2 + dy, white)
    return png(px)


TEXT, DATA, CALC, GRAPHIC = (40, 90, 160), (30, 120, 70), (140, 80, 20), (90, 90, 90)
ICONS = {
    'TQXTEXT': (TEXT, 'T', None), 'TQXRICHTEXT': (TEXT, 'RT', None), 'TQXDBTEXT': (DATA, 'DB', None),
    'TQXCODEDFIELD': (CALC, 'CF', None), 'TQXDBRICHTEXT': (DATA, 'DR', None), 'TQXDBCALC': (CALC, 'CA', None),
    'TQXPAGEBREAK': (GRAPHIC, 'PB', None), 'TQXSHAPE': (GRAPHIC, '', 'rect'), 'TQXLINE': (GRAPHIC, '', 'line'),
    'TQXDBFIELDNAME': (DATA, 'FN', None), 'TQXCUSTOMCOLORHOLDER': (GRAPHIC, '', 'swatches'),
}
CALENDAR = {
    'TQXCALENDARTEXT': (TEXT, 'T', None), 'TQXCALENDARDBTEXT': (DATA, 'DB', None),
    'TQXCALENDARCODEDFIELD': (CALC, 'CF', None), 'TQXCALENDARDBCALC': (CALC, 'CA', None),
    'TQXCALENDARSHAPE': (GRAPHIC, '', 'rect'), 'TQXCALENDARLINE': (GRAPHIC, '', 'line'),
}

if __name__ == '__main__':
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'Source', 'icons')
    os.makedirs(folder, exist_ok=True)
    for table, calendar in ((ICONS, False), (CALENDAR, True)):
        for name, (colour, letters, shape) in table.items():
            with open(os.path.join(folder, name + '.png'), 'wb') as out:
                out.write(icon(colour, letters, shape, calendar))
