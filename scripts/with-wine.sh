#!/usr/bin/env bash
# Runs a command with a Wine environment of the project's own: an Xvfb display (unless
# TAMZO_USE_DISPLAY=1 and DISPLAY is set), a Wine prefix created without prompts, and one
# persistent wineserver for the whole command, stopped afterwards.
#
#   scripts/with-wine.sh COMMAND [ARGS...]
#
# Environment: WINEPREFIX (default build/wineprefix), TAMZO_SCREEN (default 1024x768x24).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

export WINEPREFIX=${WINEPREFIX:-$root/build/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
screen=${TAMZO_SCREEN:-1024x768x24}

xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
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

mkdir -p "$(dirname "$WINEPREFIX")"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "with-wine: creating the Wine prefix $WINEPREFIX" >&2
  wineboot -i >/dev/null 2>&1 || true
  wineserver -w
fi
wineserver -p
# The first Wine program of a session starts Wine's background services, which keep the
# standard handles they inherit: start them here on /dev/null, or a caller reading our output
# through a pipe (ctest) would wait for them forever.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
"$@"
