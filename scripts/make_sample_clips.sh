#!/usr/bin/env bash
# Makes the clips of the sample audio and video quizzes (samples/audio/clips,
# samples/video/clips), all our own: French words spoken by espeak-ng, and short videos drawn
# by ffmpeg from generated frames, with a generated tone as their sound. Each file stays within
# a few tens of kB, and together they cover the clip formats the player recognises by their
# first bytes:
#   WAV  "RIFF....WAVE"   MP3 "ID3..." or a bare MPEG-2 layer III frame FF F3
#   WMV  ASF (30 26 B2 75 ...)   AVI "RIFF....AVI "   MPG MPEG program stream (00 00 01 BA)
#
#   scripts/make_sample_clips.sh
# Needs espeak-ng and ffmpeg (with libmp3lame). Reruns with the same tools give the same files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
audio=$root/samples/audio/clips
video=$root/samples/video/clips
mkdir -p "$audio" "$video"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ff INPUT... -- OUTPUT OPTIONS...: ffmpeg, quiet, writing files that do not change between runs.
ff() {
  local args=()
  while [ "$1" != -- ]; do args+=("$1"); shift; done
  shift
  ffmpeg -hide_banner -loglevel error -y "${args[@]}" -map_metadata -1 -fflags +bitexact -flags:v +bitexact -flags:a +bitexact "$@"
}

# speak WORD: the word in French, slow enough to be understood, as a 16-bit WAV file.
speak() { espeak-ng -v fr -s 130 -w "$tmp/$1.wav" "$1"; }

# Audio quiz: one spoken word per question, in turn WAV, bare MP3, tagged MP3 and ASF. The WAV
# clips are 16-bit: Wine 8's media player turns 8-bit PCM into endless full-scale noise.
speak bonjour
ff -i "$tmp/bonjour.wav" -- -ar 8000 -ac 1 -c:a pcm_s16le "$audio/q1_bonjour.wav"
speak fromage
ff -i "$tmp/fromage.wav" -- -ar 16000 -ac 1 -c:a libmp3lame -b:a 24k \
  -id3v2_version 0 -write_xing 0 "$audio/q2_fromage.mp3"
speak château
ff -i "$tmp/château.wav" -- -ar 22050 -ac 1 -c:a libmp3lame -b:a 32k \
  -id3v2_version 3 -write_xing 0 "$audio/q3_chateau.mp3"
speak soleil
ff -i "$tmp/soleil.wav" -- -ar 22050 -ac 1 -c:a wmav2 -b:a 32k -f asf "$audio/q4_soleil.wma"
speak papillon
ff -i "$tmp/papillon.wav" -- -ar 11025 -ac 1 -c:a pcm_s16le "$audio/q5_papillon.wav"
speak montagne
ff -i "$tmp/montagne.wav" -- -ar 22050 -ac 1 -c:a libmp3lame -b:a 32k \
  -id3v2_version 3 -write_xing 0 "$audio/q6_montagne.mp3"

# Video quiz: two seconds of a coloured field crossed by a white square, 160 x 120 at 10
# frames a second (25 for MPEG-1, which knows no slower rate), in turn AVI, MPG and WMV, each
# with a sound track: a soft tone, its own note per clip, that fades in and out with the
# picture. Wine's media player runs no video clip without sound, and the tone also lets tests
# hear that a video plays. A tone rather than a word: the word would be the answer.
# draw COLOUR [RATE]: the frames as a filter graph input.
draw() {
  echo "color=c=$1:s=160x120:r=${2:-10}:d=2,drawbox=x='mod(t*60,140)':y=50:w=20:h=20:color=white:t=fill"
}
# tone HERTZ RATE: the sound track as a filter graph input.
tone() {
  echo "sine=f=$1:r=$2:d=2,volume=0.4,afade=t=in:d=0.05,afade=t=out:st=1.8:d=0.2"
}
# video COLOUR FRAME-RATE HERTZ AUDIO-RATE OUTPUT OPTIONS...: one clip, mono sound.
video() {
  local colour=$1 rate=$2 hertz=$3 audioRate=$4 out=$5
  shift 5
  ff -f lavfi -i "$(draw "$colour" "$rate")" -f lavfi -i "$(tone "$hertz" "$audioRate")" -- \
    -ac 1 -ar "$audioRate" "$@" "$out"
}
# The sound of each container is one its own players know: MP3 in AVI, MPEG-1 layer II in
# MPEG-1, WMA in ASF (MP3 at 22050 Hz is MPEG-2 layer III; layer II wants 32000 Hz or more).
video red 10 440 22050 "$video/q1_rouge.avi" -c:v mpeg4 -q:v 8 -c:a libmp3lame -b:a 24k -f avi
video green 25 523 32000 "$video/q2_vert.mpg" -c:v mpeg1video -q:v 8 -c:a mp2 -b:a 32k -f mpeg
video blue 10 587 22050 "$video/q3_bleu.wmv" -c:v wmv2 -q:v 8 -c:a wmav2 -b:a 32k -f asf
video yellow 10 659 22050 "$video/q4_jaune.avi" -c:v mjpeg -q:v 12 -c:a libmp3lame -b:a 24k -f avi
video purple 25 698 32000 "$video/q5_violet.mpg" -c:v mpeg1video -q:v 8 -c:a mp2 -b:a 32k -f mpeg
video orange 10 784 22050 "$video/q6_orange.wmv" -c:v wmv2 -q:v 8 -c:a wmav2 -b:a 32k -f asf

ls -l "$audio" "$video"
