#!/bin/bash
# Runs one Windows program of the x86 build under the 32-bit Wine that
# "scripts/setup.sh x86" makes: a Debian chroot with wine32 whose i386
# programs run through qemu-i386 (binfmt_misc). The chroot sees the source
# and build tree at the same path as the host, so every path of the build
# (programs, WINEPREFIX, test data) means the same inside, and /tmp, so the
# programs reach the host's X server. The program then starts as
# cmake/wine-run.sh starts the x64 ones (prefix made on first use, one
# persistent wineserver), with the 32-bit loader.
#
#   wine-run-x86.sh PROGRAM [ARGS...]     a Windows program
#   wine-run-x86.sh --shell COMMAND ...   a Linux command in the chroot
#                                         (e.g. wineserver -k)
#
# Nothing stays mounted: each call mounts in a mount namespace of its own,
# which ends with the last process started in it (a persistent wineserver
# keeps its own). Needs root. DRV_X86_ROOT names the chroot
# (default /opt/drv-wine32).
set -u
X86_ROOT=${DRV_X86_ROOT:-/opt/drv-wine32}
SRC=$(cd "$(dirname "$0")/.." && pwd)

if [ "${DRV_X86_INSIDE:-}" != 1 ]; then
  if [ ! -f "$X86_ROOT/.drv-ready" ]; then
    echo "wine-run-x86: no 32-bit Wine in $X86_ROOT (run: bash scripts/setup.sh x86)" >&2
    exit 1
  fi
  if [ "$(id -u)" != 0 ]; then
    echo "wine-run-x86: the 32-bit Wine's chroot needs root" >&2
    exit 1
  fi
  if ! grep -qx enabled /proc/sys/fs/binfmt_misc/drv-qemu-i386 2>/dev/null; then
    echo "wine-run-x86: i386 programs are not handed to qemu-i386 (binfmt_misc); run: bash scripts/setup.sh x86" >&2
    exit 1
  fi
  exec unshare --mount --propagation private -- env DRV_X86_INSIDE=1 /bin/bash "$0" "$@"
fi

# In the new mount namespace: the system folders, /tmp and the tree.
bind() {
  mkdir -p "$X86_ROOT$2" && mount --rbind "$1" "$X86_ROOT$2" || {
    echo "wine-run-x86: cannot mount $1 in $X86_ROOT" >&2
    exit 1
  }
}
bind /proc /proc
bind /sys /sys
bind /dev /dev
bind /tmp /tmp
bind "$SRC" "$SRC"
case "$PWD/" in
  "$SRC"/*) ;;
  *) bind "$PWD" "$PWD" ;;
esac
# The loader: the 32-bit one for the x86 programs; the prefix is still made
# with wine64 (a WoW64 prefix).
export DRV_WINE_LOADER=/usr/lib/wine/wine
if [ "${1:-}" = --shell ]; then
  shift
  exec chroot "$X86_ROOT" /bin/sh -c 'cd "$1" && shift && exec "$@"' sh "$PWD" "$@"
fi
exec chroot "$X86_ROOT" /bin/sh -c 'cd "$1" && shift && exec /bin/bash "$@"' sh "$PWD" "$SRC/cmake/wine-run.sh" "$@"
