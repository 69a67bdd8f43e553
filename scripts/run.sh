#!/bin/bash
# The driver's main job on the bundled sample printer: builds the driver and
# the driver host when needed (windows-x64 preset), then runs
# "drvhost report" under wine64 in the build tree's own prefix. The host
# installs the sample printer (VLN7U03A.DLL, its resource library and
# data/VLN700K.PPD) into wine's spooler on first use.
#
#   scripts/run.sh                      capability report of the sample printer
#   scripts/run.sh query --paper A4 --source "Tray1" --copies 2
#   scripts/run.sh defaults | docevent
#   scripts/run.sh ui                   the printing preferences on the display
#   scripts/run.sh ui --screenshots DIR each page and the About box as PNG files
#                                       (under Xvfb when there is no display)
#   scripts/run.sh --arch x86 [command ...]
#                                       the same with the x86 build
#                                       (windows-x86 preset) under the 32-bit
#                                       Wine of "scripts/setup.sh x86" (root)
set -euo pipefail
cd "$(dirname "$0")/.."
arch=x64
if [ "${1:-}" = --arch ]; then
  arch=${2:-}
  shift 2 || { echo "usage: run.sh [--arch x64|x86] [command ...]" >&2; exit 2; }
fi
case "$arch" in
  x64) runner=cmake/wine-run.sh ;;
  x86) runner=cmake/wine-run-x86.sh ;;
  *) echo "run.sh: --arch takes x64 or x86" >&2; exit 2 ;;
esac
if [ "$arch" = x86 ]; then
  bash scripts/setup.sh x86
else
  bash scripts/setup.sh run
fi
build=build/windows-$arch
if [ ! -f $build/CMakeCache.txt ]; then
  cmake --preset windows-$arch >/dev/null
fi
cmake --build $build -j "${JOBS:-$(nproc)}" --target drvhost VLN7U03A VLN7L03A >&2
if [ $# -eq 0 ]; then
  set -- report
fi
export WINEPREFIX="$PWD/$build/wineprefix"
if [ -z "${DISPLAY:-}" ] && [[ " $* " == *" --screenshots "* ]]; then
  # No window manager there: unmanaged windows (see cmake/wine-run.sh).
  DRV_WINE_MANAGED=0 exec xvfb-run -a bash $runner $build/bin/drvhost.exe "$@"
fi
exec bash $runner $build/bin/drvhost.exe "$@"
