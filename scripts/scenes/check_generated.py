#!/usr/bin/env python3
"""Fails when a committed generated file differs from what its generator writes now.

Runs every generator in this folder (make_*.py) into a temporary folder and compares each file it wrote
with the committed one of the same path, printing the first differing lines of each. A generator that
writes a file the repository does not hold fails too: the new file was not committed.

Usage: check_generated.py [ROOT]   (ROOT defaults to the repository this script is in)
"""

import difflib
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def written(folder):
    for base, _, names in os.walk(folder):
        for name in sorted(names):
            yield os.path.relpath(os.path.join(base, name), folder)


def compare(root, out, rel):
    """None when the committed file equals the fresh one, otherwise what to print."""
    committed = os.path.join(root, rel)
    if not os.path.isfile(committed):
        return "%s: written by a generator but not in the repository" % rel
    with open(committed, encoding="utf-8") as f:
        old = f.read().splitlines(keepends=True)
    with open(os.path.join(out, rel), encoding="utf-8") as f:
        new = f.read().splitlines(keepends=True)
    if old == new:
        return None
    diff = list(difflib.unified_diff(old, new, "committed/" + rel, "generated/" + rel, n=1))
    shown = "".join(diff[:24]) + ("...\n" if len(diff) > 24 else "")
    return "%s differs from what its generator writes now:\n%s" % (rel, shown)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(HERE))
    generators = sorted(n for n in os.listdir(HERE) if n.startswith("make_") and n.endswith(".py"))
    faults = []
    for generator in generators:
        with tempfile.TemporaryDirectory() as out:
            run = subprocess.run([sys.executable, os.path.join(HERE, generator), out], capture_output=True,
                                 text=True)
            if run.returncode != 0:
                faults.append("%s failed:\n%s" % (generator, run.stderr))
                continue
            files = list(written(out))
            if not files:
                faults.append("%s wrote nothing" % generator)
            out_of_step = [f for f in (compare(root, out, rel) for rel in files) if f]
            faults += ["[%s] %s" % (generator, f) for f in out_of_step]
            print("%s: %d of %d file(s) as committed" % (generator, len(files) - len(out_of_step), len(files)))
    for fault in faults:
        print(fault)
    if faults:
        print("%d generated file(s) out of step: run the generator (scripts/scenes/) and commit what it "
              "writes" % len(faults))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
