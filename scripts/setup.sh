#!/bin/bash
# Installs what is missing from Debian's packages, without recommended
# packages (those would bring a print server with its daemons, media codecs
# and drivers that nothing here uses).
#
#   scripts/setup.sh run    what building and running the driver needs
#                           (scripts/run.sh)
#   scripts/setup.sh test   that, and every tool of the tests (scripts/test.sh);
#                           the default
#   scripts/setup.sh x86    what running the x86 build needs (scripts/run.sh
#                           --arch x86): the run set, the i686 cross compiler
#                           and the 32-bit Wine (below); needs root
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
  x86) packages="$RUN_PACKAGES g++-mingw-w64-i686-win32 debootstrap" ;;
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

[ "$set_name" = x86 ] || exit 0

# The 32-bit Wine. The machine's kernel runs no 32-bit Linux program, so
# binfmt_misc hands them to a static qemu-i386 (qemu 8 or later: older ones
# ignore MAP_FIXED_NOREPLACE and take a minute to start each Wine process).
# Debian's wrapper starts every program with the 32-bit loader once wine32 is
# installed, so the 32-bit Wine lives in a chroot of its own (Debian bookworm,
# amd64 with i386 added) and the machine's wine64 stays as it is.
# cmake/wine-run-x86.sh enters it. Nothing stays mounted in the chroot: each
# entry mounts what it needs in a mount namespace of its own.
X86_ROOT=${DRV_X86_ROOT:-/opt/drv-wine32}
MIRROR=${DRV_X86_MIRROR:-http://deb.debian.org/debian}
QEMU=$X86_ROOT/opt/qemu/usr/bin/qemu-i386
BINFMT=/proc/sys/fs/binfmt_misc

# in_root <command ...>: runs a command in the tree under construction with
# /proc, /sys and /dev mounted (in a private mount namespace).
in_root() {
  local root=$1
  shift
  unshare --mount --propagation private -- /bin/sh -c '
    root=$1; shift
    mount --rbind /proc "$root/proc" && mount --rbind /sys "$root/sys" &&
    mount --rbind /dev "$root/dev" && exec chroot "$root" "$@"' sh "$root" "$@"
}

# What the tree holds besides the emulator; a tree made before a package
# joined this list gets it installed.
X86_PACKAGES="wine wine64 wine32:i386 libwine:i386 fonts-wine fonts-liberation"

complete_root() {
  local state
  state=$(in_root "$X86_ROOT" dpkg-query -W -f '${db:Status-Abbrev}\n' $X86_PACKAGES 2>/dev/null)
  [ $? = 0 ] && ! echo "$state" | grep -qv '^ii' && return 0
  echo "setup: adding packages to the 32-bit Wine in $X86_ROOT"
  in_root "$X86_ROOT" /bin/sh -ec '
    export DEBIAN_FRONTEND=noninteractive LC_ALL=C
    apt-get update -q
    apt-get install -y -q --no-install-recommends '"$X86_PACKAGES"'
    apt-get clean' >>"$X86_ROOT.log" 2>&1 ||
    { tail -n 20 "$X86_ROOT.log"; echo "setup: installing into the 32-bit Wine failed (log: $X86_ROOT.log)" >&2; return 1; }
}

make_root() {
  local new=$X86_ROOT.new
  echo "setup: making the 32-bit Wine in $X86_ROOT (a few minutes)"
  rm -rf --one-file-system "$new"
  debootstrap --variant=minbase bookworm "$new" "$MIRROR" >"$X86_ROOT.log" 2>&1 ||
    { tail -n 20 "$X86_ROOT.log"; echo "setup: debootstrap failed (log: $X86_ROOT.log)" >&2; return 1; }
  cat >"$new/etc/apt/sources.list" <<EOS
deb $MIRROR bookworm main
deb $MIRROR bookworm-updates main
deb $MIRROR bookworm-backports main
EOS
  # The emulator is taken out of bookworm-backports' qemu-user package
  # without installing it.
  in_root "$new" /bin/sh -ec '
    export DEBIAN_FRONTEND=noninteractive LC_ALL=C
    dpkg --add-architecture i386
    apt-get update -q
    apt-get install -y -q --no-install-recommends '"$X86_PACKAGES"'
    mkdir -p /tmp/qemu-deb && cd /tmp/qemu-deb
    apt-get download -q qemu-user/bookworm-backports
    dpkg-deb -x qemu-user_*.deb /opt/qemu
    rm -rf /tmp/qemu-deb
    apt-get clean' >>"$X86_ROOT.log" 2>&1 ||
    { tail -n 20 "$X86_ROOT.log"; echo "setup: installing the 32-bit Wine failed (log: $X86_ROOT.log)" >&2; return 1; }
  mv "$new" "$X86_ROOT"
  touch "$X86_ROOT/.drv-ready"
}

if [ "$(id -u)" != 0 ]; then
  echo "setup: the 32-bit Wine needs root (chroot, mount, binfmt_misc)" >&2
  exit 1
fi
mkdir -p "$(dirname "$X86_ROOT")"
(
  flock 9
  if [ ! -f "$X86_ROOT/.drv-ready" ]; then
    make_root || exit 1
  fi
  complete_root || exit 1
  # binfmt_misc: mounted, and i386 programs handed to the chroot's qemu-i386
  # (flag F: the kernel opens the emulator now, so it works inside the chroot).
  if [ ! -e "$BINFMT/register" ]; then
    mount -t binfmt_misc none "$BINFMT" ||
      { echo "setup: cannot mount binfmt_misc on $BINFMT" >&2; exit 1; }
  fi
  entry=$BINFMT/drv-qemu-i386
  if [ -e "$entry" ] && ! grep -qx "interpreter $QEMU" "$entry"; then
    echo -1 >"$entry"
  fi
  if [ ! -e "$entry" ]; then
    printf '%s' ':drv-qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:'"$QEMU"':F' >"$BINFMT/register" ||
      { echo "setup: cannot register qemu-i386 with binfmt_misc" >&2; exit 1; }
  fi
  grep -qx enabled "$entry" || echo 1 >"$entry"
  if ! in_root "$X86_ROOT" /usr/lib/wine/wine --version >/dev/null 2>&1; then
    echo "setup: the 32-bit Wine in $X86_ROOT does not start" >&2
    exit 1
  fi
) 9>"$X86_ROOT.lock"
