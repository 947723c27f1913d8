#!/usr/bin/env bash
# The simulated bench: builds the program and the bench simulators, starts a force gauge
# (COM 5), a travel sensor (COM 6) and a motor controller (COM 7) on pseudo-terminals, points
# the COM map at them, writes their settings record, a tensile-test plan and a sample on it
# into a fresh copy of the delivered database (tests/sim/bench/simbench.sql), and starts the
# program on it in the working folder work-simbench/ (VG_WORKDIR for another). The travel
# sensor reports the crosshead's position; simbench-devices.log there lists every command
# the motor controller received and every move of the crosshead. The simulators end with
# the program. VG_SIMBENCH_PROGRAM names another program of the build to start in its place
# (a path inside the build folder). VG_SIMBENCH_STATION_ONLY=1 writes the station's settings
# record alone, without plan and sample, for a first start as the README walks it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/simbench"
program="${VG_SIMBENCH_PROGRAM:-app/VandorGraphM}"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVG_BUILD_TESTS=ON -DVG_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "$(basename "$program")" standard_database simbench_devices

work="${VG_WORKDIR:-$top/work-simbench}"
mkdir -p "$work/Data"
cp "$build/Data/standard.abs" "$work/Data/standard.abs"
rm -f "$work/Data/standard.abs-wal" "$work/Data/standard.abs-shm"

ports="$work/simbench-ports.txt"
: > "$ports"
rm -f "$work/simbench-devices.log"
"$build/tests/sim/bench/simbench_devices" --log "$work/simbench-devices.log" > "$ports" &
devices=$!
trap 'kill "$devices" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [ "$(grep -c _TTY= "$ports" || true)" -ge 3 ] && break
    kill -0 "$devices" 2>/dev/null || { echo "simbench: the simulators did not start" >&2; exit 1; }
    sleep 0.1
done
# shellcheck disable=SC1090
. "$ports"
export VG_COM_5="$FORCE_TTY" VG_COM_6="$TRAVEL_TTY" VG_COM_7="$MOTOR_TTY"
echo "simbench: force gauge COM 5 = $FORCE_TTY, travel sensor COM 6 = $TRAVEL_TTY, motor COM 7 = $MOTOR_TTY"

# The station's settings record, the tensile-test plan and a sample on it.
sqlite3 "$work/Data/standard.abs" < "$top/tests/sim/bench/simbench-station.sql"
if [ -z "${VG_SIMBENCH_STATION_ONLY:-}" ]; then
    sqlite3 "$work/Data/standard.abs" < "$top/tests/sim/bench/simbench.sql"
fi

cd "$work"
"$build/$program" "$@"
