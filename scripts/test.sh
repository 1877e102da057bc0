#!/usr/bin/env bash
# Sets everything up, builds both targets and runs every test:
#   native unit tests (g++ with AddressSanitizer and UndefinedBehaviorSanitizer),
#   Win32 unit and end-to-end tests (MinGW-w64 i686, run under Wine in Xvfb),
#   the web page in headless chromium (its WebAssembly core is also tested in node by ctest native),
#   short libFuzzer runs of the portable decoders (clang).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh

echo "== native build and tests"
cmake --preset native >/dev/null
cmake --build --preset native
ctest --preset native

echo "== win32 build and tests (under Wine)"
cmake --preset win32 >/dev/null
cmake --build --preset win32
scripts/with-wine.sh ctest --preset win32

echo "== web page: wasm build, then the page in headless chromium"
cmake --preset wasm >/dev/null
cmake --build --preset wasm
TAMZO_PACK="$root/build/native/pack/cli/tamzo-pack" TAMZO_SAMPLES="$root/samples" \
  TAMZO_SAMPLE_EXES="$root/build/win32/samples" TAMZO_SCREENSHOTS="$root/build/web-screenshots" \
  node --test web/tests/browser.test.mjs
echo "== quiz editor in headless chromium"
TAMZO_PACK="$root/build/native/pack/cli/tamzo-pack" TAMZO_SAMPLES="$root/samples" \
  TAMZO_PLAYER="$root/build/win32/player/tamzo.exe" TAMZO_SAMPLE_EXES="$root/build/win32/samples" \
  TAMZO_SCREENSHOTS="$root/build/studio-screenshots" \
  node --test studio/tests/studio.test.mjs

if [ -f tests/fuzz/CMakeLists.txt ]; then
  echo "== short fuzz runs"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz
  ctest --preset fuzz
fi
echo "== all tests passed"
