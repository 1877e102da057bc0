#!/usr/bin/env python3
"""Draws the player's play and stop icons and its link cursor (a pointing hand).

Usage: make_icons.py OUTDIR  -> OUTDIR/play.ico, OUTDIR/stop.ico, OUTDIR/link.cur
"""
import struct
import sys
from pathlib import Path

SIZE = 32


def bitmap_header(width, height, bits, colours=0):
    # Icon and cursor images store the XOR picture and the AND mask stacked: double height.
    return struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, 0, 0, 0, colours, 0)


def mask_rows(opaque):
    """AND mask, bottom-up, 1 bit a pixel, rows padded to 4 bytes: 1 = transparent."""
    out = bytearray()
    for y in reversed(range(SIZE)):
        row = 0
        for x in range(SIZE):
            if not opaque(x, y):
                row |= 1 << (SIZE - 1 - x)
        out += struct.pack(">I", row)
    return bytes(out)


def icon(colour_at):
    """32-bit icon; colour_at(x, y) gives (r, g, b) or None for transparent."""
    pixels = bytearray()
    for y in reversed(range(SIZE)):
        for x in range(SIZE):
            c = colour_at(x, y)
            pixels += bytes((0, 0, 0, 0)) if c is None else bytes((c[2], c[1], c[0], 255))
    image = bitmap_header(SIZE, SIZE, 32) + bytes(pixels) + mask_rows(lambda x, y: colour_at(x, y) is not None)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(image), 6 + 16)
    return directory + entry + image


# The player shows these icons on 20 x 20 buttons, drawn at their own 32 x 32 size and
# centred, so icon pixel (x, y) lands on button pixel (x - 6, y - 6). The button's outline and
# sunken edge take its outer three pixels and the focus rectangle runs four pixels in: the
# picture keeps to icon pixels 11 to 20 (button pixels 5 to 14), inside all three.
FACE_FIRST, FACE_LAST = 11, 20


def play_colour(x, y):
    # A right-pointing green triangle, 10 pixels high and 8 deep.
    top, bottom, left, right = FACE_FIRST, FACE_LAST, 12, 20
    if not (top <= y <= bottom and x >= left):
        return None
    half = (bottom - top) / 2
    reach = left + (right - left) * (1 - abs(y - top - half) / half)
    if x > reach:
        return None
    edge = x == left or x > reach - 1.5 or y in (top, bottom)
    return (0, 90, 0) if edge else (40, 190, 60)


def stop_colour(x, y):
    # A red square, 8 pixels a side.
    first, last = FACE_FIRST + 1, FACE_LAST - 1
    if not (first <= x <= last and first <= y <= last):
        return None
    edge = x in (first, last) or y in (first, last)
    return (90, 0, 0) if edge else (200, 40, 40)


HAND = [
    "     ##",
    "    #..#",
    "    #..#",
    "    #..#",
    "    #..#",
    "    #..###",
    "    #..#..###",
    "    #..#..#..##",
    " ## #..#..#..#.#",
    "#..##........#..#",
    "#...#...........#",
    " #..............#",
    "  #.............#",
    "  #............#",
    "   #...........#",
    "   #..........#",
    "    #.........#",
    "    #........#",
    "     #.......#",
    "     #########",
]
HOTSPOT = (6, 0)


def cursor():
    """Monochrome cursor: '#' black, '.' white, anything else transparent."""
    def at(x, y):
        return HAND[y][x] if y < len(HAND) and x < len(HAND[y]) else " "

    xor = bytearray()
    for y in reversed(range(SIZE)):
        row = 0
        for x in range(SIZE):
            if at(x, y) == ".":
                row |= 1 << (SIZE - 1 - x)
        xor += struct.pack(">I", row)
    palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
    image = bitmap_header(SIZE, SIZE, 1) + palette + bytes(xor) + mask_rows(lambda x, y: at(x, y) in "#.")
    directory = struct.pack("<HHH", 0, 2, 1)
    # In a cursor directory the planes and bit-count fields hold the hot spot.
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 2, 0, HOTSPOT[0], HOTSPOT[1], len(image), 6 + 16)
    return directory + entry + image


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "play.ico").write_bytes(icon(play_colour))
    (out / "stop.ico").write_bytes(icon(stop_colour))
    (out / "link.cur").write_bytes(cursor())


if __name__ == "__main__":
    main()
