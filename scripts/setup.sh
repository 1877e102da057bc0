#!/usr/bin/env bash
# Installs everything the build, the tests and the samples need on a Debian 12 machine.
# Idempotent: packages already present are left alone; run as root (or through sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build git pkg-config file
  g++-mingw-w64-i686-posix
  wine wine32 xvfb xauth xdotool x11-utils imagemagick
  googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  libtomlplusplus-dev libcli11-dev python3 python3-pefile icoutils
  libpng-dev libspng-dev libstb-dev libdeflate-dev zlib1g-dev optipng
  espeak-ng sox ffmpeg
  # scripts/architecture_graph.sh draws the targets with graphviz's dot
  graphviz
  # test pictures with EXIF orientations and JPEG variants (exiftool, jpegtran)
  libimage-exiftool-perl libjpeg-turbo-progs
  # Fonts like Windows: Wine's own System, MS Sans Serif and Tahoma, and the Liberation fonts
  # with the metrics of Arial, Times New Roman and Courier New (scripts/wine-fonts.reg).
  fonts-wine fonts-liberation fonts-liberation2
  # Clips that play under Wine: the 32-bit GStreamer plugins of Wine's media player (ugly
  # holds the ASF demuxer of WMA and WMV clips) and an audio server whose null output
  # scripts/with-wine.sh starts.
  gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386 gstreamer1.0-libav:i386
  gstreamer1.0-plugins-ugly:i386
  pulseaudio pulseaudio-utils
  # MPEG-1 (.MPG) video clips: the 32-bit MPEG program stream demuxer of Wine's media player
  # is in the "bad" GStreamer plugins; without it such a clip finds no decoder and stays silent.
  gstreamer1.0-plugins-bad:i386
  # Wine's video renderer draws through Direct3D on 32-bit OpenGL; without it an AVI clip
  # crashes the player.
  libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386
  # the i686 PNG benchmark: zlib's own inflate as a peer (zlib1.dll, loaded at run time)
  libz-mingw-w64
)
# The web page: Emscripten builds the WebAssembly core (its JavaScript passes need node's
# acorn); the browser tests drive Debian's chromium.
packages+=(emscripten node-acorn nodejs chromium)
# The quiz editor: its WebAssembly library answers the page in JSON (nlohmann's, header-only).
packages+=(nlohmann-json3-dev)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# wine32 is an i386 package
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  missing+=(wine32)
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# npm may come with node already; Debian's own npm is installed only when none is on PATH.
if ! command -v npm >/dev/null; then
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm >/dev/null
fi
# playwright-core and axe-core for the browser tests, at the versions of the lock file;
# playwright drives the system chromium and downloads no browser of its own.
web_tests="$(cd "$(dirname "$0")/.." && pwd)/web/tests"
if [ ! -d "$web_tests/node_modules/playwright-core" ] || [ ! -d "$web_tests/node_modules/axe-core" ]; then
  (cd "$web_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
# The quiz editor's npm packages, at the versions of its lock file: fflate (its zip library,
# embedded into the editor by the build), playwright-core and axe-core for its browser tests.
studio="$(cd "$(dirname "$0")/.." && pwd)/studio"
if [ ! -f "$studio/node_modules/fflate/package.json" ] || [ ! -d "$studio/node_modules/axe-core" ]; then
  (cd "$studio" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
fi
echo "setup: all packages present"
