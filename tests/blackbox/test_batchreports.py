"""The reports on a sample's measurements as a user reaches them, in the built program on a
real X server, driven through its accessibility interface: logged on, the measurement list's
batch button opens the batch view; its batch-protocol and histogram-protocol buttons each
open the print preview, whose print command writes the report into the PDF folder of the
print setting (the station has no printer); the list's statistics button does the same with
the series statistics. Each PDF holds the sample's report.

With VG_SHOTS set to a folder, a screenshot of each preview is saved there.
"""

import contextlib
import glob
import os
import sqlite3
import subprocess
import unittest

import blackbox
import pyatspi

MEASUREMENTS = 30
PRINT_FOLDER = "printed"
PREVIEW_TITLE = "Druckvorschau"  # Qt's print preview in German


def prepare(folder):
    """A plan evaluating Max, Mittelwert and Min with the histogram panel, a sample of 30
    measurements, the laboratory functions on and "print" sent to the PDF folder."""
    options = ["0"] * 80
    for position in (15, 18, 19, 20):  # Showhistogram, CheckMAX, CheckMid, CheckMin
        options[position - 1] = "1"
    with contextlib.closing(sqlite3.connect(folder.database)) as db:
        db.execute("INSERT INTO MessArt (Code, Bezeichnung, Reihen, KurveNach, MaxL, MaxU, LabMax, LabMid, LabMin) "
                   "VALUES (900, 'Blackbox', 1, ?, 9.5, 10.5, 'Kraft max', 'Kraft mittel', 'Kraft min')",
                   ("".join(options),))
        db.execute("INSERT INTO skalen (MainID, SkalaID, MessArtCode, PrueferCode) VALUES (900, 'BB-1', 900, 1)")
        for i in range(1, MEASUREMENTS + 1):
            db.execute("INSERT INTO StatMat (MainID, MessungNr, LnrMessung, Max, Mittelwert, Min, PrueferCode) "
                       "VALUES (900, ?, ?, ?, ?, ?, 1)", (i, i, 10 + (i % 7 - 3) * 0.1, 5 + (i % 5) * 0.1, 1 + i * 0.01))
        reserve = ((db.execute("SELECT Reserve FROM SetUpSt").fetchone()[0] or "") + "0" * 30)[:30]
        db.execute("UPDATE SetUpSt SET Reserve = ?", (reserve[:12] + "1" + reserve[13:],))  # laboratory functions
        db.commit()
    with open(folder.settings_file, "w", encoding="utf-8") as ini:
        ini.write(f"[Print]\nPdfFolder={PRINT_FOLDER}\n")


def button_with_hint(window, name, hint):
    """The push button called `name` whose hint (accessible description) is `hint`."""
    def found():
        buttons = pyatspi.findAllDescendants(
            window, lambda x: x is not None and x.getRoleName() == "push button" and x.name == name
            and x.description == hint and x.getState().contains(pyatspi.STATE_ENABLED))
        return buttons[0] if buttons else None
    return blackbox.wait_until(found, 20, f"button {name!r} ({hint}) is enabled")


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, check=True).stdout


class BatchReports(unittest.TestCase):
    def print_from_preview(self, session, program, stem, shot):
        """The preview that the pressed button opened: screenshot, then its print command;
        returns the text of the PDF it wrote."""
        preview = program.window(PREVIEW_TITLE, "dialog", timeout=30)
        shots = os.environ.get("VG_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            session.display.screenshot(os.path.join(shots, shot))
        blackbox.press_button(preview, "Drucken")
        pattern = os.path.join(session.folder.path, PRINT_FOLDER, stem + "-*.pdf")
        files = blackbox.wait_until(lambda: glob.glob(pattern), 30, "the PDF of " + stem)
        program.wait_gone(PREVIEW_TITLE)
        self.assertEqual(len(files), 1)
        return pdf_text(files[0])

    def test_reports_from_the_batch_view_and_the_list(self):
        with blackbox.Session() as session:
            prepare(session.folder)
            program = session.start_program()
            blackbox.log_on(program)
            measurements = program.window("Messreihen")
            blackbox.press_button(measurements, "Charge")
            view = program.window("Statistik", "dialog")

            blackbox.press(button_with_hint(view, "Drucken", "Chargenprotokoll drucken"))
            text = self.print_from_preview(session, program, "batch-list", "batch-list-preview.png")
            for part in ("BB-1", "Messergebnisse", "Seite 1", f"{MEASUREMENTS}  "):
                self.assertIn(part, text)

            blackbox.press(button_with_hint(view, "Drucken", "Histogrammprotokoll drucken"))
            text = self.print_from_preview(session, program, "histogram", "histogram-preview.png")
            for part in ("BB-1", "Kraft max", "Kraft mittel", "Kraft min", "Streubreite", "Seite 1"):
                self.assertIn(part, text)

            program.press_key("Statistik", "Escape")
            program.wait_gone("Statistik")
            blackbox.press_button(program.window("Messreihen"), "Statistik")
            text = self.print_from_preview(session, program, "series-statistics", "series-statistics-preview.png")
            for part in ("BB-1", "Toleranzen", "3s Standardabw.", "Seite 1"):
                self.assertIn(part, text)


if __name__ == "__main__":
    unittest.main()
