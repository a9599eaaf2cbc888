#!/usr/bin/python3
"""Automatic stepping on the page with its real one-second ticks, kept to a few ticks: Auto
steps at once and then once per tick, Pause returns to manual stepping at the same step,
Pause again resumes with ticks, Stop ends the chain. Steps are told apart by the live
region, which after each step says what the core's narrator says of it."""

import re
import time
import unittest

import browser

# Longer than one interval and a half: had the chain gone on, a step would have come.
QUIET = 2.5
# Generous: a loaded machine may delay a tick, but a tick must come.
TICK_LIMIT = 10


class AutomaticStepping(browser.PageTest):
    def said(self, k):
        """What the live region holds after step k of a run (0: step 0)."""
        return self.facts["runAnnouncements"][k]

    def watch_until(self, k):
        """Polls the page until step k has been announced; returns every announcement seen
        on the way, in order, each once."""
        seen = []
        deadline = time.monotonic() + TICK_LIMIT * max(1, k)
        while time.monotonic() < deadline:
            state = self.browser.read_state()
            if not seen or seen[-1] != state["announcer"]:
                seen.append(state["announcer"])
            if state["announcer"] == self.said(k):
                return seen, state
            time.sleep(0.05)
        self.fail("step %d never came; seen %r" % (k, seen))

    def test_auto_pause_resume(self):
        self.browser.click("bbAuto")
        state = self.browser.read_state()
        self.assertEqual(state["buttons"], browser.AUTOMATIC)
        self.assertEqual(state["announcer"], self.said(0))
        self.assertEqual(browser.listing(state, self.colours)["yellow"], [6])
        self.assertEqual(state["cells"][0]["text"], "0")

        # Three ticks, one step each: nothing skipped, nothing twice.
        seen, state = self.watch_until(3)
        self.assertEqual(seen, [self.said(0), self.said(1), self.said(2), self.said(3)])
        self.assertEqual(state["buttons"], browser.AUTOMATIC)

        self.browser.click("bbPauseAuto")
        paused = self.browser.read_state()
        self.assertEqual(paused["buttons"], browser.MANUAL)
        time.sleep(QUIET)
        self.assertEqual(self.browser.read_state(), paused, "a step came after Pause")

        # Next performs exactly the step the next tick would have performed.
        self.browser.click("bbNext")
        state = self.browser.read_state()
        self.assertEqual(state["announcer"], self.said(4))
        self.assertEqual(state["buttons"], browser.MANUAL)
        self.assertEqual(browser.listing(state, self.colours)["yellow"], [6])  # i := 2
        self.assertEqual(state["cells"][0]["text"], "2")
        self.assertEqual([c["text"] for c in state["cells"][1:4]], ["-1", "0", "?!"])

        # Pause again hands the run back to the timer; its first step comes with a tick.
        self.browser.click("bbPauseAuto")
        state = self.browser.read_state()
        self.assertEqual(state["buttons"], browser.AUTOMATIC)
        self.assertEqual(state["announcer"], self.said(4), "Pause performed a step itself")
        seen, state = self.watch_until(6)
        self.assertEqual(seen, [self.said(4), self.said(5), self.said(6)])

        self.browser.click("bbStop")
        stopped = self.browser.read_state()
        self.assertEqual(stopped["buttons"], browser.IDLE)
        self.assertEqual(stopped["announcer"], self.facts["endMessage"])
        self.assertEqual(stopped["screen"], self.facts["endMessage"] + "\n")
        self.assertEqual(browser.listing(stopped, self.colours)["yellow"], [])
        time.sleep(QUIET)
        self.assertEqual(self.browser.read_state(), stopped, "a step came after Stop")

    def test_pause_during_manual(self):
        self.browser.click("bbStart")
        self.browser.click("bbNext")
        self.browser.click("bbPauseAuto")
        state = self.browser.read_state()
        self.assertEqual(state["buttons"], browser.AUTOMATIC)
        self.assertEqual(state["announcer"], self.said(1), "Pause performed a step itself")
        seen, state = self.watch_until(3)
        self.assertEqual(seen, [self.said(1), self.said(2), self.said(3)])

    def test_steps_go_on_behind_the_second_tab(self):
        self.browser.click("bbAuto")
        self.browser.click("TabSheet2Tab")
        self.assertTrue(self.browser.driver.execute_script(
            "return document.getElementById('TabSheet1').hidden"))
        seen, _ = self.watch_until(2)
        self.assertEqual(seen, [self.said(0), self.said(1), self.said(2)])
        self.browser.click("TabSheet1Tab")
        self.browser.click("bbPauseAuto")
        state = self.browser.read_state()
        k = self.facts["runAnnouncements"].index(state["announcer"])
        line = int(re.match(r"Строка (\d+):", self.said(k)).group(1))
        self.assertEqual(browser.listing(state, self.colours)["yellow"], [line])


if __name__ == "__main__":
    unittest.main()
