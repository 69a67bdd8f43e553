#!/bin/bash
# Installs what is missing from Debian's packages, without recommended
# packages (those would bring a print server with its daemons, media codecs
# and drivers that nothing here uses).
#
#   scripts/setup.sh run    what building and running the driver needs
#                           (scripts/run.sh)
#   scripts/setup.sh test   that, and every tool of the tests (scripts/test.sh);
#                           the default
set -euo pipefail
set_name=${1:-test}

# Building the windows-x64 preset: CMake, Ninja, the x86_64 cross compiler of
# the Win32 thread model, GoogleTest's sources (the configure step adds them)
# and python3 (the pictures are drawn at build time). Running it: wine64 with
# wine's launcher and server scripts, and the fonts wine draws dialogs with
# (its own, and Liberation for Arial and Times); an X server for the
# driver host's screenshots on a machine without a display.
RUN_PACKAGES="cmake ninja-build g++-mingw-w64-x86-64-win32 googletest python3
              wine wine64 fonts-wine fonts-liberation xvfb xauth"
# The tests: the native compiler, the i686 cross compiler, libcups for the
# description comparison and the benchmark, clang with its sanitizer runtime
# for the fuzz preset and the vendor description corpus.
TEST_PACKAGES="$RUN_PACKAGES g++ g++-mingw-w64-i686-win32 libcups2-dev
               clang libclang-rt-14-dev openprinting-ppds"

case "$set_name" in
  run) packages=$RUN_PACKAGES ;;
  test) packages=$TEST_PACKAGES ;;
  *) echo "usage: setup.sh [run|test]" >&2; exit 2 ;;
esac

need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in $packages; do
  have "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]}"
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi
