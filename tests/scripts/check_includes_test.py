#!/usr/bin/env python3
"""The include check on a small tree: each rule of the stack, once allowed and once refused."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_includes.py")

# Every file the cases include, so that each include resolves.
TREE = [
    "src/engine/core/log.h",
    "src/content/models/mesh.h",
    "src/state/keys.h",
    "src/motion/walker.h",
    "src/ads/banner.h",
    "src/level/level.h",
    "src/trackbuilder/editor.h",
    "src/world/signal.h",
    "src/menus/menu.h",
    "src/app/cli/program.h",
    "tests/support/probe.h",
    "tests/motion/motion_fixture.h",
]

# (file, include, refused)
CASES = [
    ("src/engine/core/a.cpp", "engine/core/log.h", False),
    ("src/engine/core/b.cpp", "content/models/mesh.h", True),
    ("src/motion/a.cpp", "state/keys.h", False),
    ("src/motion/b.cpp", "walker.h", False),  # beside the file, by its own folder
    ("src/motion/c.cpp", "ads/banner.h", True),  # side by side
    ("src/ads/a.cpp", "motion/walker.h", True),
    ("src/motion/d.cpp", "level/level.h", True),
    ("src/motion/e.cpp", "../level/level.h", True),  # a relative path does not get round it
    ("src/level/a.cpp", "motion/walker.h", False),
    ("src/level/b.cpp", "trackbuilder/editor.h", True),
    ("src/world/a.cpp", "level/level.h", False),
    ("src/menus/a.cpp", "world/signal.h", False),
    ("src/world/b.cpp", "menus/menu.h", True),
    ("src/app/a.cpp", "menus/menu.h", False),
    ("src/app/b.cpp", "support/probe.h", True),  # the program never includes test support
    ("tests/motion/a_test.cpp", "motion/walker.h", False),
    ("tests/motion/b_test.cpp", "motion_fixture.h", False),
    ("tests/motion/c_test.cpp", "support/probe.h", False),
    ("tests/motion/d_test.cpp", "level/level.h", True),
    ("tests/engine/a_test.cpp", "motion/motion_fixture.h", True),  # another folder's helpers
    ("tests/support/probe.cpp", "engine/core/log.h", False),
    ("tests/support/other.cpp", "state/keys.h", True),
    ("bench/a_bench.cpp", "app/cli/program.h", False),
    ("bench/b_bench.cpp", "motion/motion_fixture.h", True),
]


class CheckIncludes(unittest.TestCase):
    def test_each_rule_of_the_stack(self):
        with tempfile.TemporaryDirectory() as root:
            for path in TREE:
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                open(os.path.join(root, path), "w").close()
            for path, include, _ in CASES:
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write('// a file\n#include <vector>\n#include "%s"\n' % include)
            run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1, run.stdout)
            for path, include, refused in CASES:
                line = '%s:3: includes "%s"' % (path, include)
                self.assertEqual(line in run.stdout, refused, "%s\n%s" % (line, run.stdout))

    def test_a_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src/motion"))
            open(os.path.join(root, "src/motion/walker.h"), "w").close()
            with open(os.path.join(root, "src/motion/walker.cpp"), "w") as f:
                f.write('#include "motion/walker.h"\n')
            run = subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)
            self.assertEqual((run.returncode, run.stdout), (0, ""))


if __name__ == "__main__":
    unittest.main()
