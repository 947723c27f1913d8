#!/bin/sh
# Screenshots under Xvfb of the main window with the graph, the measurement list, the sample
# list and the sample header after three stored measurements, in German and in English.
# Usage: scripts/graph-lists-screenshot.sh <build folder> [output folder]
set -e
build=${1:-build/run}
out=${2:-$build/screenshots}
cmake --build "$build" --target graph_list_shot standard_database
for language in 1 2; do
  xvfb-run -a -s "-screen 0 1400x1000x24" "$build/tests/app/graph_list_shot" "$build/Data/standard.abs" "$out" $language
done
ls "$out"/graph-lists-*.png
