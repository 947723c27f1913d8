#!/usr/bin/env bash
# The simulated bench: builds the program and the bench simulators, starts a force gauge
# (COM 5), a travel sensor (COM 6) and a motor controller (COM 7) on pseudo-terminals, points
# the COM map at them, writes their settings record and a tensile-test plan into a fresh copy
# of the delivered database, and starts the program on it in the working folder work-simbench/
# (VG_WORKDIR for another). The simulators end with the program. VG_SIMBENCH_PROGRAM names
# another program of the build to start in its place (a path inside the build folder).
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
"$build/tests/sim/bench/simbench_devices" > "$ports" &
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

# Instruments: code 24 streams one value a line at 9600 baud (BaudTxt code 4). Reserve
# position 9 uses channel B; the motor option (position 3) stays off, so runs move nothing and
# the manual motor window drives the simulated controller.
reserve="100001001000000000000000000000"
plan_options="0000000000000110010000000000000000000000000000000000000000000000000000000000000"
sqlite3 "$work/Data/standard.abs" <<SQL
UPDATE SetUpSt SET CodeGeraet = 24, CodeCOM = 5, CodeBaud = 4, CodeGeraet2 = 24, CodeCOM2 = 6, CodeBaud2 = 4,
    MotorCom = 7, MotorTyp = 1, MaxKraft = 1000, Reserve = '$reserve';
INSERT INTO MessArt (Bezeichnung, Reihen, KurveNach, YaxTypeCode, XaxTypeCode, YaxScaleCode, XaxScaleCode,
    KraftModus, MessRichtung, StartKraft, StopKraft, StartZeit, StopZeit, StartWeg, StopWeg, MinWerte, MaxWerte,
    Num3, Int2, Prozent, X1kanalCode)
VALUES ('Zugversuch Simulation', 1, '${plan_options}0', 1, 2, 1, 2, 2, 1, 5, 1000, 0, 120, 0, 7.5, -1, 10001,
    1, 1, 50, 3);
SQL

cd "$work"
"$build/$program" "$@"
