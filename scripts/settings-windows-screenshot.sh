#!/bin/sh
# Screenshots under Xvfb after start-up on the delivered database: the log-on dialog, the
# tester window and the options and protocol header window.
# Usage: scripts/settings-windows-screenshot.sh <build folder> [output folder]
set -e
build=${1:-build/frame}
out=${2:-$build/screenshots}
cmake --build "$build" --target settings_windows_shot standard_database
xvfb-run -a -s "-screen 0 1400x900x24" "$build/tests/app/settings_windows_shot" "$build/Data/standard.abs" "$out"
ls "$out"/logon.png "$out"/tester-window.png "$out"/options-window.png
