#!/usr/bin/env bash
# Runs a command with a Wine environment of the project's own: an Xvfb display (unless
# TAMZO_USE_DISPLAY=1 and DISPLAY is set), a Wine prefix created without prompts, and one
# persistent wineserver for the whole command, stopped afterwards.
#
#   scripts/with-wine.sh COMMAND [ARGS...]
#
# Environment: WINEPREFIX (default build/wineprefix), TAMZO_SCREEN (default 1024x768x24).
#
# Wine also gets a sound device of the run's own: a PulseAudio server with one null output,
# whose monitor is the default recording source (what the player plays can be recorded
# there). The server lives in a private folder and stops with the command.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
screen=${TAMZO_SCREEN:-1024x768x24}

xvfb_pid=
pulse_pid=
pulse_dir=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null && wait "$pulse_pid" 2>/dev/null || true
  [ -n "$pulse_dir" ] && rm -rf "$pulse_dir"
}
trap cleanup EXIT

if [ "${TAMZO_USE_DISPLAY:-0}" != 1 ] || [ -z "${DISPLAY:-}" ]; then
  # Find a free display number; Xvfb writes it to the pipe once it is ready.
  exec {ready}< <(Xvfb -displayfd 1 -screen 0 "$screen" -nolisten tcp 2>/dev/null & echo "pid $!")
  read -r -u "$ready" line1
  read -r -t 30 -u "$ready" line2 || { echo "with-wine: Xvfb did not start" >&2; exit 1; }
  case $line1 in pid*) xvfb_pid=${line1#pid }; display=$line2 ;; *) display=$line1; read -r -u "$ready" l; xvfb_pid=${l#pid } ;; esac
  export DISPLAY=":$display"
fi

if command -v pulseaudio >/dev/null && command -v pactl >/dev/null; then
  pulse_dir=$(mktemp -d "${TMPDIR:-/tmp}/tamzo-pulse.XXXXXX")
  export PULSE_RUNTIME_PATH=$pulse_dir PULSE_STATE_PATH=$pulse_dir PULSE_SERVER=unix:$pulse_dir/native
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
    -L "module-native-protocol-unix auth-anonymous=1 socket=$pulse_dir/native" \
    -L "module-null-sink sink_name=tamzo_null" >"$pulse_dir/log" 2>&1 </dev/null &
  pulse_pid=$!
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  pactl info >/dev/null 2>&1 || echo "with-wine: PulseAudio did not start; Wine has no sound device" >&2
fi

mkdir -p "$(dirname "$WINEPREFIX")"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "with-wine: creating the Wine prefix $WINEPREFIX" >&2
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
wineserver -p
# Wine's own fonts (System, MS Sans Serif, Tahoma...) are only found in the prefix's Fonts
# folder; the fonts the player asks for are then mapped to metric-compatible free fonts (set-up
# installs them), imported again whenever the mapping file is newer than the prefix's mark.
fonts_dir=$WINEPREFIX/drive_c/windows/Fonts
if [ -d /usr/share/wine/fonts ] && [ -d "$fonts_dir" ]; then
  cp -n /usr/share/wine/fonts/*.fon /usr/share/wine/fonts/*.ttf "$fonts_dir/" 2>/dev/null || true
fi
fonts_reg=$root/scripts/wine-fonts.reg
if [ -f "$fonts_reg" ] && [ ! "$WINEPREFIX/.tamzo-fonts" -nt "$fonts_reg" ]; then
  wine regedit /S "Z:${fonts_reg//\//\\}" </dev/null >/dev/null 2>&1 && touch "$WINEPREFIX/.tamzo-fonts"
fi
# The first Wine program of a session starts Wine's background services, which keep the
# standard handles they inherit: start them here on /dev/null, or a caller reading our output
# through a pipe (ctest) would wait for them forever.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
"$@"
