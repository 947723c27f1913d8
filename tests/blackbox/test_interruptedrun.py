"""A run on the simulated bench that ends without warning (SIGKILL, as a crash or a power cut
ends it) loses at most its last second: the points recorded up to then are in the database,
which stays intact, and the next start finishes the measurement (evaluated and judged) or
removes it when it holds fewer than two points, and says so once, naming sample and
measurement, before anyone logs on."""

import contextlib
import os
import re
import signal
import sqlite3
import time
import unittest

import blackbox

SAMPLE = "SIM-0001"

FINISHED = re.compile(r"Die Messung (\d+) von Probe (\S+) wurde unterbrochen\. Ihre (\d+) gespeicherten Messpunkte "
                      r"wurden jetzt ausgewertet und beurteilt\.")
REMOVED = re.compile(r"Die Messung (\d+) von Probe (\S+) wurde unterbrochen, bevor sie zwei Messpunkte hatte, "
                     r"und wurde entfernt\.")

# The run window's status line while it waits: the seconds of the wait.
WAITING = re.compile(r"\b30 \[s\]")


def change(folder, sql):
    """Runs `sql` on the working folder's database while no program holds it."""
    with contextlib.closing(sqlite3.connect(folder.database)) as db:
        db.execute(sql)
        db.commit()


def message_boxes(program):
    """The texts of the message boxes the program shows."""
    texts = []
    for box in program.windows("alert"):
        label = blackbox.find(box, "label")
        texts.append(label.name if label is not None else "")
    return texts


