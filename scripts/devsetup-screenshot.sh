#!/bin/sh
# Screenshots of the device set-up window under Xvfb while a simulated instrument streams
# values on channel A: during the connection test, and with the port list open.
# Usage: scripts/devsetup-screenshot.sh <build folder> [output folder]
set -e
build=${1:-build/devsetup}
out=${2:-$build/screenshots}
here=$(dirname "$0")
cmake --build "$build" --target form_com_dev_shot
xvfb-run -a -s "-screen 0 1200x800x24" "$build/tests/devices/form_com_dev_shot" "$out" "$here/devsetup-dictionary.tsv"
ls "$out"/device-setup-*.png
