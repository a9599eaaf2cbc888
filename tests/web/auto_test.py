#!/usr/bin/python3
"""Automatic stepping on the page with its real one-second ticks, kept to a few ticks: Auto
steps at once and then once per tick, Pause returns to manual stepping at the same step,
Pause again resumes with ticks, Stop ends the chain; behind the second page, behind another
tab and after the browser froze the page, every tick still performs exactly one step. Steps
are told apart by what the page shows (the current line, the cells' captions, the screen),
as the core shows them step by step in a run by hand; the live region keeps pace with the
ticks and may leave one out.

The page itself records what it shows after every step, from the first press on, so the
verdict is the order and the number of the steps, never how fast the machine let a test
look: a busy machine delays ticks and the test's reading, and neither changes the record."""

import time
import unittest

import browser

# Longer than one interval and a half: had the chain gone on, a step would have come.
QUIET = 2.5
# Generous: a loaded machine may delay a tick, but a tick must come.
TICK_LIMIT = 10

# Wraps the page's own after-step hook (the core calls it once a press or a tick has
# stepped and shown the step): each call records what the learner sees then, whether the
# page was hidden, and puts the number of steps and of those taken while hidden in the
# title, which a test in another tab reads from the browser's list of tabs.
_RECORD = """
const read = function () {%s};
const page = window.ArrayLoopsPage;
const stepped = page.stepped;
const cells = arguments[0], buttons = arguments[1];
window.__shown = [];
let hidden = 0;
page.stepped = function () {
  stepped.apply(this, arguments);
  window.__shown.push({state: read(cells, buttons), hidden: document.hidden});
  hidden += document.hidden ? 1 : 0;
  document.title = 'steps ' + window.__shown.length + ' hidden ' + hidden;
};
""" % browser._READ_STATE

# Records the delay of every countdown the page's step timer asks the browser for.
_DELAYS = """
const setTimeout = window.setTimeout;
window.__delays = [];
window.setTimeout = function (callback, delay) {
  if (callback.name === 'tick') {
    window.__delays.push(delay);
  }
  return setTimeout.apply(window, arguments);
};
"""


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

    def record(self):
        """From now on the page records every step it shows."""
        self.browser.driver.execute_script(_RECORD, browser.CELLS, browser.BUTTONS)

    def recorded(self):
        """What the page showed after each step since record(), in order."""
        return [self.shown(e["state"]) for e in
                self.browser.driver.execute_script("return window.__shown;")]

    def steps_taken(self):
        return self.browser.driver.execute_script("return window.__shown.length;")

    def wait_for_steps(self, n):
        """Waits until the page has recorded n steps since record(); returns them."""
        deadline = time.monotonic() + TICK_LIMIT * max(1, n - self.steps_taken())
        while self.steps_taken() < n:
            if time.monotonic() > deadline:
                self.fail("step %d never came; the page showed %r" % (n, self.recorded()))
            time.sleep(0.05)
        return self.recorded()

    def assertRun(self, shown, what):
        """The steps shown are those of a run from step 0 on: none twice, none skipped."""
        self.assertEqual(shown, [self.said(k) for k in range(len(shown))],
                         "%s: not the steps of a run in order, each once" % what)

    def assertTicksStepped(self, presses):
        """Every tick so far performed exactly one step: the page recorded the steps of a
        run in order, one per press that steps and one per tick, and no two ticks came
        together. Returns the steps recorded."""
        log = self.browser.driver.execute_script("return window.__arrayLoops.tickLog;")
        ticks = [e["start"] for e in log if e["source"] == "tick"]
        self.assertTrue(ticks, "no tick came")
        shown = self.recorded()
        self.assertRun(shown, "the page's record")
        self.assertEqual(len(shown), presses + len(ticks),
                         "%d steps recorded for %d presses and %d ticks" % (
                             len(shown), presses, len(ticks)))
        gaps = [b - a for a, b in zip(ticks, ticks[1:])]
        self.assertFalse([g for g in gaps if g < 500], "two ticks in quick succession: %r" % gaps)
        return shown

    def assertOneStepPerTick(self, presses=1):
        """Pauses, then checks that every tick so far performed exactly one step and the
        page shows the last of them."""
        self.browser.click("bbPauseAuto")
        shown = self.assertTicksStepped(presses)
        self.assertEqual(self.shown(self.browser.read_state()), shown[-1],
                         "the page does not show its last step")


