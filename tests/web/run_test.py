#!/usr/bin/python3
"""A run of the page by clicks on its buttons, held at the moments of the desktop run test
(tests/support/run_checkpoints.json) against the same expected values: the rows' colours,
the cells' captions and marks, the screen's text, the buttons that can be pressed."""

import re
import unittest

import browser


# The spoken names of the listing's rows, the cells and the screen.
_NAMES = """
const byId = id => document.getElementById(id);
return {rows: Array.from(byId('CodePanel').children).map(r => r.getAttribute('aria-label')),
        cells: arguments[0].map(id => byId(id).getAttribute('aria-label')),
        screen: byId('mOut').getAttribute('aria-label')};
"""

# Records every change made inside the window once the parser has put the whole window
# in (the live region comes after it, the scripts after that), apart from its scale and the
# picture choice that follows it.
_WATCH = """
window.__changes = null;
new MutationObserver(records => records.forEach(r => {
  if (window.__changes === null) {
    if (Array.from(r.addedNodes).some(n => n.id === 'Announcer')) window.__changes = [];
    return;
  }
  if (!document.getElementById('Form1').contains(r.target)) return;
  if (r.type === 'attributes' && ((r.target.id === 'Form1' && r.attributeName === 'style')
                                  || (r.target.tagName === 'SOURCE'
                                      && r.attributeName === 'media'))) return;
  window.__changes.push([r.type, r.target.id || r.target.tagName, r.attributeName]);
})).observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
"""


class FirstShown(browser.PageTest):
    def assertIdle(self, state):
        rows = browser.listing(state, self.colours)
        self.assertEqual([r["text"] for r in state["rows"]], self.facts["programLines"])
        self.assertEqual(rows["yellow"], [])
        self.assertEqual(rows["otherBackground"], [])
        self.assertEqual(rows["blue"], [4, 6, 7, 11, 12])
        self.assertEqual(rows["black"], [1, 2, 3, 5, 8, 9, 10, 13, 14, 15])
        self.assertEqual([n["text"] for n in state["numbers"]], [str(k) for k in range(1, 16)])
        for number in state["numbers"]:
            self.assertEqual(number["ink"], self.colours["LineNumberColor"])
            self.assertEqual(number["back"], self.colours["clWhite"])
        for cell in state["cells"]:
            self.assertEqual(cell["text"], "?!")
            self.assertEqual(cell["back"], self.colours["clInfoBk"])
        self.assertEqual(state["screen"], "")
        self.assertEqual(state["buttons"], browser.IDLE)

    def test_idle(self):
        self.assertIdle(self.browser.read_state())

    def test_idle_before_the_core_runs(self):
        """The markup alone, with no script run at all, is the complete idle window, with
        the names the core gives it: the browser's first frame shows nothing less."""
        started = self.browser.driver.execute_script(_NAMES, browser.CELLS)
        self.browser.cdp("Emulation.setScriptExecutionDisabled", {"value": True})
        try:
            self.browser.driver.get(browser.page_url())
            self.assertFalse(self.browser.driver.execute_script(
                "return !!window.__arrayLoops;"), "the page's script ran")
            self.assertIdle(self.browser.read_state())
            self.assertEqual(self.browser.driver.execute_script(_NAMES, browser.CELLS), started)
            self.assertEqual(self.browser.driver.execute_script(
                "return document.getElementById('Memo1').value;"),
                "\n".join(self.facts["programLines"]))
        finally:
            self.browser.cdp("Emulation.setScriptExecutionDisabled", {"value": False})

    def test_core_takes_the_window_over_as_it_is(self):
        """The core, started after the window is parsed, changes nothing it shows."""
        watch = self.browser.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": _WATCH})
        try:
            self.browser.open()
        finally:
            self.browser.cdp("Page.removeScriptToEvaluateOnNewDocument",
                             {"identifier": watch["identifier"]})
        self.assertEqual(self.browser.driver.execute_script("return window.__changes;"), [])
        self.assertIdle(self.browser.read_state())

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
