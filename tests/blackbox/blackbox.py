"""Black-box tests of the built program: it runs as a user runs it, on a real X server
(Xvfb with a small window manager) in a working folder of its own, and the tests drive it
through its accessibility interface (AT-SPI): windows and controls by role and accessible
name, never by screen position.

Importing this module re-runs the test script inside a D-Bus session of its own, with a
runtime folder of its own, so that its accessibility bus is its own too; every Session has
its own display and working folder, so tests run in parallel. Children die with the test
(parent-death signal), whatever way it ends.

CTest passes the paths of the build through the environment: VG_PROGRAM (the program),
VG_STANDARD_DATABASE (the delivered database), VG_SIMBENCH_DEVICES (the bench simulators)
and VG_SIMBENCH_SQL (the bench's settings, plan and sample).
"""

import contextlib
import ctypes
import os
import shutil
import signal
import sqlite3
import struct
import subprocess
import tempfile
import time
import zlib

import sys
import warnings


def _run_in_own_bus_session():
    """Runs this test script again under dbus-run-session with a runtime folder of its
    own (the accessibility bus puts its socket there) and exits with its status."""
    if os.environ.get("VG_BLACKBOX_BUS"):
        return
    runtime = tempfile.mkdtemp(prefix="vg-blackbox-bus-")
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, VG_BLACKBOX_BUS="1")
    try:
        status = subprocess.call(["dbus-run-session", "--", sys.executable, *sys.argv], env=env)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    sys.exit(status)


_run_in_own_bus_session()

import gi  # noqa: E402

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402
import pyatspi  # noqa: E402
from Xlib import X, XK, Xatom, display as xdisplay, protocol  # noqa: E402
from Xlib.error import XError  # noqa: E402
from Xlib.ext import xtest  # noqa: E402

# pyatspi still calls the older names of the Atspi functions.
warnings.filterwarnings("ignore", category=DeprecationWarning)

SCREEN = (1280, 800)

# Roles whose children are cells or items: searched only when asked for.
_BULKY_ROLES = {"table", "tree table", "list", "tree"}


def env_path(name):
    value = os.environ.get(name)
    if not value:
        raise RuntimeError(f"{name} is not set: run the black-box tests through CTest")
    return value


