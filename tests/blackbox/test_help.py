"""The help pages as a user opens them: F1 over the main window shows the help window in
front, on the page about the program's windows; the window closes like any other."""

import unittest

import blackbox

DATA_WINDOWS = ("Proben-Nr.", "Messreihen", "Probenliste", "Grafik")
HELP_TITLE = "Info"
WINDOWS_PAGE_HEADING = "Fenster des Programms"


def help_text(program):
    """The text of the help window's page, or None while no help window shows it."""
    for window in program.windows(name=HELP_TITLE):
        # The read-only browser is exposed as a label with a text interface.
        page = blackbox.find(window, "label", into_bulky=True)
        if page is not None and blackbox.text_of(page):
            return blackbox.text_of(page)
    return None


class HelpPages(unittest.TestCase):
    def test_f1_over_the_main_window(self):
        with blackbox.Session() as session:
            program = session.start_program()
            blackbox.log_on(program)
            program.main_window()
            for title in DATA_WINDOWS:
                program.window(title)
            main, title = next((window, title) for window, title in program.client_windows()
                               if title not in DATA_WINDOWS)
            session.display.activate(main)
            program.press_key(title, "F1")
            text = blackbox.wait_until(lambda: help_text(program), 20, "the help window shows a page")
            self.assertIn(WINDOWS_PAGE_HEADING, text)
            help_window = blackbox.wait_until(
                lambda: next((window for window, title in program.client_windows() if title == HELP_TITLE), None), 10,
                "the help window is mapped")
            blackbox.wait_until(lambda: session.display.active_window() == help_window.id, 10,
                                "the help window is in front")
            session.display.ask_to_close(help_window)
            program.wait_gone(HELP_TITLE)
            program.close_main_window()
            program.wait_exit(10)


if __name__ == "__main__":
    unittest.main()
