#!/bin/bash
# The gallery of docs/screens/: every page, panel and dialog of both builds
# as the driver host saves them, and the page that shows them.
#
#   scripts/screens.sh          builds what is missing (windows-x64), runs
#                               "drvhost ui", "props" and "templates" with
#                               --screenshots for build A and build B, puts
#                               what they save into docs/screens/<build>/<command>/
#                               (older pictures there are removed) and writes
#                               docs/screens/README.md
#   scripts/screens.sh --page   only writes docs/screens/README.md again from
#                               the pictures already there
#
# The page lists whatever pictures there are: a picture the host saves
# after a page or dialog was added shows up on its own. Each picture gets
# its line of docs/screens/captions.txt ("<command>/<name> what the user does
# there"); pictures without one are listed at the end of the run and marked
# on the page, captions without a picture are listed too.
#
# Without DISPLAY the pictures are taken on an Xvfb started here (the wine
# programs of the build tree are ended before and after, since the wine
# desktop stays with the display it was started on). The pictures are
# stored with a colour table where they have at most 256 colours, otherwise
# as compressed RGB; the same pixels give the same file.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=docs/screens
BUILDS="a b"
COMMANDS="ui props templates"

take_pictures() {
  bash scripts/setup.sh run
  if [ ! -f build/windows-x64/CMakeCache.txt ]; then
    cmake --preset windows-x64 >/dev/null
  fi
  cmake --build build/windows-x64 -j "${JOBS:-$(nproc)}" --target drvhost >&2
  export WINEPREFIX=$ROOT/build/windows-x64/wineprefix

  local xvfb_pid=""
  if [ -z "${DISPLAY:-}" ]; then
    local fifo n
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
    xvfb_pid=$!
    n=$(timeout 20 head -n 1 "$fifo" || true)
    rm -f "$fifo"
    if [ -z "$n" ]; then
      echo "screens: Xvfb did not start" >&2
      exit 1
    fi
    export DISPLAY=:$n DRV_WINE_MANAGED=0
    wineserver -k >/dev/null 2>&1 || true
  fi
  local shots
  shots=$(mktemp -d)
  # shellcheck disable=SC2064
  trap "rm -rf '$shots'; if [ -n '$xvfb_pid' ]; then wineserver -k >/dev/null 2>&1; kill $xvfb_pid 2>/dev/null; fi; true" EXIT

  local failed=0 build command dir
  for build in $BUILDS; do
    for command in $COMMANDS; do
      dir=$shots/$build/$command
      mkdir -p "$dir"
      echo "=== drvhost $command --build ${build^^}"
      # Wine takes the folder on its drive Z:, which is the host's root.
      if ! bash cmake/wine-run.sh build/windows-x64/bin/drvhost.exe "$command" --build "${build^^}" \
           --screenshots "Z:${dir//\//\\}"; then
        echo "screens: drvhost $command --build ${build^^} failed" >&2
        failed=1
      fi
    done
  done
  if [ "$failed" != 0 ]; then
    echo "screens: some pictures are missing; $OUT is left as it was" >&2
    exit 1
  fi
  python3 - "$shots" "$OUT" "$BUILDS" "$COMMANDS" <<'EOF'
# Copies the pictures, each stored again in its smallest simple form.
import os
import struct
import sys
import zlib

shots, out, builds, commands = sys.argv[1], sys.argv[2], sys.argv[3].split(), sys.argv[4].split()


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def repack(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, header, idat = 8, None, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", header[:10])
    if depth != 8 or colour != 2 or header[12] != 0:
        return data  # not the host's RGB form: kept as it is
    raw = zlib.decompress(idat)
    stride = width * 3
    rows = []
    for y in range(height):
        start = y * (stride + 1)
        if raw[start] != 0:
            return data  # filtered rows: kept as they are
        rows.append(raw[start + 1:start + 1 + stride])
    table = {}
    for row in rows:
        for x in range(0, stride, 3):
            pixel = row[x:x + 3]
            if pixel not in table:
                table[pixel] = len(table)
                if len(table) > 256:
                    break
        if len(table) > 256:
            break
    if len(table) <= 256:
        body = bytearray()
        for row in rows:
            body.append(0)
            body.extend(table[row[x:x + 3]] for x in range(0, stride, 3))
        palette = b"".join(sorted(table, key=table.get))
        ihdr = struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)
        parts = [chunk(b"IHDR", ihdr), chunk(b"PLTE", palette)]
    else:
        body = b"".join(b"\0" + row for row in rows)
        parts = [chunk(b"IHDR", header)]
    parts.append(chunk(b"IDAT", zlib.compress(bytes(body), 9)))
    parts.append(chunk(b"IEND", b""))
    return b"\x89PNG\r\n\x1a\n" + b"".join(parts)


count = 0
for build in builds:
    for command in commands:
        source = os.path.join(shots, build, command)
        target = os.path.join(out, build, command)
        os.makedirs(target, exist_ok=True)
        for name in os.listdir(target):
            if name.endswith(".png"):
                os.remove(os.path.join(target, name))
        for name in sorted(os.listdir(source)):
            if not name.endswith(".png"):
                continue
            with open(os.path.join(source, name), "rb") as f:
                data = repack(f.read())
            with open(os.path.join(target, name), "wb") as f:
                f.write(data)
            count += 1
print(f"screens: {count} pictures in {out}")
EOF
}

