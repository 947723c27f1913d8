#!/bin/sh
# Screenshots of the main window under Xvfb after start-up on the delivered database: with
# the log-on dialog open, after the log-on, and with the info window.
# Usage: scripts/main-window-screenshot.sh <build folder> [output folder]
set -e
build=${1:-build/frame}
out=${2:-$build/screenshots}
cmake --build "$build" --target main_window_shot standard_database
xvfb-run -a -s "-screen 0 1400x900x24" "$build/tests/app/main_window_shot" "$build/Data/standard.abs" "$out"
ls "$out"/main-window*.png
