#!/usr/bin/env bash
# Checks that a built player is a PE32 GUI program for i386 that imports only DLLs of
# Windows itself (no MinGW runtime DLL beside it).
set -euo pipefail
exe=$1
kind=$(file -b "$exe")
echo "$kind"
case $kind in
  "PE32 executable (GUI) Intel 80386"*) ;;
  *) echo "not a PE32 GUI i386 executable" >&2; exit 1 ;;
esac
allowed='^(kernel32|user32|gdi32|msvcrt|ole32|oleaut32|shell32|comctl32|advapi32|shlwapi|uuid)\.dll$'
status=0
while read -r dll; do
  echo "imports $dll"
  if ! tr '[:upper:]' '[:lower:]' <<<"$dll" | grep -Eq "$allowed"; then
    echo "unexpected DLL: $dll" >&2
    status=1
  fi
done < <(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
exit $status
