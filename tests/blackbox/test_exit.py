"""Ending the program: closing the main window (the window manager's close, which sends
WM_DELETE_WINDOW), SIGTERM and SIGINT (Ctrl-C in the starting terminal) end the process within a few seconds, every window goes and
the settings file is written; in the middle of a run on the simulated bench the run first
ends as the Stop button ends it: the crosshead halts and the curve is kept."""

import os
import time
import unittest

import blackbox

EXIT_SECONDS = 10


class ExitCase(unittest.TestCase):
    def assert_ended_normally(self, program, folder, asked_at):
        code = program.wait_exit(EXIT_SECONDS)
        self.assertEqual(code, 0, program.output())
        self.assertEqual(program.client_windows(), [])
        self.assertTrue(os.path.exists(folder.settings_file), "userforms.ini is not written")
        self.assertGreaterEqual(os.path.getmtime(folder.settings_file), asked_at - 1)
        with open(folder.settings_file, encoding="utf-8", errors="replace") as settings:
            written = settings.read()
        # Written only by the close: the switches and the sample header's geometry.
        for section in ("[Settings]", "[ST]", "[AM]"):
            self.assertIn(section, written)


class ExitAtRest(ExitCase):
    def end_at_rest(self, end):
        with blackbox.Session() as session:
            program = session.start_program()
            blackbox.log_on(program)
            for title in ("Messreihen", "Probenliste", "Grafik"):
                program.window(title)
            asked_at = time.time()
            end(program)
            self.assert_ended_normally(program, session.folder, asked_at)

    def test_window_close(self):
        self.end_at_rest(lambda program: program.close_main_window())

    def test_sigterm(self):
        self.end_at_rest(lambda program: program.terminate())


class ExitMidRun(ExitCase):
    def end_mid_run(self, end):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            program = session.start_program(bench.env)
            blackbox.log_on(program)
            blackbox.start_run(program)
            blackbox.wait_until(lambda: bench.travel_mm() > 1.5, 30, "the crosshead moves")
            asked_at = time.time()
            end(program)
            self.assert_ended_normally(program, session.folder, asked_at)
            blackbox.assert_halted_by_stop(bench, asked_at)
            self.assertLess(bench.travel_mm(), 4.5)
            measurements = session.folder.query("SELECT Lnr, UrteilCode, Datum FROM StatMat")
            self.assertEqual(len(measurements), 1, "the run's measurement is kept")
            lnr, verdict, date = measurements[0]
            points, reached = session.folder.query(
                "SELECT COUNT(*), MAX(Tiefe) FROM werte WHERE LnrStatMat = ?", lnr)[0]
            self.assertGreaterEqual(points, 2)
            # The curve reaches where the crosshead was just before the end: nothing recorded
            # is lost (how many points that makes depends on how busy the machine is).
            kept_travel = bench.travel_at(asked_at - blackbox.KEPT_UP_TO_S)
            self.assertGreaterEqual(reached, kept_travel - blackbox.TRAVEL_SLACK_MM)
            self.assertIn(verdict, (1, 2))
            self.assertIsNotNone(date)

    def test_window_close(self):
        self.end_mid_run(lambda program: program.close_main_window())

    def test_sigterm(self):
        self.end_mid_run(lambda program: program.terminate())

    def test_sigint(self):
        self.end_mid_run(lambda program: program.interrupt())


if __name__ == "__main__":
    unittest.main()
