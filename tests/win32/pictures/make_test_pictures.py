#!/usr/bin/env python3
"""Writes the pictures that the Win32 picture tests carry as resources: a small JPEG (drawn by
ImageMagick), its copy with the halves of every byte exchanged, and PNG files built here."""
import struct
import subprocess
import sys
import zlib

out = sys.argv[1]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, depth, colour, scanlines, palette=b"", data=None):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, 0)
    chunks = chunk(b"IHDR", header)
    if palette:
        chunks += chunk(b"PLTE", palette)
    chunks += chunk(b"IDAT", data if data is not None else zlib.compress(scanlines))
    return b"\x89PNG\r\n\x1a\n" + chunks + chunk(b"IEND", b"")


def write(name, data):
    with open(f"{out}/{name}", "wb") as f:
        f.write(data)


subprocess.run(["convert", "-size", "40x30", "gradient:red-blue", "-quality", "90",
                f"{out}/photo.jpg"], check=True)
with open(f"{out}/photo.jpg", "rb") as f:
    photo = f.read()
write("photo_exchanged.bin", bytes(((b << 4) | (b >> 4)) & 0xFF for b in photo))
# The same JPEG cut before its scan: the frame header declares 40 x 30, no picture decodes.
write("photo_no_scan.jpg", photo[:photo.index(b"\xff\xda")] + b"\xff\xd9")

write("rgb1x1.png", png(1, 1, 8, 2, b"\0\x0a\x14\x1e"))
write("grey2.png", png(5, 1, 2, 0, b"\0\x1b\xc0"))
write("rgba2x1.png", png(2, 1, 8, 6, b"\0\x0a\x14\x1e\x28\x32\x3c\x46\x00"))
rows = b"".join(b"\0" + b"".join(bytes((x * 5, y * 5, 128)) for x in range(45)) for y in range(50))
write("picture45x50.png", png(45, 50, 8, 2, rows))
write("bad_deflate.png", png(2, 2, 8, 0, b"", data=b"\x78\x01\x07\x00"))
write("bad_filter.png", png(2, 2, 8, 0, b"\0\1\2\5\3\4"))
write("not_a_picture.bin", b"Tamzo: neither a PNG nor any picture at all.\n")
