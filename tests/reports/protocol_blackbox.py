#!/usr/bin/python3
"""Black-box test of the protocol's print command in the built program under X, through its
accessibility interface: the tester logs on; the graph window's print button opens the print
preview while the measurement list is out of the way; the preview's print command, with the
PDF folder of the print setting, writes the protocol there and closes the preview; the
measurement list shows again. Then the measured-values editor's print button opens the same
preview over the editor, and the editor is still there when the preview is closed.

Usage (inside an X server and a D-Bus session, e.g. xvfb-run -a dbus-run-session --):
    protocol_blackbox.py <program> <delivered database> <scratch folder>
"""
import glob
import os
import shutil
import signal
import sqlite3
import subprocess
import sys

import pyatspi

from archive_blackbox import LOGON, application, fail, find, in_dialogs, key, press, showing, wait_for, window

POINTS = 201
PREVIEW = "Druckvorschau"
MEASUREMENT_LIST = "Messreihen"
EDITOR = "Messwerte"
PRINT_GRAPH = "Graph drucken"


def prepare(database, scratch):
    """A working folder with the delivered database, German texts, the PDF folder of the print
    setting and one sample on a plan with one measurement of POINTS points."""
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(os.path.join(scratch, "Data"))
    path = os.path.join(scratch, "Data", "standard.abs")
    shutil.copy(database, path)
    with open(os.path.join(scratch, "userforms.ini"), "w") as ini:
        ini.write("[LastDir]\r\nLanguage=1\r\n[Print]\r\nPdfFolder=printed\r\n")
    db = sqlite3.connect(path)
    options = "0" * 13 + "11" + "0" * 2 + "01" + "0" * 62
    db.executescript(f"""
        INSERT INTO MessArt (Code, Bezeichnung, Reihen, KurveNach, KraftModus, YaxTypeCode, XaxTypeCode,
                             YaxScaleCode, XaxScaleCode, MaxL, MaxU)
        VALUES (1, 'Zugversuch BB', 1, '{options}', 1, 1, 2, 1, 1, 100, 300);
        INSERT INTO skalen (MainID, SkalaID, ChargenNr, MessArtCode, PrueferCode) VALUES (1, 'BB-0815', 'CH-7', 1, 1);
        INSERT INTO StatMat (Lnr, MainID, MessungNr, LnrMessung, Anzahl, Max, Mittelwert, Min, UrteilCode, PrueferCode)
        VALUES (1, 1, 1, 1, {POINTS}, 240, 120, 0, 1, 1);
        INSERT INTO MessArtStatMat (MainID, LnrStatMat, MaxL, MaxU) VALUES (1, 1, 100, 300);
        WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < {POINTS})
        INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) SELECT 1, 1, n, n * 0.05, n * 1.2 FROM p;
    """)
    db.commit()
    db.close()


def check_printed(scratch):
    files = glob.glob(os.path.join(scratch, "printed", "*.pdf"))
    if len(files) != 1:
        fail(f"expected one printed PDF, found {files}")
    text = subprocess.run(["pdftotext", "-layout", files[0], "-"], capture_output=True, text=True).stdout
    for part in ("BB-0815", "Messung Nr.:", "Zugversuch BB"):
        if part not in text:
            fail(f"the printed protocol lacks {part!r}")
    print("printed", os.path.basename(files[0]))


def main():
    program, database, scratch = sys.argv[1:4]
    prepare(database, scratch)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([os.path.abspath(program)], cwd=scratch, env=env)
    try:
        app = wait_for("the program on the accessibility bus", lambda: application(proc.pid))
        press(wait_for("the log-on button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, LOGON)))
        press(wait_for("the log-on dialog's OK", lambda: in_dialogs(app, pyatspi.ROLE_PUSH_BUTTON, "OK")))
        wait_for("the measurement list", lambda: window(app, MEASUREMENT_LIST))

        # The graph window's print button: the preview, with the list windows out of the way.
        press(wait_for("the graph window's print button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, PRINT_GRAPH)))
        preview = wait_for("the print preview", lambda: window(app, PREVIEW))
        if window(app, MEASUREMENT_LIST):
            fail("the measurement list stayed on the screen under the preview")
        # Its print command goes to the PDF folder of the print setting and closes the preview.
        press(wait_for("the preview's print command", lambda: find(preview, pyatspi.ROLE_PUSH_BUTTON, "Drucken")))
        wait_for("the preview to close", lambda: window(app, PREVIEW) is None)
        wait_for("the measurement list to show again", lambda: window(app, MEASUREMENT_LIST))
        check_printed(scratch)

        # The measured-values editor runs the same preview and stays open under it.
        press(wait_for("the values command", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, EDITOR)))
        editor = wait_for("the measured-values editor", lambda: window(app, EDITOR))
        press(wait_for("the editor's print button", lambda: find(editor, pyatspi.ROLE_PUSH_BUTTON, PRINT_GRAPH)))
        wait_for("the preview over the editor", lambda: window(app, PREVIEW))
        if not showing(editor):
            fail("the editor closed for the preview")
        key(0xff1b)  # Esc closes the preview
        wait_for("the preview to close", lambda: window(app, PREVIEW) is None)
        if not window(app, EDITOR):
            fail("the editor is gone after the preview")
        key(0xff1b)
        wait_for("the editor to close", lambda: window(app, EDITOR) is None)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            print("note: the program did not end on SIGTERM; killed")
            proc.kill()
            proc.wait()
    print("PASS")


if __name__ == "__main__":
    main()
