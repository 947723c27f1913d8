"""A control byte inside an instrument's number makes the reply no reading, on the simulated
bench through the real program: the force gauge and the travel sensor (both streaming one
value a line, ended by CR) send, in the middle of a run, replies with each control byte at
several places inside their number. None of them becomes a point of the curve (gluing the
digits around the byte would give a force or a travel far beyond what the bench can show);
the runs go on as for any reply that is no number (the line is read again) and end at the
specimen's break, stored and judged."""

import time
import unittest

import blackbox

# Every control byte but CR: CR ends the bench instruments' lines, so inside a number it
# makes two lines, which is what the device said.
CONTROL_BYTES = [byte for byte in range(0x20) if byte != 0x0D] + [0x7F]

# The numbers the instruments send with a control byte inside, and where it goes (after
# that many characters). Glued, they would be 777.77 N and 88.888 mm.
FORCE_TEXT = b"777.77"
TRAVEL_TEXT = b"88.888"
PLACES = (1, 3, 4, 5)
# One run per place: each bad reply twice (so that the program's reading, which takes one
# line of the stream per pass, meets it), then one true line; 32 bytes take 1.9 s of the 5 s
# until the break, which leaves a busy machine's test seconds to start sending them after the
# crosshead has set off, and the run enough true lines for a whole curve.
RUNS = tuple((place,) for place in PLACES)
BAD_REPEATS = 2

FORCE_CEILING_N = 600.0    # the strongest specimen peaks near 505 N
TRAVEL_CEILING_MM = 11.0   # the test moves 10 mm


def with_byte(text, place, byte):
    return text[:place] + bytes((byte,)) + text[place:] + b"\r"


def replies(text, places):
    lines = []
    for place in places:
        for byte in CONTROL_BYTES:
            lines += [with_byte(text, place, byte)] * BAD_REPEATS + [None]
    return lines


class ReplyBytes(unittest.TestCase):
    def test_control_bytes_inside_the_number(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            program = session.start_program(bench.env)
            blackbox.log_on(program)
            for run, places in enumerate(RUNS, start=1):
                blackbox.start_run(program)
                blackbox.wait_until(lambda: bench.travel_mm() > 0.2, 30, f"run {run}: the crosshead moves")
                bench.replace_lines("force", replies(FORCE_TEXT, places))
                bench.replace_lines("travel", replies(TRAVEL_TEXT, places))
                blackbox.wait_until(lambda: bench.commands().count("R0") >= run, 60,
                                    f"run {run}: the crosshead is sent back after the break")
                program.wait_gone(blackbox.RUN_TITLE, 30)
                blackbox.wait_until(lambda: abs(bench.travel_mm()) < 0.01, 30, f"run {run}: back at zero")
            program.close_main_window()
            program.wait_exit(10)

            replaced = bench.events("replaced")
            expected = sum(len(places) for places in RUNS) * len(CONTROL_BYTES) * BAD_REPEATS * 2
            self.assertEqual(len(replaced), expected, "every bad reply went out")
            # Each run's bad replies went out before its break sent the crosshead back.
            returns = [at for at, _, detail in bench.events("command") if detail == "R0"]
            self.assertEqual(len(returns), len(RUNS))
            sent = 0
            for places, returned_at in zip(RUNS, returns):
                sent += len(places) * len(CONTROL_BYTES) * BAD_REPEATS * 2
                self.assertLess(replaced[sent - 1][0], returned_at)

            measurements = session.folder.query(
                "SELECT Lnr, MessungNr, Max, UrteilCode FROM StatMat ORDER BY MessungNr")
            self.assertEqual([row[1] for row in measurements], list(range(1, len(RUNS) + 1)))
            for lnr, number, maximum, verdict in measurements:
                count, top_force, top_travel = session.folder.query(
                    "SELECT COUNT(*), MAX(Haerte), MAX(Tiefe) FROM werte WHERE LnrStatMat = ?", lnr)[0]
                self.assertLess(top_force, FORCE_CEILING_N, f"measurement {number}: a glued force was stored")
                self.assertLess(top_travel, TRAVEL_CEILING_MM, f"measurement {number}: a glued travel was stored")
                # The run went on through the bad replies to the break near 5 mm.
                self.assertGreater(count, 60, f"measurement {number}: points")
                self.assertGreater(top_travel, 4.0, f"measurement {number}: travel reached")
                self.assertTrue(410 < maximum < 510, f"measurement {number}: Max {maximum}")
                self.assertEqual(verdict, 1 if 440 <= maximum <= 470 else 2, f"measurement {number}: Max {maximum}")


if __name__ == "__main__":
    unittest.main()
