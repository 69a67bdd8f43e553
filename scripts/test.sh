#!/bin/bash
# Installs what is missing, builds the native, native-portable, windows-x64,
# windows-x86 and (with clang) fuzz presets and runs the native,
# native-portable and windows-x64 tests (Windows programs under wine64 with one
# wineserver for the run, GUI tests one at a time under an Xvfb started here),
# the x86 stage (below) and each fuzz target for a short while on its seeds.
# Exits non-zero on any failure; the last line is "N passed, N failed" (a
# failed build counts as one failure). Each stage prints its duration, and a
# table of them comes before the last line.
#
# The x86 stage runs the windows-x86 build under a 32-bit Wine (a chroot with
# an emulated i386 loader, made by "scripts/setup.sh x86" while the builds
# run): its window-less tests, the GUI tests that run the sheets through the
# driver's exports, and the driver host's report and screenshots compared
# with the x64 ones. It needs root and binfmt_misc; where it cannot start the
# run fails, unless DRV_SKIP_X86=1 says to leave it out (the run then says
# that it was skipped).
set -uo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}
LOGS=$ROOT/build/test-logs
passed=0
failed=0
RUN_START=$SECONDS
STAGES=()

summary() {
  echo "=== durations"
  local stage
  for stage in "${STAGES[@]}"; do
    echo "  $stage"
  done
  echo "  total: $((SECONDS - RUN_START)) s"
  echo "$passed passed, $failed failed"
}

# stage <name> <command...>: runs one stage and notes its duration.
stage() {
  local name=$1 start=$SECONDS rc
  shift
  "$@"
  rc=$?
  STAGES+=("$name: $((SECONDS - start)) s")
  echo "=== $name: $((SECONDS - start)) s"
  return $rc
}

if ! stage setup bash scripts/setup.sh test; then
  echo "test: installing the tools failed"
  failed=1
  summary
  exit 1
fi
mkdir -p "$LOGS"

# The 32-bit Wine is made while the builds run (mostly downloads).
X86_SETUP_PID=""
X86_SKIP=""
if [ "${DRV_SKIP_X86:-}" = 1 ]; then
  X86_SKIP="DRV_SKIP_X86=1"
else
  bash scripts/setup.sh x86 >"$LOGS/setup-x86.log" 2>&1 &
  X86_SETUP_PID=$!
  X86_SETUP_START=$SECONDS
fi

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

# count_ctest <log> <rc>: adds the counts of a ctest run.
count_ctest() {
  local log=$1 rc=$2 line total fails
  line=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -n "$line" ]; then
    fails=$(echo "$line" | sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/')
    total=$(echo "$line" | sed -E 's/.* failed out of ([0-9]+).*/\1/')
    passed=$((passed + total - fails))
    failed=$((failed + fails))
  elif [ "$rc" = 0 ]; then
    echo "test: no tests in $log"
  else
    echo "test: ctest gave no result ($log)"
    failed=$((failed + 1))
  fi
}

# run_tests <name> <ctest arguments...>: runs ctest and adds its counts.
run_tests() {
  local name=$1
  shift
  echo "=== tests $name"
  ctest "$@" 2>&1 | tee "$LOGS/ctest-$name.log"
  count_ctest "$LOGS/ctest-$name.log" "${PIPESTATUS[0]}"
}

# check <description> <command...>: one check of this script, counted.
check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "test: FAILED: $what"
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
  export DISPLAY=:$n DRV_WINE_MANAGED=0
  echo "test: Xvfb on $DISPLAY"
}

WINEPREFIX_X64=$ROOT/build/windows-x64/wineprefix
WINEPREFIX_X86=$ROOT/build/windows-x86/wineprefix
X86_STARTED=0
cleanup() {
  WINEPREFIX="$WINEPREFIX_X64" wineserver -k >/dev/null 2>&1 || true
  if [ $X86_STARTED = 1 ]; then
    WINEPREFIX="$WINEPREFIX_X86" bash cmake/wine-run-x86.sh --shell wineserver -k >/dev/null 2>&1 || true
  fi
  # A setup still running (a build failed) is let finish: it holds a lock.
  if [ -n "$X86_SETUP_PID" ]; then wait "$X86_SETUP_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
}
trap cleanup EXIT

build_all() {
  native_ok=0; win64_ok=0; win86_ok=0; portable_ok=0; fuzz_ok=0
  build native && native_ok=1
  build native-portable && portable_ok=1
  build windows-x64 && win64_ok=1
  # Built before the windows-x64 tests run: their check of the shipped DLLs
  # reads this build too, and fails when it is missing.
  build windows-x86 && win86_ok=1
  # The fuzz targets need clang's libFuzzer; each runs a short while on its seeds.
  if command -v clang++ >/dev/null 2>&1; then
    build fuzz && fuzz_ok=1
  else
    echo "test: clang not found: fuzz targets not built"
  fi
  return 0
}
stage build build_all
export DRV_REQUIRE_ALL_ARCHS=1

if [ $native_ok = 1 ]; then
  stage "tests native" run_tests native --preset native -j "$JOBS"
fi
if [ $portable_ok = 1 ]; then
  stage "tests native-portable" run_tests native-portable --preset native-portable -j "$JOBS"
fi
xvfb_ok=0
if [ $win64_ok = 1 ] || [ $win86_ok = 1 ]; then
  if start_xvfb; then
    xvfb_ok=1
  else
    failed=$((failed + 1))
  fi
