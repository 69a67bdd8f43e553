#!/bin/bash
# The driver's main job on the bundled sample printer. Until the spooler entry
# points are in place this builds the product and shows what was built.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset windows-x64 >/dev/null
cmake --build --preset windows-x64 -j "$(nproc)"
echo "Built in build/windows-x64/bin:"
for f in build/windows-x64/bin/*.DLL; do
  [ -e "$f" ] || continue
  echo "  $(basename "$f")"
  x86_64-w64-mingw32-objdump -p "$f" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed 's/^/    /'
done
