#!/bin/sh
# Walks every window the main window reaches, under Xvfb on the simulated bench, once in
# German and once in English: a screenshot and a list of the shown texts per window, and a
# list of controls without text, hint or accessible name (problems-<language>.txt).
# Usage: scripts/language-walk.sh [output folder]
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/simbench/language-walk}" && cd "${1:-$top/build/simbench/language-walk}" && pwd)
for language in 1 2; do
  VG_SIMBENCH_PROGRAM=tests/app/language_walk_shot VG_WORKDIR="${VG_WORKDIR:-$top/work-language-walk}" \
    xvfb-run -a -s "-screen 0 1400x1000x24" bash "$top/tools/simbench.sh" "$out" "$language"
done
ls "$out"/*.png
cat "$out"/problems-*.txt
