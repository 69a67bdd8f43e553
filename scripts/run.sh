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
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh run
if [ ! -f build/windows-x64/CMakeCache.txt ]; then
  cmake --preset windows-x64 >/dev/null
fi
cmake --build build/windows-x64 -j "${JOBS:-$(nproc)}" --target drvhost VLN7U03A VLN7L03A >&2
if [ $# -eq 0 ]; then
  set -- report
fi
export WINEPREFIX="$PWD/build/windows-x64/wineprefix"
if [ -z "${DISPLAY:-}" ] && [[ " $* " == *" --screenshots "* ]]; then
  exec xvfb-run -a bash cmake/wine-run.sh build/windows-x64/bin/drvhost.exe "$@"
fi
exec bash cmake/wine-run.sh build/windows-x64/bin/drvhost.exe "$@"
