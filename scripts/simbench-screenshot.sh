#!/bin/sh
# Screenshots under Xvfb of the program on the simulated bench (tools/simbench.sh): logged on,
# graph and lists open, START pressed; one shot while the run draws, one after it is stored.
# Usage: scripts/simbench-screenshot.sh [output folder] [language 1 German | 2 English]
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/simbench/screenshots}" && cd "${1:-$top/build/simbench/screenshots}" && pwd)
language=${2:-1}
VG_SIMBENCH_PROGRAM=tests/app/simbench_shot VG_WORKDIR="${VG_WORKDIR:-$top/work-simbench-shot}" \
  xvfb-run -a -s "-screen 0 1400x1000x24" bash "$top/tools/simbench.sh" "$out" "$language"
ls "$out"/simbench-*.png
