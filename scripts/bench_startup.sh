#!/usr/bin/env bash
# Start-up of large quizzes under Wine, run by hand (never part of the tests). Packs four
# quizzes with tamzo-pack from generated pictures, starts each RUNS times (default 3) from a
# small Win32 launcher that times CreateProcess to WaitForInputIdle, and prints the medians,
# the ratios to the 3-question picture quiz and the peak memory of each:
#   a 3-question picture quiz, a 96-question text quiz, a 96-question picture quiz with
#   640 x 480 JPEG question pictures, and the same with PNG question pictures.
#
#   scripts/bench_startup.sh [RUNS]
#   TAMZO_PLAYER_BEFORE=old/tamzo.exe scripts/bench_startup.sh [RUNS]
#
# With TAMZO_PLAYER_BEFORE the same four quizzes are also packed with that player (*_before.exe)
# and both sets take turns in the same run, so that before and after see the same machine. A
# stage profile of the player's picture code (bench/picture_stages.cpp) follows.
#
# Needs the win32 build (cmake --preset win32 && cmake --build --preset win32), ImageMagick
# and the MinGW-w64 compiler. Pictures and quizzes are kept in build/startup-bench.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
out=$root/build/startup-bench
pack=$root/build/win32/host-tools/pack/cli/tamzo-pack
player=${TAMZO_PLAYER:-$root/build/win32/player/tamzo.exe}  # another player: TAMZO_PLAYER=path
for f in "$pack" "$player"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "missing $f: build the win32 preset first" >&2; exit 1; }
done
mkdir -p "$out/pictures"

# Twelve photo-like 640 x 480 pictures (plasma fractals with fixed seeds), in JPEG and PNG;
# the 96 questions use them in turn.
for i in $(seq 1 12); do
  jpg=$out/pictures/p$i.jpg png=$out/pictures/p$i.png
  [ -f "$jpg" ] && [ -f "$png" ] && continue
  convert -seed "$i" -size 640x480 plasma:fractal -blur 0x2 "$out/pictures/p$i.ppm"
  convert "$out/pictures/p$i.ppm" -quality 85 "$jpg"
  convert "$out/pictures/p$i.ppm" -depth 8 "PNG24:$png"
  rm "$out/pictures/p$i.ppm"
done

# quiz_toml NAME GENRE COUNT EXTENSION: a quiz of COUNT questions; EXTENSION empty for text.
quiz_toml() {
  local name=$1 genre=$2 count=$3 ext=$4 n codes=""
  for n in $(seq 1 "$count"); do codes+="\"code $n\", "; done
  {
    echo "titre = \"Essai de vitesse $name\""
    echo 'auteur = "Banc Tamzo"'
    echo 'explications = "Un quiz pour mesurer le démarrage."'
    echo 'legende_reponse1 = "Réponse"'
    echo 'legende_reponse2 = ""'
    echo 'lien = "tamzo.example"'
    echo 'pied_de_page = "Banc d essai"'
    echo "genre = \"$genre\""
    echo 'mode_reponse = 0'
    echo 'couleur_fond = "#5A5F96"'
    echo "codes = [${codes%, }]"
    for n in $(seq 1 "$count"); do
      echo
      echo '[[question]]'
      echo "reponse = \"reponse $n\""
      if [ -z "$ext" ]; then echo "enonce = \"Question numero $n ?\""
      else echo "image = \"pictures/p$(( (n - 1) % 12 + 1 )).$ext\""; fi
    done
  } > "$out/$name.toml"
}
quiz_toml images3 images 3 jpg
quiz_toml texte96 texte 96 ""
quiz_toml images96_jpeg images 96 jpg
quiz_toml images96_png images 96 png
names="images3 texte96 images96_jpeg images96_png"
quizzes=""
for name in $names; do
  "$pack" build "$out/$name.toml" -o "$out/$name.exe" --player "$player" >/dev/null
  quizzes+=" $name.exe"
done
if [ -n "${TAMZO_PLAYER_BEFORE:-}" ]; then
  quizzes+=" /"
  for name in $names; do
    "$pack" build "$out/$name.toml" -o "$out/${name}_before.exe" --player "$TAMZO_PLAYER_BEFORE" >/dev/null
    quizzes+=" ${name}_before.exe"
  done
fi

cxx="i686-w64-mingw32-g++-posix -std=c++17 -O2 -static -DWIN32_LEAN_AND_MEAN -DNOMINMAX -I$root"
$cxx -o "$out/startup_launcher.exe" "$root/bench/startup_launcher.cpp" -lpsapi
# The stage profile links the player's own picture code, built as the player builds it.
core=$root/core/media
$cxx -o "$out/picture_stages.exe" "$root/bench/picture_stages.cpp" "$root/player/media/picture_loader.cpp" \
  "$root/player/media/png_decoder_win.cpp" "$core/picture_fit_size.cpp" "$core/jpeg_frame_size.cpp" \
  "$core"/png_*.cpp "$core"/inflate*.cpp \
  -lole32 -loleaut32 -luuid -lgdi32 -luser32 -lpsapi

cd "$out"
ls -l --block-size=K images3.exe texte96.exe images96_jpeg.exe images96_png.exe | awk '{print $5, $9}'
"$root/scripts/with-wine.sh" sh -c "wine startup_launcher.exe $runs$quizzes && \
  wine picture_stages.exe images96_jpeg.exe 96 && wine picture_stages.exe images96_png.exe 96"
