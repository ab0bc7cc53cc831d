#!/usr/bin/env python3
"""Lists the source files over the file limit and the functions over the function limit.

Files are counted in lines. Functions are measured by clang-tidy's readability-function-size check, which
parses each translation unit as the build compiles it (compile_commands.json of a configured build) and so
sees every function, method and lambda with a body, in sources and in the headers they include. A
function's size is the lines of its body from the opening brace to the closing one, both included: for the
usual brace at the end of the signature line, the lines of the whole definition.

Usage: sizes.py [--build DIR] [--skip FOLDER,...] [--jobs N] [FOLDER ...]
  FOLDER    folders of src/ to measure (default: all of them)
  --skip    folders of src/ to leave out, e.g. --skip level,world
  --build   the configured build whose compile_commands.json to use (default build/default)
Exits 1 when anything is over a limit.
"""

import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys

MAX_FILE_LINES = 600
MAX_FUNCTION_LINES = 80
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_ENDINGS = (".h", ".cpp")
WARNING = re.compile(r"^(.*?):(\d+):\d+: warning: function '([^']*)' exceeds")
NOTE = re.compile(r"^.*: note: (\d+) lines including whitespace and comments")


def src_path(path):
    """The path under src/ of a file clang-tidy names, through the build's per-library include links."""
    path = os.path.realpath(path)
    rel = os.path.relpath(path, ROOT)
    return rel.replace(os.sep, "/")


def wanted(rel, folders, skip):
    parts = rel.split("/")
    if len(parts) < 3 or parts[0] != "src":
        return False
    return (not folders or parts[1] in folders) and parts[1] not in skip


def long_files(folders, skip):
    found = []
    for base, dirs, names in os.walk(os.path.join(ROOT, "src")):
        dirs.sort()
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(base, name), ROOT).replace(os.sep, "/")
            if name.endswith(SOURCE_ENDINGS) and wanted(rel, folders, skip):
                with open(os.path.join(ROOT, rel), encoding="utf-8", errors="replace") as f:
                    n = sum(1 for _ in f)
                if n > MAX_FILE_LINES:
                    found.append((n, rel))
    return found


def tidy(build, source):
    config = "{CheckOptions: [{key: readability-function-size.LineThreshold, value: %d}]}" % (
        MAX_FUNCTION_LINES - 1)
    run = subprocess.run(["clang-tidy", "-p", build, "--quiet", "-checks=-*,readability-function-size",
                          "-config=" + config, "--header-filter=.*", "--system-headers=false",
                          "--extra-arg=-Wno-unknown-warning-option", "--extra-arg=-Wno-error", source],
                         capture_output=True, text=True)
    found, last = [], None
    for line in run.stdout.splitlines():
        m = WARNING.match(line)
        if m:
            last = (m.group(1), int(m.group(2)), m.group(3))
            continue
        m = NOTE.match(line)
        if m and last:
            found.append((last[0], last[1], last[2], int(m.group(1)) + 1))
            last = None
    return found


def long_functions(build, folders, skip, jobs):
    with open(os.path.join(build, "compile_commands.json")) as f:
        sources = sorted({e["file"] for e in json.load(f)})
    sources = [s for s in sources if wanted(src_path(s), folders, skip)]
    found = {}
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        for result in pool.map(lambda s: tidy(build, s), sources):
            for path, line, name, lines in result:
                rel = src_path(path)
                if wanted(rel, folders, skip):
                    found[(rel, line)] = (lines, name)
    return len(sources), sorted(((lines, rel, line, name) for (rel, line), (lines, name) in found.items()),
                                reverse=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="*")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "default"))
    parser.add_argument("--skip", default="")
    parser.add_argument("--jobs", type=int, default=6)
    args = parser.parse_args()
    skip = {s for s in args.skip.split(",") if s}
    files = long_files(args.folders, skip)
    for n, rel in sorted(files, reverse=True):
        print("%s: %d lines (limit %d)" % (rel, n, MAX_FILE_LINES))
    count, functions = long_functions(os.path.abspath(args.build), args.folders, skip, args.jobs)
    for lines, rel, line, name in functions:
        print("%s:%d: %s: %d lines (limit %d)" % (rel, line, name, lines, MAX_FUNCTION_LINES))
    print("%d file(s) over %d lines; %d function(s) over %d lines, in %d translation unit(s)" %
          (len(files), MAX_FILE_LINES, len(functions), MAX_FUNCTION_LINES, count))
    return 1 if files or functions else 0


if __name__ == "__main__":
    sys.exit(main())
