#!/usr/bin/env python3
"""The check of writes to the program-wide state (tools/globals-writers.py) on a small source tree:
which uses count as writes, which do not, and when it fails."""

import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

TOOL = pathlib.Path(__file__).resolve().parents[2] / "tools" / "globals-writers.py"

HEADER = """
struct Station {
    int Count = 0;
    QString Name;
    void reset() { *this = {}; }
};
inline Station station;
inline int &Count = station.Count;
inline QString &Name = station.Name;

struct SpeedValues {
    double Speed = 0.0;
};
inline OwnedBy<SpeedValues, ::SpeedCheck> speedValues;
inline const double &Speed = speedValues.read().Speed;
"""

# Each line ending in "// W" writes a variable; no other line does.
WRITER = """
void f(Other &other)
{
    globals::Count = 1;                       // W
    globals::Count += 2;                      // W
    ++globals::Count;                         // W
    globals::Count--;                         // W
    globals::Name.clear();                    // W
    globals::Name[0] = 'x';                   // W
    globals::station.Count = 3;               // W
    globals::station.reset();                 // W
    take(&globals::Count);                    // W
    std::exchange(globals::Count, 0);         // W
    if (globals::Count == 1 || globals::Count <= 2 || globals::Count != 3) {}
    const int masked = flags & globals::Count;
    const QString text = globals::Name.trimmed();
    other.Count = 4;
    const QString quoted = "globals::Count = 5";
    /* globals::Count = 6; */
}
"""

# Inside the namespace a bare name is the variable, unless it is a member or declared anew.
OWNER = """
namespace globals {
void g(Other &s)
{
    Count = 7;                                // W
    s.Count = 8;
    int Name = 0;
    const auto *p = &s->Count;
}
} // namespace globals
"""


# Every write allowed where it stands.
OWNED = [("Count", "run/writer.cpp core/owner.cpp", "r"), ("Name", "run/writer.cpp", "r"),
         ("station", "run/writer.cpp", "r")]


def writes(text, file):
    return {f"{file}:{number}" for number, line in enumerate(text.splitlines(), 1) if line.endswith("// W")}


class GlobalsWriters(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.top = pathlib.Path(self.folder.name)
        for rel, text in {"core/globals.h": HEADER, "run/writer.cpp": WRITER, "core/owner.cpp": OWNER}.items():
            (self.top / rel).parent.mkdir(parents=True, exist_ok=True)
            (self.top / rel).write_text(textwrap.dedent(text))

    def tearDown(self):
        self.folder.cleanup()

    def run_tool(self, owners, *options):
        table = self.top / "owners.txt"
        table.write_text("".join("\t".join(row) + "\n" for row in owners))
        done = subprocess.run([sys.executable, str(TOOL), "--top", str(self.top), "--owners", str(table), *options],
                              capture_output=True, text=True)
        return done.returncode, done.stdout

    def test_lists_every_write_form_and_no_read(self):
        status, out = self.run_tool(OWNED, "--list")
        listed = {line.rsplit(":", 1)[0] for line in out.splitlines() if line.endswith(("Count", "Name", "station"))}
        self.assertEqual(listed, writes(WRITER, "run/writer.cpp") | writes(OWNER, "core/owner.cpp"))
        self.assertEqual(status, 0, out)

    def test_fails_on_a_write_the_table_does_not_allow(self):
        cases = {
            "outside the owner": ([("Count", "core/owner.cpp", "r")] + OWNED[1:],
                                  "run/writer.cpp:4: Count is written outside its owners (core/owner.cpp)"),
            "no row": (OWNED[:1] + OWNED[2:], "run/writer.cpp:8: Name is written but has no owner"),
            "a row for nothing": (OWNED + [("Gone", "run/writer.cpp", "r")], "Gone: no such variable"),
        }
        for case, (rows, told) in cases.items():
            with self.subTest(case):
                status, out = self.run_tool(rows)
                self.assertEqual(status, 1)
                self.assertIn(told, out)
                self.assertNotIn("core/owner.cpp:5", out)

    def test_counts_writes_per_file(self):
        _, out = self.run_tool(OWNED, "--per-file")
        self.assertIn("   1  core/owner.cpp", out)
        self.assertIn("  10  run/writer.cpp", out)
    # The compiler keeps an owned group's writer; the check finds what would get round it and
    # the writable references its text search of writes would otherwise miss.
    def test_fails_on_what_gets_round_the_compiler(self):
        bypasses = """
            void h()
            {
                QString &name = globals::Name;                   // W
                auto &count = globals::Count;                    // W
                for (auto &letter : globals::Name)               // W
                    letter = 'x';
                for (const auto &letter : globals::Name) {}
                const QString &seen = globals::Name;
                const int speed = globals::Speed;
                globals::speedValues.write().Speed = 1;          // B
                const_cast<double &>(globals::Speed) = 2;        // B
                globals::ForTests::write(globals::speedValues);  // B
            }
            """
        owner = "void SpeedCheck::arm() { globals::speedValues.write().Speed = 0; }\n"
        for rel, text in {"reports/bypass.cpp": bypasses, "devices/speedcheck.cpp": owner}.items():
            (self.top / rel).parent.mkdir(parents=True, exist_ok=True)
            (self.top / rel).write_text(textwrap.dedent(text))
        status, out = self.run_tool(OWNED + [("speedValues", "devices/speedcheck.cpp", "r")])
        self.assertEqual(status, 1)
        told = {line.split(": ", 1)[0] for line in out.splitlines() if line.startswith("reports/bypass.cpp:")}
        marked = {f"reports/bypass.cpp:{number}" for number, line in enumerate(textwrap.dedent(bypasses).splitlines(), 1)
                  if line.endswith(("// W", "// B"))}
        self.assertEqual(told, marked, out)
        self.assertFalse([line for line in out.splitlines() if line.startswith("devices/speedcheck.cpp:")], out)


if __name__ == "__main__":
    unittest.main()
