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

# The shared table of presses and the focus they leave, each sequence from a fresh page.
FOCUS_PRESSES = browser.shared("focus_presses.json")["sequences"]
# Generous: a busy machine may delay a tick, but it must come.
TICK_LIMIT = 60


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


def _presses_test(presses):
    def test(self):
        self.assertEqual(self.browser.focused(), "bbStart")
        ticks = lambda: self.browser.driver.execute_script(
            "return window.__arrayLoops.tickLog.filter(e => e.source === 'tick').length;")
        for k, press in enumerate(presses):
            for _ in range(press.get("times", 1)):
                if press["key"] == "tick":
                    before, deadline = ticks(), time.monotonic() + TICK_LIMIT
                    while ticks() <= before:
                        self.assertLess(time.monotonic(), deadline, "press %d: no tick came" % k)
                        time.sleep(0.05)
                else:
                    self.browser.press("Space" if press["key"] == "Space" else "Tab",
                                       shift=press["key"] == "Shift+Tab")
            self.assertEqual((self.browser.read_state()["buttons"], self.browser.focused()),
                             (press["buttons"], press["focus"]),
                             "after press %d (%s)" % (k, press["key"]))
    return test


for _sequence in FOCUS_PRESSES:
    _slug = "".join(c if c.isalnum() else "_" for c in _sequence["name"].lower())
    setattr(Keyboard, "test_presses_" + _slug, _presses_test(_sequence["presses"]))


if __name__ == "__main__":
    unittest.main()
