"""The multi-curve reports in the built program, as a tester reaches them: log on, the
measurement list's curves button opens the overlay on the current measurement, and each of
its three print buttons opens the print preview, whose print command (with the PDF folder of
the print setting) writes the report there. The statistics list exactly the drawn
measurements (the one marked as left out is missing), the protocol names the range and the
unit, the remarks the identification and remark of each measurement. Esc closes the overlay.
The overlay is shot in German and in English when VG_SHOTS names a folder.

Run through CTest (blackbox.py needs its paths): the harness of tests/blackbox."""

import glob
import os
import re
import subprocess
import unittest

import blackbox

MEASUREMENTS = 5
MARKED = 3
POINTS = 101
OVERLAY = {1: "Kurven in der Mehrfachansicht", 2: "Curves in the multi-curve view"}
CURVES_BUTTON = {1: "Kurven", 2: "Curves"}
MEASUREMENT_LIST = {1: "Messreihen", 2: "Measurement series"}
PREVIEW = "Druckvorschau"
LOG_ON = {1: blackbox.LOG_ON_TITLE, 2: "Tester log-on"}


def prepare(folder, language):
    """German or English texts, a wide measurement list, the PDF folder of the print setting
    and one sample whose plan overlays up to 10 curves, with MEASUREMENTS measurements of
    POINTS points, measurement MARKED marked as left out."""
    with open(folder.settings_file, "w") as ini:
        ini.write(f"[LastDir]\r\nLanguage={language}\r\n[AM]\r\nLeft=660\r\nTop=40\r\nWidth=610\r\nHeight=500\r\n"
                  "[Print]\r\nPdfFolder=printed\r\n")
    sql = f"""
        INSERT INTO MessArt (Code, Bezeichnung, Reihen, Num1, MaxL, MaxU, MidL, MidU, MinL, MinU)
        VALUES (900, 'Overlay BB', 1, 10, 100, 300, 50, 150, 0, 10);
        INSERT INTO skalen (MainID, SkalaID, ChargenNr, MessArtCode, PrueferCode, Komentar, Datum)
        VALUES (1, 'MC-4711', 'CH-9', 900, 1, 'Kommentar BB', date('now'));
        WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < {MEASUREMENTS})
        INSERT INTO StatMat (Lnr, MainID, MessungNr, LnrMessung, Anzahl, Max, Mittelwert, Min, UrteilCode, PrueferCode,
                             IDNummer, Bemerkung, Reserve2, Datum, Zeit)
        SELECT n, 1, n, n, {POINTS}, 200 + n, 100 + n, n, 1, 1, 'ID-' || n, 'Remark ' || n,
               CASE WHEN n = {MARKED} THEN 'x' END, date('now'), '10:00:0' || n FROM k;
        WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < {POINTS})
        INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte)
        SELECT 1, m.Lnr, p.n, p.n * 0.05, p.n * 2 + m.Lnr * 10 FROM StatMat m, p ORDER BY m.Lnr, p.n;
    """
    path = os.path.join(folder.path, "overlay.sql")
    with open(path, "w") as script:
        script.write(sql)
    folder.apply_sql(path)


def open_overlay(program, language):
    dialog = program.window(LOG_ON[language], "dialog", timeout=60)
    blackbox.press_button(dialog, "OK")
    program.wait_gone(LOG_ON[language])
    blackbox.press_button(program.window(MEASUREMENT_LIST[language]), CURVES_BUTTON[language])
    return program.window(OVERLAY[language])


def shoot(session, name):
    shots = os.environ.get("VG_SHOTS")
    if shots:
        os.makedirs(shots, exist_ok=True)
        session.display.screenshot(os.path.join(shots, name))


def stacked_above(session, program, upper, lower):
    """Whether the window manager stacks the window titled `upper` above the one titled
    `lower`; False while either is not managed yet."""
    windows = {title: window for window, title in program.client_windows()}
    if upper not in windows or lower not in windows:
        return False
    stack = session.display.stacking()
    return stack.index(windows[upper].id) > stack.index(windows[lower].id)


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout


class MultiCurveReports(unittest.TestCase):
    def print_from(self, session, program, overlay, button, printed, count):
        """Presses the overlay's `button`, prints from the preview; returns the new PDF's text."""
        blackbox.press_button(overlay, button)
        preview = program.window(PREVIEW, timeout=30)
        blackbox.wait_until(lambda: stacked_above(session, program, PREVIEW, OVERLAY[1]), 10,
                            "the preview is stacked above the overlay")
        shoot(session, f"overlay-preview-{count}-de.png")
        blackbox.press_button(preview, "Drucken")
        program.wait_gone(PREVIEW, timeout=30)
        files = blackbox.wait_until(lambda: len(glob.glob(os.path.join(printed, "*.pdf"))) == count
                                    and sorted(glob.glob(os.path.join(printed, "*.pdf")), key=os.path.getmtime),
                                    30, f"{count} PDF files in the print folder")
        return pdf_text(files[-1])

    def test_print_buttons_write_the_three_reports(self):
        with blackbox.Session() as session:
            prepare(session.folder, 1)
            program = session.start_program()
            overlay = open_overlay(program, 1)
            # The modal overlay above the graph window, which stays on top of the others.
            blackbox.wait_until(lambda: stacked_above(session, program, OVERLAY[1], "Grafik"), 10,
                                "the overlay is stacked above the graph window")
            shoot(session, "overlay-blackbox-de.png")
            printed = os.path.join(session.folder.path, "printed")

            statistics = self.print_from(session, program, overlay, "Statistik", printed, 1)
            self.assertIn("Statistik der Mehrfachkurven", statistics)
            found = re.search(r"Messreihen\s+(\d+)\s+-\s+(\d+)", statistics)
            self.assertIsNotNone(found, statistics)
            first, last = int(found.group(1)), int(found.group(2))
            self.assertLessEqual(first, last)
            detail = r"^\s*(\d+)\s+[\d.,]+\s+[\d.,]+\s+[\d.,]+\s.*\d\d:\d\d:\d\d"  # number, Min, mean, Max ... time
            rows = [int(m.group(1)) for m in re.finditer(detail, statistics, re.M)]
            expected = [n for n in range(first, last + 1) if n != MARKED]
            self.assertEqual(rows, expected, statistics)
            self.assertIn("Kommentar BB", statistics)

            protocol = self.print_from(session, program, overlay, "Drucken", printed, 2)
            self.assertRegex(protocol, rf"Messreihen\s+{first}\s+-\s+{last}")
            self.assertIn("Einheit :", protocol)
            self.assertNotIn("Seite", protocol)

            remarks = self.print_from(session, program, overlay, "Bemerkung", printed, 3)
            for n in expected:
                self.assertRegex(remarks, rf"ID-{n}\s+Remark {n}")
            self.assertNotIn(f"ID-{MARKED} ", remarks)

            program.press_key(OVERLAY[1], "Escape")
            program.wait_gone(OVERLAY[1])
            program.window(MEASUREMENT_LIST[1])

    def test_overlay_in_english(self):
        with blackbox.Session() as session:
            prepare(session.folder, 2)
            program = session.start_program()
            overlay = open_overlay(program, 2)
            for name in ("Statistics", "Print", "Remark"):
                button = blackbox.find(overlay, "push button", name)
                self.assertIsNotNone(button, name)
                self.assertTrue(button.getState().contains(blackbox.pyatspi.STATE_ENABLED), name)
            shoot(session, "overlay-blackbox-en.png")
            program.press_key(OVERLAY[2], "Escape")
            program.wait_gone(OVERLAY[2])


if __name__ == "__main__":
    unittest.main()
