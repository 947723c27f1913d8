#!/usr/bin/python3
"""The batch view as a user meets it, driven from outside through the accessibility
interface: the built program on a copy of the delivered database (one sample of 30
measurements on a plan with limits, histogram on, laboratory functions on), logged on through
the log-on dialog, the measurement list's batch button opens the modal batch view with the
sample's figures, Esc closes it, and so does its close button; the list stays usable between.

Run under a display and a session bus with the accessibility bus, for example:
  xvfb-run -a dbus-run-session -- /usr/bin/python3 tst_batchview_blackbox.py <program> <database>
Widgets are found by role and name, never by position.
"""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

import pyatspi

ESCAPE = 0xFF1B
MEASUREMENTS = 30


def prepare(delivered, folder):
    """The working folder: the delivered database with a plan, a sample and its measurements."""
    os.makedirs(os.path.join(folder, "Data"))
    path = os.path.join(folder, "Data", "standard.abs")
    shutil.copy(delivered, path)
    options = ["0"] * 80
    for position in (14, 15, 18):  # Show3s, Showhistogram, CheckMAX
        options[position - 1] = "1"
    con = sqlite3.connect(path)
    con.execute("INSERT INTO MessArt (Code, Bezeichnung, Reihen, KurveNach, MaxL, MaxU) "
                "VALUES (900, 'Blackbox', 1, ?, 9.5, 10.5)", ("".join(options),))
    con.execute("INSERT INTO skalen (MainID, SkalaID, MessArtCode, PrueferCode) VALUES (900, 'BB-1', 900, 1)")
    for i in range(1, MEASUREMENTS + 1):
        con.execute("INSERT INTO StatMat (MainID, MessungNr, LnrMessung, Max) VALUES (900, ?, ?, ?)",
                    (i, i, 10 + (i % 7 - 3) * 0.1))
    reserve = ((con.execute("SELECT Reserve FROM SetUpSt").fetchone()[0] or "") + "0" * 30)[:30]
    con.execute("UPDATE SetUpSt SET Reserve = ?", (reserve[:12] + "1" + reserve[13:],))  # laboratory functions
    con.commit()
    con.close()


def wait(condition, what, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    raise AssertionError("waited in vain for " + what)


class Program:
    def __init__(self, program, folder):
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        self.process = subprocess.Popen([program], cwd=folder, env=env)
        self.app = wait(self.find_app, "the program on the accessibility bus")

    def find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "VandorGraphM":
                return app
        return None

    def window(self, role, name=None):
        """A shown top-level window of the program."""
        for w in self.app:
            if (w is not None and w.getRoleName() == role and (name is None or w.name == name)
                    and w.getState().contains(pyatspi.STATE_SHOWING)):
                return w
        return None

    def end(self):
        self.process.kill()
        self.process.wait(10)


def find(parent, role, name):
    return pyatspi.findDescendant(parent, lambda x: x is not None and x.getRoleName() == role and x.name == name)


def press(control):
    control.queryAction().doAction(0)


def press_opening_modal(control):
    """Presses a button that opens a modal window: its event loop holds the reply back until
    the window closes, so the call gives up early and the test goes on while it is open."""
    pyatspi.setTimeout(1500, 15000)
    try:
        press(control)
    except Exception:  # the reply comes when the window closes
        pass
    finally:
        pyatspi.setTimeout(25000, 15000)


def click(control):
    """A click where the control is; the program's windows get activated only by the user."""
    extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(extents.x + extents.width // 2, extents.y + extents.height // 2, "b1c")


def main(program, delivered):
    folder = tempfile.mkdtemp()
    prepare(delivered, folder)
    bench = Program(program, folder)
    try:
        # The first activation of the main window asks who is testing.
        click(wait(lambda: bench.window("frame"), "the main window"))
        logon = wait(lambda: bench.window("dialog"), "the log-on dialog")
        press(find(logon, "push button", "OK"))
        wait(lambda: bench.window("dialog") is None, "the log-on dialog to close")

        measurements = wait(lambda: bench.window("filler", "Messreihen"), "the measurement list")
        batch = find(measurements, "push button", "Charge")
        assert batch is not None, "the list has no batch button"
        assert batch.getState().contains(pyatspi.STATE_SENSITIVE), "the batch button is disabled"

        for close_by in ("Esc", "the close button"):
            press_opening_modal(batch)
            view = wait(lambda: bench.window("dialog", "Statistik"), "the batch view")
            count = find(view, "text", "Punkte")
            assert count is not None, "the batch view shows no count"
            text = count.queryText()
            assert text.getText(0, -1) == str(MEASUREMENTS), "count " + text.getText(0, -1)
            assert find(view, "label", "Max") is not None, "the histogram caption names no value"
            if close_by == "Esc":
                pyatspi.Registry.generateKeyboardEvent(ESCAPE, None, pyatspi.KEY_SYM)
            else:
                press(find(view, "push button", "Schließen"))
            wait(lambda: bench.window("dialog", "Statistik") is None, "the batch view to close by " + close_by)
            assert bench.window("filler", "Messreihen") is not None, "the list went with the batch view"
        print("PASS: the batch view opens from the list, shows the figures and closes by Esc and by its button")
    finally:
        bench.end()
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: tst_batchview_blackbox.py <program> <delivered database>")
    main(sys.argv[1], sys.argv[2])
