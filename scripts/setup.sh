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
  # the i686 PNG benchmark: zlib's own inflate as a peer (zlib1.dll, loaded at run time)
  libz-mingw-w64
)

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
echo "setup: all packages present"
