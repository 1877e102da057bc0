#!/usr/bin/env bash
# Writes the pictures of the preparation tests into $1: a portrait scene (red, green, blue and
# yellow quarters under a little noise) stored in each of the 8 EXIF orientations, the JPEG
# and PNG kinds cameras and editors write, GIF, BMP, huge and damaged files, and references
# scaled by ImageMagick.
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
# The upright scene, 300 x 400, and the same as a landscape, 400 x 300.
convert -size 150x200 xc:red xc:lime +append \( -size 150x200 xc:blue xc:yellow +append \) -append \
  -seed 7 -attenuate 0.15 +noise Gaussian +repage -depth 8 upright.png
convert upright.png -rotate 90 +repage landscape.png
# Stored turned so that a viewer honouring the tag shows the upright scene.
turns=("" "" "-flop" "-rotate 180" "-flip" "-transpose" "-rotate -90" "-transverse" "-rotate 90")
for o in 1 2 3 4 5 6 7 8; do
  # shellcheck disable=SC2086
  convert upright.png ${turns[$o]} -quality 92 "orientation$o.jpg"
  exiftool -q -overwrite_original "-Orientation#=$o" "orientation$o.jpg"
done
cp orientation6.jpg orientation6_copy.jpg
convert upright.png -resize 195x260! reference_portrait.png
convert landscape.png -resize 260x195! reference_landscape.png
convert landscape.png -interlace JPEG -quality 90 progressive.jpg
convert landscape.png -colorspace Gray -quality 90 grey.jpg
convert landscape.png -colorspace Gray -resize 260x195! reference_grey.png
convert landscape.png -colorspace CMYK -quality 90 cmyk.jpg
jpegtran -arithmetic -outfile arithmetic.jpg progressive.jpg
convert landscape.png -depth 16 PNG48:png48.png
convert landscape.png -alpha set -channel A -evaluate set 60% +channel -depth 16 PNG64:png64_alpha.png
convert landscape.png -colors 200 PNG8:palette.png
convert landscape.png \( -size 400x300 xc:white -fill black -draw "rectangle 0,0 99,99" \) -alpha off \
  -compose CopyOpacity -composite -colors 200 PNG8:palette_alpha.png
convert landscape.png -colors 64 gif.gif
convert landscape.png -type TrueColor bmp3:bmp.bmp
# Small and upright: kept as it is.
convert upright.png -resize 150x200! -quality 90 small.jpg
# A drawing in a few colours, stored as BMP: comes back as PNG.
convert -size 400x300 xc:white -fill navy -draw "rectangle 50,50 350,250" -type TrueColor bmp3:drawing.bmp
# 12-bit and lossless frame headers on an ordinary file: SOF0 rewritten (no encoder here
# writes them); truncated: the second half cut off.
python3 - <<'PY'
import struct, zlib
src = bytearray(open("progressive.jpg", "rb").read())
base = bytearray(open("grey.jpg", "rb").read())
def sof(b):
    i = 2
    while True:
        assert b[i] == 0xFF
        m = b[i + 1]
        if 0xC0 <= m <= 0xCF and m not in (0xC4, 0xC8, 0xCC):
            return i
        i += 2 + (b[i + 2] << 8 | b[i + 3])
twelve = bytearray(base); twelve[sof(twelve) + 4] = 12
open("twelve_bit.jpg", "wb").write(twelve)
lossless = bytearray(base); lossless[sof(lossless) + 1] = 0xC3
open("lossless.jpg", "wb").write(lossless)
open("truncated.jpg", "wb").write(src[: len(src) // 2])
huge = bytearray(base); at = sof(huge); huge[at + 5:at + 9] = struct.pack(">HH", 20000, 20000)
open("huge_header.jpg", "wb").write(huge)
# A real 20000 x 20000 grey PNG, one flat colour: small on disk, 400 megapixels decoded.
def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
z = zlib.compressobj(9)
row = b"\0" + b"\x80" * 20000
idat = b"".join(z.compress(row) for _ in range(20000)) + z.flush()
open("huge.png", "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 20000, 20000, 8, 0, 0, 0, 0))
                             + chunk(b"IDAT", idat) + chunk(b"IEND", b""))
png = bytearray(open("palette.png", "rb").read())
open("damaged.png", "wb").write(png[: len(png) * 2 // 3])
open("not_a_picture.jpg", "wb").write(b"\xFF\xD8\xFF\xE0" + b"\x00" * 40)
PY
# A picture quiz over every kind the build prepares, for the byte-for-byte comparisons of the
# native tool, tamzo-pack.exe and the WebAssembly build.
{
  printf 'titre = "Images preparees"\ngenre = "images"\nmode_reponse = 3\ncodes = ["un"]\n'
  n=0
  for picture in orientation1.jpg orientation2.jpg orientation3.jpg orientation4.jpg orientation5.jpg \
                 orientation6.jpg orientation7.jpg orientation8.jpg progressive.jpg grey.jpg cmyk.jpg png48.png \
                 png64_alpha.png palette.png palette_alpha.png gif.gif bmp.bmp small.jpg drawing.bmp; do
    n=$((n + 1))
    printf '[[question]]\nreponse = "image%d"\nindice = "i"\ntexte2 = "t"\nimage = "%s"\nimage_reponse = "%s"\n' \
      "$n" "$picture" "$picture"
  done
} > quiz.toml
