#!/usr/bin/env bash
# Draws the build's targets and their dependencies as docs/architecture.svg (and .png): one
# core under three shells. CMake writes the graph of each configuration (--graphviz): the
# Windows build (player and tamzo-pack.exe), the Linux build (tamzo-pack and the page's glue) and
# the WebAssembly build (the page's core); scripts/architecture_graph.py merges the three by
# target name, groups the targets by the folder that builds them, and graphviz's dot draws it.
#
#   scripts/architecture_graph.sh        (needs cmake, MinGW-w64, Emscripten and graphviz)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v dot >/dev/null || { echo "architecture_graph: graphviz's dot is missing (apt-get install graphviz)" >&2; exit 1; }

out=build/graph
rm -rf "$out"
mkdir -p "$out"
# Only the product's targets: no tests, benchmarks or system libraries.
cat > "$out/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_EXTERNAL_LIBS FALSE)
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
OPTIONS
for preset in native win32 wasm; do
  # CMake reads the options from the build folder.
  mkdir -p "$out/$preset"
  cp "$out/CMakeGraphVizOptions.cmake" "$out/$preset/"
  cmake --preset "$preset" -B "$out/$preset" -DTAMZO_TESTS=OFF -DTAMZO_SANITIZE=OFF \
    --graphviz="$out/$preset.dot" >/dev/null
done
python3 scripts/architecture_graph.py "$out/native.dot" "$out/win32.dot" "$out/wasm.dot" > "$out/architecture.dot"
dot -Tsvg "$out/architecture.dot" -o docs/architecture.svg
dot -Tpng -Gdpi=96 "$out/architecture.dot" -o "$out/architecture.png"
echo "architecture_graph: docs/architecture.svg written ($out/architecture.png to look at)"
