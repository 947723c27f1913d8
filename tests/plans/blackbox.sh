#!/bin/sh
# Runs a black-box script of the program on a virtual screen with a window manager and an
# accessibility bus, as a tester's desktop has them. Skips (77) where a piece is missing.
# Usage: blackbox.sh <script> <program> <database>
for tool in xvfb-run dbus-run-session openbox /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is missing"; exit 77; }
done
script=$1 program=$2 database=$3
exec xvfb-run -a -s "-screen 0 1400x1000x24" dbus-run-session -- sh -c \
    'openbox >/dev/null 2>&1 & exec /usr/bin/python3 "$0" "$1" "$2"' "$script" "$program" "$database"
