"""The simulated bench as a bench, through the real program: the delivered tester logs on,
START moves the crosshead and records the curve, which is stored and judged against the
plan's window for the maximum; Stop in the middle of the move halts the crosshead at once:
nothing but stop commands reach the motor controller and the travel stops changing. A look
at the device set-up window (opened from the settings menu and closed) leaves the travel
sensor to the next run: its curve is stored with the travel the crosshead covered."""

import time
import unittest

import blackbox

# The move of one test: 10 mm at 20 steps per mm.
TEST_MOVE = "+200"
DEVICE_SETUP_TITLE = "Schnittstellentest und Programmeinstellungen"
# "Schnittstellen" in the settings menu, after Skala, Prüfer, Kunde, Firmenanschrift und
# Optionen, Texte für Beurteilung.
DEVICE_SETUP_ITEM = 6


def open_device_setup(program):
    """Chooses "Schnittstellen" from the main window's settings menu, from the keyboard as
    the menu drops down (its items are not offered to the accessibility interface), and
    returns the device set-up window."""
    program.display.click(blackbox.find(program.main_window(), "push button", "Einstellungen"))
    time.sleep(0.8)
    for _ in range(DEVICE_SETUP_ITEM):
        program.display.press_key("Down")
    program.display.press_key("Return")
    return program.window(DEVICE_SETUP_TITLE)


class SimulatedBench(unittest.TestCase):
    def test_runs_are_recorded_and_judged(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            program = session.start_program(bench.env)
            blackbox.log_on(program)
            for run in (1, 2):
                blackbox.start_run(program)
                blackbox.wait_until(lambda: bench.travel_mm() > 1.0, 30, f"run {run}: the crosshead moves")
                # The specimen breaks near 5 mm; the crosshead then goes back to its zero.
                blackbox.wait_until(lambda: bench.commands().count("R0") >= run, 60,
                                    f"run {run}: the crosshead is sent back after the break")
                program.wait_gone(blackbox.RUN_TITLE, 30)
                blackbox.wait_until(lambda: abs(bench.travel_mm()) < 0.01, 30, f"run {run}: back at zero")
            self.assertEqual(bench.commands().count(TEST_MOVE), 2)
            program.close_main_window()
            program.wait_exit(10)

            measurements = session.folder.query(
                "SELECT Lnr, MessungNr, Max, UrteilCode, Datum FROM StatMat ORDER BY MessungNr")
            self.assertEqual([row[1] for row in measurements], [1, 2])
            for lnr, number, maximum, verdict, date in measurements:
                points = session.folder.query("SELECT COUNT(*), MAX(Tiefe) FROM werte WHERE LnrStatMat = ?", lnr)[0]
                self.assertGreater(points[0], blackbox.WHOLE_CURVE_POINTS, f"measurement {number}: points")
                self.assertGreater(points[1], 4.0, f"measurement {number}: travel reached")
                self.assertTrue(410 < maximum < 510, f"measurement {number}: Max {maximum}")
                self.assertIsNotNone(date)
                self.assertEqual(verdict, 1 if 440 <= maximum <= 470 else 2, f"measurement {number}: Max {maximum}")
            # The bench's first two specimens differ so much that one passes and one fails.
            self.assertEqual(sorted(row[3] for row in measurements), [1, 2])

    def test_run_after_the_device_setup_stores_the_travel(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            program = session.start_program(bench.env)
            blackbox.log_on(program)
            setup = open_device_setup(program)
            blackbox.press_button(setup, "Schließen")
            program.wait_gone(DEVICE_SETUP_TITLE)
            blackbox.start_run(program)
            blackbox.wait_until(lambda: bench.commands().count("R0") >= 1, 60, "the crosshead is sent back after the break")
            program.wait_gone(blackbox.RUN_TITLE, 30)
            program.close_main_window()
            program.wait_exit(10)

            measurements = session.folder.query("SELECT Lnr FROM StatMat")
            self.assertEqual(len(measurements), 1)
            points, travel, distinct = session.folder.query(
                "SELECT COUNT(*), MAX(Tiefe), COUNT(DISTINCT Tiefe) FROM werte WHERE LnrStatMat = ?",
                measurements[0][0])[0]
            self.assertGreater(points, blackbox.WHOLE_CURVE_POINTS, "points")
            # The specimen breaks near 5 mm: the travel rises along the curve.
            self.assertGreater(travel, 4.0, "travel reached")
            self.assertGreater(distinct, blackbox.WHOLE_CURVE_POINTS // 2, "travel values along the curve")

    def test_stop_in_the_middle_of_the_move(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            program = session.start_program(bench.env)
            blackbox.log_on(program)
            run_window = blackbox.start_run(program)
            blackbox.wait_until(lambda: bench.travel_mm() > 1.5, 30, "the crosshead moves")
            stopped_at = time.time()
            blackbox.press_button(run_window, "Stopp")
            program.wait_gone(blackbox.RUN_TITLE, 30)
            time.sleep(1.5)   # anything still on its way reaches the controller
            blackbox.assert_halted_by_stop(bench, stopped_at)
            travel = bench.travel_mm()
            self.assertTrue(1.5 < travel < 4.0, f"stopped at {travel} mm")
            program.close_main_window()
            program.wait_exit(10)
            # Stop keeps the curve recorded so far as a judged measurement.
            measurements = session.folder.query("SELECT Lnr, UrteilCode FROM StatMat")
            self.assertEqual(len(measurements), 1)
            points = session.folder.query("SELECT COUNT(*) FROM werte WHERE LnrStatMat = ?", measurements[0][0])
            self.assertGreaterEqual(points[0][0], 2)
            self.assertIn(measurements[0][1], (1, 2))


if __name__ == "__main__":
    unittest.main()
