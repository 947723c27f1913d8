#!/bin/sh
# Screenshots under Xvfb of the archive selection on the simulated bench (tools/simbench.sh):
# logged on, samples stored, the main window's search opens the archive; shots as it opens,
# with a selection applied, while Esc stops a deletion of the selection, and after it closed.
# Usage: scripts/archive-screenshot.sh [output folder] [language 1 German | 2 English]
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/simbench/screenshots}" && cd "${1:-$top/build/simbench/screenshots}" && pwd)
language=${2:-1}
VG_SIMBENCH_PROGRAM=tests/reports/archive_selection_shot VG_WORKDIR="${VG_WORKDIR:-$top/work-archive-shot}" \
  xvfb-run -a -s "-screen 0 1400x1000x24" bash "$top/tools/simbench.sh" "$out" "$language"
ls "$out"/archive-*.png
