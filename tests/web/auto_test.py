#!/usr/bin/python3
"""Automatic stepping on the page with its real one-second ticks, kept to a few ticks: Auto
steps at once and then once per tick, Pause returns to manual stepping at the same step,
Pause again resumes with ticks, Stop ends the chain; behind the second page, behind another
tab and after the browser froze the page, every tick still performs exactly one step. Steps
are told apart by what the page shows (the current line, the cells' captions, the screen),
as the core shows them step by step in a run by hand; the live region keeps pace with the
ticks and may leave one out."""

import time
import unittest

import browser

# Longer than one interval and a half: had the chain gone on, a step would have come.
QUIET = 2.5
# Generous: a loaded machine may delay a tick, but a tick must come.
TICK_LIMIT = 10


class Ticking(browser.PageTest):
    def said(self, k):
        """What the page shows after step k of a run (0: step 0)."""
        return self.facts["runSteps"][k]

    def shown(self, state):
        """What tells one step from another in the page's state."""
        yellow = browser.listing(state, self.colours)["yellow"]
        return {"line": yellow[0] if yellow else 0,
                "cells": [c["text"] for c in state["cells"]],
                "screen": state["screen"]}

    def watch_until(self, k):
        """Polls the page until it shows step k; returns every step seen on the way, in
        order, each once."""
        seen = []
        deadline = time.monotonic() + TICK_LIMIT * max(1, k)
        while time.monotonic() < deadline:
            state = self.browser.read_state()
            if not seen or seen[-1] != self.shown(state):
                seen.append(self.shown(state))
            if self.shown(state) == self.said(k):
                return seen, state
            time.sleep(0.05)
        self.fail("step %d never came; seen %r" % (k, seen))

    def assertOneStepPerTick(self):
        """Pauses, then checks that every tick so far performed exactly one step: the page
        shows the step that as many steps after step 0 give, and no two ticks came
        together."""
        self.browser.click("bbPauseAuto")
        log = self.browser.driver.execute_script("return window.__arrayLoops.tickLog;")
        ticks = [e["start"] for e in log if e["source"] == "tick"]
        self.assertTrue(ticks, "no tick came")
        self.assertEqual(self.shown(self.browser.read_state()), self.said(len(ticks)),
                         "the page is not at step %d after %d ticks" % (len(ticks), len(ticks)))
        gaps = [b - a for a, b in zip(ticks, ticks[1:])]
        self.assertFalse([g for g in gaps if g < 500], "two ticks in quick succession: %r" % gaps)



class AutomaticStepping(Ticking):
    def test_auto_pause_resume(self):
        self.browser.click("bbAuto")
        state = self.browser.read_state()
        self.assertEqual(state["buttons"], browser.AUTOMATIC)
        self.assertEqual(self.shown(state), self.said(0))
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
        self.assertEqual(self.shown(state), self.said(4))
        self.assertEqual(state["buttons"], browser.MANUAL)
        self.assertEqual(browser.listing(state, self.colours)["yellow"], [6])  # i := 2
        self.assertEqual(state["cells"][0]["text"], "2")
        self.assertEqual([c["text"] for c in state["cells"][1:4]], ["-1", "0", "?!"])

        # Pause again hands the run back to the timer; its first step comes with a tick.
        self.browser.click("bbPauseAuto")
        state = self.browser.read_state()
        self.assertEqual(state["buttons"], browser.AUTOMATIC)
        self.assertEqual(self.shown(state), self.said(4), "Pause performed a step itself")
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
        self.assertEqual(self.shown(state), self.said(1), "Pause performed a step itself")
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
        self.assertIn(self.shown(state), self.facts["runSteps"], "the page shows no step of a run")


    def test_hidden_tab(self):
        """A tab behind another may be throttled, but steps neither twice nor skips."""
        d = self.browser.driver
        self.assertEqual(d.execute_script("return document.visibilityState;"), "visible")
        d.execute_script("window.__seen = [];"
                         "document.addEventListener('visibilitychange',"
                         " () => window.__seen.push(document.visibilityState));")
        self.browser.click("bbAuto")
        page = d.current_window_handle
        d.switch_to.new_window("tab")
        try:
            time.sleep(3.5)
        finally:
            d.close()
            d.switch_to.window(page)
        self.assertIn("hidden", d.execute_script("return window.__seen;"))
        self.watch_until(4)
        self.assertOneStepPerTick()


class FrozenPage(Ticking):
    """In a browser of its own: a page once frozen stays hidden for the rest of its tab."""

    def test_frozen_page(self):
        """A page the browser freezes, as it does with tabs in the background, resumes with
        one step for the countdown that ran out meanwhile, not one per missed second."""
        self.browser.click("bbAuto")
        self.watch_until(1)
        self.browser.cdp("Page.setWebLifecycleState", {"state": "frozen"})
        try:
            time.sleep(3.5)
        finally:
            self.browser.cdp("Page.setWebLifecycleState", {"state": "active"})
        self.watch_until(3)
        self.assertOneStepPerTick()


if __name__ == "__main__":
    unittest.main()
