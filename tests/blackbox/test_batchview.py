"""The batch view as a user meets it: the delivered database with one sample of 30
measurements on a plan with limits, histogram on, laboratory functions on; the tester logs
on, the measurement list's batch button opens the modal batch view with the sample's
figures, Esc closes it, and so does its close button; the list stays usable between."""

import unittest

import blackbox

MEASUREMENTS = 30
VIEW = "Statistik"


def prepare(folder):
    """A plan, a sample and its measurements."""
    options = ["0"] * 80
    for position in (14, 15, 18):  # Show3s, Showhistogram, CheckMAX
        options[position - 1] = "1"
    with folder.connect() as db:
        db.execute("INSERT INTO MessArt (Code, Bezeichnung, Reihen, KurveNach, MaxL, MaxU) "
                   "VALUES (900, 'Blackbox', 1, ?, 9.5, 10.5)", ("".join(options),))
        db.execute("INSERT INTO skalen (MainID, SkalaID, MessArtCode, PrueferCode) VALUES (900, 'BB-1', 900, 1)")
        for i in range(1, MEASUREMENTS + 1):
            db.execute("INSERT INTO StatMat (MainID, MessungNr, LnrMessung, Max) VALUES (900, ?, ?, ?)",
                       (i, i, 10 + (i % 7 - 3) * 0.1))
        reserve = ((db.execute("SELECT Reserve FROM SetUpSt").fetchone()[0] or "") + "0" * 30)[:30]
        db.execute("UPDATE SetUpSt SET Reserve = ?", (reserve[:12] + "1" + reserve[13:],))  # laboratory functions


class BatchView(unittest.TestCase):
    def test_opens_from_the_list_and_closes_by_esc_and_by_its_button(self):
        with blackbox.Session() as session:
            prepare(session.folder)
            program = session.start_program()
            blackbox.log_on(program)
            listing = program.window("Messreihen")
            for close_by in ("Esc", "the close button"):
                with self.subTest(close_by=close_by):
                    blackbox.press_button(listing, "Charge")
                    view = program.window(VIEW, "dialog")
                    count = blackbox.wait_until(lambda: blackbox.find(view, "text", "Punkte"), 20, "the count")
                    self.assertEqual(blackbox.text_of(count), str(MEASUREMENTS))
                    self.assertIsNotNone(blackbox.find(view, "label", "Max"), "the histogram caption names no value")
                    if close_by == "Esc":
                        program.press_key(VIEW, "Escape")
                    else:
                        blackbox.press_button(view, "Schließen")
                    program.wait_gone(VIEW)
                    self.assertTrue(program.windows(name="Messreihen"), "the list went with the batch view")


if __name__ == "__main__":
    unittest.main()
