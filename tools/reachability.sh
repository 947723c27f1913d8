#!/usr/bin/env bash
# reachability.sh - fails when a routine of the program is reachable only from tests, or when
# the program keeps state that nothing in it reads.
#
# Usage (from anywhere):  tools/reachability.sh BUILD [--jobs N]
#
# BUILD is a build folder of the whole project, tests included, already built with every
# function and datum in its own section (-ffunction-sections -fdata-sections) and the program
# linked with --gc-sections; tools/test.sh builds its test builds so, and so one build serves
# both the tests and this check. A function that one of the layer libraries defines but the
# linker dropped from the executable is reached by no start-up path, window, slot, virtual call
# or table: only a test can call it. Such a routine is either behaviour that is built but not
# wired, or dead code. Of the inline functions and template instances a library or a test
# emits, only the ones the layers' own files define count (by their source file in the line
# tables), not Qt's, the standard library's or the tests' own: so a function a layer's header
# defines that only tests call is listed as well.
#
# tools/unreadvariables.py adds the namespace-scope variables of the program that nothing in it
# reads ("layer<TAB>name (written, never read)"): state kept for nobody.
#
# Left out: instantiations of std and Qt templates, compiler-made helpers, lambdas, destructors and
# moc's glue. tools/reachability-allow.txt lists the rest that may stay unreached (seams that exist
# for tests only), one extended regular expression a line with its reason after '#'.
#
# Prints "layer<TAB>function" for every unreached routine and "layer<TAB>variable (...)" for every
# unread variable, then a count; exits 1 when any is left.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
build=
while (($#)); do
    case "$1" in
        --jobs) jobs=$2; shift 2 ;;
        -*) echo "usage: $0 BUILD [--jobs N]" >&2; exit 2 ;;
        *) build=$(cd "$1" && pwd); shift ;;
    esac
done
[[ -n "$build" ]] || { echo "usage: $0 BUILD [--jobs N]" >&2; exit 2; }
allowFile="$top/tools/reachability-allow.txt"

program=$(find "$build/app" -type f -name VandorGraphM -perm -u+x | head -n1)
[[ -n "$program" ]] || { echo "reachability: $build holds no VandorGraphM" >&2; exit 2; }
# Without sections, or without --gc-sections, the linker keeps every function of an object it
# links, and the check would see nothing unreached.
if ! grep -q '^CMAKE_CXX_FLAGS:STRING=.*-ffunction-sections' "$build/CMakeCache.txt" ||
   ! grep -q '^CMAKE_EXE_LINKER_FLAGS:STRING=.*--gc-sections' "$build/CMakeCache.txt"; then
    echo "reachability: $build was not built with -ffunction-sections and --gc-sections" >&2
    exit 2
fi
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

# Code symbols as "name" lines; nm -C demangles, columns 1 and 2 are address and kind.
codeSymbols() {
    nm -C --defined-only "$1" 2>/dev/null |
        awk '$2 ~ /^[TtWw]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
}