case "${1:-}" in
  "") take_pictures ;;
  --page) ;;
  *) echo "usage: scripts/screens.sh [--page]" >&2; exit 2 ;;
esac

python3 - "$OUT" "$BUILDS" "$COMMANDS" <<'EOF'
# Writes the gallery's page from the pictures there and their captions.
import os
import re
import sys

out, builds, commands = sys.argv[1], sys.argv[2].split(), sys.argv[3].split()
titles = {
    "ui": ("The printing preferences", "drvhost ui --screenshots",
           "the document sheet as applications open it, each page, panel and dialog as a user reaches it"),
    "props": ("The printer properties and what the Support page opens", "drvhost props --screenshots",
              "the device sheet, then the printing preferences' Support page and the dialogs of the Basic page"),
    "templates": ("Every dialog template", "drvhost templates --screenshots",
                  "each template of the resource library alone, owner-drawn controls as dotted outlines "
                  "with their id, the printer picture as a grey stand-in"),
}

# The captions in their order; pictures without one follow in name order.
captions = {}
with open(os.path.join(out, "captions.txt"), encoding="utf-8") as f:
    for line in f:
        line = line.strip()
        if line and not line.startswith("#"):
            key, _, text = line.partition(" ")
            captions[key] = text.strip()
order = {key: i for i, key in enumerate(captions)}


def natural(name):
    return [int(part) if part.isdigit() else part for part in re.split(r"(\d+)", name)]


lines = [
    "# Gallery",
    "",
    "Every page, panel and dialog of both builds, as the driver host saves them",
    "on the bundled sample printer of each build (build A: \"TARSEN VL-N700K",
    "(sample)\", build B: \"Mervane XPJ-5560J (sample)\"), at 96 dpi under Wine.",
    "Made by `scripts/screens.sh`, which also writes this page: the lists",
    "follow the files the host saves, and each line comes from",
    "[`captions.txt`](captions.txt). Click a picture for its full size.",
    "",
]
missing, seen = [], set()
for command in commands:
    names = set()
    for build in builds:
        folder = os.path.join(out, build, command)
        if os.path.isdir(folder):
            names.update(n[:-4] for n in os.listdir(folder) if n.endswith(".png"))
    title, how, what = titles[command]
    lines += [f"## {title}", "", f"`{how}`: {what}.", "",
              "| picture | what the user does there | " + " | ".join(f"build {b.upper()}" for b in builds) + " |",
              "|---|---|" + "---|" * len(builds)]
    for name in sorted(names, key=lambda n: (order.get(f"{command}/{n}", len(order)), natural(n))):
        key = f"{command}/{name}"
        seen.add(key)
        text = captions.get(key)
        if text is None:
            missing.append(key)
            text = "**no description yet** (add a line to captions.txt)"
        cells = []
        for build in builds:
            path = f"{build}/{command}/{name}.png"
            if os.path.exists(os.path.join(out, path)):
                cells.append(f'<a href="{path}"><img src="{path}" width="240" alt="{name}, build {build.upper()}"></a>')
            else:
                cells.append("(not saved for this build)")
        lines.append(f"| `{name}` | {text} | " + " | ".join(cells) + " |")
    lines.append("")

with open(os.path.join(out, "README.md"), "w", encoding="utf-8") as f:
    f.write("\n".join(lines))
print(f"screens: wrote {out}/README.md ({len(seen)} pictures)")
for key in missing:
    print(f"screens: no caption for {key} (docs/screens/captions.txt)")
for key in sorted(set(captions) - seen):
    print(f"screens: caption without a picture: {key}")
EOF
