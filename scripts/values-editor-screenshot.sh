#!/bin/sh
# Screenshots of the measured-values editor under Xvfb on a simulated two-curve
# measurement: as opened, and after the Y zeroing.
# Usage: scripts/values-editor-screenshot.sh <build folder> [output folder]
set -e
build=${1:-build/values-editor}
out=${2:-$build/screenshots}
here=$(dirname "$0")
cmake --build "$build" --target form_messwerte_shot
xvfb-run -a -s "-screen 0 1200x800x24" "$build/tests/run/form_messwerte_shot" "$out" "$here/values-editor-dictionary.tsv"
ls "$out"/values-editor-*.png
