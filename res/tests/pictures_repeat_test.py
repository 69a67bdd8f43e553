"""Draws every picture twice in one process and once more in a fresh one,
and fails when any file differs: the pictures in the libraries must not
change between builds of the same sources."""

import hashlib
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, sys.argv[1])
import draw_pictures  # noqa: E402


def digest(files):
    return {name: hashlib.sha256(data).hexdigest() for name, data in files.items()}


def main():
    first = digest(draw_pictures.all_files())
    second = digest(draw_pictures.all_files())
    with tempfile.TemporaryDirectory() as outdir:
        subprocess.run([sys.executable, os.path.join(sys.argv[1], 'draw_pictures.py'), outdir], check=True,
                       env=dict(os.environ, PYTHONHASHSEED='123'))
        written = {}
        for root, _, names in os.walk(outdir):
            for name in names:
                path = os.path.join(root, name)
                rel = os.path.relpath(path, outdir).replace(os.sep, '/')
                if rel != 'pictures.stamp':
                    with open(path, 'rb') as f:
                        written[rel] = f.read()
    third = digest(written)
    failed = False
    for label, other in (('second run', second), ('separate process', third)):
        if other != first:
            changed = sorted(set(first) ^ set(other) | {n for n in first if other.get(n) != first[n]})
            print('%s differs: %s' % (label, ', '.join(changed[:10])))
            failed = True
    print('%d files, %s' % (len(first), 'differences found' if failed else 'identical'))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
