#!/bin/sh
# Screenshots under Xvfb of the batch view on the simulated bench (tools/simbench.sh): logged
# on, a sample of 30 measurements, the view opened from the measurement list's button; as it
# opens, with tolerance lines, date labels and values, and after the next histogram; in German
# and in English.
# Usage: scripts/batch-view-screenshot.sh [output folder]
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$top/build/simbench/screenshots}" && cd "${1:-$top/build/simbench/screenshots}" && pwd)
for language in 1 2; do
  VG_SIMBENCH_PROGRAM=tests/reports/batch_view_shot VG_WORKDIR="${VG_WORKDIR:-$top/build/simbench/work-batch-view}" \
    xvfb-run -a -s "-screen 0 1400x1000x24" bash "$top/tools/simbench.sh" "$out" "$language"
done
ls "$out"/batch-view*.png
