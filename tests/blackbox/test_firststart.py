"""The first start on the delivered database, as a new user sees it: one log-on dialog,
the delivered tester logs on without a password, then the main window with its tool bar
and the data windows."""

import unittest

import blackbox


class FirstStart(unittest.TestCase):
    def test_log_on_then_main_window_and_data_windows(self):
        with blackbox.Session() as session:
            program = session.start_program()
            dialog = program.window(blackbox.LOG_ON_TITLE, "dialog", timeout=60)
            self.assertEqual(len(program.windows("dialog", blackbox.LOG_ON_TITLE)), 1)
            blackbox.press_button(dialog, "OK")
            program.wait_gone(blackbox.LOG_ON_TITLE)
            main = program.main_window()
            self.assertIsNotNone(blackbox.find(main, "push button", "Beenden"))
            for title in ("Messreihen", "Probenliste", "Grafik"):
                program.window(title)


if __name__ == "__main__":
    unittest.main()
