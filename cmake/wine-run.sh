#!/bin/bash
# Runs one Windows program of the build under wine64, in the prefix named by
# WINEPREFIX (the build tree's own, never ~/.wine), with one persistent
# wineserver for the whole test run so that each program starts quickly.
set -u
: "${WINEPREFIX:?WINEPREFIX must name the prefix of the build tree}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"
WINE=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)

mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.drv-ready" ]; then
    "$WINE" wineboot -i >/dev/null 2>&1
    "$WINESERVER" -w
    touch "$WINEPREFIX/.drv-ready"
  fi
  # Idempotent: a second start fails quietly while one is running.
  "$WINESERVER" -p >/dev/null 2>&1 || true
) 9>"$WINEPREFIX.lock"

exec "$WINE" "$@"
