#!/usr/bin/python3
"""Black-box test of the archive selection in the built program under X, through its
accessibility interface: the tester logs on, the main window's search button opens the archive
window, Esc closes it; opened again, "delete selection" is confirmed twice and Esc pressed
while the samples are being deleted: the deletion stops early, the done message is shown, the
window closes, and every sample left is whole.

Usage (inside an X server and a D-Bus session, e.g. xvfb-run -a dbus-run-session --):
    archive_blackbox.py <program> <delivered database> <scratch folder>
"""
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import time

import pyatspi

SAMPLES = 800
MEASUREMENTS = 3
POINTS = 1001
TIMEOUT = 60.0
LOGON = "Anmelden: anderen Prüfer wählen"


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait_for(what, condition, timeout=TIMEOUT):
    """Polls `condition` until it returns something true; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            found = condition()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        time.sleep(0.05)
    fail("timed out waiting for " + what)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(root, role, name=None):
    """The first showing descendant of `root` with `role` whose name is `name` (any when None)."""
    return pyatspi.findDescendant(
        root,
        lambda a: a is not None and a.getRole() == role and showing(a)
        and (name is None or a.name.replace("&", "") == name))


def in_dialogs(app, role, name):
    """Like find, but only inside the showing dialogs and message boxes (the grids of the
    other windows make a search of the whole program slow)."""
    for top in app:
        if top is not None and top.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT) and showing(top):
            found = find(top, role, name)
            if found:
                return found
    return None


def window(app, name):
    for top in app:
        if top is not None and top.name == name and showing(top):
            return top
    return None


def press(button):
    """Clicks the middle of `button` as a user would. (The accessibility action would not
    return before a modal window that the button opens is closed again.)"""
    box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(box.x + box.width // 2, box.y + box.height // 2, pyatspi.MOUSE_B1C)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def prepare(database, scratch):
    """A working folder with the delivered database, German texts and SAMPLES samples."""
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(os.path.join(scratch, "Data"))
    path = os.path.join(scratch, "Data", "standard.abs")
    shutil.copy(database, path)
    with open(os.path.join(scratch, "userforms.ini"), "w") as ini:
        ini.write("[LastDir]\r\nLanguage=1\r\n")
    db = sqlite3.connect(path)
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
    db.commit()
    db.close()
    return path


def check_database(path):
    db = sqlite3.connect(path)
    if db.execute("PRAGMA integrity_check").fetchone()[0] != "ok":
        fail("the database does not pass the integrity check")
    left = db.execute("SELECT count(*) FROM skalen").fetchone()[0]
    if not 0 < left < SAMPLES:
        fail(f"Esc did not stop the deletion early: {left} of {SAMPLES} samples left")
    partial = db.execute(
        "SELECT count(*) FROM skalen s WHERE (SELECT count(*) FROM werte w WHERE w.MainID = s.MainID) <> ?",
        (MEASUREMENTS * POINTS,)).fetchone()[0]
    orphans = db.execute("SELECT count(*) FROM werte WHERE MainID NOT IN (SELECT MainID FROM skalen)").fetchone()[0]
    if partial or orphans:
        fail(f"{partial} samples lost points, {orphans} points lost their sample")
    db.close()
    print(f"deleted {SAMPLES - left} of {SAMPLES} samples before Esc took effect; the rest is whole")


def main():
    program, database, scratch = sys.argv[1:4]
    path = prepare(database, scratch)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([os.path.abspath(program)], cwd=scratch, env=env)
    try:
        app = wait_for("the program on the accessibility bus", lambda: application(proc.pid))
        # Without a window manager the main window is never activated, so the log-on is asked for.
        press(wait_for("the log-on button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, LOGON)))
        press(wait_for("the log-on dialog's OK", lambda: in_dialogs(app, pyatspi.ROLE_PUSH_BUTTON, "OK")))
        search = wait_for("the search button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Suchen und Archiv"))

        title = "Archiv: Auswahl von Proben"
        press(search)
        wait_for("the archive window", lambda: window(app, title))
        key(0xff1b)  # Esc while nothing runs closes the window
        wait_for("the archive window to close on Esc", lambda: window(app, title) is None)

        press(search)
        archive = wait_for("the archive window again", lambda: window(app, title))
        press(wait_for("delete selection", lambda: find(archive, pyatspi.ROLE_PUSH_BUTTON, "Auswahl löschen")))
        for _ in range(2):
            yes = wait_for("a question", lambda: in_dialogs(app, pyatspi.ROLE_PUSH_BUTTON, "Ja"))
            press(yes)
            wait_for("the question to close", lambda: not showing(yes))
        wait_for("the progress of the deletion", lambda: find(archive, pyatspi.ROLE_PROGRESS_BAR))
        key(0xff1b)
        wait_for("the done message", lambda: in_dialogs(app, pyatspi.ROLE_LABEL, "Löschen beendet."))
        press(wait_for("its OK", lambda: in_dialogs(app, pyatspi.ROLE_PUSH_BUTTON, "OK")))
        wait_for("the archive window to close", lambda: window(app, title) is None)
    finally:
        # Ending the program is the frame's business, not this test's: it gets a while.
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            print("note: the program did not end on SIGTERM; killed")
            proc.kill()
            proc.wait()
    check_database(path)
    print("PASS")


if __name__ == "__main__":
    main()
