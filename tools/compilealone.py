#!/usr/bin/env python3
"""Compiles each source alone, syntax only, that a build compiles only in a batch.

Usage: tools/compilealone.py BUILD [--jobs N] [FOLDER ...]

The test builds compile the layer libraries in batches of sources (CMake's unity build): a
source there sees every include of the sources before it in its batch. The program's own build
(tools/run.sh) compiles each source alone, so a source that leans on an include of a neighbour
passes the test build and breaks the user's. This check parses each batched source once more
on its own, with its batch's compile command (same flags, include paths, defines and moc
output) and -fsyntax-only: it finds the same missing includes as a full compile, at the cost
of parsing alone, without code generation.

The test programs are batched too, one program a folder of tests. Their sources are not
checked alone (only the test build compiles them) but all together, as one unit: two sources
of one program that give one name two different definitions (a fake class, a fixture) fail to
compile here, where the batches would have linked one of the definitions for both.

FOLDER (relative to the project's top): a folder whose sources BUILD lists in its compile
commands but does not compile (the benchmarks in the sanitizer build); each of them is checked
the same way, with its own command.

BUILD must be configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON and built (the batches' moc
output and generated sources must exist). Prints the compiler's errors and names every source
that does not compile alone; exits 1 when there is one.
"""
import argparse
import concurrent.futures
import json
import os
import re
import resource
import shlex
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# CMake writes one file a batch, which includes the batch's sources by absolute path.
BATCH_FILE = re.compile(r"/Unity/unity_\d+_cxx\.cxx$")
BATCH_MEMBER = re.compile(r'^#include "(.+)"$', re.MULTILINE)


def syntax_only(command, source):
    """The compile command of `command` for `source` alone, without object and depfile."""
    args = shlex.split(command)
    alone = []
    skip_next = False
    for i, arg in enumerate(args):
        if skip_next:
            skip_next = False
        elif arg in ("-o", "-MT", "-MF", "-MQ"):
            skip_next = True
        elif arg in ("-MD", "-MMD"):
            pass
        elif i > 0 and args[i - 1] == "-c":
            alone.append(source)
        else:
            alone.append(arg)
    return alone + ["-fsyntax-only"]


def checks(build, folders, scratch):
    """(what, arguments, folder) of every check: batched sources, test programs, `folders`."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    roots = [os.path.join(TOP, folder) + os.sep for folder in folders]
    test_programs = {}
    for entry in entries:
        path = entry["file"]
        if BATCH_FILE.search(path):
            with open(path, encoding="utf-8") as f:
                members = BATCH_MEMBER.findall(f.read())
            if path.startswith(os.path.join(build, "tests") + os.sep):
                program = os.path.basename(os.path.dirname(os.path.dirname(path))).removesuffix(".dir")
                test_programs.setdefault(program, (entry, []))[1].extend(members)
                continue
            # The first source of a batch sees nothing of its neighbours: the batch compiled it
            # as it compiles alone.
            for member in members[1:]:
                yield member, syntax_only(entry["command"], member), entry["directory"]
        elif any(path.startswith(root) for root in roots):
            yield path, syntax_only(entry["command"], path), entry["directory"]
    for program, (entry, members) in sorted(test_programs.items()):
        whole = os.path.join(scratch, program + ".cxx")
        with open(whole, "w", encoding="utf-8") as f:
            f.writelines(f'#include "{member}"\n' for member in members)
        yield f"{program} (its sources as one unit)", syntax_only(entry["command"], whole), entry["directory"]


def compile_alone(check):
    source, args, folder = check
    done = subprocess.run(args, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return source, done.returncode, done.stdout


def main():
    parser = argparse.ArgumentParser(description="Compiles each batched source alone, syntax only.")
    parser.add_argument("build")
    parser.add_argument("folders", nargs="*")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    options = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        todo = list(checks(os.path.abspath(options.build), options.folders, scratch))
        with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
            done = list(pool.map(compile_alone, todo))
    failed = [(os.path.relpath(source, TOP) if os.path.isabs(source) else source, output)
              for source, returncode, output in done if returncode != 0]
    # One block at the end: the check may run beside other steps that print.
    for source, output in failed:
        sys.stdout.write(output)
        print(f"compilealone: {source} does not compile alone")
    used = resource.getrusage(resource.RUSAGE_CHILDREN)
    print(f"compilealone: {len(todo)} sources and test programs compiled alone (syntax only) in "
          f"{used.ru_utime + used.ru_stime:.0f} s of processor time, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
