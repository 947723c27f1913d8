#!/bin/sh
# Screenshots of the run window under Xvfb on the simulated bench (force gauge and travel
# sensor on pseudo-terminals, through the program's drivers): during the run and after the
# sample broke. Usage: scripts/run-screenshot.sh <build folder> [output folder]
set -e
build=${1:-build/run}
out=${2:-$build/screenshots}
cmake --build "$build" --target run_window_shot
xvfb-run -a -s "-screen 0 1200x800x24" "$build/tests/run/run_window_shot" "$out"
ls "$out"/run-*.png
