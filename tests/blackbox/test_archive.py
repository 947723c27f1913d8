"""The archive selection: the tester logs on, the main window's search button opens the
archive window, Esc closes it; opened again, "delete selection" is confirmed twice and Esc
pressed while the samples are being deleted: the deletion stops early, the done message is
shown, the window closes, and every sample left is whole."""

import unittest

import blackbox

SAMPLES = 800
MEASUREMENTS = 3
POINTS = 1001
ARCHIVE = "Archiv: Auswahl von Proben"


def prepare(folder):
    """German texts and SAMPLES samples of MEASUREMENTS measurements of POINTS points."""
    with open(folder.settings_file, "w") as ini:
        ini.write("[LastDir]\r\nLanguage=1\r\n")
    with folder.connect() as db:
        db.executescript(f"""
            WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < {SAMPLES})
            INSERT INTO skalen (MainID, SkalaID, ChargenNr) SELECT n, printf('BB%04d', n), 'CH' FROM s;
            WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < {MEASUREMENTS})
            INSERT INTO StatMat (Lnr, MainID, MessungNr)
            SELECT (s.MainID - 1) * {MEASUREMENTS} + k.n, s.MainID, k.n FROM skalen s, k;
            WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < {POINTS})
            INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte)
            SELECT m.MainID, m.Lnr, p.n, p.n * 0.01, p.n FROM StatMat m, p ORDER BY m.Lnr, p.n;
        """)


class Archive(unittest.TestCase):
    def test_esc_closes_and_stops_a_deletion_early_leaving_whole_samples(self):
        with blackbox.Session() as session:
            folder = session.folder
            prepare(folder)
            program = session.start_program()
            blackbox.log_on(program)
            main = program.main_window()

            blackbox.press_button(main, "Suchen und Archiv")
            program.window(ARCHIVE)
            program.press_key(ARCHIVE, "Escape")  # Esc while nothing runs closes the window
            program.wait_gone(ARCHIVE)

            blackbox.press_button(main, "Suchen und Archiv")
            archive = program.window(ARCHIVE)
            blackbox.press_button(archive, "Auswahl löschen")
            for _ in range(2):
                program.answer("Ja")
            blackbox.wait_until(lambda: blackbox.find(archive, "progress bar"), 60, "the progress of the deletion")
            program.press_key(ARCHIVE, "Escape")
            program.window_holding("label", "Löschen beendet.", timeout=60)
            program.answer("OK")
            program.wait_gone(ARCHIVE)

            program.terminate()
            program.wait_exit(15)
            self.assertEqual(folder.query("PRAGMA integrity_check")[0][0], "ok")
            left = folder.query("SELECT count(*) FROM skalen")[0][0]
            self.assertTrue(0 < left < SAMPLES, f"Esc did not stop the deletion early: {left} of {SAMPLES} left")
            partial = folder.query(
                "SELECT count(*) FROM skalen s WHERE (SELECT count(*) FROM werte w WHERE w.MainID = s.MainID) <> ?",
                MEASUREMENTS * POINTS)[0][0]
            orphans = folder.query("SELECT count(*) FROM werte WHERE MainID NOT IN (SELECT MainID FROM skalen)")[0][0]
            self.assertEqual((partial, orphans), (0, 0), "samples lost points, or points lost their sample")


if __name__ == "__main__":
    unittest.main()
