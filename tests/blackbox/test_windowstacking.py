"""Every window in front: on the simulated bench with a measured sample, under a window manager,
in German and in English, every window and dialog that the main window's tool bar, its settings
and info menus, the sample header's captions, the graph's values button and the measurement
list open comes in front of the data windows (the graph and the sample list stay on top):
nothing stacked above it covers it, and after a click on a data window a click on it brings it
forward again; the run window does not wait for that click, it stays in front. Whatever else it
opens (a question on closing) is checked the same way, and a pane it closed comes back with its
tool-bar button.

The run window in front: while a run goes on, a click on the main window's backdrop, on the
graph, the measurement list or the sample list leaves the run window on top of the
program's windows, uncovered and with the keyboard, and Esc stops the run: the motor
controller gets nothing but stop commands.

Run through CTest (blackbox.py needs its paths): the harness of tests/blackbox."""

import os
import sys
import time
import unittest

import blackbox
from blackbox import find, press, wait_until

TEXTS = {
    1: {"log on": blackbox.LOG_ON_TITLE, "list": "Messreihen", "graph": "Grafik", "settings": "Einstellungen",
        "info": "Info über das Programm",
        "tool bar": ["Neue Probe", "Suchen und Archiv", "Datenbank öffnen", "Datenbank kopieren", "Drucken",
                     "Anmelden: anderen Prüfer wählen"],
        "graph buttons": ["Messwerte"],
        "list buttons": ["Charge", "Kurven", "Analyse", "Statistik", "Liste", "START",
                         "Messreihen der Probe als Excel-Tabelle exportieren", "Aktuelle Messung löschen"],
        "click": "Klick:", "run": "Messung", "stop": "Stopp",
        "pane buttons": {"Grafik": "Grafikfenster ein/aus", "Probenliste": "Probenliste ein/aus",
                         "Messreihen": "Messreihen ein/aus"}},
    2: {"log on": "Tester log-on", "list": "Measurement series", "graph": "Graph", "settings": "Settings",
        "info": "About the program",
        "tool bar": ["New sample", "Search and archive", "Open database", "Copy database", "Print",
                     "Log on: choose another tester"],
        "graph buttons": ["Values"],
        "list buttons": ["Batch", "Curves", "Analysis", "Statistics", "List", "START",
                         "Export the sample's measurements as a spreadsheet", "Delete the current measurement"],
        "click": "Click:", "run": "Measurement", "stop": "Stop",
        "pane buttons": {"Graph": "Graph window on/off", "Sample list": "Sample list on/off",
                         "Measurement series": "Measurement series on/off"}},
}

# The settings menu: scales, testers, customers, company address and options, verdict texts,
# interfaces, database maintenance, field captions; then the two languages.
SETTINGS_ITEMS_BEFORE_LANGUAGES = 8
MEASUREMENTS = 4
POINTS = 51


def slow_crosshead(folder):
    """The motor's speed factor a tenth of the bench's: the crosshead crawls, so that a run
    lasts the while a test looks at its window (at full speed the specimen breaks and the
    run ends within five seconds)."""
    with open(os.path.join(folder.path, "Motor.ini"), "w") as ini:
        ini.write("[Motor]\r\nSpeedPer1MMmin=3\r\n")


def prepare(folder, language):
    """The bench's sample SIM-0001 with a few measured curves, the texts in `language`."""
    slow_crosshead(folder)
    with open(folder.settings_file, "w") as ini:
        ini.write(f"[LastDir]\r\nLanguage={language}\r\n")
    with folder.connect() as db:
        main_id = db.execute("SELECT MainID FROM skalen WHERE SkalaID = 'SIM-0001'").fetchone()[0]
        db.execute("UPDATE skalen SET Datum = date('now'), Zeit = '10:00:00' WHERE MainID = ?", (main_id,))
        for n in range(1, MEASUREMENTS + 1):
            lnr = db.execute("INSERT INTO StatMat (MainID, MessungNr, LnrMessung, Anzahl, Max, Mittelwert, Min, "
                             "UrteilCode, PrueferCode, Datum, Zeit) VALUES (?, ?, ?, ?, ?, ?, ?, 1, 1, date('now'), "
                             "'10:00:00')", (main_id, n, n, POINTS, 450 + n, 200 + n, 5)).lastrowid
            db.executemany("INSERT INTO werte (MainID, LnrStatMat, LaufendeNr, Tiefe, Haerte) VALUES (?, ?, ?, ?, ?)",
                           [(main_id, lnr, i, i * 0.1, 90 * i * 0.1 + n) for i in range(1, POINTS + 1)])


