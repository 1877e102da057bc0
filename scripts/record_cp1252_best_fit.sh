#!/usr/bin/env bash
# Measures under Wine what the player's edit boxes hold for every typed character (see
# record_cp1252_best_fit.cpp) and writes the page's table, web/cp1252_best_fit.js.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
i686-w64-mingw32-g++-posix -O2 -static -o "$out/record_cp1252_best_fit.exe" "$root/scripts/record_cp1252_best_fit.cpp"
"$root/scripts/with-wine.sh" wine "$out/record_cp1252_best_fit.exe" | tr -d '\r' > "$out/table.js"
grep -q 'module.exports = Cp1252BestFit' "$out/table.js"
mv "$out/table.js" "$root/web/cp1252_best_fit.js"
