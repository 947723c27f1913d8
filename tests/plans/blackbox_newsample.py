#!/usr/bin/python3
"""The new-sample dialog as a tester meets it, on a real (virtual) screen: the started
program is driven only through its accessibility interface, widgets by role and name. The Administrator logs on, makes a sample from the main window's new-sample
button, is refused a number that is taken (the dialog stays) and leaves the dialog with Esc;
the database, read after the program was killed, holds the new sample once.

Run under a display and a session bus with the accessibility bus, for example:
  xvfb-run -a dbus-run-session -- /usr/bin/python3 blackbox_newsample.py <program> <database>
Exit 0 passed, 1 failed, 77 skipped (no accessibility bindings)."""
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError:
    print("pyatspi is missing")
    sys.exit(77)

NUMBER = "BB-1"
DEADLINE_S = 30


def wait_for(what, find, deadline_s=DEADLINE_S):
    """Polls `find` until it returns something, within the deadline."""
    end = time.monotonic() + deadline_s
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    raise AssertionError("waited in vain for " + what)


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def find(node, role, name=None, match=None):
    """The first showing node below `node` with `role` and the name (or name test)."""
    for child in children(node):
        try:
            if not showing(child):
                continue
            if child.getRole() == role and (name is None or child.name == name) and (match is None or match(child.name)):
                return child
            below = find(child, role, name, match)
            if below is not None:
                return below
        except Exception:  # a window closing under us
            continue
    return None


def windows(app):
    return [w for w in children(app) if showing(w)]


def window_with(app, role, name=None, match=None):
    for w in windows(app):
        if find(w, role, name, match) is not None:
            return w
    return None


def press(node):
    """Presses a button. A button that opens a modal window answers the call only when that
    window has closed, so a call that gets no answer in time has done its work all the same."""
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "ShowMenu"):
            try:
                action.doAction(i)
            except GLib.GError as error:
                if "Did not receive a reply" not in str(error):
                    raise
            return
    raise AssertionError("no press action on " + node.name)


def click(node):
    """A left click in the middle of `node`: the program's windows get activated only by the user."""
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    pyatspi.Registry.generateMouseEvent(extents.x + extents.width // 2, extents.y + extents.height // 2,
                                        pyatspi.MOUSE_B1C)


def key(keysym_name):
    """Presses and releases a key, as the keyboard gives it to the focused window."""
    keysym = {"Escape": 0xff1b}[keysym_name]
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.get_process_id() == pid and app.childCount > 0:
                return app
        except Exception:
            continue
    return None


def main():
    program, database = sys.argv[1], sys.argv[2]
    pyatspi.setTimeout(2000, 15000)
    work = tempfile.mkdtemp(prefix="blackbox-")
    os.makedirs(os.path.join(work, "Data"))
    shutil.copy(database, os.path.join(work, "Data", "standard.abs"))
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    proc = subprocess.Popen([program], cwd=work, env=env)
    try:
        app = wait_for("the program on the accessibility bus", lambda: application(proc.pid))

        # The main window's first activation asks who is testing; a click activates it.
        frame = wait_for("the main window", lambda: next(
            (w for w in windows(app) if w.getRole() == pyatspi.ROLE_FRAME), None))
        click(frame)

        # Log-on: the first tester, the Administrator (who has no password), then OK.
        logon = wait_for("the log-on dialog",
                         lambda: window_with(app, pyatspi.ROLE_LIST_ITEM, "Administrator"))
        press(find(logon, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        main_window = wait_for("the main window's new-sample button",
                               lambda: window_with(app, pyatspi.ROLE_PUSH_BUTTON, "Neue Probe"))
        wait_for("the log-on to close",
                 lambda: window_with(app, pyatspi.ROLE_LIST_ITEM, "Administrator") is None)

        # A new sample with only its number.
        press(find(main_window, pyatspi.ROLE_PUSH_BUTTON, "Neue Probe"))
        dialog = wait_for("the new-sample dialog",
                          lambda: window_with(app, pyatspi.ROLE_PUSH_BUTTON, "alle Felder neu eingeben"))
        find(dialog, pyatspi.ROLE_TEXT).queryEditableText().setTextContents(NUMBER)
        press(find(dialog, pyatspi.ROLE_PUSH_BUTTON, "alle Felder neu eingeben"))
        wait_for("the new-sample dialog to close",
                 lambda: window_with(app, pyatspi.ROLE_PUSH_BUTTON, "alle Felder neu eingeben") is None)

        # The same number again: refused, the dialog stays; Esc leaves it.
        press(find(main_window, pyatspi.ROLE_PUSH_BUTTON, "Neue Probe"))
        dialog = wait_for("the new-sample dialog again",
                          lambda: window_with(app, pyatspi.ROLE_PUSH_BUTTON, "alle Felder neu eingeben"))
        find(dialog, pyatspi.ROLE_TEXT).queryEditableText().setTextContents(NUMBER)
        press(find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Inhalte übernehmen"))
        refusal = wait_for("the refusal", lambda: window_with(app, pyatspi.ROLE_LABEL, "Dieser Name ist schon vergeben!"))
        press(find(refusal, pyatspi.ROLE_PUSH_BUTTON, "OK"))
        wait_for("the refusal to close",
                 lambda: window_with(app, pyatspi.ROLE_LABEL, "Dieser Name ist schon vergeben!") is None)
        assert window_with(app, pyatspi.ROLE_PUSH_BUTTON, "alle Felder neu eingeben"), "the dialog closed on a taken number"
        key("Escape")
        wait_for("Esc to close the new-sample dialog",
                 lambda: window_with(app, pyatspi.ROLE_PUSH_BUTTON, "alle Felder neu eingeben") is None)

        # The sample was stored when it was made: it is there even after a hard end.
        proc.kill()
        proc.wait(timeout=DEADLINE_S)

        with sqlite3.connect(os.path.join(work, "Data", "standard.abs")) as db:
            count = db.execute("SELECT COUNT(*) FROM skalen WHERE SkalaID = ?", (NUMBER,)).fetchone()[0]
        assert count == 1, "the database holds the new sample %d times" % count
        print("passed")
        return 0
    except AssertionError as failure:
        print("FAILED:", failure)
        return 1
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
