#!/usr/bin/env python3
"""The check that batched sources compile alone (tools/compilealone.py) on a small build: a source
of a layer that leans on its batch neighbour's include, and two sources of one test program, in
different batches, that define one class in two ways."""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "compilealone.py"
COMPILER = shutil.which("g++") or "c++"


class CompileAlone(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.work)
        self.build = self.work / "build"
        self.entries = []

    def source(self, name, text):
        path = self.work / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(textwrap.dedent(text))
        return path

    def batch(self, target, number, *members):
        """A batch of `target` (a folder under the build) as CMake writes it, with its command."""
        folder = self.build / target / "Unity"
        folder.mkdir(parents=True, exist_ok=True)
        path = folder / f"unity_{number}_cxx.cxx"
        path.write_text("".join(f'#include "{member}"\n' for member in members))
        self.entries.append({"directory": str(self.build), "file": str(path),
                             "command": f"{COMPILER} -std=c++17 -o {path}.o -c {path}"})

    def run_check(self):
        (self.build / "compile_commands.json").write_text(json.dumps(self.entries))
        done = subprocess.run([sys.executable, str(TOOL), str(self.build), "--jobs", "2"],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        return done.returncode, done.stdout

    def test_a_layer_source_that_leans_on_its_neighbour_fails(self):
        first = self.source("core/a.cpp", "#include <string>\nstd::string a() { return {}; }\n")
        second = self.source("core/b.cpp", "std::string b() { return {}; }\n")
        self.batch("core/CMakeFiles/vg_core.dir", 0, first, second)
        returncode, output = self.run_check()
        self.assertEqual(returncode, 1, output)
        self.assertIn("core/b.cpp does not compile alone", output)

    def check_test_program(self, one, two):
        """The check on test program tests_x of two sources, each in a batch of its own."""
        self.batch("tests/x/CMakeFiles/tests_x.dir", 0, self.source("tests/x/tst_one.cpp", one))
        self.batch("tests/x/CMakeFiles/tests_x.dir", 1, self.source("tests/x/tst_two.cpp", two))
        return self.run_check()

    def test_one_class_defined_twice_in_a_test_program_fails(self):
        # In two batches each compiles, and the linker would keep one Fake::value for both.
        returncode, output = self.check_test_program("struct Fake { int value() { return 1; } };\n",
                                                     "struct Fake { int value() { return 2; } };\n")
        self.assertEqual(returncode, 1, output)
        self.assertIn("tests_x (its sources as one unit) does not compile alone", output)

    def test_helpers_of_anonymous_namespaces_in_their_own_names_pass(self):
        returncode, output = self.check_test_program("namespace { struct OneFake {}; }\n",
                                                     "namespace { struct TwoFake {}; }\n")
        self.assertEqual(returncode, 0, output)
        self.assertIn("1 sources and test programs compiled alone", output)


if __name__ == "__main__":
    unittest.main()
