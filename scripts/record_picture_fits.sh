#!/usr/bin/env bash
# Records the player's picture fits under Wine (see record_picture_fits.cpp) into
# tests/web/picture_fits_x87.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/record_under_wine.sh" "$root/scripts/record_picture_fits.cpp" "$root/tests/web/picture_fits_x87.txt" '^block 3901 '
