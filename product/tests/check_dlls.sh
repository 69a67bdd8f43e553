#!/bin/bash
# Checks the built DLLs of each architecture with objdump:
# - the driver DLLs export exactly the names of the .def file (undecorated,
#   also on x86) and import only system DLLs;
# - every function they import exists in the system DLLs of Windows XP x64 /
#   Server 2003 (data/nt52-exports.txt), and on x86 is on the reviewed list
#   of imports that Windows 2000 has (data/x86-imports-nt50.txt): a new
#   import fails here until someone has checked it and added it there;
# - the PE header asks for no newer Windows than the oldest one each build
#   supports (subsystem and OS version: x64 5.2, XP x64; x86 5.0, Windows
#   2000); the loader refuses an image whose subsystem version is newer than
#   itself;
# - the resource libraries and the sample model libraries exist, have
#   resources, no code entry and no imports, and the same header versions.
# Usage: check_dlls.sh <exports.def> <arch>=<bin dir> ...
# A missing bin dir is skipped, unless DRV_REQUIRE_ALL_ARCHS=1 (scripts/test.sh
# builds every architecture first and sets it).
set -u
DEF=$1
shift
DATA=$(cd "$(dirname "$0")" && pwd)/data
EXPORTS_NT52=$DATA/nt52-exports.txt
IMPORTS_NT50_X86=$DATA/x86-imports-nt50.txt
# System DLLs of Windows 2000/XP that the driver may import.
ALLOWED="kernel32.dll user32.dll gdi32.dll advapi32.dll winspool.drv comctl32.dll comdlg32.dll
shell32.dll version.dll msvcrt.dll ole32.dll oleaut32.dll shlwapi.dll ntdll.dll"
DRIVERS="VLN7U03A.DLL RGUMV04A.DLL"
RESLIBS="VLN7L03A.DLL RGLMV04A.DLL VLN7653A.DLL R65MV04A.DLL"

expected=$(sed -e 's/;.*//' "$DEF" | awk 'f && NF {print $1} /^EXPORTS/ {f=1}' | sort)
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# imports <objdump -p output>: one "dll!function" per imported function, the
# DLL name in lower case; "dll!#n" for an import by ordinal.
imports() {
  awk '
    /^[ \t]*DLL Name:/ { dll = tolower($3); next }
    /^The Export Tables/ { dll = "" }
    dll != "" && /^\t[0-9a-fA-F]+\t/ { print dll "!" ($3 == "<none>" ? "#" $2 : $3) }' <<<"$1"
}

# not_in_nt52 <arch>: the imports read from stdin that the list of NT 5.2
# exports does not have for that architecture (lines restricted to the other
# architecture and "#later" lines do not count).
not_in_nt52() {
  awk -F'\t' -v arch="$1" '
    FNR == NR {
      if ($0 ~ /^#/ || $0 == "") next
      if ($2 == "" || $2 == arch "-only") { split($1, p, "!"); have[tolower(p[1]) "!" p[2]] = 1 }
      next
    }
    !($0 in have)' "$EXPORTS_NT52" -
}

# not_in_nt50 : the imports read from stdin that the reviewed x86 list lacks.
not_in_nt50() {
  awk -F'\t' 'FNR == NR { if ($0 !~ /^#/ && NF) have[$1] = 1; next } !($0 in have)' "$IMPORTS_NT50_X86" -
}

# header_versions <arch> <dll> <objdump -p output>: subsystem and OS version
# at most what the oldest supported Windows of that architecture is.
header_versions() {
  local arch=$1 dll=$2 dump=$3 max field major minor
  case "$arch" in x64) max=502 ;; x86) max=500 ;; esac
  for field in Subsystem OSystem; do
    major=$(awk -v k="Major${field}Version" '$1 == k {print $2 + 0; exit}' <<<"$dump")
    minor=$(awk -v k="Minor${field}Version" '$1 == k {print $2 + 0; exit}' <<<"$dump")
    if [ -z "$major" ] || [ -z "$minor" ]; then
      fail "$arch $dll: no ${field} version in the header"
    elif [ $((major * 100 + minor)) -gt $max ]; then
      fail "$arch $dll: ${field} version $major.$minor is newer than $((max / 100)).$((max % 100))"
    fi
  done
}

for pair in "$@"; do
  arch=${pair%%=*}
  dir=${pair#*=}
  case "$arch" in
    x64) OBJDUMP=x86_64-w64-mingw32-objdump ;;
    x86) OBJDUMP=i686-w64-mingw32-objdump ;;
    *) fail "unknown architecture $arch"; continue ;;
  esac
  if [ ! -d "$dir" ]; then
    if [ "${DRV_REQUIRE_ALL_ARCHS:-0}" = 1 ]; then
      fail "$arch: $dir not built"
    else
      echo "skip: $arch ($dir not built)"
    fi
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
    functions=$(imports "$dump")
    [ -n "$functions" ] || fail "$arch $dll: no imported functions found"
    for imp in $(not_in_nt52 "$arch" <<<"$functions"); do
      fail "$arch $dll imports $imp, which Windows XP x64 / Server 2003 does not export"
    done
    if [ "$arch" = x86 ]; then
      for imp in $(not_in_nt50 <<<"$functions"); do
        fail "$arch $dll imports $imp, not on the reviewed Windows 2000 list (check it, then add it to $IMPORTS_NT50_X86)"
      done
    fi
    header_versions "$arch" "$dll" "$dump"
  done
  for dll in $RESLIBS; do
    f="$dir/$dll"
    [ -f "$f" ] || { fail "$arch $dll missing"; continue; }
    dump=$($OBJDUMP -p "$f")
    echo "$dump" | grep -q "Resource Directory \[.rsrc\]" || fail "$arch $dll has no resources"
    echo "$dump" | grep -Eq "AddressOfEntryPoint[[:space:]]+0+$" || fail "$arch $dll has an entry point"
    if echo "$dump" | grep -q "DLL Name:"; then fail "$arch $dll imports code"; fi
    header_versions "$arch" "$dll" "$dump"
  done
  echo "checked: $arch ($dir)"
done
echo "$failures failure(s)"
[ "$failures" -eq 0 ]
