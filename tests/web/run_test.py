#!/usr/bin/python3
"""A run of the page by clicks on its buttons, held at the moments of the desktop run test
(tests/support/run_checkpoints.json) against the same expected values: the rows' colours,
the cells' captions and marks, the screen's text, the buttons that can be pressed."""

import re
import unittest

import browser


class FirstShown(browser.PageTest):
    def test_idle(self):
        state = self.browser.read_state()
        rows = browser.listing(state, self.colours)
        self.assertEqual([r["text"] for r in state["rows"]], self.facts["programLines"])
        self.assertEqual(rows["yellow"], [])
        self.assertEqual(rows["otherBackground"], [])
        self.assertEqual(rows["blue"], [4, 6, 7, 11, 12])
        self.assertEqual(rows["black"], [1, 2, 3, 5, 8, 9, 10, 13, 14, 15])
        self.assertEqual([n["text"] for n in state["numbers"]], [str(k) for k in range(1, 16)])
        for number in state["numbers"]:
            self.assertEqual(number["ink"], self.colours["LineNumber"])
            self.assertEqual(number["back"], self.colours["clWhite"])
        for cell in state["cells"]:
            self.assertEqual(cell["text"], "?!")
            self.assertEqual(cell["back"], self.colours["clInfoBk"])
        self.assertEqual(state["screen"], "")
        self.assertEqual(state["buttons"], browser.IDLE)

    def test_program_text(self):
        memo = self.browser.driver.execute_script(
            "const m = document.getElementById('Memo1');"
            "return [m.tagName, m.readOnly, m.value];")
        self.assertEqual(memo, ["TEXTAREA", True, "\n".join(self.facts["programLines"])])
        self.assertEqual(memo[2], self.facts["memo1"])

    def test_markup(self):
        """The elements the tests and screen readers rely on, of the kinds they rely on."""
        got = self.browser.driver.execute_script("""
            const byId = id => document.getElementById(id);
            return {
              rows: Array.from(byId('CodePanel').children).map(r => getComputedStyle(r).whiteSpace),
              screen: [byId('mOut').tagName, byId('mOut').readOnly],
              buttons: arguments[0].map(id => {
                const b = byId(id), img = b.querySelector('img');
                return [b.tagName, b.type, !!img && img.width === 24 && img.height === 24,
                        b.textContent.trim()];
              }),
            };""", browser.BUTTONS)
        self.assertEqual(got["rows"], ["pre"] * 15)
        self.assertEqual(got["screen"], ["TEXTAREA", True])
        self.assertEqual(got["buttons"], [["BUTTON", "button", True, self.facts["captions"][b]]
                                          for b in browser.BUTTONS])

    def test_disabled_do_nothing(self):
        before = self.browser.read_state()
        for name in ("bbNext", "bbStop", "bbPauseAuto"):
            self.browser.click(name)
        self.assertEqual(self.browser.read_state(), before)


def _slug(name):
    return re.sub(r"[^0-9a-z]+", "_", name.lower()).strip("_")


class RunByClicks(browser.PageTest):
    """One test per moment of the table, each from a freshly loaded page."""


def _checkpoint_test(row):
    def test(self):
        self.browser.run(row["runsBefore"], row["nextClicks"], row["stopAfter"])
        self.assertShows(row)
    test.__doc__ = row["name"]
    return test


for _row in browser.checkpoints():
    setattr(RunByClicks, "test_" + _slug(_row["name"]), _checkpoint_test(_row))


class StopInTheMiddle(browser.PageTest):
    """Stop during manual stepping, then what the idle page lets the learner do next."""

    def test_stop_then_start_again(self):
        stopped = browser.checkpoint("Stop after four writes")
        self.browser.run(0, stopped["nextClicks"], stop_after=True)
        self.assertShows(stopped)
        # Nothing steps on after Stop; Next and Stop cannot be pressed.
        self.browser.click("bbNext")
        self.browser.click("bbStop")
        self.assertShows(stopped)
        # The next run starts afresh from step 0: the screen is emptied by it, not by Stop.
        self.browser.click("bbStart")
        self.assertShows(browser.checkpoint("step 0 from Start"))

    def test_stop_right_after_start(self):
        self.browser.run(0, 0, stop_after=True)
        state = self.browser.read_state()
        self.assertEqual(state["screen"], self.facts["endMessage"] + "\n")
        self.assertEqual(state["buttons"], browser.IDLE)
        self.assertEqual(browser.listing(state, self.colours)["blue"], [])


if __name__ == "__main__":
    unittest.main()
