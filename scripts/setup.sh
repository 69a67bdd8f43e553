#!/bin/bash
# Installs the build and test tools from Debian's packages when missing.
set -euo pipefail
need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in cmake ninja-build g++ mingw-w64 binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 \
         wine wine64 xvfb xauth googletest libcups2-dev clang libclang-rt-14-dev openprinting-ppds \
         python3 util-linux; do
  have "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "setup: installing ${need[*]}"
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q "${need[@]}"
fi
