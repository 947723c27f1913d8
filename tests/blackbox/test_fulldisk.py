"""A disk that fills up in the middle of a run on the simulated bench ends the run as a lost
device ends it: the crosshead halts, one message says that the disk is full and which points
are kept, the database stays intact, and the next start with room on the disk evaluates and
judges the kept points. On a real full disk (a small tmpfs) that one message is all: the
close, which cannot write the settings file beside the database either, adds no second one;
nor does it after a protocol printed as PDF onto that disk has told the full disk.

The full disk is the program's file size limit (RLIMIT_FSIZE), lowered once it has logged on
to a little above what the database's journal holds then: a write past it fails as on a
full disk (the program is started with SIGXFSZ ignored, so the write reports the error
instead of the signal ending the process). It needs no root, unlike a small tmpfs; the limit
holds for every file the program writes, so its close cannot write the journal back into the
database either, which the next start does."""

import os
import re
import resource
import shutil
import stat
import subprocess
import tempfile
import time
import unittest

import blackbox
import test_protocol
from test_interruptedrun import FINISHED, SAMPLE, message_boxes

# Room left in the journal: the start of the run and about two seconds of its points.
ROOM_BYTES = 72 * 1024

STORAGE_FAILED = re.compile(r"Die Datenbank \"[^\"]*standard\.abs\" kann nicht weiter wachsen: Der Datenträger ist voll\."
                            r".*\nDie Messung wurde beendet\. Gespeichert sind (\d+) Messpunkte der Messung 1 von "
                            r"Probe (\S+); sie wird beim nächsten Start des Programms ausgewertet\.", re.S)


def start_ignoring_sigxfsz(session, env):
    """Starts the program through a shell that ignores SIGXFSZ; exec keeps the process and
    the ignored signal."""
    wrapper = os.path.join(session.folder.path, "ignore-sigxfsz.sh")
    with open(wrapper, "w", encoding="utf-8") as script:
        script.write("#!/bin/sh\ntrap '' XFSZ\nexec \"$VG_WRAPPED_PROGRAM\"\n")
    os.chmod(wrapper, stat.S_IRWXU)
    program_path = os.environ["VG_PROGRAM"]
    os.environ["VG_PROGRAM"] = wrapper
    try:
        return session.start_program(dict(env, VG_WRAPPED_PROGRAM=program_path))
    finally:
        os.environ["VG_PROGRAM"] = program_path


class TmpfsFolder(blackbox.WorkFolder):
    """A working folder on a tmpfs of its own, `megabytes` big, holding a copy of `source`'s
    database; `fill(room)` then leaves only `room` bytes free, as on a full disk."""

    def __init__(self, source, megabytes):
        self.path = tempfile.mkdtemp(prefix="vg-blackbox-tmpfs-")
        self.mounted = subprocess.call(["mount", "-t", "tmpfs", "-o", f"size={megabytes}m", "tmpfs", self.path],
                                       stderr=subprocess.DEVNULL) == 0
        if self.mounted:
            os.makedirs(os.path.join(self.path, "Data"))
            shutil.copy(source.database, self.database)

    def fill(self, room):
        free = os.statvfs(self.path)
        with open(os.path.join(self.path, "filler"), "wb") as filler:
            filler.write(b"\0" * max(free.f_bavail * free.f_frsize - room, 0))

    def remove(self):
        if self.mounted:
            subprocess.call(["umount", "-l", self.path])
        shutil.rmtree(self.path, ignore_errors=True)


def stacking_of(program):
    """The titles of the program's windows from the bottom of the stack to its top."""
    titles = {window.id: name for window, name in program.client_windows()}
    return [titles[wid] for wid in program.display.stacking() if wid in titles]


