#!/usr/bin/env bash
# Builds one of the recording programs (an i686 C++ file) and runs it under the project's Wine
# rig; its output replaces OUTPUT only when it holds the line that ends it (MARKER, a regex).
#   scripts/record_under_wine.sh SOURCE.cpp OUTPUT MARKER
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source_file=$1 output=$2 marker=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
i686-w64-mingw32-g++-posix -O2 -static -o "$work/record.exe" "$source_file"
"$root/scripts/with-wine.sh" wine "$work/record.exe" | tr -d '\r' > "$work/output"
grep -q "$marker" "$work/output"
mv "$work/output" "$output"
