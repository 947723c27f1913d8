#!/bin/sh
# The program's memory over many runs on the simulated bench (tools/simbench.sh), offscreen:
# logged on, graph and lists open, START pressed again and again; prints the resident memory,
# the heap in use and SQLite's share after runs 1, 10, 20, ... (tests/app/simbenchruns.cpp).
# Usage: scripts/simbench-memory.sh [runs, default 100]
set -e
top=$(cd "$(dirname "$0")/.." && pwd)
QT_QPA_PLATFORM=offscreen VG_SIMBENCH_PROGRAM=tests/app/simbench_runs \
  VG_WORKDIR="${VG_WORKDIR:-$top/build/simbench/work-memory}" bash "$top/tools/simbench.sh" "${1:-100}"