class FullDisk(unittest.TestCase):
    def test_full_disk_mid_run(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            program = start_ignoring_sigxfsz(session, bench.env)
            blackbox.log_on(program)
            journal = session.folder.database + "-wal"
            used = os.path.getsize(journal) if os.path.exists(journal) else 0
            limit = used + ROOM_BYTES
            resource.prlimit(program.pid, resource.RLIMIT_FSIZE, (limit, limit))
            started_at = time.time()
            blackbox.start_run(program)

            box = program.window("VandorGraphM", "alert", timeout=30)
            texts = message_boxes(program)
            self.assertEqual(len(texts), 1, texts)
            match = STORAGE_FAILED.fullmatch(texts[0])
            self.assertIsNotNone(match, texts[0])
            self.assertEqual(match.group(2), SAMPLE)
            stored = int(match.group(1))
            self.assertGreater(stored, 10)
            # Above the windows that stay on top (the run window, the graph), not behind them.
            on_top = stacking_of(program)
            for window in (blackbox.RUN_TITLE, "Grafik"):
                self.assertGreater(on_top.index("VandorGraphM"), on_top.index(window), on_top)
            # The run has ended: the crosshead halted before the break; the run window goes
            # with the message.
            time.sleep(1.0)
            blackbox.assert_run_ended_by_stop(bench, started_at)
            self.assertLess(bench.travel_mm(), 4.0)
            blackbox.press_button(box, "OK")
            program.wait_gone(blackbox.RUN_TITLE, 30)
            blackbox.holds_for(lambda: message_boxes(program) == [], 1.0, "no second message")

            program.close_main_window()
            program.wait_exit(10)
            self.assertEqual(session.folder.query("PRAGMA integrity_check"), [("ok",)])

            # With room on the disk again, the next start evaluates and judges what was kept.
            program = session.start_program(bench.env)
            shown = blackbox.wait_until(lambda: message_boxes(program), 60, "the message of the interrupted run")
            self.assertEqual(len(shown), 1, shown)
            match = FINISHED.fullmatch(shown[0])
            self.assertIsNotNone(match, shown[0])
            self.assertEqual((int(match.group(1)), match.group(2)), (1, SAMPLE))
            kept = int(match.group(3))
            self.assertGreaterEqual(kept, stored)
            blackbox.press_button(program.windows("alert")[0], "OK")
            blackbox.log_on(program)
            program.close_main_window()
            self.assertEqual(program.wait_exit(10), 0)

            self.assertEqual(session.folder.query("PRAGMA integrity_check"), [("ok",)])
            lnr, count, verdict = session.folder.query("SELECT Lnr, Anzahl, UrteilCode FROM StatMat")[0]
            self.assertEqual(count, kept)
            self.assertEqual(session.folder.query("SELECT COUNT(*) FROM werte WHERE LnrStatMat = ?", lnr), [(kept,)])
            self.assertIn(verdict, (1, 2))


    def test_full_tmpfs_mid_run_tells_once(self):
        with blackbox.Session() as session:
            bench = session.start_simbench()
            folder = TmpfsFolder(session.folder, 64)
            try:
                if not folder.mounted:
                    self.skipTest("no right to mount a tmpfs")
                program = blackbox.Program(session.display, folder, bench.env)
                try:
                    self.full_disk_mid_run(program, folder, bench)
                finally:
                    program.kill()
            finally:
                folder.remove()

    def full_disk_mid_run(self, program, folder, bench):
        blackbox.log_on(program)
        folder.fill(ROOM_BYTES)
        blackbox.start_run(program)
        box = program.window("VandorGraphM", "alert", timeout=30)
        texts = message_boxes(program)
        self.assertEqual(len(texts), 1, texts)
        self.assertIsNotNone(STORAGE_FAILED.fullmatch(texts[0]), texts[0])
        blackbox.press_button(box, "OK")
        program.wait_gone(blackbox.RUN_TITLE, 30)
        time.sleep(1.0)
        self.assertEqual(message_boxes(program), [], "a second message")
        # The close cannot write userforms.ini beside the database on the same full disk;
        # the user knows that the disk is full, so the close ends without a second box.
        program.close_main_window()
        self.assertEqual(program.wait_exit(10), 0, program.output())


    def test_full_tmpfs_export_then_close_tells_once(self):
        # The protocol printed into the PDF folder on the full disk says so; the close, which
        # cannot write the settings beside it on the same disk, adds no second box.
        with blackbox.Session() as session:
            folder = TmpfsFolder(session.folder, 64)
            try:
                if not folder.mounted:
                    self.skipTest("no right to mount a tmpfs")
                test_protocol.prepare(folder)
                program = blackbox.Program(session.display, folder)
                try:
                    blackbox.log_on(program)
                    folder.fill(0)
                    blackbox.press_button(program.window("Grafik"), test_protocol.PRINT_GRAPH)
                    preview = program.window(test_protocol.PREVIEW)
                    blackbox.press_button(preview, "Drucken")
                    box = program.window("VandorGraphM", "alert", timeout=30)
                    texts = message_boxes(program)
                    self.assertEqual(len(texts), 1, texts)
                    self.assertIn(os.path.join(folder.path, "printed"), texts[0])
                    self.assertIn("der Datenträger ist voll", texts[0])
                    blackbox.press_button(box, "OK")
                    blackbox.wait_until(lambda: not message_boxes(program), 20, "the message closes")
                    program.press_key(test_protocol.PREVIEW, "Escape")
                    program.wait_gone(test_protocol.PREVIEW)
                    program.close_main_window()
                    blackbox.wait_until(lambda: not program.running() or message_boxes(program), 20,
                                        "the program ends")
                    self.assertEqual(message_boxes(program) if program.running() else [], [], "a second message")
                    self.assertEqual(program.wait_exit(10), 0, program.output())
                finally:
                    program.kill()
            finally:
                folder.remove()


if __name__ == "__main__":
    unittest.main()
