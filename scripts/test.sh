#!/bin/bash
# Installs what is missing, builds the native, native-portable, windows-x64,
# windows-x86 and (with clang) fuzz presets and runs the native,
# native-portable and windows-x64 tests (Windows programs under wine64 with one
# wineserver for the run, GUI tests one at a time under an Xvfb started here)
# and each fuzz target for a short while on its seeds. Exits non-zero on any
# failure; the last line is "N passed, N failed" (a failed build counts as one
# failure).
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}
LOGS=$ROOT/build/test-logs
passed=0
failed=0

summary() {
  echo "$passed passed, $failed failed"
}

if ! bash scripts/setup.sh test; then
  echo "test: installing the tools failed"
  failed=1
  summary
  exit 1
fi
mkdir -p "$LOGS"

# build <preset>: configure and build; 0 when it worked.
build() {
  echo "=== build $1"
  if cmake --preset "$1" >"$LOGS/configure-$1.log" 2>&1 &&
     cmake --build --preset "$1" -j "$JOBS" >"$LOGS/build-$1.log" 2>&1; then
    return 0
  fi
  cat "$LOGS/configure-$1.log"
  tail -n 60 "$LOGS/build-$1.log" 2>/dev/null
  echo "test: BUILD FAILED: $1 (full log: $LOGS/build-$1.log)"
  failed=$((failed + 1))
  return 1
}

# run_tests <name> <ctest arguments...>: runs ctest and adds its counts.
run_tests() {
  local name=$1
  shift
  echo "=== tests $name"
  ctest "$@" 2>&1 | tee "$LOGS/ctest-$name.log"
  local rc=${PIPESTATUS[0]}
  local line total fails
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$LOGS/ctest-$name.log" | tail -n 1)
  if [ -n "$line" ]; then
    fails=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    total=$(echo "$line" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
    passed=$((passed + total - fails))
    failed=$((failed + fails))
  elif [ "$rc" = 0 ]; then
    echo "test: no tests in $name"
  else
    echo "test: ctest $name gave no result"
    failed=$((failed + 1))
  fi
}

# One display for the whole Windows run; -displayfd picks a free number.
XVFB_PID=""
start_xvfb() {
  local fifo n
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  n=$(timeout 20 head -n 1 "$fifo")
  rm -f "$fifo"
  if [ -z "$n" ]; then
    echo "test: Xvfb did not start"
    return 1
  fi
  export DISPLAY=:$n
  echo "test: Xvfb on $DISPLAY"
}

export WINEPREFIX=$ROOT/build/windows-x64/wineprefix
cleanup() {
  WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT

native_ok=0; win64_ok=0; portable_ok=0; fuzz_ok=0
build native && native_ok=1
build native-portable && portable_ok=1
build windows-x64 && win64_ok=1
# Built before the windows-x64 tests run: their check of the shipped DLLs
# reads this build too, and fails when it is missing.
build windows-x86
# The fuzz targets need clang's libFuzzer; each runs a short while on its seeds.
if command -v clang++ >/dev/null 2>&1; then
  build fuzz && fuzz_ok=1
else
  echo "test: clang not found: fuzz targets not built"
fi
export DRV_REQUIRE_ALL_ARCHS=1

if [ $native_ok = 1 ]; then
  run_tests native --preset native -j "$JOBS"
fi
if [ $portable_ok = 1 ]; then
  run_tests native-portable --preset native-portable -j "$JOBS"
fi
if [ $win64_ok = 1 ]; then
  if start_xvfb; then
    run_tests windows-x64 --preset windows-x64 -j "$JOBS" -LE gui
    # Windows that take the focus and the mouse do not share a desktop.
    run_tests windows-x64-gui --preset windows-x64 -L gui --no-tests=ignore
  else
    failed=$((failed + 1))
  fi
fi

if [ $fuzz_ok = 1 ]; then
  run_tests fuzz --preset fuzz -j "$JOBS"
fi

summary
[ "$failed" -eq 0 ]
