#!/bin/bash
# Checks the built DLLs of each architecture with objdump: the driver DLLs
# export exactly the names of the .def file (undecorated, also on x86) and
# import only system DLLs; the resource libraries and the sample model
# libraries exist, have resources, no code entry and no imports.
# Usage: check_dlls.sh <exports.def> <arch>=<bin dir> ...   (missing dirs are skipped)
set -u
DEF=$1
shift
# System DLLs of Windows 2000/XP that the driver may import.
ALLOWED="kernel32.dll user32.dll gdi32.dll advapi32.dll winspool.drv comctl32.dll comdlg32.dll
shell32.dll version.dll msvcrt.dll ole32.dll oleaut32.dll shlwapi.dll ntdll.dll"
DRIVERS="VLN7U03A.DLL RGUMV04A.DLL"
RESLIBS="VLN7L03A.DLL RGLMV04A.DLL VLN7653A.DLL R65MV04A.DLL"

expected=$(sed -e 's/;.*//' "$DEF" | awk 'f && NF {print $1} /^EXPORTS/ {f=1}' | sort)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for spec in "$@"; do
  arch=${spec%%=*}
  dir=${spec#*=}
  case "$arch" in
    x64) OBJDUMP=x86_64-w64-mingw32-objdump ;;
    x86) OBJDUMP=i686-w64-mingw32-objdump ;;
    *) fail "unknown architecture $arch"; continue ;;
  esac
  if [ ! -d "$dir" ]; then
    echo "skip: $arch ($dir not built)"
    continue
  fi
  for dll in $DRIVERS; do
    f="$dir/$dll"
    [ -f "$f" ] || { fail "$arch $dll missing"; continue; }
    dump=$($OBJDUMP -p "$f")
    exports=$(echo "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
              sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
    [ "$exports" = "$expected" ] || fail "$arch $dll exports [$(echo $exports)], expected [$(echo $expected)]"
    for imp in $(echo "$dump" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'); do
      echo " $ALLOWED " | tr '\n' ' ' | grep -q " $imp " || fail "$arch $dll imports $imp"
    done
  done
  for dll in $RESLIBS; do
    f="$dir/$dll"
    [ -f "$f" ] || { fail "$arch $dll missing"; continue; }
    dump=$($OBJDUMP -p "$f")
    echo "$dump" | grep -q "Resource Directory \[.rsrc\]" || fail "$arch $dll has no resources"
    echo "$dump" | grep -Eq "AddressOfEntryPoint[[:space:]]+0+$" || fail "$arch $dll has an entry point"
    if echo "$dump" | grep -q "DLL Name:"; then fail "$arch $dll imports code"; fi
  done
  echo "checked: $arch ($dir)"
done
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
