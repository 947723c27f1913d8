#!/usr/bin/env bash
# Builds the benchmarks (release, with the device simulators they talk to) and runs each
# once; every benchmark prints its own ratios and rates.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/bench"
export QT_QPA_PLATFORM=offscreen
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVG_BUILD_TESTS=ON -DVG_BUILD_BENCH=ON >/dev/null
# One benchmark per line, so that parallel work adds lines instead of editing one.
benches=(
  bench_dataset
  bench_reading
  bench_instrumentline
  bench_amplifier
  bench_evaluation
  bench_valueseditor
  bench_runengine
  bench_graphlists
  bench_archivedeletion
  bench_statistics
  bench_curveviews
  bench_reports
  bench_masterdata
  bench_startup
)
cmake --build "$build" --target "${benches[@]}"
for bench in "${benches[@]}"; do
  echo "== $bench"
  (cd "$(mktemp -d)" && "$build/bench/$bench")
done