def wait_until(condition, timeout, what):
    """Polls `condition` until it returns something true and returns that; fails with `what`
    when `timeout` seconds pass first. AT-SPI errors of windows that come and go count as
    not yet."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        _pump()
        try:
            result = condition()
            if result:
                return result
        except GLib.Error as error:
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last AT-SPI error: {last_error})" if last_error else ""
            raise AssertionError(f"not within {timeout} s: {what}{detail}")
        time.sleep(0.1)


def holds_for(condition, seconds, what):
    """Watches `condition` for `seconds` and fails with `what` as soon as it is false: the
    check that something does not happen (a second message, a move after the stop), which
    no wait on an event can give."""
    deadline = time.monotonic() + seconds
    while True:
        _pump()
        if not condition():
            raise AssertionError(f"no longer true within {seconds} s: {what}")
        if time.monotonic() >= deadline:
            return
        time.sleep(0.05)


def _pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def _die_with_parent():
    libc = ctypes.CDLL(None, use_errno=True)
    pr_set_pdeathsig = 1
    libc.prctl(pr_set_pdeathsig, signal.SIGKILL)


def start_child(args, **kwargs):
    """Starts a process that is killed when the test process dies."""
    return subprocess.Popen(args, preexec_fn=_die_with_parent, **kwargs)


def stop_child(process, timeout=5):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Display:
    """An Xvfb server of its own (the first free display number) with openbox managing its
    windows, as on a desktop: new windows are activated, closing asks the window. Without
    the window manager it is a bare X server, where nothing activates a window."""

    def __init__(self, window_manager=True):
        read_end, write_end = os.pipe()
        self.server = start_child(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        self.name = ":" + number.decode().strip()
        self.x = xdisplay.Display(self.name)
        self.root = self.x.screen().root
        self._activations = None
        self.manager = None
        if window_manager:
            self.manager = start_child(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=self.name),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            check = self.x.intern_atom("_NET_SUPPORTING_WM_CHECK")
            wait_until(lambda: self.root.get_full_property(check, X.AnyPropertyType), 20, "the window manager runs")

    def close(self):
        with contextlib.suppress(Exception):
            self.x.close()
        stop_child(self.manager)
        stop_child(self.server)

    def atom(self, name):
        return self.x.intern_atom(name)

    def client_windows(self, pid):
        """The top-level windows of process `pid` the window manager manages, as
        (window, title) pairs."""
        self.x.sync()
        listed = self.root.get_full_property(self.atom("_NET_CLIENT_LIST"), Xatom.WINDOW)
        windows = []
        for wid in (listed.value if listed else []):
            window = self.x.create_resource_object("window", wid)
            try:
                owner = window.get_full_property(self.atom("_NET_WM_PID"), Xatom.CARDINAL)
                if not owner or owner.value[0] != pid:
                    continue
                title = window.get_full_property(self.atom("_NET_WM_NAME"), self.atom("UTF8_STRING"))
                name = title.value.decode("utf-8", "replace") if title else ""
                windows.append((window, name))
            except Exception:  # a window that went while it was read
                continue
        return windows

    def frame(self, window):
        """The window's rectangle on screen with its frame, as (left, top, right, bottom)."""
        geometry = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        left, top = -origin.x, -origin.y
        extents = window.get_full_property(self.atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
        l, r, t, b = extents.value if extents else (0, 0, 0, 0)
        return (left - l, top - t, left + geometry.width + r, top + geometry.height + b)

    def stacking(self):
        """The managed windows' ids from the bottom of the stack to its top."""
        self.x.sync()
        stacked = self.root.get_full_property(self.atom("_NET_CLIENT_LIST_STACKING"), Xatom.WINDOW)
        return list(stacked.value) if stacked else []

    def active_window(self):
        """The id of the window the window manager has activated."""
        self.x.sync()
        active = self.root.get_full_property(self.atom("_NET_ACTIVE_WINDOW"), Xatom.WINDOW)
        return active.value[0] if active else None

    def activations(self):
        """How many times the window manager has made a window the active one since the first
        call (which starts the count at 0). Read before and after a click, it tells that the
        window manager has handled the click, however short the clicked window stayed active."""
        if self._activations is None:
            self.root.change_attributes(event_mask=X.PropertyChangeMask)
            self.x.sync()
            self._activations = 0
        active = self.atom("_NET_ACTIVE_WINDOW")
        while self.x.pending_events():
            event = self.x.next_event()
            if event.type == X.PropertyNotify and event.atom == active:
                self._activations += 1
        return self._activations

    def has_focus(self, window):
        """Whether the keyboard focus of the X server lies in `window` (or a child of it):
        where a key pressed now goes."""
        focus = self.x.get_input_focus().focus
        try:
            while not isinstance(focus, int) and focus.id != self.root.id:
                if focus.id == window.id:
                    return True
                focus = focus.query_tree().parent
        except XError:  # a window that went while it was asked
            pass
        return False

    def activate(self, window):
        """What a click on a window does: the window manager activates and raises it."""
        event = protocol.event.ClientMessage(
            window=window, client_type=self.atom("_NET_ACTIVE_WINDOW"), data=(32, [2, X.CurrentTime, 0, 0, 0]))
        self.root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.x.flush()

    def press_key(self, name):
        """Presses and releases a key (an X keysym name such as "Escape") on the keyboard,
        for the window that has the focus."""
        code = self.x.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(self.x, X.KeyPress, code)
        xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()

    def click(self, control, count=1):
        """`count` clicks of the left mouse button in the middle of a control (located by
        its accessible extents), for controls whose accessible action does not do what a
        click does (a tool button that drops down a menu, a double click on a figure)."""
        extents = control.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.root.warp_pointer(extents.x + extents.width // 2, extents.y + extents.height // 2)
        for _ in range(count):
            xtest.fake_input(self.x, X.ButtonPress, 1)
            xtest.fake_input(self.x, X.ButtonRelease, 1)
        self.x.sync()

    def ask_to_close(self, window):
        """What a window manager does when the user closes a window: WM_DELETE_WINDOW."""
        event = protocol.event.ClientMessage(
            window=window, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        self.x.flush()

    def screenshot(self, path):
        """Saves the whole screen as a PNG file."""
        width, height = SCREEN
        image = self.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        data = image.data
        rows = bytearray()
        for y in range(height):
            rows.append(0)
            line = data[y * width * 4:(y + 1) * width * 4]
            for x in range(width):
                blue, green, red = line[4 * x], line[4 * x + 1], line[4 * x + 2]
                rows += bytes((red, green, blue))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as png:
            png.write(b"\x89PNG\r\n\x1a\n")
            png.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
            png.write(chunk(b"IDAT", zlib.compress(bytes(rows), 6)))
            png.write(chunk(b"IEND", b""))


class WorkFolder:
    """A working folder with a fresh copy of the delivered database."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="vg-blackbox-")
        os.makedirs(os.path.join(self.path, "Data"))
        shutil.copy(env_path("VG_STANDARD_DATABASE"), self.database)

    @property
    def database(self):
        return os.path.join(self.path, "Data", "standard.abs")

    @property
    def settings_file(self):
        return os.path.join(self.path, "userforms.ini")

    def query(self, sql, *args):
        """Rows of a query on the database, read-only (the program must have ended or not
        hold the file)."""
        with contextlib.closing(sqlite3.connect(f"file:{self.database}?mode=ro", uri=True)) as db:
            return db.execute(sql, args).fetchall()

    @contextlib.contextmanager
    def connect(self):
        """The database open for writing, committed and closed at the end of the block
        (before the program starts)."""
        with contextlib.closing(sqlite3.connect(self.database)) as db:
            yield db
            db.commit()

    def apply_sql(self, path):
        with self.connect() as db, open(path, encoding="utf-8") as script:
            db.executescript(script.read())

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class Program:
    """The built program, started in `folder` on `display`."""

    def __init__(self, display, folder, env=None):
        self.display = display
        self.folder = folder
        self.log_path = os.path.join(folder.path, "program-output.txt")
        self._log = open(self.log_path, "wb")
        run_env = dict(os.environ, DISPLAY=display.name, QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        run_env.update(env or {})
        self.process = start_child([env_path("VG_PROGRAM")], cwd=folder.path, env=run_env,
                                   stdout=self._log, stderr=subprocess.STDOUT)
        self.pid = self.process.pid

    # --- the process ---------------------------------------------------------------------
    def running(self):
        return self.process.poll() is None

    def output(self):
        if not self._log.closed:
            self._log.flush()
        with open(self.log_path, "rb") as log:
            return log.read().decode("utf-8", "replace")

    def terminate(self):
        """SIGTERM, as a desktop log-out or a service stop sends it."""
        os.kill(self.pid, signal.SIGTERM)

    def interrupt(self):
        """SIGINT, as Ctrl-C in the terminal that started the program sends it."""
        os.kill(self.pid, signal.SIGINT)

    def kill(self):
        stop_child(self.process, timeout=2)
        self._log.close()

    # --- accessibility -------------------------------------------------------------------
    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is not None and app.get_process_id() == self.pid:
                app.clear_cache()
                return app
        return None

    def windows(self, role=None, name=None):
        """The showing top-level windows, optionally of one role and accessible name."""
        app = self.application()
        if app is None:
            return []
        found = []
        for index in range(app.childCount):
            window = app.getChildAtIndex(index)
            if window is None or not window.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if role is not None and window.getRoleName() != role:
                continue
            if name is not None and window.name != name:
                continue
            found.append(window)
        return found

    def window(self, name, role=None, timeout=20):
        """Waits for the showing top-level window called `name`."""
        return wait_until(lambda: next(iter(self.windows(role, name)), None), timeout,
                          f"window {name!r} shows")

    def wait_gone(self, name, timeout=20):
        wait_until(lambda: not self.windows(name=name), timeout, f"window {name!r} closes")

    def window_holding(self, role, name, timeout=20):
        """Waits for a showing top-level window that holds a control with `role` and `name`
        (a message box or question, whose title says nothing) and returns it."""
        def holding():
            return next((window for window in self.windows() if find(window, role, name) is not None), None)
        return wait_until(holding, timeout, f"a window with {role} {name!r} shows")

    def holds(self, role, name):
        """Whether a showing top-level window holds a control with `role` and `name`."""
        return any(find(window, role, name) is not None for window in self.windows())

    def answer(self, button, timeout=20):
        """Presses `button` in the message box or question that shows it and waits until
        that window has gone."""
        window = self.window_holding("push button", button, timeout)
        press_button(window, button)
        wait_until(lambda: not window.getState().contains(pyatspi.STATE_SHOWING), timeout,
                   f"the window with {button!r} closes")

    def wait_active(self, name, timeout=20):
        """Waits until the window titled `name` shows and has the keyboard, as a user looks
        before typing: the window manager has made it the active window, the X server's focus
        lies in it and the program itself counts it active. Returns its X window."""
        def active():
            window = next((window for window, title in self.client_windows()
                           if title == name and window.id == self.display.active_window()), None)
            if window is None or not self.display.has_focus(window):
                return None
            shown = self.windows(name=name)
            return window if any(w.getState().contains(pyatspi.STATE_ACTIVE) for w in shown) else None
        return wait_until(active, timeout, f"window {name!r} is active and has the keyboard")

    def press_key(self, name, key, timeout=20):
        """Presses `key` (an X keysym name such as "Escape") in the window titled `name`, once
        that window shows and has the keyboard."""
        self.wait_active(name, timeout)
        self.display.press_key(key)

    def wait_menu(self, item, timeout=20):
        """Waits until a dropped-down menu with `item` shows and returns it."""
        return wait_until(lambda: next((menu for menu in self.windows() if find(menu, "menu item", item) is not None),
                                       None), timeout, f"a menu with {item!r} shows")

    def main_window(self, timeout=30):
        return wait_until(lambda: next(iter(self.windows("frame")), None), timeout, "the main window shows")

    # --- the window manager's view -----------------------------------------------------
    def client_windows(self):
        return self.display.client_windows(self.pid)

    def close_main_window(self):
        """Closes the main window as a user does with the window manager's close button."""
        title = self.main_window().name
        for window, name in self.client_windows():
            if name == title:
                self.display.ask_to_close(window)
                return
        raise AssertionError(f"no X window titled {title!r}")

    def wait_exit(self, timeout):
        """Waits for the process to end; fails naming what is still on screen."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.running():
                return self.process.returncode
            time.sleep(0.1)
        shown = [name for _, name in self.client_windows()]
        raise AssertionError(f"the program still runs {timeout} s after the close; windows on screen: {shown}")


def find(root, role, name=None, showing=True, into_bulky=False):
    """The first descendant of `root` with `role` (and accessible `name`), depth first."""
    stack = [root]
    while stack:
        node = stack.pop()
        for index in range(node.childCount - 1, -1, -1):
            child = node.getChildAtIndex(index)
            if child is None:
                continue
            child_role = child.getRoleName()
            if child_role == role and (name is None or child.name == name) \
                    and (not showing or child.getState().contains(pyatspi.STATE_SHOWING)):
                return child
            if into_bulky or child_role not in _BULKY_ROLES:
                stack.append(child)
    return None


_accessibility_bus = None


def _accessibility_connection():
    global _accessibility_bus
    if _accessibility_bus is None:
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
                                  GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None)
        _accessibility_bus = Gio.DBusConnection.new_for_address_sync(
            reply.unpack()[0],
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
            None, None)
    return _accessibility_bus


def press(control, actions=("Press", "press", "click", "Toggle")):
    """Runs a control's press (or click) action, as a click with the mouse would, and
    returns at once: the command it starts may run for long (a whole measurement) while the
    test goes on watching. `actions`: the action names to look for, in order."""
    action = control.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    wanted = next((names.index(name) for name in actions if name in names), None)
    if wanted is None:
        raise AssertionError(f"{control.getRoleName()} {control.name!r} has no press action (only {names})")
    # Sent without waiting for the reply, which comes only once the command has returned.
    message = Gio.DBusMessage.new_method_call(control.app.bus_name, control.path, "org.a11y.atspi.Action", "DoAction")
    message.set_body(GLib.Variant("(i)", (wanted,)))
    message.set_flags(Gio.DBusMessageFlags.NO_REPLY_EXPECTED)
    connection = _accessibility_connection()
    connection.send_message(message, Gio.DBusSendMessageFlags.NONE)
    connection.flush_sync(None)


def press_button(window, name, timeout=20):
    """Waits for the enabled push button called `name` in `window` and presses it."""
    def ready():
        button = find(window, "push button", name)
        return button if button is not None and button.getState().contains(pyatspi.STATE_ENABLED) else None
    press(wait_until(ready, timeout, f"button {name!r} is enabled"))


def text_of(control):
    text = control.queryText()
    return text.getText(0, text.characterCount)


class SimBench:
    """The simulated bench: force gauge (COM 5), travel sensor (COM 6) and motor controller
    (COM 7) on pseudo-terminals, with their settings record, the tensile-test plan and a
    sample written into the session's database (the settings record alone when not
    `plan_and_sample`). Its log lists what the motor controller received and where the
    crosshead was."""

    def __init__(self, folder, plan_and_sample=True):
        self.log_path = os.path.join(folder.path, "simbench-devices.log")
        self.process = start_child([env_path("VG_SIMBENCH_DEVICES"), "--log", self.log_path],
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        ports = {}
        while len(ports) < 3:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("the bench simulators did not start")
            name, _, path = line.strip().partition("=")
            ports[name] = path
        plan_and_sample_sql = env_path("VG_SIMBENCH_SQL")
        folder.apply_sql(os.path.join(os.path.dirname(plan_and_sample_sql), "simbench-station.sql"))
        if plan_and_sample:
            folder.apply_sql(plan_and_sample_sql)
        self.env = {"VG_COM_5": ports["FORCE_TTY"], "VG_COM_6": ports["TRAVEL_TTY"], "VG_COM_7": ports["MOTOR_TTY"]}

    def events(self, kind=None, since=None):
        """(time in s since the epoch, event, detail) of the log, optionally of one kind
        and from a time on."""
        found = []
        with open(self.log_path, encoding="utf-8") as log:
            for line in log:
                parts = line.rstrip("\n").split("\t")
                if len(parts) != 3:
                    continue
                at, event, detail = float(parts[0]) / 1000.0, parts[1], parts[2]
                if (kind is None or event == kind) and (since is None or at >= since):
                    found.append((at, event, detail))
        return found

    def commands(self, since=None):
        return [detail for _, _, detail in self.events("command", since)]

    def replace_lines(self, device, replies):
        """The next streamed lines of `device` ("force" or "travel") are `replies` (bytes)
        instead, one a line; None lets one true line through."""
        for reply in replies:
            self.process.stdin.write(f"{device} {'-' if reply is None else reply.hex()}\n")
        self.process.stdin.flush()

    def travel_at(self, at):
        """The crosshead's position at time `at` (s since the epoch), as logged."""
        travel = 0.0
        for when, _, detail in self.events("position"):
            if when > at:
                break
            travel = float(detail)
        return travel

    def travel_mm(self):
        """The crosshead's position as last logged."""
        positions = self.events("position")
        return float(positions[-1][2]) if positions else 0.0

    def close(self):
        stop_child(self.process)


class Session:
    """One test's world: a display, a working folder, and what the test starts on them.
    Use as a context manager; everything started is stopped at the end."""

    def __init__(self, window_manager=True):
        self.display = Display(window_manager)
        self.folder = WorkFolder()
        self._programs = []
        self._benches = []

    def start_simbench(self, plan_and_sample=True):
        bench = SimBench(self.folder, plan_and_sample)
        self._benches.append(bench)
        return bench

    def start_program(self, env=None):
        program = Program(self.display, self.folder, env)
        self._programs.append(program)
        return program

    def __enter__(self):
        return self

    def __exit__(self, exc_type, exc, traceback):
        for program in self._programs:
            program.kill()
            if exc_type is not None:
                print(f"--- output of the program (pid {program.pid}):\n{program.output()[-6000:]}")
        for bench in self._benches:
            bench.close()
            if exc_type is not None:
                with open(bench.log_path, encoding="utf-8") as log:
                    print(f"--- bench log (last lines):\n{''.join(log.readlines()[-40:])}")
        self.display.close()
        if os.environ.get("VG_BLACKBOX_KEEP"):
            print(f"working folder kept: {self.folder.path}")
        else:
            self.folder.remove()


LOG_ON_TITLE = "Prüfer anmelden"
RUN_TITLE = "Messung"
# The type-1 controller's stop commands: ESC breaks the move, a blank resets.
STOP_COMMANDS = {r"\x1b", r"\x20"}
# Points that make a whole curve of the bench rather than a handful. The bench streams 50
# lines a second and its specimen breaks after about five seconds; the run takes one point a
# pass, so a sanitizer build on a machine busy with other tests records a fifth to a third of
# the lines (46 seen with ten runs side by side on two cores), an idle one nearly all.
WHOLE_CURVE_POINTS = 25
# A run that ends, however it ends, keeps at the least the points up to this many seconds
# before the end; and the travel the crosshead covers in a line period or two (1 mm/s), for
# comparing what was stored with where the crosshead was.
KEPT_UP_TO_S = 1.0
TRAVEL_SLACK_MM = 0.06


def log_on(program):
    """Logs the delivered tester on: the log-on dialog shows once, OK (no password)."""
    dialog = program.window(LOG_ON_TITLE, "dialog", timeout=60)
    press_button(dialog, "OK")
    program.wait_gone(LOG_ON_TITLE)


Atspi.set_timeout(10000, 60000)


def start_run(program):
    """Presses START in the measurement list; returns the run window."""
    press_button(program.window("Messreihen"), "START")
    return program.window(RUN_TITLE)


def assert_halted_by_stop(bench, since):
    """From `since` on, the controller received stop commands only (at least one), and the
    crosshead did not move once the first of them had arrived."""
    received = bench.commands(since=since)
    if not received:
        raise AssertionError("no stop command reached the motor controller")
    if not set(received) <= STOP_COMMANDS:
        raise AssertionError(f"after the stop the controller received {received}")
    halted_at = bench.events("command", since=since)[0][0]
    moved = bench.events("position", since=halted_at + 0.1)
    if moved:
        raise AssertionError(f"the crosshead moved on after the stop command: {moved[:5]}")


def assert_run_ended_by_stop(bench, started):
    """The run begun at `started` ended as the program itself stopped it: its last motion
    command was followed by stop commands only, and the crosshead did not move once the first
    of them had arrived. For stops the test does not cause, whose moment it only learns from
    a message that a busy machine may show late."""
    received = bench.events("command", since=started)
    last_motion = max((i for i, (_, _, detail) in enumerate(received) if detail not in STOP_COMMANDS),
                      default=-1)
    if last_motion + 1 == len(received):
        raise AssertionError(f"no stop command followed the run's last motion command: {received[-3:]}")
    assert_halted_by_stop(bench, received[last_motion + 1][0])


def open_from_settings_menu(program, item, window_title):
    """Drops down the main window's settings menu, chooses `item` and returns the window
    titled `window_title` that it opens."""
    program.display.click(find(program.main_window(), "push button", "Einstellungen"))
    press(find(program.wait_menu(item), "menu item", item))
    return program.window(window_title)


# --- Windows in front ------------------------------------------------------------------------
def overlap(first, second):
    """Whether two (left, top, right, bottom) rectangles share some area."""
    return first[0] < second[2] and second[0] < first[2] and first[1] < second[3] and second[1] < first[3]


def settled_new_windows(program, before, timeout=20, quiet=1.0):
    """Waits until the program shows X windows that were not in `before` (a set of ids) and
    no window has come or gone for `quiet` seconds; returns the new ones as {id: (window,
    title)}, empty when none came within `timeout` seconds."""
    deadline = time.monotonic() + timeout
    seen, since = None, time.monotonic()
    while True:
        _pump()
        current = {window.id: (window, title) for window, title in program.client_windows()}
        new = {wid: entry for wid, entry in current.items() if wid not in before}
        if seen is None or set(current) != seen:
            seen, since = set(current), time.monotonic()
        elif new and time.monotonic() - since >= quiet:
            return new
        if time.monotonic() >= deadline:
            return new
        time.sleep(0.1)


def covering(display, window, allowed=()):
    """The titles of the windows stacked above `window` whose frames overlap its frame,
    leaving out the ids in `allowed` (windows opened from it, such as its own dialogs)."""
    stack = display.stacking()
    if window.id not in stack:
        return ["(the window is not managed)"]
    mine = display.frame(window)
    found = []
    for wid in stack[stack.index(window.id) + 1:]:
        if wid in allowed:
            continue
        above = display.x.create_resource_object("window", wid)
        try:
            if overlap(display.frame(above), mine):
                title = above.get_full_property(display.atom("_NET_WM_NAME"), display.atom("UTF8_STRING"))
                found.append(title.value.decode("utf-8", "replace") if title else hex(wid))
        except Exception:  # a window that went while it was read
            continue
    return found


def title_bar(display, window):
    """The part of `window`'s title bar (left, top, right, bottom on the screen) that holds
    its title: the frame above the window, less the icon on its left and the buttons on its
    right."""
    left, top, right, _ = display.frame(window)
    client_top = -window.translate_coords(display.root, 0, 0).y
    return (left + 40, top, right - 80, client_top)


def click_in_sight(display, window, area):
    """Clicks `window` as a user clicks what they see of it: the point of `area` (left, top,
    right, bottom on the screen) nearest its middle that no window stacked above `window`
    covers. Fails when all of `area` is covered."""
    stack = display.stacking()
    above = [display.frame(display.x.create_resource_object("window", wid))
             for wid in stack[stack.index(window.id) + 1:]]
    left, top, right, bottom = area
    middle = ((left + right) // 2, (top + bottom) // 2)
    points = sorted(((x, y) for x in range(left, right, 5) for y in range(top, bottom, 5)),
                    key=lambda p: abs(p[0] - middle[0]) + abs(p[1] - middle[1]))
    for x, y in points:
        if not any(a[0] <= x < a[2] and a[1] <= y < a[3] for a in above):
            display.root.warp_pointer(x, y)
            xtest.fake_input(display.x, X.ButtonPress, 1)
            xtest.fake_input(display.x, X.ButtonRelease, 1)
            display.x.sync()
            return
    raise AssertionError(f"nothing of {area} is in sight")
