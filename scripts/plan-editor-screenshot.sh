#!/bin/sh
# Screenshots of the plan editor under Xvfb with a realistic plan, one PNG per visible page.
# Usage: scripts/plan-editor-screenshot.sh <build folder> [output folder]
set -e
build=${1:-build/plans}
out=${2:-$build/screenshots}
here=$(dirname "$0")
cmake --build "$build" --target plan_editor_shot
xvfb-run -a -s "-screen 0 1600x1000x24" "$build/tests/app/plan_editor_shot" "$out" "$here/plans-dictionary.tsv"
ls "$out"/plan-editor-*.png
