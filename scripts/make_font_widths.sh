#!/usr/bin/env bash
# Writes pack/lib/font_widths.inc: the advance widths of the player's fonts as GDI draws them
# under Wine with the free fonts of Windows' metrics (scripts/wine-fonts.reg), for the text
# fit check of tamzo-pack. Rerun after changing the font mapping; reruns give the same file.
#
#   scripts/make_font_widths.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
i686-w64-mingw32-g++ -std=c++17 -O1 -static -I"$root" -o "$tmp/font_widths.exe" "$root/scripts/font_widths.cpp" -lgdi32 -luser32
"$root/scripts/with-wine.sh" wine "$tmp/font_widths.exe" | tr -d '\r' > "$tmp/font_widths.inc"
grep -q TAMZO_CODE_BOX_MARGINS "$tmp/font_widths.inc"
mv "$tmp/font_widths.inc" "$root/pack/lib/font_widths.inc"
echo "make_font_widths: pack/lib/font_widths.inc written"
