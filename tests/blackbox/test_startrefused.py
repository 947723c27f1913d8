"""A START whose measurement record cannot be stored moves nothing. On the simulated bench,
with one measurement of the sample stored, the insert of the next record is refused: by a
trigger that aborts every insert into `StatMat`, or because the file is damaged (found by
the check beside the program at its start, and told then). START then sends no command to
the motor controller, says once what could not be stored and why (the file and the
reason), and leaves the earlier measurement as it was; no point is stored without its
measurement."""

import contextlib
import os
import sqlite3
import time
import unittest

import blackbox
from test_damageddatabase import DAMAGED, damage_points, fingerprint
from test_interruptedrun import SAMPLE, message_boxes

NOT_STARTED = "Die Messung wurde nicht gestartet."
REFUSAL = "Neue Messungen sind gesperrt"


def store_earlier_measurement(folder, points):
    """Measurement 1 of the bench's sample, judged, with `points` curve points; its key."""
    with folder.connect() as db:
        main_id = db.execute("SELECT MainID FROM skalen WHERE SkalaID = ?", (SAMPLE,)).fetchone()[0]
        lnr = db.execute("INSERT INTO StatMat (MainID, MessungNr, LnrMessung, Anzahl, Max, UrteilCode, UrteilCode1, "
                         "Datum, Zeit, PrueferCode) VALUES (?, 1, 1, ?, 455.5, 1, 1, '2026-01-12', '10:11:12', 1)",
                         (main_id, points)).lastrowid
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
                   "SELECT ?, ?, i, i * 0.001, i * 0.5 FROM n", (points, main_id, lnr))
    return lnr


def stored_rows(folder, lnr):
    """Every value of the measurement's record and of its points, as SQLite quotes them."""
    def quoted(table, key):
        columns = [row[1] for row in folder.query(f'PRAGMA table_info("{table}")')]
        listed = ", ".join(f'quote("{column}")' for column in columns)
        return folder.query(f'SELECT {listed} FROM "{table}" WHERE "{key}" = ? ORDER BY rowid', lnr)
    return quoted("StatMat", "Lnr"), quoted("werte", "LnrStatMat")


class StartRefused(unittest.TestCase):
    def refused_start(self, program, bench, reasons):
        """Presses START, expects the one message that names the file, the `reasons` and that
        the run was not started, and no command on the motor wire; closes the program."""
        blackbox.log_on(program)
        pressed = time.time()
        blackbox.press_button(program.window("Messreihen"), "START")
        box = program.window("VandorGraphM", "alert", timeout=30)
        texts = message_boxes(program)
        self.assertEqual(len(texts), 1, texts)
        for part in (program.folder.database, NOT_STARTED, *reasons):
            self.assertIn(part, texts[0])
        blackbox.press_button(box, "OK")
        blackbox.wait_until(lambda: not message_boxes(program), 20, "the message closes")
        blackbox.holds_for(lambda: message_boxes(program) == [] and not program.windows(name=blackbox.RUN_TITLE),
                           2.0, "no second message and no run")
        self.assertEqual(bench.commands(since=pressed), [], "commands reached the motor controller")
        self.assertLess(abs(bench.travel_mm()), 0.001)
        program.close_main_window()
        self.assertEqual(program.wait_exit(10), 0, program.output())

    def test_insert_refused_by_the_database(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            folder = session.folder
            lnr = store_earlier_measurement(folder, 300)
            with folder.connect() as db:
                db.execute(f'CREATE TRIGGER "StatMat_refused" BEFORE INSERT ON "StatMat" '
                           f"BEGIN SELECT RAISE(ABORT, '{REFUSAL}'); END")
            before = stored_rows(folder, lnr)
            program = session.start_program(bench.env)
            self.refused_start(program, bench, [REFUSAL])
            self.assertEqual(stored_rows(folder, lnr), before, "the earlier measurement changed")
            self.assertEqual(folder.query("SELECT COUNT(*) FROM StatMat"), [(1,)])
            self.assertEqual(folder.query("SELECT COUNT(*) FROM werte WHERE LnrStatMat NOT IN "
                                          "(SELECT Lnr FROM StatMat)"), [(0,)], "points without their measurement")
            self.assertEqual(folder.query("PRAGMA integrity_check"), [("ok",)])

    def test_damaged_file(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            folder = session.folder
            lnr = store_earlier_measurement(folder, 20000)
            earlier = folder.query("SELECT * FROM StatMat WHERE Lnr = ?", lnr)
            damage_points(folder)
            with self.assertRaises(sqlite3.DatabaseError):
                folder.query("PRAGMA integrity_check")
            program = session.start_program(bench.env)
            # The check beside the program finds the damage and tells it once; from then on
            # nothing is written into the file.
            damaged = DAMAGED.format(folder.database)
            blackbox.wait_until(lambda: any(text.startswith(damaged) for text in message_boxes(program)), 60,
                                "the message of the damaged file")
            written = fingerprint(folder.database)
            blackbox.press_button(program.windows("alert")[0], "OK")
            blackbox.wait_until(lambda: not message_boxes(program), 20, "the message closes")
            # START is the user's own action: it says why it is refused, though the damage was told.
            self.refused_start(program, bench, [damaged])
            self.assertEqual(fingerprint(folder.database), written, "written into the damaged file")
            self.assertEqual(folder.query("SELECT * FROM StatMat"), earlier)


if __name__ == "__main__":
    unittest.main()