class AutomaticStepping(Ticking):
    def test_auto_pause_resume(self):
        self.record()
        self.browser.click("bbAuto")
        state = self.browser.read_state()
        self.assertEqual(state["buttons"], browser.AUTOMATIC)
        self.assertEqual(self.shown(state), self.said(0))
        self.assertEqual(browser.listing(state, self.colours)["yellow"], [6])
        self.assertEqual(state["cells"][0]["text"], "0")

        # Three ticks, one step each: nothing skipped, nothing twice.
        self.assertRun(self.wait_for_steps(4), "Auto and three ticks")
        self.assertEqual(self.browser.read_state()["buttons"], browser.AUTOMATIC)

        # However many ticks came by the time Pause lands, the page stays at the last step.
        self.browser.click("bbPauseAuto")
        paused = self.browser.read_state()
        self.assertEqual(paused["buttons"], browser.MANUAL)
        shown = self.recorded()
        self.assertRun(shown, "up to Pause")
        self.assertEqual(self.shown(paused), shown[-1], "Pause performed a step itself")
        time.sleep(QUIET)
        self.assertEqual(self.browser.read_state(), paused, "a step came after Pause")
        self.assertEqual(self.steps_taken(), len(shown), "a step came after Pause")

        # Next performs exactly the step the next tick would have performed.
        self.browser.click("bbNext")
        state = self.browser.read_state()
        self.assertEqual(self.shown(state), self.said(len(shown)))
        self.assertEqual(state["buttons"], browser.MANUAL)

        # Pause again hands the run back to the timer; its first step comes with a tick.
        self.browser.click("bbPauseAuto")
        state = self.browser.read_state()
        self.assertEqual(state["buttons"], browser.AUTOMATIC)
        self.assertEqual(self.steps_taken(), len(shown) + 1, "Pause performed a step itself")
        self.assertEqual(self.shown(state), self.said(len(shown)), "Pause performed a step itself")
        self.assertRun(self.wait_for_steps(len(shown) + 3), "Pause again and two ticks")

        self.browser.click("bbStop")
        self.assertTicksStepped(presses=2)  # Auto and Next
        stopped = self.browser.read_state()
        self.assertEqual(stopped["buttons"], browser.IDLE)
        self.assertEqual(stopped["announcer"], self.facts["endMessage"])
        self.assertEqual(stopped["screen"], self.facts["endMessage"] + "\n")
        self.assertEqual(browser.listing(stopped, self.colours)["yellow"], [])
        steps = self.steps_taken()
        time.sleep(QUIET)
        self.assertEqual(self.browser.read_state(), stopped, "a step came after Stop")
        self.assertEqual(self.steps_taken(), steps, "a step came after Stop")

    def test_countdown_is_one_second(self):
        """The delay the page hands to the browser for each countdown of automatic stepping:
        at Auto, after a tick and when Pause resumes, one second each time."""
        self.browser.driver.execute_script(_DELAYS)
        delays = lambda: self.browser.driver.execute_script("return window.__delays;")
        self.record()
        self.browser.click("bbAuto")
        self.assertEqual(delays(), [1000], "the countdown Auto armed")
        self.wait_for_steps(2)
        self.browser.click("bbPauseAuto")
        self.browser.click("bbPauseAuto")
        self.browser.click("bbStop")
        asked = delays()
        self.assertGreaterEqual(len(asked), 3, "the countdowns of Auto, a tick and Pause again")
        self.assertEqual(asked, [1000] * len(asked), "the countdowns asked for")

    def test_pause_during_manual(self):
        self.record()
        self.browser.click("bbStart")
        self.browser.click("bbNext")
        self.browser.click("bbPauseAuto")
        state = self.browser.read_state()
        self.assertEqual(state["buttons"], browser.AUTOMATIC)
        self.assertEqual(self.shown(state), self.said(1), "Pause performed a step itself")
        self.assertRun(self.wait_for_steps(4), "Start, Next, Pause and two ticks")
        self.assertOneStepPerTick(presses=2)

    def test_steps_go_on_behind_the_second_tab(self):
        self.record()
        self.browser.click("bbAuto")
        self.browser.click("TabSheet2Tab")
        self.assertTrue(self.browser.driver.execute_script(
            "return document.getElementById('TabSheet1').hidden"))
        self.assertRun(self.wait_for_steps(3), "behind the second page")
        self.assertTrue(self.browser.driver.execute_script(
            "return document.getElementById('TabSheet1').hidden"))
        self.browser.click("TabSheet1Tab")
        self.assertOneStepPerTick()

    def test_hidden_tab(self):
        """A tab behind another may be throttled, but steps neither twice nor skips."""
        d = self.browser.driver
        self.assertEqual(d.execute_script("return document.visibilityState;"), "visible")
        d.execute_script("window.__seen = [];"
                         "document.addEventListener('visibilitychange',"
                         " () => window.__seen.push(document.visibilityState));")
        self.record()
        self.browser.click("bbAuto")
        page = d.current_window_handle
        d.switch_to.new_window("tab")
        try:
            # Behind the new tab until the page has taken two steps there, as its title
            # tells the browser's list of tabs.
            deadline = time.monotonic() + 2 * TICK_LIMIT
            while True:
                title = next(t["title"] for t in self.browser.cdp("Target.getTargets")[
                    "targetInfos"] if t["targetId"] == page)
                if title.startswith("steps ") and int(title.split()[-1]) >= 2:
                    break
                self.assertLess(time.monotonic(), deadline,
                                "no two steps came behind the other tab: %r" % title)
                time.sleep(0.1)
        finally:
            d.close()
            d.switch_to.window(page)
        self.assertIn("hidden", d.execute_script("return window.__seen;"))
        # And one more in front again.
        self.wait_for_steps(self.steps_taken() + 1)
        self.assertOneStepPerTick()


class FrozenPage(Ticking):
    """In a browser of its own: a page once frozen stays hidden for the rest of its tab."""

    def test_frozen_page(self):
        """A page the browser freezes, as it does with tabs in the background, resumes with
        one step for the countdown that ran out meanwhile, not one per missed second."""
        self.record()
        self.browser.click("bbAuto")
        self.wait_for_steps(2)
        self.browser.cdp("Page.setWebLifecycleState", {"state": "frozen"})
        try:
            # Frozen for several intervals: the countdown runs out while no task runs.
            time.sleep(3.5)
        finally:
            self.browser.cdp("Page.setWebLifecycleState", {"state": "active"})
        self.wait_for_steps(self.steps_taken() + 2)
        self.assertOneStepPerTick()


if __name__ == "__main__":
    unittest.main()
