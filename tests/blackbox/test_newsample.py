"""The new-sample dialog as a tester meets it: the delivered tester logs on, makes a sample
from the main window's new-sample button, is refused a number that is taken (the dialog
stays) and leaves the dialog with Esc; the database, read after the program was killed,
holds the new sample once."""

import unittest

import blackbox

NUMBER = "BB-1"
MAKE_ALL = "alle Felder neu eingeben"
TAKEN = "Dieser Name ist schon vergeben!"


class NewSample(unittest.TestCase):
    def test_made_once_a_taken_number_refused_esc_leaves(self):
        with blackbox.Session() as session:
            program = session.start_program()
            blackbox.log_on(program)
            main = program.main_window()

            # A new sample with only its number.
            blackbox.press_button(main, "Neue Probe")
            dialog = program.window_holding("push button", MAKE_ALL)
            blackbox.find(dialog, "text").queryEditableText().setTextContents(NUMBER)
            blackbox.press_button(dialog, MAKE_ALL)
            blackbox.wait_until(lambda: not program.holds("push button", MAKE_ALL), 20, "the dialog closes")

            # The same number again: refused, the dialog stays; Esc leaves it.
            blackbox.press_button(main, "Neue Probe")
            dialog = program.window_holding("push button", MAKE_ALL)
            blackbox.find(dialog, "text").queryEditableText().setTextContents(NUMBER)
            blackbox.press_button(dialog, "Inhalte übernehmen")
            program.window_holding("label", TAKEN)
            program.answer("OK")
            self.assertTrue(program.holds("push button", MAKE_ALL), "the dialog closed on a taken number")
            program.press_key(dialog.name, "Escape")
            blackbox.wait_until(lambda: not program.holds("push button", MAKE_ALL), 20, "Esc closes the dialog")

            # The sample was stored when it was made: it is there even after a hard end.
            program.kill()
            count = session.folder.query("SELECT COUNT(*) FROM skalen WHERE SkalaID = ?", NUMBER)[0][0]
            self.assertEqual(count, 1)


if __name__ == "__main__":
    unittest.main()
