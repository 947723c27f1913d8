"""Panes come back, on the simulated bench's sample before its first measurement, in German
and in English: the maintenance dialog closes the graph and the sample list, and their
tool-bar buttons bring them back; "Graph drucken" on the sample without a measurement says
there is nothing to print and leaves every pane in sight; after a first measurement, the print
menu's batch job closes the graph and the measurement list while it prints and shows them
again when the menu closes. Afterwards each pane's button takes its pane away and brings it back.

Run through CTest (blackbox.py needs its paths): the harness of tests/blackbox."""

import os
import time
import unittest

import blackbox
from blackbox import find, press, wait_until

# The settings menu: scales, testers, customers, company address and options, verdict texts,
# interfaces, database maintenance.
MAINTENANCE_ITEM = 7

TEXTS = {
    1: {"log on": blackbox.LOG_ON_TITLE, "settings": "Einstellungen", "maintenance": "Systemfunktionen",
        "print": "Drucken", "run": "Messung", "batch": "Chargenprotokoll drucken", "back": "zurück", "print graph": "Graph drucken",
        "nothing to print": "Es gibt nichts zu drucken: Die aktuelle Messung hat keine Messwerte, "
                            "oder die Probe hat noch keine Messung.",
        "panes": {"Grafik": "Grafikfenster ein/aus", "Probenliste": "Probenliste ein/aus",
                  "Messreihen": "Messreihen ein/aus"}},
    2: {"log on": "Tester log-on", "settings": "Settings", "maintenance": "System functions",
        "print": "Print", "run": "Measurement", "batch": "Print the batch protocol", "back": "back", "print graph": "Print graph",
        "nothing to print": "There is nothing to print: the current measurement has no measured values, "
                            "or the sample has no measurement yet.",
        "panes": {"Graph": "Graph window on/off", "Sample list": "Sample list on/off",
                  "Measurement series": "Measurement series on/off"}},
}


def in_sight(program, title):
    """Whether the program's window titled `title` is on the screen: managed by the window
    manager and not minimised."""
    display = program.display
    hidden = display.atom("_NET_WM_STATE_HIDDEN")
    for window, name in program.client_windows():
        if name == title:
            try:
                state = window.get_full_property(display.atom("_NET_WM_STATE"), blackbox.Xatom.ATOM)
            except blackbox.XError:  # the window went between the listing and this read
                return False
            return not state or hidden not in state.value
    return False


class PanesComeBack(unittest.TestCase):
    language = 1

    def test_closed_panes_come_back_with_their_buttons(self):
        texts = TEXTS[self.language]
        graph, samples, series = texts["panes"]
        with blackbox.Session() as session:
            bench = session.start_simbench()
            with open(session.folder.settings_file, "w", encoding="utf-8") as ini:
                ini.write(f"[LastDir]\r\nLanguage={self.language}\r\n[Print]\r\nPdfFolder=printed\r\n")
            program = session.start_program(bench.env)
            blackbox.press_button(program.window(texts["log on"], "dialog", timeout=60), "OK")
            program.wait_gone(texts["log on"])
            main = program.main_window()
            self.program = program
            self.wait_in_sight(texts["panes"])

            # The maintenance dialog closes the graph and the sample list, and leaves them closed.
            before = {window.id for window, _ in program.client_windows()}
            # Chosen from the keyboard as the settings menu drops down under the pointer.
            session.display.click(find(main, "push button", texts["settings"]))
            time.sleep(0.8)
            for _ in range(MAINTENANCE_ITEM):
                session.display.press_key("Down")
            session.display.press_key("Return")
            maintenance = blackbox.settled_new_windows(program, before)
            self.assertEqual([title for _, title in maintenance.values()], [texts["maintenance"]])
            wait_until(lambda: not in_sight(program, graph) and not in_sight(program, samples), 20,
                       "the maintenance dialog closes the graph and the sample list")
            for window, _ in maintenance.values():
                session.display.ask_to_close(window)
            wait_until(lambda: not any(wid in maintenance for wid, _ in
                                       ((w.id, t) for w, t in program.client_windows())), 20,
                       "the maintenance dialog closes")
            for title in (graph, samples):
                press(find(main, "push button", texts["panes"][title]))
            self.wait_in_sight([graph, samples])
            self.shoot("after-maintenance")

            # Nothing to print for the sample without a measurement: said so, and no pane moves.
            blackbox.press_button(program.window(graph), texts["print graph"])
            program.window_holding("label", texts["nothing to print"])
            self.shoot("nothing-to-print")
            program.answer("OK")
            self.wait_in_sight(texts["panes"])

            # A first measurement, which the print menu needs.
            blackbox.press_button(program.window(series), "START")
            program.window(texts["run"], timeout=30)
            wait_until(lambda: bench.travel_mm() > 1.0, 30, "the crosshead moves")
            program.wait_gone(texts["run"], 90)

            # The print menu's batch job prints with the graph and the measurement list closed;
            # the menu shows them again when it closes.
            blackbox.press_button(main, texts["print"])
            menu = program.window_holding("push button", texts["batch"])
            blackbox.press_button(menu, texts["batch"])
            printed = os.path.join(session.folder.path, "printed")
            wait_until(lambda: os.path.isdir(printed) and os.listdir(printed), 60, "the batch protocol is printed")
            blackbox.press_button(menu, texts["back"])
            self.wait_in_sight(texts["panes"])

            # Each pane's button takes it away and brings it back.
            for title, button in texts["panes"].items():
                press(find(main, "push button", button))
                wait_until(lambda t=title: not in_sight(program, t), 20, f"{title!r} goes with its button")
                press(find(main, "push button", button))
                self.wait_in_sight([title])
            program.close_main_window()
            program.wait_exit(10)

    def shoot(self, what):
        """A screenshot of the screen, when VG_SHOTS names a folder."""
        shots = os.environ.get("VG_SHOTS")
        if shots:
            os.makedirs(shots, exist_ok=True)
            self.program.display.screenshot(os.path.join(shots, f"panes-{self.language}-{what}.png"))

    def wait_in_sight(self, titles):
        for title in titles:
            wait_until(lambda t=title: in_sight(self.program, t), 20, f"{title!r} is in sight")


class PanesComeBackEnglish(PanesComeBack):
    language = 2


if __name__ == "__main__":
    unittest.main()
