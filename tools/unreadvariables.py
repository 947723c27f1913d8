#!/usr/bin/env python3
"""unreadvariables.py - lists the program's namespace-scope variables that nothing in it reads.

Usage: tools/unreadvariables.py TOP LAYER...

Reads the sources (.h, .cpp) of the given layer folders below TOP, the program without its tests,
and finds every variable declared at namespace scope (globals, program-wide instances, file-local
statics, the alias references of the program-wide state). Constants are left out: they cannot be
written. Each use of a variable's name elsewhere counts as a write when it is the left side of an
assignment or an increment, and as a read otherwise; a use as a member (after '.' or '->') or
the declaration of another thing of the same name (after a type) does not count. A variable without a single read is state the
program keeps for nobody: it prints "layer<TAB>namespace::name (written, never read)" or
"(never used)".

The reading is textual and errs towards "read": a name used in any other way (an index, a member,
a call, a shadowing local) counts as read, so what it lists is unread for sure.
"""

import pathlib
import re
import sys

IDENT = re.compile(r"[A-Za-z_]\w*")
WRITE_AFTER = re.compile(r"\s*(=(?!=)|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=|\+\+|--)")
WRITE_BEFORE = re.compile(r"(\+\+|--)\s*$")
NOT_VARIABLES = {"using", "typedef", "template", "class", "struct", "enum", "union", "friend", "extern",
                 "namespace", "static_assert", "return", "operator", "concept"}
CONSTANT = {"const", "constexpr", "constinit"}
# A name after a type is declared there (a member, a parameter, a local), not used.
DECLARED_AFTER = re.compile(r"(?:\b([A-Za-z_]\w*)|>)\s+$")
STATEMENT_WORDS = {"return", "case", "else", "throw", "delete", "new", "sizeof", "co_return", "co_yield", "goto",
                   "and", "or", "not", "do"}


def strip(text):
    """The text with comments, string and character literals and preprocessor lines blanked,
    lengths and line breaks kept."""
    out = []
    i, n = 0, len(text)
    line_start = True
    while i < n:
        c = text[i]
        if line_start and c == "#":
            j = i
            while j < n and (text[j] != "\n" or text[j - 1] == "\\"):
                j += 1
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
            continue
        if c in " \t":
            out.append(c)
            i += 1
            continue
        line_start = c == "\n"
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append('""' + re.sub(r"[^\n]", " ", text[i + 2:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (j - i - 1) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def matching(text, i):
    """Index after the brace that closes the one at text[i]."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == "{":
            depth += 1
        elif text[j] == "}":
            depth -= 1
            if depth == 0:
                return j + 1
    return len(text)


def declarations(text):
    """(qualified name, name, offset) of the variables declared at namespace scope of `text`."""
    found = []

    def scan(start, end, scope):
        statement_start = start
        i = start
        while i < end:
            c = text[i]
            if c == "{":
                head = text[statement_start:i]
                m = re.match(r"\s*(inline\s+)?namespace\b\s*([\w:]*)\s*$", head)
                if m or re.match(r'\s*extern\s*""\s*$', head):
                    close = matching(text, i)
                    inner = scope + ([m.group(2)] if m and m.group(2) else ["(anonymous)"] if m else [])
                    scan(i + 1, close - 1, inner)
                    i = close
                    statement_start = i
                    continue
                i = matching(text, i)
                # A body (function, class without ';' never happens) ends the statement.
                rest = text[i:end].lstrip()
                if "=" not in head and "(" in head and not rest.startswith(";"):
                    statement_start = i
                continue
            if c == "}":
                statement_start = i + 1
            elif c == ";":
                variable(text[statement_start:i], statement_start, scope)
                statement_start = i + 1
            i += 1

    def variable(statement, offset, scope):
        blanked = re.sub(r"\{[^{}]*\}", lambda m: " " * len(m.group(0)), statement)
        while re.search(r"\{[^{}]*\}", blanked):
            blanked = re.sub(r"\{[^{}]*\}", lambda m: " " * len(m.group(0)), blanked)
        head = re.split(r"=(?!=)", blanked, maxsplit=1)[0]
        words = IDENT.findall(head)
        if not words or words[0] in NOT_VARIABLES or any(w in CONSTANT for w in words):
            return
        # Macro lines without a ';' of their own run into the next statement.
        head = re.sub(r"^\s*[A-Z][A-Z0-9_]*\s*\([^()]*\)", "", head)
        if "(" in head or "operator" in words:
            return
        m = re.search(r"([A-Za-z_]\w*)\s*(\[[^\]]*\]\s*)*$", head.rstrip())
        if not m or m.group(1) in NOT_VARIABLES:
            return
        name = m.group(1)
        # A type alone is no declaration: at least a type and a name.
        if len(IDENT.findall(head[:m.start(1)])) == 0:
            return
        found.append(("::".join(scope + [name]), name, offset + m.start(1)))

    scan(0, len(text), [])
    return found


def main():
    top = pathlib.Path(sys.argv[1])
    layers = sys.argv[2:]
    sources = {}
    for layer in layers:
        for path in sorted((top / layer).rglob("*")):
            if path.suffix in (".h", ".cpp") and path.is_file():
                sources[path] = (layer, strip(path.read_text(encoding="utf-8", errors="replace")))

    variables = []
    for path, (layer, text) in sources.items():
        for qualified, name, offset in declarations(text):
            variables.append((layer, qualified, name, path, offset))

    names = {v[2] for v in variables}
    reads = dict.fromkeys(names, 0)
    writes = dict.fromkeys(names, 0)
    declared_at = {(v[3], v[4]) for v in variables}
    pattern = re.compile(r"\b(" + "|".join(sorted(names, key=len, reverse=True)) + r")\b") if names else None
    for path, (_, text) in sources.items():
        if pattern is None:
            break
        for m in pattern.finditer(text):
            if (path, m.start()) in declared_at:
                continue
            before = text[max(0, m.start() - 3):m.start()]
            if before.endswith(".") or before.endswith("->"):
                continue
            typed = DECLARED_AFTER.search(text[max(0, m.start() - 80):m.start()])
            if typed and typed.group(1) not in STATEMENT_WORDS:
                continue
            if WRITE_AFTER.match(text, m.end()) or WRITE_BEFORE.search(text[max(0, m.start() - 4):m.start()]):
                writes[m.group(1)] += 1
            else:
                reads[m.group(1)] += 1

    for layer, qualified, name, _, _ in sorted(variables):
        if reads[name] == 0:
            state = "written, never read" if writes[name] else "never used"
            print(f"{layer}\t{qualified} ({state})")


if __name__ == "__main__":
    main()
