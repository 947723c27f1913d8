"""Log-on: while nobody is logged on, each activation of the main window opens the log-on
dialog once, and never a second one while it is open; the first comes also where no window
manager activates the main window (a bare X server)."""

import time
import unittest

import blackbox

RECURSION = "Recursive call detected"


class LogOn(unittest.TestCase):
    def test_first_log_on_without_window_manager(self):
        with blackbox.Session(window_manager=False) as session:
            program = session.start_program()
            blackbox.log_on(program)
            program.main_window()
            self.assertNotIn(RECURSION, program.output())

    def test_once_per_activation(self):
        with blackbox.Session() as session:
            display = session.display
            program = session.start_program()
            program.window(blackbox.LOG_ON_TITLE, "dialog", timeout=60)
            windows = {title: window for window, title in program.client_windows()}
            main = windows[program.main_window().name]
            dialogs_shown = []

            def watch_dialogs():
                """Counts the log-on dialogs on screen, ten times in a second."""
                for _ in range(10):
                    dialogs_shown.append(len(program.windows("dialog", blackbox.LOG_ON_TITLE)))
                    time.sleep(0.1)

            def activate_main():
                """The user clicks a data window, then the main window."""
                display.activate(windows["Messreihen"])
                display.activate(main)
                watch_dialogs()

            # Activations while the dialog is open open no second one.
            for _ in range(3):
                activate_main()
            self.assertEqual(set(dialogs_shown), {1})
            # Esc in the dialog closes it without a log-on; the next activation opens it
            # again, once. The key goes where the window manager has put the focus: the test
            # waits, as a user looks, until the dialog has it (under load the window manager
            # may still be working through the activations).
            program.press_key(blackbox.LOG_ON_TITLE, "Escape")
            program.wait_gone(blackbox.LOG_ON_TITLE)
            # The focus goes back to the main window as the dialog closes; that opens no
            # log-on: the dialog stays away until the user activates the main window.
            dialogs_shown.clear()
            watch_dialogs()
            self.assertEqual(set(dialogs_shown), {0})
            activate_main()
            dialog = program.window(blackbox.LOG_ON_TITLE, "dialog")
            self.assertLessEqual(max(dialogs_shown), 1)
            blackbox.press_button(dialog, "OK")
            program.wait_gone(blackbox.LOG_ON_TITLE)
            # Logged on: activations open no dialog.
            dialogs_shown.clear()
            activate_main()
            activate_main()
            self.assertEqual(set(dialogs_shown), {0})
            self.assertNotIn(RECURSION, program.output())


if __name__ == "__main__":
    unittest.main()
