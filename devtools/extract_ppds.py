#!/usr/bin/env python3
"""Extracts PostScript printer descriptions from Debian's openprinting-ppds
driver program into a folder, for the comparison run against libcups.

The driver program is a compressed archive with a Python front end; asking it
for one file ("cat URI") decompresses the archive from its start each time
(over a second per file), so this loads its index once and streams the archive
through a single decompressor, writing the wanted files as they pass.

    extract_ppds.py OUTDIR            every description of the package
    extract_ppds.py OUTDIR --sample N about N descriptions: the sorted index,
                                      every k-th entry from the first, with
                                      k = ceil(total / N)

Prints the number of files written. Exit status 1 when the driver program is
missing or cannot be read.
"""
import base64
import importlib.machinery
import importlib.util
import lzma
import math
import os
import sys

DRIVER = "/usr/lib/cups/driver/openprinting-ppds"
CHUNK = 16 * 1024 * 1024


def load_driver(path):
    loader = importlib.machinery.SourceFileLoader("openprinting_ppds_archive", path)
    spec = importlib.util.spec_from_loader(loader.name, loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)  # the program runs main() only as __main__
    return module


def main(argv):
    if len(argv) not in (2, 4) or (len(argv) == 4 and argv[2] != "--sample"):
        sys.stderr.write("usage: extract_ppds.py OUTDIR [--sample N]\n")
        return 2
    out_dir = argv[1]
    if not os.path.exists(DRIVER):
        sys.stderr.write("extract_ppds: %s not found (package openprinting-ppds)\n" % DRIVER)
        return 1
    try:
        module = load_driver(DRIVER)
        index = module.load()
        archive = base64.b64decode(index.pop("ARCHIVE").encode("ASCII"))
    except Exception as e:  # any damage of the program or its archive
        sys.stderr.write("extract_ppds: cannot read %s: %s\n" % (DRIVER, e))
        return 1

    names = sorted(index)
    if len(argv) == 4:
        step = max(1, math.ceil(len(names) / max(1, int(argv[3]))))
        names = names[::step]
    # (start, length, relative path) in archive order.
    wanted = sorted((index[n][0], index[n][1], n.split("/", 1)[1]) for n in names)

    decompressor = lzma.LZMADecompressor()
    buf = bytearray()
    buf_start = 0  # archive offset of buf[0]
    pending = archive
    written = 0
    for start, length, rel in wanted:
        while buf_start + len(buf) < start + length:
            if decompressor.eof or (decompressor.needs_input and not pending):
                sys.stderr.write("extract_ppds: archive ends before %s\n" % rel)
                return 1
            buf += decompressor.decompress(pending, CHUNK)
            pending = b""
        # Drop what lies before this file; later files never start earlier.
        if start > buf_start:
            del buf[: start - buf_start]
            buf_start = start
        target = os.path.join(out_dir, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(buf[start - buf_start : start - buf_start + length])
        written += 1
    print(written)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
