#!/usr/bin/env python3
"""Fails when a file includes a folder above its own or beside it; prints file:line for each.

The folders of src/ stack, each on those before it (one line a level, lowest first):

    engine
    content                      generated meshes, sprites, sounds, music
    state                        keys, economy, the run-long sound manager
    motion | ads                 side by side: neither includes the other
    level | trackbuilder         side by side
    world
    menus
    app                          on all (and the files directly under src/)

A file may include its own folder and any folder on a lower level. Where a lower part must call up, it
goes through a hook the higher part fills in (src/motion/level_link.h), never through an include.

Tests, benchmarks and fuzz targets:
    tests/X/...        as src/X: X and the levels below it, its own test folder's helpers, and tests/support
    tests/support/...  the probes every test may link: the engine only
    bench/, fuzz/      on top, like app: any folder of src/, tests/support and their own tree's helpers
                       (tests may include a fuzz target to replay its inputs)

Usage: check_includes.py [ROOT]   (ROOT defaults to the repository this script is in)
"""

import os
import re
import sys

LEVELS = [
    ["engine"],
    ["content"],
    ["state"],
    ["motion", "ads"],
    ["level", "trackbuilder"],
    ["world"],
    ["menus"],
    ["app"],
]
RANK = {name: rank for rank, names in enumerate(LEVELS) for name in names}
TOP = len(LEVELS)
SUPPORT = "tests/support"
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


class Place:
    """Where a file stands: its tree (src, tests, bench, fuzz), its folder in the stack, and whether it is
    test support."""

    def __init__(self, rel):
        parts = rel.split("/")
        self.tree = parts[0]
        self.support = rel.startswith(SUPPORT + "/")
        self.folder = parts[1] if len(parts) > 2 and self.tree in ("src", "tests") else None
        if self.support:
            self.rank = RANK["engine"]
            self.folder = "engine"
        elif self.tree in ("bench", "fuzz") or (self.tree == "src" and self.folder is None):
            self.rank = TOP
        else:
            self.rank = RANK.get(self.folder)


def resolve(root, includer, path, quoted):
    """The included file, relative to root, or None when it is not a file of this tree."""
    candidates = []
    if quoted:
        candidates.append(os.path.join(os.path.dirname(includer), path))
    candidates += [os.path.join("src", path), os.path.join("tests", path)]
    for c in candidates:
        c = os.path.normpath(c)
        if not c.startswith("..") and os.path.isfile(os.path.join(root, c)):
            return c.replace(os.sep, "/")
    return None


def verdict(src, dst):
    """None when `src` may include `dst`, otherwise the reason it may not."""
    if src.rank is None:
        return None  # a folder outside the stack (scenario assets, scripts): nothing to say
    if dst.tree == "tests":
        if dst.support:
            return None if src.tree != "src" else "the program may not include test support"
        if src.tree == "tests" and not src.support and dst.folder == src.folder:
            return None
        return "a test's own helpers stay with its tests"
    if dst.tree in ("bench", "fuzz") and src.tree in (dst.tree, "tests"):
        return None  # a target's own helpers, and tests that replay a fuzz target's inputs
    if dst.tree != "src":
        return "only src/ and tests/support may be included"
    if dst.rank is None:
        return None if dst.folder is None and src.rank == TOP else "%s is not in the stack" % dst.folder
    if dst.folder == src.folder or dst.rank < src.rank:
        return None
    where = "beside it" if dst.rank == src.rank else "above it"
    return "%s may not include %s (%s)" % (src.folder or src.tree, dst.folder or "src/", where)


def files(root):
    for tree in ("src", "tests", "bench", "fuzz"):
        for base, dirs, names in os.walk(os.path.join(root, tree)):
            dirs.sort()
            for name in sorted(names):
                if name.endswith(SOURCE_ENDINGS):
                    yield os.path.relpath(os.path.join(base, name), root).replace(os.sep, "/")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    faults = 0
    for rel in files(root):
        src = Place(rel)
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(root, rel, m.group(2), m.group(1) == '"')
                if target is None:
                    continue  # a system or third-party header
                reason = verdict(src, Place(target))
                if reason:
                    print('%s:%d: includes "%s": %s' % (rel, number, m.group(2), reason))
                    faults += 1
    if faults:
        print("%d include(s) against the stack of folders (see scripts/check_includes.py)" % faults)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