class InterruptedRun(unittest.TestCase):
    def kill(self, session, program):
        """SIGKILL, as a crash ends the program: nothing of it runs any more. Returns the
        moment of the kill, taken before the wait for the end and the check, which take their
        time on a busy machine."""
        killed_at = time.time()
        os.kill(program.pid, signal.SIGKILL)
        program.process.wait(10)
        self.assertEqual(session.folder.query("PRAGMA integrity_check"), [("ok",)])
        return killed_at

    def restart(self, session, bench):
        """Starts the program again; returns it and the one message it shows before the log-on
        (None when it shows none), after closing that message."""
        program = session.start_program(bench.env)
        shown = blackbox.wait_until(
            lambda: message_boxes(program) or program.windows("dialog", blackbox.LOG_ON_TITLE), 60,
            "a message or the log-on shows")
        if program.windows("dialog", blackbox.LOG_ON_TITLE):
            self.assertEqual(message_boxes(program), [])
            return program, None
        self.assertEqual(len(shown), 1, shown)
        box = program.windows("alert")[0]
        blackbox.press_button(box, "OK")
        blackbox.log_on(program)
        self.assertEqual(message_boxes(program), [], "a second message")
        return program, shown[0]

    def end(self, session, program):
        program.close_main_window()
        self.assertEqual(program.wait_exit(10), 0, program.output())
        self.assertEqual(session.folder.query("PRAGMA integrity_check"), [("ok",)])
        self.assertFalse(os.path.exists(session.folder.database + ".run"), "the run's mark is left")

    def assert_finished(self, session, number, message, kept_travel_mm):
        """Measurement `number` is evaluated and judged with all its points, as the message
        says, and reaches at least `kept_travel_mm`. Returns the travel it reaches."""
        match = FINISHED.fullmatch(message or "")
        self.assertIsNotNone(match, message)
        self.assertEqual((int(match.group(1)), match.group(2)), (number, SAMPLE))
        lnr, count, maximum, verdict, date = session.folder.query(
            "SELECT Lnr, Anzahl, Max, UrteilCode, Datum FROM StatMat WHERE MessungNr = ?", number)[0]
        points, reached = session.folder.query(
            "SELECT COUNT(*), MAX(Tiefe) FROM werte WHERE LnrStatMat = ?", lnr)[0]
        self.assertEqual(int(match.group(3)), points)
        self.assertEqual(count, points)
        self.assertGreaterEqual(reached, kept_travel_mm - blackbox.TRAVEL_SLACK_MM, "points of the last second lost")
        self.assertIsNotNone(maximum)
        self.assertIn(verdict, (1, 2))
        self.assertIsNotNone(date)
        # The plan copy the run writes with its result.
        self.assertEqual(session.folder.query("SELECT COUNT(*) FROM MessArtStatMat WHERE LnrStatMat = ?", lnr),
                         [(1,)])
        return reached

    def test_killed_while_recording(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            program = session.start_program(bench.env)
            blackbox.log_on(program)
            blackbox.start_run(program)
            blackbox.wait_until(lambda: bench.travel_mm() > 2.5, 30, "the crosshead moves")
            killed_at = self.kill(session, program)
            # The crosshead goes on without the program; what counts is where it was.
            kept_travel = bench.travel_at(killed_at - blackbox.KEPT_UP_TO_S)
            self.assertGreater(kept_travel, 1.0)

            program, message = self.restart(session, bench)
            self.end(session, program)
            self.assertEqual(session.folder.query("SELECT MessungNr FROM StatMat"), [(1,)])
            reached = self.assert_finished(session, 1, message, kept_travel)
            print(f"killed at {bench.travel_at(killed_at)} mm; stored up to {reached} mm, {kept_travel} mm kept at the least")

    def test_killed_in_the_pause_between_cycles(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            # Two cycles with a pause of 30 s between them.
            change(session.folder, "UPDATE MessArt SET Num3 = 2, Int3 = 30 WHERE Bezeichnung = 'Zugversuch Simulation'")
            program = session.start_program(bench.env)
            blackbox.log_on(program)
            run_window = blackbox.start_run(program)
            # The first curve ends with the break; the run stores it, opens the second
            # measurement and waits.
            blackbox.wait_until(lambda: any(WAITING.search(text) for text in status_texts(run_window)), 90,
                                "the run waits between the cycles")
            time.sleep(1.0)
            self.kill(session, program)
            self.assertEqual(session.folder.query("SELECT COUNT(*) FROM StatMat"), [(2,)])

            program, message = self.restart(session, bench)
            self.end(session, program)
            # The second measurement held no point: removed, as the run removes an empty one.
            match = REMOVED.fullmatch(message or "")
            self.assertIsNotNone(match, message)
            self.assertEqual((int(match.group(1)), match.group(2)), (2, SAMPLE))
            self.assertEqual(session.folder.query("SELECT MessungNr, UrteilCode IN (1, 2) FROM StatMat"), [(1, 1)])
            lnr = session.folder.query("SELECT Lnr FROM StatMat")[0][0]
            points, reached = session.folder.query(
                "SELECT COUNT(*), MAX(Tiefe) FROM werte WHERE LnrStatMat = ?", lnr)[0]
            self.assertGreater(points, blackbox.WHOLE_CURVE_POINTS)
            self.assertGreater(reached, 4.0)
            self.assertEqual(session.folder.query("SELECT COUNT(*) FROM werte WHERE LnrStatMat <> ?", lnr), [(0,)])

    def test_killed_while_the_curve_is_stored(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            program = session.start_program(bench.env)
            blackbox.log_on(program)
            blackbox.start_run(program)
            # After the break the crosshead goes back to its zero; once there, the run
            # stores the curve, evaluates and judges it. The kill comes at that moment.
            blackbox.wait_until(lambda: "R0" in bench.commands(), 60, "the crosshead is sent back after the break")
            deadline = time.monotonic() + 30
            while abs(bench.travel_mm()) > 0.01 and time.monotonic() < deadline:
                time.sleep(0.005)
            self.kill(session, program)
            marked = os.path.exists(session.folder.database + ".run")

            program, message = self.restart(session, bench)
            self.end(session, program)
            self.assertEqual(session.folder.query("SELECT MessungNr FROM StatMat"), [(1,)])
            reached = session.folder.query("SELECT MAX(Tiefe) FROM werte")[0][0]
            if marked:
                self.assert_finished(session, 1, message, reached)
            else:
                # The run had settled its measurement before the kill: nothing to tell.
                self.assertIsNone(message)
            verdict, points = session.folder.query("SELECT UrteilCode, Anzahl FROM StatMat")[0]
            self.assertIn(verdict, (1, 2))
            self.assertGreater(points, blackbox.WHOLE_CURVE_POINTS)
            self.assertGreater(reached, 4.0)
            print(f"killed {'while the curve was stored' if marked else 'after the curve was stored'}")


    def test_killed_while_settling(self):
        # Killed 0.5 to 1.5 s after the way back began (the crosshead goes back to its zero
        # after the break, then the run stores, evaluates and judges the curve): every point
        # recorded up to a second before the kill is stored.
        for delay in (0.6, 1.4):
            with self.subTest(delay=delay), blackbox.Session() as session:
                bench = session.start_simbench()
                program = session.start_program(bench.env)
                blackbox.log_on(program)
                blackbox.start_run(program)
                blackbox.wait_until(lambda: "R0" in bench.commands(), 60, "the crosshead is sent back after the break")
                back_at = next(at for at, _, detail in bench.events("command") if detail == "R0")
                time.sleep(max(0.0, back_at + delay - time.time()))
                killed_at = self.kill(session, program)
                reached = max(float(detail) for at, _, detail in bench.events("position")
                              if at <= killed_at - blackbox.KEPT_UP_TO_S)
                stored = session.folder.query("SELECT MAX(Tiefe) FROM werte")[0][0]
                self.assertGreaterEqual(stored, reached - blackbox.TRAVEL_SLACK_MM,
                                        f"killed {killed_at - back_at:.2f} s into the way back: points lost")
                marked = os.path.exists(session.folder.database + ".run")

                program, message = self.restart(session, bench)
                self.end(session, program)
                if marked:
                    self.assert_finished(session, 1, message, reached)
                else:
                    self.assertIsNone(message)
                print(f"killed {killed_at - back_at:.2f} s into the way back; stored up to {stored} mm of {reached} mm")


def status_texts(window):
    """The names of the labels and status bars in `window`."""
    texts = []
    stack = [window]
    while stack:
        node = stack.pop()
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is None:
                continue
            if child.getRoleName() in ("label", "status bar"):
                texts.append(child.name)
            stack.append(child)
    return texts


if __name__ == "__main__":
    unittest.main()
