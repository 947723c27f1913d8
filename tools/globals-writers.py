#!/usr/bin/env python3
"""globals-writers.py - lists the writes to the program-wide state of core/globals.h that the compiler
does not guard and fails when one stands outside the files that own the variable.

Usage: tools/globals-writers.py [--top DIR] [--owners FILE] [--list | --per-file]

A value one class writes lives in a group that class owns (`inline OwnedBy<Values, Owner> name;`):
its names are const and only the owner reaches write(), so the compiler keeps that writer. This
check guards the rest:
  - the variables with several writers, the names core/globals.h gives writable
    (`inline T &Name = group.Name;`), and their groups (`inline Group group;`), against
    tools/globals-owners.txt. A write is
      - `globals::Name` on the left of an assignment or a compound assignment, or indexed there
        (`globals::Name[i] =`),
      - `++globals::Name`, `globals::Name--`,
      - a changing member call on it (`globals::Name.clear()`, `.fill(`, `.append(`, `.reset()`...),
      - `std::swap`/`std::exchange` on it, its address taken (`&globals::Name`) or a writable
        reference bound to it (`T &r = globals::Name`, `for (auto &r : globals::Name)`), which
        hand it to code that may write it,
    and the same forms on the bare name in a file that opens `namespace globals` or says
    `using namespace globals`, where a bare name means the variable unless it follows '.', '->',
    '::' or a type (then it is a member, or the declaration of something else);
  - what would get round the compiler: `ForTests` (the tests' way in) named by the program, a
    `const_cast` of a program-wide name, and an owner class defined in a second file.

The reading is textual: comments and string literals are left out first. tools/globals-owners.txt
names each writable variable's owning files and why; every written one needs its row there.

Default: prints each finding and a summary line; exits 1 when there is one, or when a written
variable has no row, or a row names no writable variable. --list prints every write; --per-file
prints the number of writes per file. The program's layer folders are read; tests and benchmarks set
the state up as they need and are not read.
"""

import argparse
import pathlib
import re
import sys

LAYERS = ("core", "db", "devices", "plans", "setup", "run", "reports", "app", "amplifier")
HEADER = "core/globals.h"

ALIAS = re.compile(r"^\s*inline\s+(?!const\b)[\w:<>, ]+?\s*&\s*([A-Za-z_]\w*)\s*=\s*\w+\.\w+\s*;", re.M)
OWNED = re.compile(r"^\s*inline\s+OwnedBy\s*<\s*[\w:]+\s*,\s*[\w:]+\s*>\s+([a-z]\w*)\s*;", re.M)
GROUP = re.compile(r"^\s*inline\s+([A-Z]\w*)\s+([a-z]\w*)\s*;", re.M)

ASSIGNED = re.compile(r"\s*(\[[^\]]*\]\s*)?(=(?!=)|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=|\+\+|--)")
CHANGING_CALL = re.compile(r"\s*\.\s*(clear|fill|append|prepend|insert|remove|replace|chop|truncate|resize|"
                           r"swap|reset|push_back|emplace_back|squeeze|detach|set[A-Z]\w*)\s*\(")
INCREMENTED = re.compile(r"(\+\+|--)\s*$")
ADDRESS = re.compile(r"(^|[=(,{;?:]|\breturn)\s*&\s*$")
# A reference declared and bound to the use (`QString &dir = `, `auto &dir = `, a range-for's
# `auto &text : `); writable unless const.
BOUND = re.compile(r"[\w>]\s*&&?\s*[A-Za-z_]\w*\s*[=:]\s*$")
STATEMENT_START = re.compile(r"[;{}()]")
SWAPPED = re.compile(r"\b(swap|exchange)\s*\(\s*$")
# A bare name after a type (or after a '&' or '*' that follows one) is declared there.
DECLARED_AFTER = re.compile(r"(?:\b([A-Za-z_]\w*)|>)\s*[&*]?\s*$")
NOT_TYPES = {"return", "else", "case", "do", "throw", "co_return", "co_yield", "and", "or", "not"}
CONST_NAME = re.compile(r"^\s*inline\s+const\s+[\w:<>, ]+?\s*&\s*([A-Za-z_]\w*)\s*=", re.M)
FOR_TESTS = re.compile(r"\bForTests\b")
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


