#!/usr/bin/env bash
# The PNG benchmarks in one run, on demand (never part of the tests): draws the pictures if
# they are missing, builds both benchmark programs and prints, image by image, the median
# times and our time over each peer's:
#   1. x86-64, -O2: decode against libspng, libpng and stb_image; inflate against zlib and
#      libdeflate (build/bench/bench/png_bench);
#   2. i686 with the player's own flags, under Wine: decode against stb_image, inflate
#      against zlib1.dll (build/bench-win32/bench/png_bench_player.exe).
# The decoders take turns, so that other processes on a shared machine weigh on each alike;
# times are thread processor time (x86-64) or the median of single runs timed with the
# performance counter (under Wine, whose thread times move in 10 ms steps). Still, run it on a
# quiet machine for figures to keep.
#
#   scripts/png_bench.sh [native|win32]     (default: both)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
which=${1:-both}
images=build/bench-images

[ -f "$images/rgb8_1024x768.png" ] || bash scripts/make_bench_images.sh "$images" >/dev/null

if [ "$which" != win32 ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target png_bench >/dev/null
  echo "== x86-64 -O2 ($(uname -m), $(date -u +%F))"
  build/bench/bench/png_bench "$images"
fi

if [ "$which" != native ]; then
  cmake --preset bench-win32 >/dev/null
  cmake --build --preset bench-win32 --target png_bench_player >/dev/null
  zlib_dll=/usr/i686-w64-mingw32/lib/zlib1.dll
  [ -f "$zlib_dll" ] && cp "$zlib_dll" build/bench-win32/bench/
  echo
  echo "== i686, the player's flags, under Wine ($(date -u +%F))"
  scripts/with-wine.sh wine build/bench-win32/bench/png_bench_player.exe "$images" 2>/dev/null
fi
