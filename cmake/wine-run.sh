#!/bin/bash
# Runs one Windows program of the build under wine64, in the prefix named by
# WINEPREFIX (the build tree's own, never ~/.wine), with one persistent
# wineserver for the whole test run so that each program starts quickly.
#
# Test programs may start in parallel: the first one creates the prefix and
# starts the server under a lock, the others wait for it. Everything started
# here gets no file descriptor of the caller (not the lock, not ctest's output
# pipes): a long-lived wineserver or services.exe holding them would keep the
# lock taken or keep ctest waiting for the end of the test's output.
set -u
: "${WINEPREFIX:?WINEPREFIX must name the prefix in the build tree}"
export WINEPREFIX
export WINEDEBUG="${WINEDEBUG:--all}"
# compstui=n,b: the property sheet host beside the programs (devtools/cpsui)
# before Wine's own library, which hosts no driver pages.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d;compstui=n,b}"
if [ -x /usr/lib/wine/wine64 ]; then
  WINE=/usr/lib/wine/wine64
else
  WINE=$(command -v wine64 || command -v wine)
fi
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver)
# The loader of the program itself: wine64, or the 32-bit loader that
# cmake/wine-run-x86.sh names for the x86 build.
LOADER=${DRV_WINE_LOADER:-$WINE}
# Seconds the server (and the system processes) stay after the last program.
PERSIST=${DRV_WINE_PERSIST:-600}

detached() { "$@" 9>&- </dev/null >/dev/null 2>&1; }

mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.drv-ready" ]; then
    # A prefix whose creation was cut short is made again from nothing.
    case "$WINEPREFIX" in
      */wineprefix) [ -d "$WINEPREFIX" ] && rm -rf "$WINEPREFIX" ;;
    esac
    detached "$WINE" wineboot -i
    detached "$WINESERVER" -w
    # Without a window manager (Xvfb) nobody would draw the title bars and
    # frames: wine draws them itself, so that screenshots of windows show
    # their captions.
    detached "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f
    detached "$WINESERVER" -w
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "wine-run: could not create the wine prefix $WINEPREFIX" >&2
      exit 1
    fi
    touch "$WINEPREFIX/.drv-ready"
  fi
  # Without a window manager nobody answers for managed windows: wine waits
  # up to 2 s at each showing and hiding of a top-level window (a dialog, a
  # sheet) for the manager's state change. DRV_WINE_MANAGED=0 makes them
  # unmanaged: wine places them itself at once. The tests and every run under
  # an Xvfb of our own ask for it; a person's display with its window manager
  # keeps the default. The value is noted in the prefix and written on change
  # only.
  managed=Y
  [ "${DRV_WINE_MANAGED:-}" = 0 ] && managed=N
  if [ ! -f "$WINEPREFIX/.drv-managed-$managed" ]; then
    detached "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d $managed /f
    rm -f "$WINEPREFIX"/.drv-managed-*
    touch "$WINEPREFIX/.drv-managed-$managed"
  fi
  # Exit code 0: this call started the server (2: one is running). A new
  # server gets its system processes now, detached, rather than from the
  # test program, whose output they would otherwise inherit.
  if detached "$WINESERVER" -p"$PERSIST"; then
    detached "$WINE" cmd.exe /c exit
  fi
) 9>"$WINEPREFIX.lock" || exit 1

exec "$LOADER" "$@"
