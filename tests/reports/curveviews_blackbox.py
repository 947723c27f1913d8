#!/usr/bin/python3
"""Black-box test of the two curve views in the built program under X, through its
accessibility interface: the tester logs on; the measurement list's analysis button opens the
single-curve analysis beside the other windows; its left cursor is moved and a figure
double-clicked, which writes it into the measurement's entry value and judges the measurement
(the list shows the value); the list's curves button opens the overlay as a modal window,
whose Esc closes it and gives the list all its measurements back; the program then ends
normally with the analysis still open, and the file holds the written value and its verdict.

Usage (inside an X server and a D-Bus session, e.g. xvfb-run -a dbus-run-session --):
    curveviews_blackbox.py <program> <delivered database> <scratch folder>
"""
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import time

import pyatspi

MEASUREMENTS = 3
POINTS = 101
LEFT_CURSOR = 30
TIMEOUT = 60.0
LOGON = "Anmelden: anderen Prüfer wählen"
ANALYSIS = "Kurvenanalyse"
OVERLAY = "Kurven in der Mehrfachansicht"
# The mean Y of the points 0..LEFT_CURSOR (Y = running number 1, 2, ...), as the figure shows it.
LEFT_MEAN = (LEFT_CURSOR + 2) / 2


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


def centre(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def press(button):
    """Clicks the middle of `button` as a user would."""
    x, y = centre(button)
    pyatspi.Registry.generateMouseEvent(x, y, pyatspi.MOUSE_B1C)


def double_click(accessible):
    x, y = centre(accessible)
    pyatspi.Registry.generateMouseEvent(x, y, pyatspi.MOUSE_B1D)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def figure_text(value):
    """A figure as the window shows it under the test's locale (C: point, 4 decimals)."""
    return f"{value:.4f}"


def prepare(database, scratch):
    """A working folder with the delivered database, German texts, a wide measurement list,
    the laboratory functions
    on, and one sample whose plan judges the entry value (10..20) and overlays up to 5 curves,
    with MEASUREMENTS measurements of POINTS points (Y = running number)."""
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(os.path.join(scratch, "Data"))
    path = os.path.join(scratch, "Data", "standard.abs")
    shutil.copy(database, path)
    with open(os.path.join(scratch, "userforms.ini"), "w") as ini:
        # The measurement list as wide as it goes, so that its tool bar shows every button.
        ini.write("[LastDir]\r\nLanguage=1\r\n[AM]\r\nLeft=660\r\nTop=40\r\nWidth=630\r\nHeight=500\r\n")
    options = ["0"] * 80
    for position in (14, 15, 18, 21):  # a new plan's positions and the entry value's window
        options[position - 1] = "1"
    db = sqlite3.connect(path)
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
    db.commit()
    db.close()
    return path


def check_database(path):
    db = sqlite3.connect(path)
    ein, verdict = db.execute("SELECT Ein, UrteilCode FROM StatMat WHERE Lnr = 1").fetchone()
    others = db.execute("SELECT count(*) FROM StatMat WHERE Lnr <> 1 AND Ein IS NOT NULL").fetchone()[0]
    db.close()
    if ein != LEFT_MEAN or verdict != 1:
        fail(f"measurement 1 holds Ein {ein} with verdict {verdict}, expected {LEFT_MEAN} judged 1")
    if others:
        fail(f"{others} other measurements got an entry value")


def main():
    program, database, scratch = sys.argv[1:4]
    path = prepare(database, scratch)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    proc = subprocess.Popen([os.path.abspath(program)], cwd=scratch, env=env)
    try:
        app = wait_for("the program on the accessibility bus", lambda: application(proc.pid))
        press(wait_for("the log-on button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, LOGON)))
        press(wait_for("the log-on dialog's OK", lambda: in_dialogs(app, pyatspi.ROLE_PUSH_BUTTON, "OK")))

        press(wait_for("the list's analysis button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Analyse")))
        analysis = wait_for("the analysis window", lambda: window(app, ANALYSIS))
        left = wait_for("the left cursor", lambda: find(analysis, pyatspi.ROLE_SPIN_BUTTON, "Linken Cursor verschieben"))
        left.queryValue().currentValue = LEFT_CURSOR
        mean = wait_for("the left segment's mean",
                        lambda: find(analysis, pyatspi.ROLE_LABEL, figure_text(LEFT_MEAN)))
        double_click(mean)
        wait_for("the written entry value in the measurement list",
                 lambda: find(app, pyatspi.ROLE_TABLE_CELL, f"{LEFT_MEAN:.2f}"))

        press(wait_for("the list's curves button", lambda: find(app, pyatspi.ROLE_PUSH_BUTTON, "Kurven")))
        wait_for("the overlay", lambda: window(app, OVERLAY))
        if window(app, ANALYSIS) is None:
            fail("the analysis closed when the overlay opened")
        key(0xff1b)  # Esc
        wait_for("the overlay to close on Esc", lambda: window(app, OVERLAY) is None)
        if window(app, ANALYSIS) is None:
            fail("the analysis did not stay open beside the main window")
    finally:
        # The analysis is still open: the normal end closes it first.
        proc.send_signal(signal.SIGTERM)
        try:
            code = proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
            fail("the program did not end on SIGTERM with the analysis open")
    if code != 0:
        fail(f"the program ended with {code}")
    check_database(path)
    print("PASS")


if __name__ == "__main__":
    main()
