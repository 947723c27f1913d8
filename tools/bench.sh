#!/usr/bin/env bash
# Builds the benchmarks (release, with the device simulators they talk to) and runs each
# once, pinned to the same cores; every benchmark prints its own ratios and rates, and at the
# end one table gathers every goal of the run with its min / median / max (p50 / p99 / max for
# latencies), whether the median met it, and the machine's load beside each benchmark.
# Usage: tools/bench.sh [benchmark ...]   (default: all)
# VG_BENCH_CPUS: the cores the benchmarks run on (taskset list, default 4-7: four cores).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/bench"
cpus=${VG_BENCH_CPUS:-4-7}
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
if [[ $# -gt 0 ]]; then
  benches=("$@")
fi
cmake --build "$build" --target "${benches[@]}"
goals=$(mktemp)
trap 'rm -f "$goals"' EXIT
echo "kernel $(uname -r), $(nproc) cores, benchmarks pinned to cores $cpus"
for bench in "${benches[@]}"; do
  load=$(uptime | sed 's/.*load average: //')
  echo "== $bench (load average $load)"
  output=$(mktemp)
  status=0
  (cd "$(mktemp -d)" && taskset -c "$cpus" "$build/bench/$bench") >"$output" || status=$?
  grep -v '^GOAL|' "$output" || true
  grep '^GOAL|' "$output" | sed "s/^GOAL|/$bench|$load|/" >>"$goals" || true
  rm -f "$output"
  if [[ $status -ne 0 ]]; then
    echo "$bench failed ($status)"
    echo "$bench|$load|failed ($status)|||||" >>"$goals"
  fi
done
echo
echo "== goals (met: the middle figure against the goal; '-': no single bound to judge)"
{
  echo "benchmark|load average|goal of|low|middle|high|figures|goal|met"
  cat "$goals"
} | column -t -s '|'
