#!/usr/bin/env bash
# Prepares every test picture with the native tamzo-prepare-picture and with its WebAssembly
# build under node, and compares the two reports (sizes, errors and a hash of the bytes).
# Usage: same_bytes.sh NATIVE_PROGRAM NODE WASM_PROGRAM_JS PICTURE_FOLDER
set -euo pipefail
native=$1 node=$2 wasm=$3
cd "$4"
files=$(ls ./*.jpg ./*.png ./*.gif ./*.bmp | grep -v reference_)
# shellcheck disable=SC2086
diff <("$native" $files) <("$node" "$wasm" $files)
echo "the same for $(echo "$files" | wc -l) pictures"
