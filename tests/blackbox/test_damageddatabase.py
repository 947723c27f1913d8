"""A damaged database (pages of the curve points overwritten, its header intact, so that it
opens) is noticed by the check that runs beside the program after the start: one message
names the file and says what to do, the program stays usable and ends normally, and nothing
more is written into the file."""

import hashlib
import os
import sqlite3
import time
import unittest

import blackbox
from test_interruptedrun import message_boxes

DAMAGED = "Die Datenbank \"{}\" ist beschädigt. Bitte arbeiten Sie mit einer Sicherungskopie weiter oder lassen " \
          "Sie die Datenbank prüfen."


def fill_and_damage(folder, points=20000, pages=3):
    """Gives `werte` `points` curve points, then overwrites its last `pages` leaf pages. Each
    connection is closed before the next step, so that the journal is in the file."""
    with folder.connect() as db:
        db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) "
                   "SELECT 1, 1, i, i * 0.001, i * 0.5 FROM n", (points,))
    damage_points(folder, pages)


def damage_points(folder, pages=3):
    """Overwrites the last `pages` leaf pages of `werte`, where its next points would go."""
    found = folder.query("SELECT pageno, pgsize FROM dbstat WHERE name = 'werte' AND pagetype = 'leaf' "
                         "ORDER BY path DESC LIMIT ?", pages)
    with open(folder.database, "r+b") as file:
        for page, size in found:
            file.seek((page - 1) * size)
            file.write(b"\xa5" * size)


def fingerprint(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


class DamagedDatabase(unittest.TestCase):
    def test_told_once_after_the_start(self):
        with blackbox.Session() as session:
            fill_and_damage(session.folder)
            with self.assertRaises(sqlite3.DatabaseError):
                session.folder.query("PRAGMA integrity_check")
            program = session.start_program()
            expected = DAMAGED.format(session.folder.database)
            blackbox.wait_until(lambda: any(text.startswith(expected) for text in message_boxes(program)), 60,
                                "the message of the damaged file")
            written = fingerprint(session.folder.database)
            self.assertEqual(len(message_boxes(program)), 1, message_boxes(program))
            box = program.windows("alert")[0]
            blackbox.press_button(box, "OK")
            blackbox.wait_until(lambda: not message_boxes(program), 20, "the message closes")
            blackbox.log_on(program)
            program.main_window()
            time.sleep(1.0)
            self.assertEqual(message_boxes(program), [], "a second message")
            program.close_main_window()
            self.assertEqual(program.wait_exit(10), 0, program.output())
            self.assertEqual(fingerprint(session.folder.database), written, "written into the damaged file")


if __name__ == "__main__":
    unittest.main()