class WindowsInFront(unittest.TestCase):
    language = 1

    def setUp(self):
        self.texts = TEXTS[self.language]
        self.problems = []
        self.checked = []

    # --- one opener ---------------------------------------------------------------------
    def known_windows(self):
        return {window.id for window, _ in self.program.client_windows()}

    def opened_since(self, before):
        """The program's windows that are not in `before` and not one of the windows that
        stand from the start (the data windows hide and show again around some commands)."""
        return {window.id: (window, title) for window, title in self.program.client_windows()
                if window.id not in before and title not in self.standing}

    def open_and_check(self, what, open_it):
        """Runs `open_it`, checks every window it brings (and what closing them brings) and
        closes them again; then brings back with its tool-bar button each pane it closed."""
        self.open_check_and_close(what, open_it)
        self.bring_back_panes(what)

    def bring_back_panes(self, what):
        """Presses the tool-bar button of each pane that stood at the start and is gone now;
        a pane that does not come back is a problem of `what`."""
        shown = {title for _, title in self.program.client_windows()}
        for title, button in self.texts["pane buttons"].items():
            if title in self.standing and title not in shown:
                press(find(self.main, "push button", button))
                try:
                    wait_until(lambda t=title: t in {name for _, name in self.program.client_windows()}, 10,
                               f"{title!r} comes back")
                except AssertionError:
                    self.problems.append(f"{what}: {title!r} does not come back with its tool-bar button")

    def open_check_and_close(self, what, open_it):
        """Runs `open_it`, checks every window it brings (and what closing them brings) and
        closes them again, so that only the windows that were there before are left."""
        before = self.known_windows()
        open_it()
        blackbox.settled_new_windows(self.program, before)
        if not self.opened_since(before):
            self.problems.append(f"{what}: no window opened")
            return
        for _ in range(12):
            new = self.opened_since(before)
            if not new:
                return
            self.check(what, new)
            self.wait_closed_or_answered(self.close_top(new), before, new)
            blackbox.settled_new_windows(self.program, before, timeout=3, quiet=0.8)
        self.problems.append(f"{what}: windows would not close: {[t for _, t in new.values()]}")

    def check(self, what, new):
        display = self.session.display
        stack = display.stacking()
        top_id = max(new, key=lambda wid: stack.index(wid) if wid in stack else -1)
        top, title = new[top_id]
        self.checked.append(f"{what} -> {title!r}")
        print(f"checking {what} -> {title!r}", file=sys.stderr, flush=True)
        covered = blackbox.covering(display, top)
        if covered:
            self.problems.append(f"{what}: {title!r} opens beneath {covered}")
            self.shoot(what)
            return
        # A click on the graph window and back: the window comes forward again.
        graphs = [window for window, name in self.program.client_windows() if name == self.texts["graph"]]
        if not graphs:
            if title == self.texts["run"]:
                self.problems.append(f"{what}: no graph window to click while the run window shows")
            return
        # (Over a modal window the window manager may keep the focus where it is.)
        activations = display.activations()
        display.activate(graphs[0])
        if title == self.texts["run"]:
            # A click on the graph hands the front and the keyboard back to the run window.
            try:
                wait_in_front_again(self.program, top, activations)
            except AssertionError:
                self.problems.append(f"{what}: {title!r} stays beneath {blackbox.covering(display, top)} "
                                     "or without the keyboard after a click on the graph")
                self.shoot(what)
            return
        try:
            wait_until(lambda: display.stacking()[-1] == graphs[0].id, 3, "the graph window comes forward")
        except AssertionError:
            pass
        display.activate(top)
        try:
            wait_until(lambda: not blackbox.covering(display, top), 5, f"{title!r} comes forward again")
        except AssertionError:
            self.problems.append(f"{what}: {title!r} stays beneath {blackbox.covering(display, top)} when clicked")
            self.shoot(what)

    def shoot(self, what):
        """A screenshot of the screen, when VG_SHOTS names a folder."""
        shots = os.environ.get("VG_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            name = "".join(c if c.isalnum() else "-" for c in what)
            self.session.display.screenshot(os.path.join(shots, f"front-{self.language}-{name}.png"))

    def close_top(self, new):
        """Closes the topmost of the windows `new` as a user would; returns its id."""
        display = self.session.display
        stack = display.stacking()
        top_id = max(new, key=lambda wid: stack.index(wid) if wid in stack else -1)
        window, title = new[top_id]
        if title == self.texts["log on"]:
            blackbox.press_button(self.program.window(title, "dialog"), "OK")
            return top_id
        run = self.program.windows(name=self.texts["run"])
        if title == self.texts["run"] and run:
            blackbox.press_button(run[0], self.texts["stop"])
            return top_id
        display.ask_to_close(window)
        return top_id

    def wait_closed_or_answered(self, closed, before, new):
        """Waits until the window `closed` is gone or a window came in answer (a question
        before it closes): on a busy machine a window may take seconds to close, and checked
        again meanwhile it would vanish under the check."""
        def settled():
            current = self.known_windows()
            return closed not in current or bool(set(self.opened_since(before)) - set(new))
        try:
            wait_until(settled, 20, "the closed window goes or a window answers")
        except AssertionError:
            pass  # checked and closed again in the next round

    # --- the walk -----------------------------------------------------------------------
    def test_every_window_comes_in_front(self):
        with blackbox.Session() as session:
            self.session = session
            bench = session.start_simbench()
            prepare(session.folder, self.language)
            self.program = program = session.start_program(bench.env)
            dialog = program.window(self.texts["log on"], "dialog", timeout=60)
            blackbox.press_button(dialog, "OK")
            program.wait_gone(self.texts["log on"])
            self.main = main = program.main_window()
            listing = program.window(self.texts["list"])
            graph = program.window(self.texts["graph"])
            self.standing = {title for _, title in program.client_windows()}

            for name in self.texts["tool bar"]:
                button = find(main, "push button", name)
                if button is None or not button.getState().contains(blackbox.pyatspi.STATE_ENABLED):
                    continue
                self.open_and_check(f"tool bar {name!r}", lambda b=button: press(b))

            # The settings menu's items before the two languages, chosen from the keyboard
            # as the menu drops down under the pointer.
            for position in range(1, SETTINGS_ITEMS_BEFORE_LANGUAGES + 1):
                self.open_and_check(f"settings menu item {position}",
                                    lambda n=position: self.choose(main, self.texts["settings"], n))
            # The info button opens the info window, its arrow the menu with the help pages.
            self.open_and_check("info button", lambda: self.session.display.click(find(main, "push button", self.texts["info"])))
            self.open_and_check("info menu: help", lambda: self.choose(main, self.texts["info"], 2, arrow=True))

            header = self.header_window()
            for caption in self.link_captions(header):
                self.open_and_check(f"header caption {caption.name!r}",
                                    lambda c=caption: session.display.click(c))

            self.open_buttons(graph, "graph button", self.texts["graph buttons"])
            self.open_buttons(listing, "list button", self.texts["list buttons"])

            print("checked:\n  " + "\n  ".join(self.checked), file=sys.stderr)
            self.assertFalse(self.problems, "\n".join(self.problems))

    def open_buttons(self, window, kind, names):
        """Presses each of the push buttons `names` of `window` and checks what it opens; a
        button that is not there or disabled is a problem."""
        for name in names:
            button = find(window, "push button", name)
            if button is None or not button.getState().contains(blackbox.pyatspi.STATE_ENABLED):
                self.problems.append(f"{kind} {name!r} is not there or disabled")
                continue
            self.open_and_check(f"{kind} {name!r}", lambda b=button: press(b))

    def choose(self, main, menu_button, position, arrow=False):
        """Drops down the menu of `menu_button` (by its arrow when `arrow`) and chooses its
        enabled item at `position` (from 1) with the arrow keys and Return."""
        display = self.session.display
        button = find(main, "push button", menu_button)
        if arrow:
            extents = button.queryComponent().getExtents(blackbox.pyatspi.DESKTOP_COORDS)
            display.root.warp_pointer(extents.x + extents.width - 4, extents.y + extents.height // 2)
            blackbox.xtest.fake_input(display.x, blackbox.X.ButtonPress, 1)
            blackbox.xtest.fake_input(display.x, blackbox.X.ButtonRelease, 1)
            display.x.sync()
        else:
            display.click(button)
        time.sleep(0.8)
        for _ in range(position):
            display.press_key("Down")
        display.press_key("Return")

    def header_window(self):
        def holding():
            for window in self.program.windows():
                if self.link_captions(window):
                    return window
            return None
        return wait_until(holding, 20, "the sample header shows")

    def link_captions(self, window):
        """The captions of `window` whose description says what a click on them opens."""
        return [label for label in self.descendants(window, "label")
                if (label.description or "").startswith(self.texts["click"])]

    @staticmethod
    def descendants(root, role):
        """Every descendant of `root` with `role`, in tree order."""
        found = []
        stack = [root]
        while stack:
            node = stack.pop(0)
            for index in range(node.childCount):
                child = node.getChildAtIndex(index)
                if child is None:
                    continue
                if child.getRoleName() == role:
                    found.append(child)
                stack.append(child)
        return found


class WindowsInFrontEnglish(WindowsInFront):
    language = 2


def run_window_in_front(program, run):
    """Whether the run window `run` (an X window) stands on top of the program's windows,
    no window covers it and the keyboard goes to it."""
    display = program.display
    mine = {window.id for window, _ in program.client_windows()}
    stacked = [wid for wid in display.stacking() if wid in mine]
    return bool(stacked) and stacked[-1] == run.id and not blackbox.covering(display, run) and display.has_focus(run)


def wait_in_front_again(program, run, activations):
    """Waits until the window manager has activated a window since it counted `activations`
    (a click has had its effect) and the run window `run` stands in front again, and sees
    that it stays there."""
    display = program.display
    wait_until(lambda: display.activations() > activations and run_window_in_front(program, run), 5,
               "the run window in front again")
    blackbox.holds_for(lambda: run_window_in_front(program, run), 1.0, "the run window stays in front")


class RunWindowInFront(unittest.TestCase):
    # What a click on each window hits: the main window's backdrop, the others' title bars.
    CLICKED = ("main window", "Grafik", "Messreihen", "Probenliste")

    def test_clicks_elsewhere_leave_the_run_window_in_front(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            slow_crosshead(session.folder)
            program = session.start_program(bench.env)
            blackbox.log_on(program)
            display = session.display
            for clicked in self.CLICKED:
                with self.subTest(clicked=clicked):
                    blackbox.start_run(program)
                    run = next(window for window, title in program.client_windows() if title == blackbox.RUN_TITLE)
                    wait_until(lambda: bench.travel_mm() > 0.05, 30, "the crosshead moves")
                    activations = display.activations()
                    self.click(program, clicked)
                    try:
                        wait_in_front_again(program, run, activations)
                    except AssertionError:
                        # The next click gets a run of its own.
                        blackbox.press_button(program.window(blackbox.RUN_TITLE), "Stopp")
                        program.wait_gone(blackbox.RUN_TITLE, 30)
                        raise
                    finally:
                        self.shoot(display, clicked)
                    stopped_at = time.time()
                    display.press_key("Escape")
                    program.wait_gone(blackbox.RUN_TITLE, 30)
                    time.sleep(1.5)   # anything still on its way reaches the controller
                    blackbox.assert_halted_by_stop(bench, stopped_at)
            program.close_main_window()
            program.wait_exit(10)

    @staticmethod
    def click(program, clicked):
        display = program.display
        if clicked == "main window":
            main = program.main_window()
            backdrop = find(main, "image").queryComponent().getExtents(blackbox.pyatspi.DESKTOP_COORDS)
            window = next(window for window, title in program.client_windows() if title == main.name)
            area = (backdrop.x, backdrop.y, backdrop.x + backdrop.width, backdrop.y + backdrop.height)
        else:
            window = next(window for window, title in program.client_windows() if title == clicked)
            area = blackbox.title_bar(display, window)
        blackbox.click_in_sight(display, window, area)

    @staticmethod
    def shoot(display, clicked):
        """A screenshot of the screen, when VG_SHOTS names a folder."""
        shots = os.environ.get("VG_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            display.screenshot(os.path.join(shots, f"run-in-front-after-{clicked.replace(' ', '-')}.png"))


if __name__ == "__main__":
    unittest.main()
