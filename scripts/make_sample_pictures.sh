#!/usr/bin/env bash
# Draws the pictures of the sample picture quiz (samples/images/pictures) and of the picture
# quizzes of the end-to-end tests (tests/e2e/quizzes/pictures), all our own: flags made of
# rectangles, shapes and words drawn by ImageMagick. The sizes are chosen for the fitting into
# the 260 x 260 cell of a grid row (a 520 x 390 picture is shown 260 x 195, a 45 x 50 one
# 233 x 260), so that each row has pictures of several heights and widths.
#
#   scripts/make_sample_pictures.sh
# Needs ImageMagick 6 (convert) and the DejaVu fonts. Reruns give the same files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sample=$root/samples/images/pictures
tests=$root/tests/e2e/quizzes/pictures
mkdir -p "$sample" "$tests"

# jpeg IN OUT, png IN OUT: no metadata, no time chunks, so that the files only change when
# the drawing does.
jpeg() { convert "$1" -strip -interlace none -quality 85 "$2"; }
png() { convert "$1" -strip -define png:exclude-chunks=date,time "$2"; }

# bands WxH vertical|horizontal COLOUR...: a flag of equal bands, drawn on stdout as MIFF.
bands() {
  local size=$1 direction=$2
  shift 2
  local w=${size%x*} h=${size#*x} n=$# i=0 draw=()
  for colour in "$@"; do
    if [ "$direction" = vertical ]; then
      draw+=(-fill "$colour" -draw "rectangle $((w * i / n)),0 $((w * (i + 1) / n - 1)),$((h - 1))")
    else
      draw+=(-fill "$colour" -draw "rectangle 0,$((h * i / n)) $((w - 1)),$((h * (i + 1) / n - 1))")
    fi
    i=$((i + 1))
  done
  convert -size "$size" xc:white "${draw[@]}" miff:-
}

# named IN OUT TEXT: the answer picture, the question picture with its name written on a dark
# band across its lower quarter.
named() {
  local in=$1 out=$2 text=$3 w h
  read -r w h < <(identify -format '%w %h\n' "$in")
  # The name fills the band's height or, if it is long, the picture's width.
  local top=$((h * 3 / 4)) wide=$((w * 7 / (5 * ${#text})))
  local point=$((h / 7 < wide ? h / 7 : wide))
  convert "$in" -fill '#202020' -draw "rectangle 0,$top $((w - 1)),$((h - 1))" \
    -font DejaVu-Sans-Bold -pointsize "$point" -fill white -gravity center \
    -annotate "+0+$(((top + h) / 2 - h / 2))" "$text" miff:- | write "$out"
}

# write OUT: stdin (MIFF) written as the format of OUT's extension.
write() {
  case $1 in
    *.jpg) jpeg miff:- "$1" ;;
    *.png) png miff:- "PNG32:$1" ;;
  esac
}

# The sample: nine pictures in three rows of different heights.
# Row 1, 195 high: 520 x 390, 300 x 200 and 100 x 50 give 260 x 195, 260 x 173, 260 x 130.
bands 520x390 vertical '#0055A4' white '#EF4135' | write "$sample/q1_france.jpg"
bands 300x200 vertical '#009246' white '#CE2B37' | write "$sample/q2_italie.jpg"
bands 100x50 horizontal '#ED2939' white '#ED2939' | write "$sample/q3_autriche.jpg"
# Row 2, 260 high: an RGBA PNG 200 x 200 (260 x 260), 500 x 300 (260 x 156), 180 x 440 (106 x 260).
# The player shows a PNG's colours without its alpha, so the all but transparent surround of
# the triangle carries the quiz's background colour (ImageMagick blackens fully transparent
# pixels).
convert -size 200x200 xc:'#3C6E5A01' -fill '#F7931E' -stroke '#5A2D00' -strokewidth 6 \
  -draw 'polygon 100,15 188,180 12,180' miff:- | write "$sample/q4_triangle.png"
bands 500x300 horizontal black '#DD0000' '#FFCE00' | write "$sample/q5_allemagne.jpg"
convert -size 180x440 xc:'#3C6E5A' -fill '#2B2B2B' -draw 'roundrectangle 20,10 160,430 30,30' \
  -fill '#E02020' -draw 'circle 90,85 90,130' -fill '#F5B000' -draw 'circle 90,220 90,265' \
  -fill '#20B040' -draw 'circle 90,355 90,400' miff:- | write "$sample/q6_feu.jpg"
# Row 3, 260 high: a palette PNG 45 x 50 (233 x 260), 1000 x 333 (260 x 86), 390 x 450 (225 x 260).
convert -size 45x50 xc:'#1E3C8C' -fill '#FFD700' \
  -draw 'polygon 22,6 27,20 42,21 31,30 35,44 22,36 10,44 14,30 3,21 18,20' -colors 8 miff:- |
  png miff:- "PNG8:$sample/q7_etoile.png"
convert -size 1000x333 xc:'#FFF8E0' -font DejaVu-Sans-Bold -pointsize 150 -fill '#1A1A1A' \
  -gravity center -annotate +0+0 'M_DR_D' miff:- | write "$sample/q8_madrid.jpg"
bands 390x450 vertical black '#FDDA24' '#EF3340' | write "$sample/q9_belgique.jpg"

# Answer pictures: the same drawings, named. The small ones are redrawn larger first so that
# their names can be read; each keeps the shape of its question picture.
named "$sample/q1_france.jpg" "$sample/r1_france.jpg" FRANCE
named "$sample/q2_italie.jpg" "$sample/r2_italie.jpg" ITALIE
bands 400x200 horizontal '#ED2939' white '#ED2939' | write "$sample/big3.jpg"
named "$sample/big3.jpg" "$sample/r3_autriche.jpg" AUTRICHE
named "$sample/q4_triangle.png" "$sample/r4_triangle.png" TRIANGLE
named "$sample/q5_allemagne.jpg" "$sample/r5_allemagne.jpg" ALLEMAGNE
named "$sample/q6_feu.jpg" "$sample/r6_feu.jpg" FEU
convert -size 450x500 xc:'#1E3C8C' -fill '#FFD700' \
  -draw 'polygon 225,60 270,189 406,191 297,273 337,404 225,326 113,404 153,273 44,191 180,189' \
  miff:- | write "$sample/big7.jpg"
named "$sample/big7.jpg" "$sample/r7_etoile.jpg" "ÉTOILE"
convert -size 1000x333 xc:'#FFF8E0' -font DejaVu-Sans-Bold -pointsize 150 -fill '#0A7A2A' \
  -gravity center -annotate +0+0 'MADRID' miff:- | write "$sample/r8_madrid.jpg"
named "$sample/q9_belgique.jpg" "$sample/r9_belgique.jpg" BELGIQUE
rm -f "$sample/big3.jpg" "$sample/big7.jpg"

# The test quizzes: seven plain coloured pictures, each with its number, in three rows.
# Row 1: 520 x 390, 300 x 200, 100 x 50 (shown 195, 173, 130 high: the row is 195 high).
# Row 2: 333 x 1000, 200 x 200, 1000 x 333 (86 x 260, 260 x 260, 260 x 86: 260 high).
# Row 3: 45 x 50 alone (233 x 260: 260 high).
# Answer pictures: the same sizes in grey, with an R before the number.
i=1
for entry in 520x390:'#C81E1E' 300x200:'#1EA03C' 100x50:'#1E50C8' 333x1000:'#E6C81E' \
            200x200:'#8C28B4' 1000x333:'#F08C14' 45x50:'#F08CB4'; do
  size=${entry%%:*} colour=${entry#*:}
  w=${size%x*} h=${size#*x}
  point=$((h * 6 / 10 < w * 6 / 10 ? h * 6 / 10 : w * 6 / 10))
  for kind in q r; do
    fill=$colour label=$i
    [ $kind = r ] && fill='#808080' label=R$i
    [ $kind = r ] && point=$((point * 2 / 3))
    convert -size "$size" xc:"$fill" -font DejaVu-Sans-Bold -pointsize "$point" -fill white \
      -gravity center -annotate +0+0 "$label" miff:- | write "$tests/$kind$i.jpg"
  done
  i=$((i + 1))
done

identify "$sample"/* "$tests"/* | awk '{print $1, $2, $3, $(NF-2)}'
du -ch "$sample" "$tests" | tail -1
