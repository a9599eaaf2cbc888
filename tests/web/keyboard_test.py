#!/usr/bin/python3
"""The page by keyboard alone: Start holds the focus first, Tab moves between the buttons
from left to right, Space and Enter press the focused one, and a button that becomes
disabled while it has the focus hands it on as the desktop window does: to Start when the
run has just ended (by its last step or by Stop), so that the next Space starts a new
run, and otherwise to the next button along the bar that can be pressed, as Tab would
take it. Both text boxes take no typing."""

import time
import unittest

import browser

# Start and then this many clicks on Next (-1: none, not even Start; "auto": a click on
# Auto instead), the button that has the focus, what Space on it leaves enabled, and where the
# focus goes.
SPACE_PRESSES = [
    ("start_in_idle", -1, "bbStart", browser.MANUAL, "bbNext"),
    ("next_in_a_run", 0, "bbNext", browser.MANUAL, "bbNext"),
    ("next_at_the_last_step", 90, "bbNext", browser.IDLE, "bbStart"),
    ("stop_in_a_run", 3, "bbStop", browser.IDLE, "bbStart"),
    ("stop_in_automatic_stepping", "auto", "bbStop", browser.IDLE, "bbStart"),
    ("auto_in_idle", -1, "bbAuto", browser.AUTOMATIC, "bbPauseAuto"),
    ("pause_in_manual_stepping", 0, "bbPauseAuto", browser.AUTOMATIC, "bbPauseAuto"),
]


class Keyboard(browser.PageTest):
    def tab_order(self):
        """The buttons the focus visits, in the order of its first visit, over many Tabs."""
        seen = []
        for _ in range(30):
            self.browser.press("Tab")
            name = self.browser.focused()
            if name in browser.BUTTONS and name not in seen:
                seen.append(name)
        return seen

    def test_start_holds_the_focus(self):
        self.assertEqual(self.browser.focused(), "bbStart")

    def test_a_run_by_keys(self):
        self.browser.press("Space")
        self.assertShows(browser.checkpoint("step 0 from Start"))
        self.assertEqual(self.browser.focused(), "bbNext", "Start hands the focus on")
        self.browser.press("Enter")
        self.assertShows(browser.checkpoint("first step 10 at i=0"))
        self.browser.press("Space", 89)
        self.assertShows(browser.checkpoint("after loop 4 (i=11)"))
        self.browser.press("Enter")  # step 170: Next is disabled while it has the focus
        self.assertShows(browser.checkpoint("after step 170"))
        self.assertEqual(self.browser.focused(), "bbStart", "the end hands the focus to Start")
        self.browser.press("Space")  # and the same key goes on with a new run
        self.assertShows(browser.checkpoint("step 0 from Start"))
        self.assertEqual(self.browser.focused(), "bbNext")

    def test_stop_by_keys(self):
        stopped = browser.checkpoint("Stop after four writes")
        self.browser.press("Space")
        self.browser.press("Space", stopped["nextClicks"])
        self.assertEqual(self.tab_order(), ["bbStop", "bbPauseAuto", "bbNext"])
        while self.browser.focused() != "bbStop":
            self.browser.press("Tab")
        self.browser.press("Space")
        self.assertShows(stopped)
        self.assertEqual(self.browser.focused(), "bbStart")

    def test_focus_after_the_last_tick(self):
        """The run ends by itself while the focus is on Pause: it goes on to Start."""
        self.browser.run(0, 90)
        self.browser.click("bbPauseAuto")
        self.browser.driver.execute_script("document.getElementById('bbPauseAuto').focus();")
        # Generous: a busy machine may delay the tick, but it must come.
        deadline = time.monotonic() + 60
        while self.browser.read_state()["buttons"] != browser.IDLE:
            self.assertLess(time.monotonic(), deadline, "the last tick never came")
            time.sleep(0.05)
        self.assertEqual(self.browser.focused(), "bbStart")

    def test_tab_order(self):
        self.assertEqual(self.tab_order(), ["bbAuto", "bbStart"])
        self.browser.click("bbStart")
        self.browser.driver.execute_script("document.getElementById('bbNext').focus();")
        self.assertEqual(self.tab_order(), ["bbStop", "bbPauseAuto", "bbNext"])

    def test_text_boxes_take_no_typing(self):
        for box, tab in (("mOut", None), ("Memo1", "TabSheet2Tab")):
            with self.subTest(box=box):
                if tab:
                    self.browser.click(tab)
                before = self.browser.driver.execute_script(
                    "const b = document.getElementById(arguments[0]); b.focus();"
                    "b.setSelectionRange(b.value.length, b.value.length); return b.value;", box)
                for key in ("x", "Backspace", "Enter"):
                    self.browser.press(key)
                self.assertEqual(self.browser.driver.execute_script(
                    "return document.getElementById(arguments[0]).value;", box), before)

    def test_program_text_can_be_selected(self):
        self.browser.click("TabSheet2Tab")
        selected = self.browser.driver.execute_script(
            "const m = document.getElementById('Memo1'); m.focus(); m.select();"
            "return m.value.substring(m.selectionStart, m.selectionEnd);")
        self.assertEqual(selected, "\n".join(self.facts["programLines"]))


def _space_test(next_clicks, focused, buttons, focus_after):
    def test(self):
        if next_clicks == "auto":
            self.browser.click("bbAuto")
        elif next_clicks >= 0:
            self.browser.run(0, next_clicks)
        self.browser.driver.execute_script(
            "document.getElementById(arguments[0]).focus();", focused)
        self.assertEqual(self.browser.focused(), focused)
        self.browser.press("Space")
        self.assertEqual(self.browser.read_state()["buttons"], buttons)
        self.assertEqual(self.browser.focused(), focus_after)
    return test


for _name, _clicks, _focused, _buttons, _after in SPACE_PRESSES:
    setattr(Keyboard, "test_space_" + _name, _space_test(_clicks, _focused, _buttons, _after))


if __name__ == "__main__":
    unittest.main()
