"""The protocol's print command: the tester logs on; the graph window's print button opens
the print preview while the measurement list is out of the way; the preview's print command,
with the PDF folder of the print setting, writes the protocol there and closes the preview;
the measurement list shows again. Then the measured-values editor's print button opens the
same preview over the editor, and the editor is still there when the preview is closed."""

import glob
import os
import subprocess
import unittest

import blackbox

POINTS = 201
PREVIEW = "Druckvorschau"
MEASUREMENT_LIST = "Messreihen"
EDITOR = "Messwerte"
PRINT_GRAPH = "Graph drucken"


def prepare(folder):
    """German texts, the PDF folder of the print setting and one sample on a plan with one
    measurement of POINTS points, taken on 13 December 2026 at 14:05:09."""
    with open(folder.settings_file, "w") as ini:
        ini.write("[LastDir]\r\nLanguage=1\r\n[Print]\r\nPdfFolder=printed\r\n")
    options = "0" * 13 + "11" + "0" * 2 + "01" + "0" * 62
    with folder.connect() as db:
        db.executescript(f"""
            INSERT INTO MessArt (Code, Bezeichnung, Reihen, KurveNach, KraftModus, YaxTypeCode, XaxTypeCode,
                                 YaxScaleCode, XaxScaleCode, MaxL, MaxU)
            VALUES (1, 'Zugversuch BB', 1, '{options}', 1, 1, 2, 1, 1, 100, 300);
            INSERT INTO skalen (MainID, SkalaID, ChargenNr, MessArtCode, PrueferCode) VALUES (1, 'BB-0815', 'CH-7', 1, 1);
            INSERT INTO StatMat (Lnr, MainID, MessungNr, LnrMessung, Anzahl, Max, Mittelwert, Min, UrteilCode, PrueferCode,
                                 Datum, Zeit)
            VALUES (1, 1, 1, 1, {POINTS}, 240, 120, 0, 1, 1, '2026-12-13', '14:05:09');
            INSERT INTO MessArtStatMat (MainID, LnrStatMat, MaxL, MaxU) VALUES (1, 1, 100, 300);
            WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < {POINTS})
            INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) SELECT 1, 1, n, n * 0.05, n * 1.2 FROM p;
        """)


class Protocol(unittest.TestCase):
    def test_print_from_the_graph_window_and_the_values_editor(self):
        with blackbox.Session() as session:
            prepare(session.folder)
            program = session.start_program()
            blackbox.log_on(program)

            # The graph window's print button: the preview, with the list windows out of the way.
            blackbox.press_button(program.window("Grafik"), PRINT_GRAPH)
            preview = program.window(PREVIEW)
            self.assertFalse(program.windows(name=MEASUREMENT_LIST), "the list stayed on the screen under the preview")
            # Its print command goes to the PDF folder of the print setting and closes the preview.
            blackbox.press_button(preview, "Drucken")
            program.wait_gone(PREVIEW)
            program.window(MEASUREMENT_LIST)
            self.assert_printed(session.folder)

            # The measured-values editor runs the same preview and stays open under it.
            blackbox.press_button(program.window("Grafik"), EDITOR)
            editor = program.window(EDITOR)
            blackbox.press_button(editor, PRINT_GRAPH)
            program.window(PREVIEW)
            self.assertTrue(program.windows(name=EDITOR), "the editor closed for the preview")
            program.press_key(PREVIEW, "Escape")  # Esc closes the preview
            program.wait_gone(PREVIEW)
            self.assertTrue(program.windows(name=EDITOR), "the editor is gone after the preview")
            program.press_key(EDITOR, "Escape")
            program.wait_gone(EDITOR)

    def assert_printed(self, folder):
        files = glob.glob(os.path.join(folder.path, "printed", "*.pdf"))
        self.assertEqual(len(files), 1, f"expected one printed PDF, found {files}")
        text = subprocess.run(["pdftotext", "-layout", files[0], "-"], capture_output=True, text=True).stdout
        for part in ("BB-0815", "Messung Nr.:", "Zugversuch BB"):
            self.assertIn(part, text)
        # The measurement's date and time in the program's language, as everywhere else.
        self.assertIn("13.12.2026", text)
        self.assertIn("14:05:09", text)
        self.assertNotIn("Dec", text)


if __name__ == "__main__":
    unittest.main()
