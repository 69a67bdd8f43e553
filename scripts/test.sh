#!/bin/bash
# Installs what is missing, builds the native and windows-x64 presets and runs
# all their tests (Windows programs under wine64, GUI tests under Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

JOBS=${JOBS:-$(nproc)}
cmake --preset native >/dev/null
cmake --build --preset native -j "$JOBS"
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$JOBS"
cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86 -j "$JOBS"

status=0
ctest --preset native -j "$JOBS" || status=1

# One display and one wineserver for the whole Windows run.
XVFB_PID=""
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then
      Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=:$n
      sleep 1
      break
    fi
  done
fi
export WINEPREFIX="$PWD/build/windows-x64/wineprefix"
cleanup() {
  WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
ctest --preset windows-x64 || status=1

exit $status
