#!/usr/bin/env bash
# Draws the photo-like pictures that bench/png_bench decodes: ImageMagick plasma fractals with
# fixed seeds, in the sizes a quiz uses and in each common kind of PNG, plus one interlaced
# and one whose rows all use the Paeth filter (optipng -f4).
#
#   scripts/make_bench_images.sh [OUTPUT_DIR]     (default build/bench-images)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/bench-images}
mkdir -p "$out"

seed=1
for size in 260x260 640x480 1024x768; do
  plasma() { convert -seed "$seed" -size "$size" plasma:fractal -blur 0x1 "$@"; seed=$((seed + 1)); }
  plasma -depth 8 "PNG24:$out/rgb8_$size.png"
  plasma -depth 16 "PNG48:$out/rgb16_$size.png"
  plasma -colorspace Gray -depth 8 -define png:color-type=0 "PNG:$out/grey8_$size.png"
  plasma -colors 256 "PNG8:$out/palette_$size.png"
  convert -seed "$seed" -size "$size" plasma:fractal \
    \( -seed $((seed + 1)) -size "$size" plasma:fractal -colorspace Gray \) \
    -alpha off -compose CopyOpacity -composite -depth 8 "PNG32:$out/rgba8_$size.png"
  seed=$((seed + 2))
done
convert "$out/rgb8_640x480.png" -interlace PNG "PNG24:$out/adam7_rgb8_640x480.png"
optipng -quiet -f4 -o1 -clobber -out "$out/paeth_rgb8_640x480.png" "$out/rgb8_640x480.png"
file "$out"/*.png
