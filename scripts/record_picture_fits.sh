#!/usr/bin/env bash
# Records the player's picture fits under Wine (see record_picture_fits.cpp) into
# tests/web/picture_fits_x87.txt. Needs the i686 MinGW compiler and the project's Wine rig.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
i686-w64-mingw32-g++-posix -O2 -static -o "$out/record_picture_fits.exe" "$root/scripts/record_picture_fits.cpp"
"$root/scripts/with-wine.sh" wine "$out/record_picture_fits.exe" | tr -d '\r' > "$out/fits.txt"
grep -q '^block 3901 ' "$out/fits.txt"
mv "$out/fits.txt" "$root/tests/web/picture_fits_x87.txt"
