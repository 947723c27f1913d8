#!/usr/bin/env bash
# reachability.sh - fails when a routine of the program is reachable only from tests, or when
# the program keeps state that nothing in it reads.
#
# Usage (from anywhere):  tools/reachability.sh [--jobs N]
#
# Builds VandorGraphM alone (no tests, no benchmarks) in build/reachability with every function
# and datum in its own section and links it with --gc-sections. A function that one of the layer
# libraries defines but the linker dropped from the executable is reached by no start-up path,
# window, slot, virtual call or table: only a test can call it. Such a routine is either behaviour
# that is built but not wired, or dead code. Of the inline functions and template instances a
# library emits, only the ones the project's own files define count (by their source file in the
# line tables), not Qt's or the standard library's.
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
# The build folder is kept, so later runs rebuild only what changed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
while (($#)); do
    case "$1" in
        --jobs) jobs=$2; shift 2 ;;
        *) echo "usage: $0 [--jobs N]" >&2; exit 2 ;;
    esac
done
allowFile="$top/tools/reachability-allow.txt"
build="$top/build/reachability"

buildLog=$(mktemp)
# Line tables only (-g1): the check reads the symbols and, for inline functions and template
# instances, the source file each comes from; full debug information would only slow the build.
# The layer libraries compile in batches of sources (VG_UNITY_BUILD), as in the test builds; every
# function still gets its own section, so the linker drops what nothing reaches just the same.
if ! { cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
           -DVG_BUILD_TESTS=OFF -DVG_BUILD_BENCH=OFF -DVG_UNITY_BUILD=ON \
           -DCMAKE_CXX_FLAGS="-ffunction-sections -fdata-sections" \
           -DCMAKE_EXE_LINKER_FLAGS="-Wl,--gc-sections" &&
       cmake --build "$build" -j "$jobs" --target VandorGraphM; } >"$buildLog" 2>&1; then
    cat "$buildLog" >&2; rm -f "$buildLog"
    echo "reachability: the program did not build" >&2
    exit 2
fi
rm -f "$buildLog"

program=$(find "$build" -type f -name VandorGraphM -perm -u+x | head -n1)
[[ -n "$program" ]] || { echo "reachability: VandorGraphM was not built" >&2; exit 2; }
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
            kind != "T" && (index($2, top) != 1 || index($2, build) == 1) { next }
            { name = $1; sub(/^[^ ]+ [^ ]+ /, "", name) }
            # An inline function belongs to the layer of the file that defines it.
            index($2, top) == 1 { file = substr($2, length(top) + 1); sub(/\/.*/, "", file); print file "\t" name; next }
            { print "-\t" name }'
}

# Every layer library's functions, tagged with the layer (libvg_<layer>.a); the libraries are
# read side by side, as reading the debug information takes a while.
export -f libraryFunctions
export top build
find "$build" -name 'libvg_*.a' | sort |
    xargs -P "$jobs" -I{} bash -c 'layer=$(basename "$1" .a); libraryFunctions "$1" | sed "s/^-\t/${layer#libvg_}\t/" >"$2/$(basename "$1").functions"' _ {} "$work"
sort -u "$work"/*.functions >"$work/defined"
codeSymbols "$program" | sort -u >"$work/kept"

# Instantiations of std and Qt templates and moc's glue (by the name the function starts with),
# and compiler-made pieces anywhere in the name: lambdas, file-local helpers (their caller is
# listed when it is unreached), static initialisers and destructors.
fromLibraries='std::|__gnu_cxx::|decltype|Q[A-Z][A-Za-z]*(<[^>]*>)?::|QtPrivate::|QMetaType|QtMetaContainerPrivate'
fromLibraries+='|operator[!=<>]+\((QVariant|QFlags|QList|QString|QByteArray)|qt_static_metacall|qt_metacall'
fromLibraries+='|qt_metacast|::metaObject\(\)|staticMetaObject'
compilerMade='lambda|\(anonymous namespace\)|_GLOBAL__sub_I|~|::tr\(char const\*|operator=\(|::([A-Za-z_][A-Za-z0-9_]*)(<.*>)?::\1\(|^[a-z]+[[:space:]]([A-Za-z_][A-Za-z0-9_]*)(<.*>)?::\3\('
awk -F'\t' 'NR == FNR { kept[$0] = 1; next } !($2 in kept)' "$work/kept" "$work/defined" |
    grep -v -E "^[a-z]+[[:space:]](.* )?($fromLibraries)" | grep -v -E "$compilerMade" >"$work/unreached" || true
# Namespace-scope state of the layers that nothing in the program reads.
mapfile -t layers < <(find "$build" -name 'libvg_*.a' -printf '%f\n' | sed 's/^libvg_//; s/\.a$//' | sort)
python3 "$top/tools/unreadvariables.py" "$top" "${layers[@]}" >>"$work/unreached"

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
