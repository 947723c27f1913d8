#!/usr/bin/env bash
# Builds and runs every test: the whole project under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the parts that run threads of their own (the amplifier library
# with its stress tests, the database's background check) under ThreadSanitizer. GUI tests run on
# the offscreen platform. Beside them, every source of the program and of the benchmarks is
# compiled alone, syntax only, as the program's own build compiles it, and each test program's
# sources together as one unit.
# --quick: one Debug build without sanitizers in build/quick, for the edit-test loop.
# Both check that every routine of the program is reachable from the program itself, and that the
# program-wide state is written only where tools/globals-owners.txt allows, before they run the tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
# Most tests wait on simulated devices, timers and windows rather than compute: twice as many
# side by side as there are cores keep the cores busy.
testJobs=$((jobs * 2))
export QT_QPA_PLATFORM=offscreen
# Runs a step and prints how long it took, so that a slow CI run shows where its time went.
step() {
    local name=$1 started=$SECONDS
    shift
    "$@"
    echo "test.sh: $name took $((SECONDS - started)) s"
}
# The test builds link some hundred and fifty programs: lld (tools/setup.sh installs it) links
# each in a fraction of the default linker's time.
useLld=
if command -v ld.lld >/dev/null; then
    useLld=-fuse-ld=lld
fi
linker=(-DCMAKE_EXE_LINKER_FLAGS="$useLld" -DCMAKE_SHARED_LINKER_FLAGS="$useLld")
# The builds that also serve tools/reachability.sh: every function and datum in its own section,
# the programs linked without the unreached ones, so that the check reads off the build that runs
# the tests which routines the program never reaches.
checkedBuild=(-DCMAKE_CXX_FLAGS="-ffunction-sections -fdata-sections"
              -DCMAKE_EXE_LINKER_FLAGS="$useLld -Wl,--gc-sections" -DCMAKE_SHARED_LINKER_FLAGS="$useLld")
# The sanitizer builds compile the layer libraries and the test programs in batches of sources
# (VG_UNITY_BUILD): most of a source's compile time goes into parsing the Qt headers, which a
# batch parses once. The quick build compiles each source alone, as the program's own build
# does, so that a source that leans on an include of its neighbour in a batch fails there; the
# full run proves the same for the program's sources with tools/compilealone.py.

# Needs no build: a write to the program-wide state outside its owners fails at once.
step "globals writers" "$top/tools/globals-writers.py"

if [[ "${1:-}" == "--quick" ]]; then
    quick="$top/build/quick"
    cmake -S "$top" -B "$quick" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVG_BUILD_BENCH=OFF "${checkedBuild[@]}"
    step build cmake --build "$quick" -j "$jobs"
    step reachability "$top/tools/reachability.sh" "$quick" --jobs "$jobs"
    exec ctest --test-dir "$quick" --output-on-failure -j "$testJobs" --timeout 300
elif [[ $# -gt 0 ]]; then
    echo "usage: $0 [--quick]" >&2
    exit 2
fi

# Freed memory stays poisoned for the next 64 MB of frees (the sanitizer's quarantine): that
# covers the use of an object shortly after its deletion, the fault this build is for. The
# default of 256 MB makes every test process fill a quarter gigabyte of fresh pages first,
# which took about as much processor time as some tests themselves (a log-on test: 6.4 s of
# processor time, 3.7 s with 64 MB), and twice the memory, on a machine running four at once.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:quarantine_size_mb=64
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Qt is not built with ThreadSanitizer: the suppressions name the few orders Qt keeps inside
# itself that the sanitizer cannot see, each with its reason.
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$top/tools/tsan-suppressions.txt

# The sanitizer builds keep line tables only (-g1): the sanitizers' reports still name file and
# line, and compiling and linking take less time than with full debug information.
# The address sanitizer build also lists the benchmarks' compile commands (it does not build
# them: tools/bench.sh does, in release) and writes compile_commands.json for the check below.
asan="$top/build/test-asan"
cmake -S "$top" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DVG_SANITIZE=address -DVG_BUILD_BENCH=ON -DVG_UNITY_BUILD=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    "${checkedBuild[@]}"
step "address sanitizer build" cmake --build "$asan" -j "$jobs"
# A second full build without batches would cost as much as the first: parsing each batched
# source and each benchmark alone (-fsyntax-only, the build's own flags and moc output) finds
# the includes a source takes from its batch neighbours, and a benchmark that no longer
# compiles against the program, for the price of the parsing alone. Each test program's sources
# parsed as one unit find a name two of them define in two ways, which batches apart would link
# as one definition for both. Even that is minutes of processor time, so it runs beside the
# steps that follow at idle priority (SCHED_IDLE): it takes only the processor time they leave,
# and most tests leave much while they wait on timers, simulated devices and windows. Its
# verdict is awaited at the end. It runs in a process group of its own, so that a step failing
# before the end takes it down with the script instead of leaving it to compile in a build that
# may be gone.
set -m
step "compile alone" chrt --idle 0 python3 "$top/tools/compilealone.py" "$asan" bench --jobs "$jobs" &
compileAlone=$!
set +m
trap 'kill -- -"$compileAlone" 2>/dev/null || true' EXIT
step reachability "$top/tools/reachability.sh" "$asan" --jobs "$jobs"
step "address sanitizer tests" ctest --test-dir "$asan" --output-on-failure -j "$testJobs" --timeout 300

# Only the parts that run threads of their own: the amplifier library's receive threads and
# the database's background check.
tsan="$top/build/test-tsan"
cmake -S "$top" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
    -DVG_SANITIZE=thread -DVG_THREADED_ONLY=ON -DVG_BUILD_BENCH=OFF -DVG_UNITY_BUILD=ON "${linker[@]}"
step "thread sanitizer build" cmake --build "$tsan" -j "$jobs"
step "thread sanitizer tests" ctest --test-dir "$tsan" --output-on-failure -j "$jobs" --timeout 300
wait "$compileAlone"
trap - EXIT