# The functions a layer library defines: its own (kind T or t) and the inline functions and
# template instances (kind W or w) whose source file is one of the project's, outside the build
# folder (nm -l appends "<TAB>file:line" from the debug information).
libraryFunctions() {
    nm -C -l --defined-only "$1" 2>/dev/null |
        awk -F'\t' -v top="$top/" -v build="$build/" '
            { split($1, f, " "); kind = f[2] }
            kind !~ /^[TtWw]$/ { next }
            # A compiler cache may have written the path relative to the build folder.
            { while (sub(/[^\/]+\/\.\.\//, "", $2)) {} }
            kind != "T" && (index($2, top) != 1 || index($2, build) == 1) { next }
            { name = $1; sub(/^[^ ]+ [^ ]+ /, "", name) }
            # An inline function belongs to the layer of the file that defines it.
            index($2, top) == 1 { file = substr($2, length(top) + 1); sub(/\/.*/, "", file); print file "\t" name; next }
            { print "-\t" name }'
}

# The inline functions and template instances a test object emits whose source file is in one of
# the layers (not the tests' own helpers, not the amplifier library, which has callers of its own).
layerFunctionsOfTest() {
    nm -C -l --defined-only "$1" 2>/dev/null |
        awk -F'\t' -v top="$top/" -v build="$build/" -v layers=" $layers " '
            { split($1, f, " ") }
            { while (sub(/[^\/]+\/\.\.\//, "", $2)) {} }
            f[2] !~ /^[Ww]$/ || index($2, top) != 1 || index($2, build) == 1 { next }
            { layer = substr($2, length(top) + 1); sub(/\/.*/, "", layer) }
            index(layers, " " layer " ") == 0 { next }
            { name = $1; sub(/^[^ ]+ [^ ]+ /, "", name); print layer "\t" name }'
}

# The program's layer libraries, not the tests' own (their fixtures and simulators).
layerLibraries=$(find "$build" -path "$build/tests" -prune -o -name 'libvg_*.a' -print | sort)
layers=$(for library in $layerLibraries; do basename "$library" .a; done | sed 's/^libvg_//' | tr '\n' ' ')
# Every layer library's functions, tagged with the layer (libvg_<layer>.a), and the layers' inline
# functions the tests call; the files are read side by side, as reading the debug information
# takes a while.
export -f libraryFunctions layerFunctionsOfTest
export top build layers
printf '%s\n' $layerLibraries |
    xargs -P "$jobs" -I{} bash -c 'layer=$(basename "$1" .a); libraryFunctions "$1" | sed "s/^-\t/${layer#libvg_}\t/" >"$2/$(basename "$1").functions"' _ {} "$work"
find "$build/tests" -name '*.o' -not -path '*_autogen/*' -print0 |
    xargs -0 -P "$jobs" -n 8 bash -c 'for o; do layerFunctionsOfTest "$o"; done >"$0/tests.$$.functions"' "$work"
sort -u "$work"/*.functions >"$work/defined"
codeSymbols "$program" | sort -u >"$work/kept"

# Instantiations of std and Qt templates and moc's glue (by the name the function starts with),
# and compiler-made pieces anywhere in the name: lambdas, file-local helpers (their caller is
# listed when it is unreached), static initialisers and destructors.
fromLibraries='std::|__gnu_cxx::|decltype|Q[A-Z][A-Za-z]*(<[^>]*>)?::|QtPrivate::|QMetaType|QtMetaContainerPrivate'
fromLibraries+='|operator[!=<>]+\((QVariant|QFlags|QList|QString|QByteArray)|qt_static_metacall|qt_metacall'
fromLibraries+='|qt_metacast|::metaObject\(\)|staticMetaObject'
compilerMade='lambda|\(anonymous namespace\)|_GLOBAL__sub_I|~|::tr\(char const\*|operator=\(|::([A-Za-z_][A-Za-z0-9_]*)(<.*>)?::\1\(|^[a-z]+[[:space:]]([A-Za-z_][A-Za-z0-9_]*)(<.*>)?::\3\('
# A template's instance counts as reached when the program reaches the same function of the
# template with other arguments: a test's instance of ProgramWide<T>::get() is not a routine of
# its own. So an instance's name is compared without its template arguments and without its
# parameters (which may be the arguments), and a conversion operator without the type it converts
# to (operator T*).
awk -F'\t' 'function generic(name) {
                 if (name !~ /</) return name
                 while (gsub(/<[^<>]*>/, "", name)) {}
                 sub(/\(.*/, "", name)
                 sub(/::operator [A-Za-z_][A-Za-z0-9_:]*[*&]?$/, "::operator T", name)
                 return name
             }
             NR == FNR { kept[generic($0)] = 1; next }
             !(generic($2) in kept)' "$work/kept" "$work/defined" |
    grep -v -E "^[a-z]+[[:space:]](.* )?($fromLibraries)" | grep -v -E "$compilerMade" >"$work/unreached" || true
# Namespace-scope state of the layers that nothing in the program reads.
python3 "$top/tools/unreadvariables.py" "$top" $layers >>"$work/unreached"

# The allow file: pattern, then '#' and the reason.
grep -v -E '^[[:space:]]*(#|$)' "$allowFile" | sed -E 's/[[:space:]]+#.*$//' >"$work/allowed" || true
if [[ -s "$work/allowed" ]]; then
    grep -v -E -f "$work/allowed" "$work/unreached" >"$work/left" || true
else
    cp "$work/unreached" "$work/left"
fi

count=$(wc -l <"$work/left")
cat "$work/left"
echo "reachability: $count routine(s) reachable only from tests or variable(s) never read"
[[ "$count" == 0 ]]
