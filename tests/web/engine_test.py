#!/usr/bin/python3
"""What the engines lay out differently, measured in the engine the tests run in
(ARRAY_LOOPS_ENGINE: chromium, firefox or webkit): the screen's rows as far apart as the
desktop draws them, both text boxes with a scroll bar that stays visible at rest, and every
caption inside its box."""

import unittest

import browser

# The height the screen's text takes with this many rows, less its padding.
_ROWS_HEIGHT = """
const screen = document.getElementById('mOut');
screen.value = Array.from({length: arguments[0]}, (_, k) => String(k)).join('\\n');
return screen.scrollHeight;
"""


class Engine(browser.PageTest):
    def test_screen_row_pitch(self):
        d = self.browser.driver
        ten, thirty = (d.execute_script(_ROWS_HEIGHT, n) for n in (10, 30))
        self.assertEqual((thirty - ten) / 20, self.facts["screenRowPitch"])

    def test_scroll_bars_at_rest(self):
        room = {}
        for box, tab in (("mOut", None), ("Memo1", "TabSheet2Tab")):
            if tab:
                self.browser.click(tab)
            room[box] = self.browser.driver.execute_script("""
                const box = document.getElementById(arguments[0]);
                return [box.offsetWidth - box.clientWidth - 2 * box.clientLeft,
                        box.offsetHeight - box.clientHeight - 2 * box.clientTop];""", box)
        self.assertGreaterEqual(room["mOut"][0], 8, "the screen's vertical bar: %r" % room)
        self.assertGreaterEqual(min(room["Memo1"]), 8, "the program text's bars: %r" % room)

    def test_captions_fit(self):
        over = self.browser.driver.execute_script("""
            const out = [];
            for (const label of document.querySelectorAll('#TabSheet1 .label')) {
              const r = document.createRange(); r.selectNodeContents(label);
              const text = r.getBoundingClientRect().width, box = label.getBoundingClientRect().width;
              if (text > box + 0.5) out.push([label.id, text, box]);
            }
            return out;""")
        self.assertEqual(over, [])


if __name__ == "__main__":
    unittest.main()
