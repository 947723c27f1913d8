"""The first start on the delivered database, as a new user sees it: one log-on dialog,
the delivered tester logs on without a password, then the main window with its tool bar
and the data windows beside each other, above the main window, also once the main window
is activated again."""

import unittest

import blackbox

DATA_WINDOWS = ("Proben-Nr.", "Messreihen", "Probenliste", "Grafik")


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
            for title in DATA_WINDOWS:
                program.window(title)
            self.assert_data_windows_side_by_side_above(session.display, program)
            # The user works in the measurement list, then clicks the main window's tool bar.
            windows = {title: window for window, title in program.client_windows()}
            session.display.activate(windows["Messreihen"])
            blackbox.wait_until(lambda: session.display.active_window() == windows["Messreihen"].id, 10,
                                "the measurement list is activated")
            session.display.activate(windows[main.name])
            blackbox.wait_until(lambda: session.display.active_window() == windows[main.name].id, 10,
                                "the main window is activated")
            self.assert_data_windows_side_by_side_above(session.display, program)
            # A click on the tool bar of the main window that is already active: the window
            # manager raises the main window without an activation.
            session.display.click(blackbox.find(main, "push button", "Einstellungen"))
            program.press_key(main.name, "Escape")
            self.assert_data_windows_side_by_side_above(session.display, program)

    def test_layout_survives_a_restart(self):
        with blackbox.Session() as session:
            frames = []
            for start in (1, 2):
                program = session.start_program()
                blackbox.log_on(program)
                for title in DATA_WINDOWS:
                    program.window(title)
                windows = {title: window for window, title in program.client_windows()}
                frames.append({title: session.display.frame(windows[title]) for title in DATA_WINDOWS})
                program.close_main_window()
                program.wait_exit(10)
            self.assertEqual(frames[1], frames[0])

    def assert_data_windows_side_by_side_above(self, display, program):
        windows = {title: window for window, title in program.client_windows()}
        main = next(window for title, window in windows.items() if title not in DATA_WINDOWS)
        def settled():
            stack = display.stacking()
            return all(stack.index(windows[title].id) > stack.index(main.id) for title in DATA_WINDOWS)
        blackbox.wait_until(settled, 10, "the data windows are stacked above the main window")
        frames = {title: display.frame(windows[title]) for title in DATA_WINDOWS}
        tool_bar = blackbox.find(program.main_window(), "tool bar")
        tool_bar_left = tool_bar.queryComponent().getExtents(blackbox.pyatspi.DESKTOP_COORDS).x
        for title, (left, top, right, bottom) in frames.items():
            self.assertTrue(0 <= left and 0 <= top and right <= tool_bar_left and bottom <= blackbox.SCREEN[1],
                            f"{title} at {frames[title]} leaves the screen or covers the tool bar (x {tool_bar_left})")
            for other, (l2, t2, r2, b2) in frames.items():
                if other != title:
                    self.assertTrue(right <= l2 or r2 <= left or bottom <= t2 or b2 <= top,
                                    f"{title} {frames[title]} and {other} {frames[other]} overlap")


if __name__ == "__main__":
    unittest.main()