def binds_writable_reference(before):
    """Whether the text before a use declares a writable reference bound to it."""
    statement = before[max((m.end() for m in STATEMENT_START.finditer(before, max(0, len(before) - 300))),
                           default=0):]
    return bool(BOUND.search(statement)) and not re.search(r"\bconst\b", statement)


def is_write(code, start, end):
    """Whether the use of a variable at code[start:end] writes it."""
    before, after = code[:start], code[end:]
    return bool(ASSIGNED.match(after) or CHANGING_CALL.match(after) or INCREMENTED.search(before)
                or ADDRESS.search(before) or SWAPPED.search(before) or binds_writable_reference(before))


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


def owned_groups(top):
    """(groups, names): the groups one class owns (`inline OwnedBy<Values, Owner> name;`) and
    the const names of their values."""
    text = strip_comments_and_strings((top / HEADER).read_text(encoding="utf-8"))
    return set(OWNED.findall(text)), set(CONST_NAME.findall(text))


def bypasses_in(code, rel, owned, const_names):
    """(finding, line) of what would get round the compiler's guard in one source file, and
    (group, line) of each owned group's write() there."""
    line = lambda m: code.count("\n", 0, m.start()) + 1
    found = []
    if rel != HEADER:
        found += [("names ForTests, the tests' way in", line(m)) for m in FOR_TESTS.finditer(code)]
    opened = []
    if const_names:
        cast = re.compile(r"\bconst_cast\s*<[^>]*>\s*\(\s*(?:globals::)?" + alternatives(const_names) + r"\b")
        found += [("casts const away", line(m)) for m in cast.finditer(code)]
    if owned:
        write = re.compile(r"(?<![\w.>])(?:globals::)?" + alternatives(owned) + r"\s*\.\s*write\s*\(")
        opened = [(m.group(1), line(m)) for m in write.finditer(code)]
    return found, opened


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
    owned, const_names = owned_groups(top)
    writes = []   # (file, line, variable)
    bypasses = []  # (file, line, finding)
    opened = []   # (file, line, owned group): the owner's write()
    for layer in LAYERS:
        folder = top / layer
        if not folder.is_dir():
            continue
        for path in sorted(p for p in folder.rglob("*") if p.suffix in (".cpp", ".h")):
            rel = path.relative_to(top).as_posix()
            writes += [(rel, line, name) for name, line in writes_in(path, rel, names, groups)]
            code = strip_comments_and_strings(path.read_text(encoding="utf-8", errors="replace"))
            found, groups_opened = bypasses_in(code, rel, owned, const_names)
            bypasses += [(rel, line, finding) for finding, line in found]
            opened += [(rel, line, group) for group, line in groups_opened]

    files = sorted({w[0] for w in writes})
    if args.per_file:
        for file in files:
            print(f"{sum(1 for w in writes if w[0] == file):4}  {file}")
    if args.list:
        for file, line, name in writes:
            print(f"{file}:{line}: {name}")

    owners = read_owners(owners_path)
    problems = [f"{owners_path.name}: {name}: no such variable in {HEADER}" for name in sorted(owners)
                if name not in names and name not in owned]
    for file, line, name in writes:
        if name not in owners:
            problems.append(f"{file}:{line}: {name} is written but has no owner in {owners_path.name}")
        elif file not in owners[name][0]:
            problems.append(f"{file}:{line}: {name} is written outside its owners ({' '.join(sorted(owners[name][0]))})")
    problems += [f"{file}:{line}: {finding}" for file, line, finding in bypasses]
    for file, line, group in opened:
        if group not in owners:
            problems.append(f"{file}:{line}: {group} is owned but has no row in {owners_path.name}")
        elif file not in owners[group][0]:
            problems.append(f"{file}:{line}: {group}.write() outside its owner ({' '.join(sorted(owners[group][0]))})")
    for problem in problems:
        print(problem)
    print(f"globals-writers: {len(writes)} writes to the program-wide state in {len(files)} files, "
          f"{len(problems)} findings (writes outside the owners table, ways round the compiler)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