fi
if [ $win64_ok = 1 ] && [ $xvfb_ok = 1 ]; then
  export WINEPREFIX=$WINEPREFIX_X64
  stage "tests windows-x64" run_tests windows-x64 --preset windows-x64 -j "$JOBS" -LE gui
  # Windows that take the focus and the mouse do not share a desktop.
  stage "tests windows-x64 gui" run_tests windows-x64-gui --preset windows-x64 -L gui --no-tests=ignore
fi

# x86 stage: the 32-bit Wine ready (or why not), then the tests.
x86_ready() {
  if [ -n "$X86_SKIP" ]; then
    return 1
  fi
  local rc=0
  wait "$X86_SETUP_PID" || rc=$?
  X86_SETUP_PID=""
  echo "test: 32-bit Wine set up in $((SECONDS - X86_SETUP_START)) s (alongside the builds)"
  if [ $rc != 0 ]; then
    cat "$LOGS/setup-x86.log"
    echo "test: FAILED: the x86 stage cannot start: the 32-bit Wine could not be set up (log: $LOGS/setup-x86.log)."
    echo "test: it needs root, binfmt_misc and Debian's packages; DRV_SKIP_X86=1 leaves the x86 stage out."
    failed=$((failed + 1))
    return 1
  fi
  return 0
}

# The driver host on both builds: the same report, the same pictures (the
# About box aside: it shows the date of the description file's cache). The
# 32-bit Wine draws the watermark dialog's rotated preview text a few
# pixels differently (314 of the picture's 188,376 when measured), so that
# picture may differ in at most 1000 pixels.
X86_SHOTS=$ROOT/build/test-logs/x86-shots
compare_hosts() {
  local dir=$X86_SHOTS name ok=1
  # Prefixes of their own: the tests leave their printers' settings (a
  # macro list, say) in the tests' prefixes, and the pictures would show them.
  local p64=$dir/wine-x64/wineprefix p86=$dir/wine-x86/wineprefix
  if [ -d "$dir" ]; then
    WINEPREFIX=$p64 wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$p86 bash cmake/wine-run-x86.sh --shell wineserver -k >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
  mkdir -p "$dir/x64" "$dir/x86"
  echo "=== driver host: x64 and x86"
  WINEPREFIX=$p64 bash cmake/wine-run.sh build/windows-x64/bin/drvhost.exe report >"$dir/report-x64.txt" 2>&1
  WINEPREFIX=$p86 bash cmake/wine-run-x86.sh build/windows-x86/bin/drvhost.exe report >"$dir/report-x86.txt" 2>&1
  # The first run in a prefix says that it installed the sample printer.
  check "x86 drvhost report differs from x64 ($dir/report-x64.txt, $dir/report-x86.txt)" \
    diff -u <(grep -v '^Installed the sample printer' "$dir/report-x64.txt") \
            <(grep -v '^Installed the sample printer' "$dir/report-x86.txt")
  check "x64 drvhost ui --screenshots" \
    env WINEPREFIX="$p64" bash cmake/wine-run.sh build/windows-x64/bin/drvhost.exe ui --screenshots "$dir/x64"
  check "x86 drvhost ui --screenshots" \
    env WINEPREFIX="$p86" bash cmake/wine-run-x86.sh build/windows-x86/bin/drvhost.exe ui --screenshots "$dir/x86"
  WINEPREFIX=$p64 wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX=$p86 bash cmake/wine-run-x86.sh --shell wineserver -k >/dev/null 2>&1 || true
  if [ -z "$(ls "$dir/x64")" ]; then
    echo "test: the x64 driver host saved no picture"
    ok=0
  fi
  for name in $(cd "$dir" && ls x64/*.png x86/*.png 2>/dev/null | xargs -n1 basename | sort -u); do
    if [ ! -f "$dir/x64/$name" ] || [ ! -f "$dir/x86/$name" ]; then
      echo "test: $name saved by one build only"
      ok=0
    elif [ "$name" = about.png ] || cmp -s "$dir/x64/$name" "$dir/x86/$name"; then
      :
    elif [ "$name" = watermark-text.png ] &&
         python3 devtools/png_diff.py "$dir/x64/$name" "$dir/x86/$name" 1000; then
      echo "test: $name: rotated text drawn differently, within the allowance"
    else
      echo "test: $name differs between x64 and x86 ($dir)"
      python3 devtools/png_diff.py "$dir/x64/$name" "$dir/x86/$name"
      ok=0
    fi
  done
  check "x86 pictures equal to x64 ($dir)" test $ok = 1
}

if [ -n "$X86_SKIP" ]; then
  echo "test: x86 stage SKIPPED ($X86_SKIP): the x86 build is built and checked statically only"
  STAGES+=("x86: SKIPPED ($X86_SKIP)")
elif [ $win86_ok = 1 ] && [ $xvfb_ok = 1 ] && stage "x86 wine" x86_ready; then
  X86_STARTED=1
  export WINEPREFIX=$WINEPREFIX_X86
  stage "tests windows-x86" run_tests windows-x86 --preset windows-x86 -j "$JOBS"
  stage "tests windows-x86 gui" run_tests windows-x86-gui --preset windows-x86-gui
  if [ $win64_ok = 1 ]; then
    stage "x86 driver host" compare_hosts
  fi
fi

if [ $fuzz_ok = 1 ]; then
  stage "tests fuzz" run_tests fuzz --preset fuzz -j "$JOBS"
fi

summary
[ "$failed" -eq 0 ]
