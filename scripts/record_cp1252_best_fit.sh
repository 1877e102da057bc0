#!/usr/bin/env bash
# Measures under Wine what the player's edit boxes hold for every typed character (see
# record_cp1252_best_fit.cpp) and writes the page's table, web/cp1252_best_fit.js.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/record_under_wine.sh" "$root/scripts/record_cp1252_best_fit.cpp" "$root/web/cp1252_best_fit.js" 'module.exports = Cp1252BestFit'
