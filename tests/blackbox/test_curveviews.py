"""The two curve views: the tester logs on; the measurement list's analysis button opens the
single-curve analysis beside the other windows; its left cursor is moved and a figure
double-clicked, which writes it into the measurement's entry value and judges the
measurement (the list shows the value); the list's curves button opens the overlay as a
modal window, whose Esc closes it and gives the list all its measurements back; the program
then ends normally with the analysis still open, and the file holds the written value and
its verdict."""

import unittest

import blackbox

MEASUREMENTS = 3
POINTS = 101
LEFT_CURSOR = 30
ANALYSIS = "Kurvenanalyse"
OVERLAY = "Kurven in der Mehrfachansicht"
# The mean Y of the points 0..LEFT_CURSOR (Y = running number 1, 2, ...), as the figure shows it.
LEFT_MEAN = (LEFT_CURSOR + 2) / 2


def figure_text(value):
    """A figure as the window shows it under the test's locale (C: point, 4 decimals)."""
    return f"{value:.4f}"


def prepare(folder):
    """German texts, a wide measurement list, the laboratory functions on, and one sample
    whose plan judges the entry value (10..20) and overlays up to 5 curves, with
    MEASUREMENTS measurements of POINTS points (Y = running number)."""
    with open(folder.settings_file, "w") as ini:
        # The measurement list as wide as it goes, so that its tool bar shows every button.
        ini.write("[LastDir]\r\nLanguage=1\r\n[AM]\r\nLeft=660\r\nTop=40\r\nWidth=630\r\nHeight=500\r\n")
    options = ["0"] * 80
    for position in (14, 15, 18, 21):  # a new plan's positions and the entry value's window
        options[position - 1] = "1"
    with folder.connect() as db:
        reserve = (db.execute("SELECT Reserve FROM SetUpSt").fetchone()[0] or "").ljust(30, "0")
        db.execute("UPDATE SetUpSt SET Reserve = ?", (reserve[:12] + "1" + reserve[13:],))
        db.execute("INSERT INTO MessArt (Code, Bezeichnung, Reihen, Num1, KurveNach, EinYL, EinYU) "
                   "VALUES (900, 'Blackbox', 1, 5, ?, 10, 20)", ("".join(options),))
        db.execute("INSERT INTO skalen (MainID, SkalaID, MessArtCode, Datum) VALUES (1, 'BB-1', 900, date('now'))")
        db.executescript(f"""
            WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < {MEASUREMENTS})
            INSERT INTO StatMat (Lnr, MainID, MessungNr, LnrMessung) SELECT n, 1, n, n FROM k;
            WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < {POINTS})
            INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte)
            SELECT 1, m.Lnr, p.n, p.n * 0.01, p.n FROM StatMat m, p ORDER BY m.Lnr, p.n;
        """)


class CurveViews(unittest.TestCase):
    def test_analysis_writes_the_entry_value_and_the_overlay_closes_on_esc(self):
        with blackbox.Session() as session:
            prepare(session.folder)
            program = session.start_program(env={"LC_ALL": "C.UTF-8"})
            blackbox.log_on(program)
            listing = program.window("Messreihen")

            blackbox.press_button(listing, "Analyse")
            analysis = program.window(ANALYSIS)
            left = blackbox.wait_until(lambda: blackbox.find(analysis, "spin button", "Linken Cursor verschieben"),
                                       20, "the left cursor")
            left.queryValue().currentValue = LEFT_CURSOR
            mean = blackbox.wait_until(lambda: blackbox.find(analysis, "label", figure_text(LEFT_MEAN)),
                                       20, "the left segment's mean")
            session.display.click(mean, count=2)
            blackbox.wait_until(lambda: blackbox.find(listing, "table cell", f"{LEFT_MEAN:.2f}", into_bulky=True),
                                20, "the written entry value in the measurement list")

            blackbox.press_button(listing, "Kurven")
            program.window(OVERLAY)
            self.assertTrue(program.windows(name=ANALYSIS), "the analysis closed when the overlay opened")
            program.press_key(OVERLAY, "Escape")
            program.wait_gone(OVERLAY)
            self.assertTrue(program.windows(name=ANALYSIS), "the analysis did not stay open beside the main window")

            # The analysis is still open: the normal end closes it first.
            program.terminate()
            self.assertEqual(program.wait_exit(15), 0)

            ein, verdict = session.folder.query("SELECT Ein, UrteilCode FROM StatMat WHERE Lnr = 1")[0]
            self.assertEqual((ein, verdict), (LEFT_MEAN, 1))
            others = session.folder.query("SELECT count(*) FROM StatMat WHERE Lnr <> 1 AND Ein IS NOT NULL")[0][0]
            self.assertEqual(others, 0, "other measurements got an entry value")


if __name__ == "__main__":
    unittest.main()
