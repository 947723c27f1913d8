#!/usr/bin/env bash
# Builds the program (release) and starts it in a writable working folder that holds
# the delivered database, so the program finds Data/standard.abs beside its settings file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVG_BUILD_TESTS=OFF -DVG_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target VandorGraphM standard_database
work="${VG_WORKDIR:-$top/work}"
mkdir -p "$work/Data"
[ -f "$work/Data/standard.abs" ] || cp "$build/Data/standard.abs" "$work/Data/standard.abs"
cd "$work"
exec "$build/app/VandorGraphM" "$@"
