#!/usr/bin/env python3
"""globals-writers.py - lists the writes to the program-wide state of core/globals.h and fails when
one stands outside the files that own the variable.

Usage: tools/globals-writers.py [--top DIR] [--owners FILE] [--list | --per-file]

The variables are the names core/globals.h gives its groups' fields (`inline T &Name = group.Name;`)
and the groups themselves (`inline Group group;`). A write is
  - `globals::Name` on the left of an assignment or a compound assignment, or indexed there
    (`globals::Name[i] =`),
  - `++globals::Name`, `globals::Name--`,
  - a changing member call on it (`globals::Name.clear()`, `.fill(`, `.append(`, `.reset()`...),
  - `std::swap`/`std::exchange` on it, or its address taken (`&globals::Name`), which hands it to
    code that may write it,
and the same forms on the bare name in a file that opens `namespace globals` or says
`using namespace globals`, where a bare name means the variable unless it follows '.', '->', '::' or
a type (then it is a member, or the declaration of something else).

The reading is textual: comments and string literals are left out first. tools/globals-owners.txt
names each variable's owning files and why; every written variable needs its row there.

Default: prints each write outside its owners and a summary line; exits 1 when there is one, or when a
written variable has no row, or a row names no variable. --list prints every write; --per-file prints
the number of writes per file. The program's layer folders are read; tests and benchmarks set the
state up as they need and are not read.
"""

import argparse
import pathlib
import re
import sys

LAYERS = ("core", "db", "devices", "plans", "setup", "run", "reports", "app", "amplifier")
HEADER = "core/globals.h"

ALIAS = re.compile(r"^\s*inline\s+[\w:<>, ]+?\s*&\s*([A-Za-z_]\w*)\s*=\s*\w+\.\w+\s*;", re.M)
GROUP = re.compile(r"^\s*inline\s+([A-Z]\w*)\s+([a-z]\w*)\s*;", re.M)

ASSIGNED = re.compile(r"\s*(\[[^\]]*\]\s*)?(=(?!=)|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=|\+\+|--)")
CHANGING_CALL = re.compile(r"\s*\.\s*(clear|fill|append|prepend|insert|remove|replace|chop|truncate|resize|"
                           r"swap|reset|push_back|emplace_back|squeeze|detach|set[A-Z]\w*)\s*\(")
INCREMENTED = re.compile(r"(\+\+|--)\s*$")
ADDRESS = re.compile(r"(^|[=(,{;?:]|\breturn)\s*&\s*$")
SWAPPED = re.compile(r"\b(swap|exchange)\s*\(\s*$")
# A bare name after a type (or after a '&' or '*' that follows one) is declared there.
DECLARED_AFTER = re.compile(r"(?:\b([A-Za-z_]\w*)|>)\s*[&*]?\s*$")
NOT_TYPES = {"return", "else", "case", "do", "throw", "co_return", "co_yield", "and", "or", "not"}
OPENS_NAMESPACE = re.compile(r"\bnamespace\s+globals\s*\{|\busing\s+namespace\s+globals\s*;")


def strip_comments_and_strings(text):
    """The text with comments and string and character literals blanked, line breaks kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            j = text.find(")" + delimiter + '"', open_paren)
            j = n if j < 0 else j + len(delimiter) + 2
            out.append('""' + "".join(ch for ch in text[i:j] if ch == "\n"))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def variables(top):
    """(names, groups): the names of the program-wide state, the groups' field names and the
    groups, and the groups alone."""
    text = strip_comments_and_strings((top / HEADER).read_text(encoding="utf-8"))
    groups = {name for _, name in GROUP.findall(text)}
    return set(ALIAS.findall(text)) | groups, groups


def is_write(code, start, end):
    """Whether the use of a variable at code[start:end] writes it."""
    before, after = code[:start], code[end:]
    return bool(ASSIGNED.match(after) or CHANGING_CALL.match(after) or INCREMENTED.search(before)
                or ADDRESS.search(before) or SWAPPED.search(before))


def alternatives(words):
    return "(" + "|".join(sorted(words, key=len, reverse=True)) + ")"


def writes_in(path, rel, names, groups):
    """(variable, line) of every write in one source file. A field reached through its group
    (`globals::station.DeviceCodeA`) counts as the field."""
    code = strip_comments_and_strings(path.read_text(encoding="utf-8", errors="replace"))
    use = r"(?:" + alternatives(groups) + r"\s*\.\s*)?" + alternatives(names) + r"\b"
    found = []
    for m in re.finditer(r"\bglobals::" + use, code):
        if is_write(code, m.start(), m.end()):
            found.append((m.group(2), code.count("\n", 0, m.start()) + 1))
    if rel != HEADER and OPENS_NAMESPACE.search(code):
        # Not after '.', '->' or '::': a member or a qualified name of something else.
        for m in re.finditer(r"(?<![\w:.>])" + use, code):
            before = code[:m.start()]
            declared = DECLARED_AFTER.search(before)
            if declared and declared.group(1) not in NOT_TYPES:
                continue
            if is_write(code, m.start(), m.end()):
                found.append((m.group(2), code.count("\n", 0, m.start()) + 1))
    return sorted(set(found), key=lambda w: (w[1], w[0]))


def read_owners(path):
    """{variable: (set of owning files, reason)} from the owners table."""
    owners = {}
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        fields = line.split("\t")
        if len(fields) != 3 or not fields[2].strip():
            raise SystemExit(f"{path}:{number}: want name<TAB>files<TAB>reason")
        owners[fields[0].strip()] = (set(fields[1].split()), fields[2].strip())
    return owners


def main():
    here = pathlib.Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--top", type=pathlib.Path, default=here.parent)
    parser.add_argument("--owners", type=pathlib.Path)
    shown = parser.add_mutually_exclusive_group()
    shown.add_argument("--list", action="store_true", help="every write")
    shown.add_argument("--per-file", action="store_true", help="the number of writes per file")
    args = parser.parse_args()
    top = args.top.resolve()
    owners_path = args.owners or top / "tools" / "globals-owners.txt"

    names, groups = variables(top)
    writes = []   # (file, line, variable)
    for layer in LAYERS:
        folder = top / layer
        if not folder.is_dir():
            continue
        for path in sorted(p for p in folder.rglob("*") if p.suffix in (".cpp", ".h")):
            rel = path.relative_to(top).as_posix()
            writes += [(rel, line, name) for name, line in writes_in(path, rel, names, groups)]

    files = sorted({w[0] for w in writes})
    if args.per_file:
        for file in files:
            print(f"{sum(1 for w in writes if w[0] == file):4}  {file}")
    if args.list:
        for file, line, name in writes:
            print(f"{file}:{line}: {name}")

    owners = read_owners(owners_path)
    problems = [f"{owners_path.name}: {name}: no such variable in {HEADER}" for name in sorted(owners) if name not in names]
    for file, line, name in writes:
        if name not in owners:
            problems.append(f"{file}:{line}: {name} is written but has no owner in {owners_path.name}")
        elif file not in owners[name][0]:
            problems.append(f"{file}:{line}: {name} is written outside its owners ({' '.join(sorted(owners[name][0]))})")
    for problem in problems:
        print(problem)
    print(f"globals-writers: {len(writes)} writes to the program-wide state in {len(files)} files, "
          f"{len(problems)} outside the owners table")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
