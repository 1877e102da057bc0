#!/usr/bin/env bash
# Sets everything up, builds the player and the bundled sample quizzes, and plays one.
#   scripts/play.sh [QUIZ.exe]     (default: the sample text quiz)
# With a display (DISPLAY set) the quiz opens there and this waits until you close it.
# Without one it runs under Xvfb, writes a screenshot to build/play/screenshot.png and closes
# the window itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/setup.sh
cmake --preset win32 >/dev/null
cmake --build --preset win32

quiz=${1:-}
if [ -z "$quiz" ]; then
  for candidate in build/win32/samples/texte.exe build/win32/player/tamzo.exe; do
    [ -f "$candidate" ] && { quiz=$candidate; break; }
  done
fi
quiz=$(realpath "$quiz")
play_dir=$root/build/play
mkdir -p "$play_dir"

if [ -n "${DISPLAY:-}" ] && [ "${TAMZO_HEADLESS:-0}" != 1 ]; then
  echo "play: opening $quiz (progress is saved in $play_dir)"
  cd "$play_dir"
  TAMZO_USE_DISPLAY=1 "$root/scripts/with-wine.sh" wine "$quiz"
else
  shot=$play_dir/screenshot.png
  echo "play: no display; playing $quiz under Xvfb"
  "$root/scripts/with-wine.sh" wine "$root/build/win32/tests/e2e/headless_play.exe" "$quiz" "$play_dir" "$shot"
  echo "play: screenshot in $shot"
fi
