"""The README's first start, followed step by step through the built program on the
delivered database with the simulated bench's station alone (no plan, no sample): log on,
a first plan from the sample header's caption "Prüfplan", a first sample from the tool bar,
its plan chosen in the header, START; the run ends by the plan's stop time and the database
holds the measurement with its curve.

Run through CTest (blackbox.py needs its paths): the harness of tests/blackbox."""

import time
import unittest

import blackbox
from blackbox import find, press_button, text_of, wait_until

PLAN = "Zugversuch"
SAMPLE = "P-0001"
MAKE_ALL = "alle Felder neu eingeben"
EDITOR = "Prüfpläne bearbeiten"


def descendants(root, role):
    """The showing descendants of `root` with `role`, in tree order."""
    found, queue = [], [root]
    while queue:
        node = queue.pop(0)
        for index in range(node.childCount):
            child = node.getChildAtIndex(index)
            if child is None:
                continue
            if child.getRoleName() == role and child.getState().contains(blackbox.pyatspi.STATE_SHOWING):
                found.append(child)
            if child.getRoleName() != "table":
                queue.append(child)
    return found


def texts_after(root, role, name, count):
    """The `count` edits that follow the control `role` `name` among its siblings."""
    for control in descendants(root, role):
        if control.name != name:
            continue
        parent = control.parent
        siblings = [parent.getChildAtIndex(i) for i in range(parent.childCount)]
        edits = [s for s in siblings[siblings.index(control) + 1:] if s is not None and s.getRoleName() == "text"]
        if len(edits) >= count:
            return edits[:count]
    raise AssertionError(f"no {count} edits after {role} {name!r}")


def text_after(root, caption):
    """The edit that follows the label `caption` among its siblings."""
    return texts_after(root, "label", caption, 1)[0]


class ReadmeFirstStart(unittest.TestCase):
    def choose(self, combo, typed):
        """Drops the box down, types the start of the entry and takes it, as a user does."""
        self.display.click(combo)
        time.sleep(0.8)
        for key in typed:
            self.display.press_key(key)
        self.display.press_key("Return")
        time.sleep(0.5)

    def type_into(self, edit, text):
        # A page chosen through the accessibility bus may still be laid out when the click
        # comes through the X server, and the keys would go elsewhere: the click is repeated
        # until the edit has the keyboard.
        def has_keyboard():
            if edit.getState().contains(blackbox.pyatspi.STATE_FOCUSED):
                return True
            self.display.click(edit)
            time.sleep(0.3)
            return False

        wait_until(has_keyboard, 20, f"the edit takes the keys for {text!r}")
        self.display.press_key("End")
        for _ in range(len(text_of(edit))):
            self.display.press_key("BackSpace")
        for key in text:
            self.display.press_key(key)
        self.display.press_key("Tab")
        # Keys travel through the X server, a button press through the accessibility bus:
        # the next press waits until the edit shows the whole number typed (in the field's
        # format once left: "0" shows as "0.00").
        wait_until(lambda: number_in(text_of(edit)) == float(text), 20, f"the edit shows {text!r}")

    def test_readme_steps_to_a_stored_measurement(self):
        with blackbox.Session() as session:
            self.display = session.display
            bench = session.start_simbench(plan_and_sample=False)
            program = session.start_program(bench.env)
            blackbox.log_on(program)
            main = program.main_window()
            header = program.window("Proben-Nr.")

            # 1. A first plan, from the header's caption "Prüfplan".
            caption = find(header, "label", "Prüfplan")
            self.assertTrue(caption.description.startswith("Klick:"), caption.description)
            session.display.click(caption)
            editor = program.window(EDITOR)
            press_button(editor, "neu")
            dialog = program.window_holding("push button", MAKE_ALL)
            find(dialog, "text").queryEditableText().setTextContents(PLAN)
            press_button(dialog, MAKE_ALL)
            wait_until(lambda: not program.holds("push button", MAKE_ALL), 20, "the new-plan dialog closes")
            combos = descendants(editor, "combo box")
            self.choose(combos[0], ["Home"])                            # Ablauf: "Fahren", the first
            quantity_y, unit_y = [c for c in descendants(editor, "combo box") if c.description.startswith(("Messgr", "Einheit"))][2:4]
            self.choose(quantity_y, "Kraft")
            self.choose(unit_y, ["Home"])                               # "N", the first unit of a force
            stop_x = next(edit for edit in descendants(editor, "text") if text_of(edit) == "10000")
            self.type_into(stop_x, "10")
            blackbox.press(find(editor, "page tab", "Toleranzen"))
            self.type_into(text_after(editor, "Schrittweite"), "1")
            _, lower, upper = texts_after(editor, "check box", "Max", 3)
            self.type_into(lower, "0")
            self.type_into(upper, "1000")
            press_button(editor, "zurück")
            program.wait_gone(EDITOR)

            # 2. A first sample, from the tool bar.
            press_button(main, "Neue Probe")
            dialog = program.window_holding("push button", MAKE_ALL)
            find(dialog, "text").queryEditableText().setTextContents(SAMPLE)
            press_button(dialog, MAKE_ALL)
            wait_until(lambda: not program.holds("push button", MAKE_ALL), 20, "the new-sample dialog closes")

            # 3. Its plan, in the header's box "Prüfplan".
            self.choose(text_after_combo(header, "Prüfplan"), PLAN)

            # 4. START: the run ends by the plan's stop time.
            run = blackbox.start_run(program)
            self.assertIsNotNone(run)
            program.wait_gone(blackbox.RUN_TITLE, 60)
            program.kill()
            rows = session.folder.query(
                "SELECT m.MessungNr, m.Anzahl, (SELECT COUNT(*) FROM werte w WHERE w.LnrStatMat = m.Lnr) "
                "FROM StatMat m JOIN skalen s ON s.MainID = m.MainID JOIN MessArt p ON p.Code = s.MessArtCode "
                "WHERE s.SkalaID = ? AND p.Bezeichnung = ?", SAMPLE, PLAN)
            self.assertEqual(len(rows), 1, rows)
            self.assertGreater(rows[0][2], 1, "the measurement holds no curve")


def number_in(text):
    """The number an edit shows, None when it shows none."""
    try:
        return float(text)
    except ValueError:
        return None


def text_after_combo(root, caption):
    """The box that follows the label `caption` in the sample header's form."""
    for label in descendants(root, "label"):
        if label.name != caption:
            continue
        parent = label.parent
        siblings = [parent.getChildAtIndex(i) for i in range(parent.childCount)]
        for sibling in siblings[siblings.index(label) + 1:]:
            if sibling is not None and sibling.getRoleName() == "combo box":
                return sibling
    raise AssertionError(f"no box after {caption!r}")


if __name__ == "__main__":
    unittest.main()
