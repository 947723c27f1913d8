"""The print menu and the archive list in the built program on the simulated bench, through
its accessibility interface: the main window's print button opens the print menu; its
protocols job prints one protocol per measurement with curve points of the current sample
into the PDF print folder and says how many; the batch, histogram and multi-curve jobs each
print their report there; "back" closes it. The archive window's list
button previews the list of the selected samples. In German and in English. With VG_SHOTS set, screenshots of both go there."""

import glob
import os
import subprocess
import unittest

import blackbox

# The bench's sample gets two measurements with curve points and one without; three more
# samples make the archive list a list.
SQL = """
INSERT INTO StatMat (Lnr, MainID, MessungNr, LnrMessung, Anzahl, Max, Mittelwert, Min)
SELECT 900 + n, s.MainID, n, n, CASE WHEN n = 2 THEN 0 ELSE 201 END, 400 + n, 200, 1
FROM skalen s, (SELECT 1 AS n UNION ALL SELECT 2 UNION ALL SELECT 3) WHERE s.SkalaID = 'SIM-0001';
INSERT INTO MessArtStatMat (MainID, LnrStatMat, MaxL, MaxU)
SELECT MainID, Lnr, 300, 500 FROM StatMat WHERE Lnr > 900;
WITH RECURSIVE p(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM p WHERE i < 201)
INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte)
SELECT m.MainID, m.Lnr, p.i, p.i * 0.025, 450 * (1 - (p.i - 100) * (p.i - 100) / 10000.0)
FROM StatMat m, p WHERE m.Lnr IN (901, 903);
INSERT INTO skalen (SkalaID, ChargenNr, MessArtCode, PrueferCode, Datum)
SELECT 'SIM-' || printf('%04d', n), 'CH-' || (n % 2 + 1), s.MessArtCode, 1, date('2024-05-01', '+' || n || ' days')
FROM skalen s, (SELECT 2 AS n UNION ALL SELECT 3 UNION ALL SELECT 4) WHERE s.SkalaID = 'SIM-0001';
UPDATE skalen SET Datum = '2024-04-30' WHERE SkalaID = 'SIM-0001';
"""

TEXTS = {
    "de": {"logon": "Prüfer anmelden", "savepdf": "Als PDF speichern", "print": "Drucken", "protocols": "Messprotokolle drucken (eines je Messung)", "back": "zurück",
           "printed": "2 Messprotokolle wurden gedruckt.",
           "jobs": ("Chargenprotokoll drucken", "Histogrammprotokoll drucken - Max",
                    "Statistik der Mehrfachkurven drucken"), "search": "Suchen und Archiv",
           "archive": "Archiv: Auswahl von Proben", "list": "Liste drucken"},
    "en": {"logon": "Tester log-on", "savepdf": "Save as PDF", "print": "Print", "protocols": "Print the measurement protocols (one per measurement)", "back": "back",
           "printed": "2 measurement protocols were printed.",
           "jobs": ("Print the batch protocol", "Print the histogram protocol - Max",
                    "Print the statistics of the overlaid curves"), "search": "Search and archive",
           "archive": "Archive: selection of samples", "list": "Print list"},
}


def in_messages(program, role, name):
    """A control of the showing message boxes and dialogs whose name, without surrounding
    blanks, is `name`."""
    for window in program.windows():
        if window.getRoleName() in ("alert", "dialog"):
            stack = [window]
            while stack:
                node = stack.pop()
                for index in range(node.childCount):
                    child = node.getChildAtIndex(index)
                    if child is None:
                        continue
                    if child.getRoleName() == role and child.name.strip() == name:
                        return child
                    stack.append(child)
    return None


class PrintMenu(unittest.TestCase):
    def test_german(self):
        self.protocols_and_archive_list("de", 1)

    def test_english(self):
        self.protocols_and_archive_list("en", 2)

    def protocols_and_archive_list(self, language, number):
        texts = TEXTS[language]
        shots = os.environ.get("VG_SHOTS")
        with blackbox.Session() as session:
            bench = session.start_simbench()
            with open(session.folder.settings_file, "w", encoding="utf-8") as ini:
                ini.write(f"[LastDir]\r\nLanguage={number}\r\n[Print]\r\nPdfFolder=printed\r\n")
            script = os.path.join(session.folder.path, "printmenu.sql")
            with open(script, "w", encoding="utf-8") as out:
                out.write(SQL)
            session.folder.apply_sql(script)
            program = session.start_program(bench.env)
            dialog = program.window(texts["logon"], "dialog", timeout=60)
            blackbox.press_button(dialog, "OK")
            program.wait_gone(texts["logon"])
            printed = os.path.join(session.folder.path, "printed")
            main = program.main_window()

            # The print menu from the main window's print button.
            session.display.click(blackbox.wait_until(
                lambda: blackbox.find(main, "push button", texts["print"]), 20, "the print button"))
            menu = program.window(texts["print"], "dialog")
            blackbox.wait_until(lambda: blackbox.find(menu, "push button", texts["back"]), 10, "the menu's buttons")
            if shots:
                session.display.screenshot(os.path.join(shots, f"printmenu-{language}.png"))
            blackbox.press_button(menu, texts["protocols"])
            blackbox.wait_until(lambda: in_messages(program, "label", texts["printed"]), 60,
                                "the count of printed protocols")
            blackbox.press(blackbox.wait_until(lambda: in_messages(program, "push button", "OK"), 20, "its OK"))
            files = glob.glob(os.path.join(printed, "*.pdf"))
            self.assertEqual(len(files), 2, f"protocol files {files}")
            for pdf in files:
                info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
                self.assertRegex(info, r"Pages:\s+1\n")
            # The report jobs print through the reports the start-up gave the menu: one PDF each.
            for job in texts["jobs"]:
                before = set(glob.glob(os.path.join(printed, "*.pdf")))
                blackbox.press_button(menu, job)
                blackbox.wait_until(lambda: len(set(glob.glob(os.path.join(printed, "*.pdf"))) - before) == 1,
                                    60, f"the PDF of {job!r}")
            blackbox.press_button(menu, texts["back"])
            program.wait_gone(texts["print"])

            # The archive list of all samples from the archive window.
            blackbox.press_button(main, texts["search"])
            archive = program.window(texts["archive"])
            blackbox.press_button(archive, texts["list"])
            preview = blackbox.wait_until(
                lambda: next((w for w in program.windows("dialog")
                              if w.name != texts["archive"] and blackbox.find(w, "push button", texts["savepdf"])),
                             None), 30, "the archive list's preview")
            if shots:
                session.display.screenshot(os.path.join(shots, f"archivelist-{language}.png"))
            # Each Escape goes where the window manager has put the focus: the test waits, as a
            # user looks, until the window it means to close has it (under load the focus
            # follows a closing window late).
            program.press_key(preview.name, "Escape")
            blackbox.wait_until(lambda: not [w for w in program.windows("dialog") if w.name == preview.name
                                             and w.name != texts["archive"]], 20, "the preview closes")
            program.press_key(texts["archive"], "Escape")
            program.wait_gone(texts["archive"])


if __name__ == "__main__":
    unittest.main()
