#!/usr/bin/python3
"""The page in Chromium's mobile emulation, as a phone's or a tablet's browser shows it (the
viewport tag honoured, a layout viewport that widens to whatever overflows it, touch): on
every screen of the table the page fits the visible viewport with no sideways scroll; on a
phone held upright it takes its one-column layout, with text a learner can read, buttons a
finger can hit, and the same run as the window's; a tap presses at once and once. On its
side the phone shows the listing beside the memory, the current line and every cell at once."""

import os
import time
import unittest

import browser

# name, CSS size, device pixels per CSS pixel, the layout, and whether every part is on
# the screen at once (otherwise the page scrolls up and down, the button bar staying put).
SCREENS = [
    ("phone_upright", (390, 844), 3, "column", True),
    ("small_phone_upright", (360, 640), 3, "column", False),
    ("phone_on_its_side", (844, 390), 3, "side", True),
    ("tablet_upright", (820, 1180), 2, "column", True),
    ("tablet_on_its_side", (1180, 820), 2, "window", True),
]

PARTS = ["Panel7", "Label4", "Panel8", "CodePanel", "Panel2", "Panel5", "mOut", "Panel6",
         "TabSheet1Tab", "TabSheet2Tab"] + browser.CELLS + browser.BUTTONS

# Where the page stands in its viewport: its sizes, the layout it took, and each part's
# rectangle in viewport pixels.
_GEOMETRY = """
const root = document.documentElement;
const rect = id => { const r = document.getElementById(id).getBoundingClientRect();
                     return [r.left, r.top, r.right, r.bottom]; };
return {inner: [innerWidth, innerHeight],
        visual: [visualViewport.width, visualViewport.height, visualViewport.scale],
        client: [root.clientWidth, root.clientHeight],
        scroll: [root.scrollWidth, root.scrollHeight],
        layout: root.getAttribute('data-layout') || 'window',
        parts: Object.fromEntries(arguments[0].map(id => [id, rect(id)]))};
"""

# Every text the learner sees on the first page and the tabs, at the size it is drawn in CSS
# pixels (its font size through every zoom above it).
_TEXTS = """
const out = [];
const tabs = document.querySelector('.tabs');
for (const e of [...tabs.querySelectorAll('*'), ...document.getElementById('TabSheet1')
                                                      .querySelectorAll('*')]) {
  const own = [...e.childNodes].some(n => n.nodeType === 3 && n.textContent.trim());
  if (!(own || e.tagName === 'TEXTAREA') || !e.getClientRects().length) continue;
  const reading = !!e.closest('.cell, #CodePanel, #NPanel');
  out.push([e.id || e.parentElement.id + ' ' + e.tagName, reading,
            parseFloat(getComputedStyle(e).fontSize) * (e.currentCSSZoom || 1)]);
}
return out;
"""


class MobileScreens(browser.PageTest):
    """One browser; every test sets its screen and loads the page afresh."""

    mobile = True
    viewport = (390, 844)
    device_scale = 3

    def setUp(self):
        pass  # each test opens the page on its own screen

    def show(self, size, scale):
        self.browser.set_viewport(*size, device_scale=scale, mobile=True)
        self.browser.open()
        self.browser.next_frame()

    def geometry(self):
        return self.browser.driver.execute_script(_GEOMETRY, PARTS)

    def assertFits(self, size, layout, at_once):
        width, height = size
        g = self.geometry()
        self.assertEqual(g["layout"], layout, "layout")
        # The layout viewport was not widened: the page is as wide as the screen.
        self.assertEqual(g["inner"], [width, height], "layout viewport")
        self.assertEqual(g["visual"], [width, height, 1], "visual viewport")
        self.assertLessEqual(g["scroll"][0], g["client"][0], "the page scrolls sideways")
        for name, (left, top, right, bottom) in g["parts"].items():
            with self.subTest(part=name):
                self.assertTrue(left >= -0.5 and right <= width + 0.5,
                                "%s from x %.1f to %.1f" % (name, left, right))
                if at_once:
                    self.assertTrue(top >= -0.5 and bottom <= height + 0.5,
                                    "%s from y %.1f to %.1f" % (name, top, bottom))
        if at_once:
            self.assertLessEqual(g["scroll"][1], g["client"][1], "the page scrolls")
            return
        # Scrolled to the end, the bar is where it was, and every other part has come out
        # from under it: the page scrolls as far as the lowest part's bottom above the bar.
        self.browser.driver.execute_script(
            "window.scrollTo(0, document.documentElement.scrollHeight);")
        self.browser.next_frame()
        end = self.geometry()
        bar = [name for name in PARTS if name == "Panel6" or name in browser.BUTTONS]
        for state in (g, end):
            for name in bar:
                top, bottom = state["parts"][name][1], state["parts"][name][3]
                self.assertTrue(top >= -0.5 and bottom <= height + 0.5,
                                "%s from y %.1f to %.1f" % (name, top, bottom))
        self.assertEqual(end["parts"]["Panel6"], g["parts"]["Panel6"], "the bar moved")
        self.assertGreater(g["parts"]["Panel2"][1], end["parts"]["Panel2"][1], "no scroll")
        bar_top = end["parts"]["Panel6"][1]
        for name in PARTS:
            if name not in bar:
                with self.subTest(part=name, scrolled=True):
                    self.assertLessEqual(end["parts"][name][3], bar_top + 0.5,
                                         "%s still under the bar" % name)
                    self.assertGreaterEqual(g["parts"][name][1], -0.5, name)

    def test_rotation(self):
        """Turned on its side and back without reloading, the page fits each time as it does
        when loaded that way."""
        self.show((390, 844), 3)
        upright = self.browser.driver.execute_script(
            "return [...document.querySelectorAll('#Form1 [style]')].map(e => [e.id, e.getAttribute('style')]);")
        for size, layout in (((844, 390), "side"), ((390, 844), "column")):
            self.browser.set_viewport(*size, device_scale=3, mobile=True)
            self.browser.next_frame()
            with self.subTest(size=size):
                self.assertFits(size, layout, True)
                self.browser.driver.execute_script("window.scrollTo(0, 0);")
        self.assertEqual(self.browser.driver.execute_script(
            "return [...document.querySelectorAll('#Form1 [style]')].map(e => [e.id, e.getAttribute('style')]);"),
            upright)


def _screen_test(size, scale, layout, at_once):
    def test(self):
        self.show(size, scale)
        self.assertFits(size, layout, at_once)
    return test


for _name, _size, _scale, _layout, _at_once in SCREENS:
    setattr(MobileScreens, "test_" + _name, _screen_test(_size, _scale, _layout, _at_once))


def assert_buttons(test):
    """Each button at least 44 x 44 CSS px, its picture and caption inside it."""
    got = test.browser.driver.execute_script("""
        return arguments[0].map(id => {
          const b = document.getElementById(id).getBoundingClientRect();
          const inside = e => { const r = e.getBoundingClientRect();
            return r.width > 0 && r.left >= b.left && r.right <= b.right
                   && r.top >= b.top && r.bottom <= b.bottom; };
          const button = document.getElementById(id);
          return [id, b.width, b.height, inside(button.querySelector('img')),
                  inside(button.querySelector('span'))];
        });""", browser.BUTTONS)
    for name, width, height, picture, caption in got:
        with test.subTest(button=name):
            test.assertGreaterEqual(min(width, height), 44, "%.1f x %.1f" % (width, height))
            test.assertTrue(picture, "the picture is not inside the button")
            test.assertTrue(caption, "the caption is not inside the button")


class PhoneLayout(browser.PageTest):
    """A phone held upright, 390 x 844 at three device pixels per CSS pixel."""

    mobile = True
    viewport = (390, 844)
    device_scale = 3

    def middle(self, element_id):
        return self.browser.driver.execute_script(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.left + r.width / 2, r.top + r.height / 2];", element_id)

    def test_text_sizes(self):
        texts = self.browser.driver.execute_script(_TEXTS)
        self.assertGreater(len(texts), 40)
        for name, reading, size in texts:
            with self.subTest(text=name):
                self.assertGreaterEqual(size, 16 - 0.01 if reading else 12 - 0.01,
                                        "%s drawn at %.2f px" % (name, size))

    def test_buttons(self):
        assert_buttons(self)

    def test_tap_presses_at_once(self):
        d = self.browser.driver
        d.execute_script("""
            window.__events = [];
            for (const kind of ['touchend', 'click', 'dblclick'])
              document.addEventListener(kind, e => window.__events.push(e.type), true);""")
        self.browser.tap(*self.middle("bbStart"))
        self.browser.next_frame()
        self.assertEqual(d.execute_script("return window.__events;"), ["touchend", "click"])
        self.assertShows(browser.checkpoint("step 0 from Start"))

    def test_two_quick_taps_are_two_steps(self):
        self.browser.tap(*self.middle("bbStart"))
        self.browser.tap(*self.middle("bbNext"))
        self.browser.tap(*self.middle("bbNext"))
        self.browser.next_frame()
        state = self.browser.read_state()
        self.assertEqual(state["announcer"], self.facts["runAnnouncements"][2])
        self.assertEqual(self.browser.driver.execute_script("return visualViewport.scale;"), 1,
                         "the double tap zoomed the page")

    def test_long_press(self):
        d = self.browser.driver
        d.execute_script("""
            window.__menus = [];
            window.addEventListener('contextmenu', e => window.__menus.push(e.defaultPrevented));""")
        for name in ("bbStart", "TabSheet1Tab"):
            with self.subTest(control=name):
                self.browser.tap(*self.middle(name), hold=1.2)
                self.browser.next_frame()
                self.assertEqual(d.execute_script("return String(getSelection());"), "",
                                 "the long press selected text")
                self.assertNotIn(False, d.execute_script("return window.__menus;"),
                                 "a menu was let open")

    def test_program_text(self):
        self.browser.click("TabSheet2Tab")
        self.browser.next_frame()
        memo = self.browser.driver.execute_script("""
            const m = document.getElementById('Memo1'), r = m.getBoundingClientRect();
            m.focus(); m.select();
            return [r.left, r.right, r.bottom, parseFloat(getComputedStyle(m).fontSize),
                    m.value.substring(m.selectionStart, m.selectionEnd),
                    document.documentElement.scrollWidth <= document.documentElement.clientWidth];""")
        left, right, bottom, size, selected, no_sideways = memo
        self.assertTrue(left >= 0 and right <= 390 and bottom <= 844, memo)
        self.assertGreaterEqual(size, 16)
        self.assertEqual(selected, "\n".join(self.facts["programLines"]))
        self.assertTrue(no_sideways)

    def test_a_run_by_taps(self):
        """Two runs by taps alone, held at every moment of the desktop's run table."""
        rows = [r for r in browser.checkpoints() if not r["stopAfter"]]
        clicks = 0
        for run in (0, 1):
            self.browser.click("bbStart")
            for k in range(92):
                for row in rows:
                    if (row["runsBefore"], row["nextClicks"]) == (run, k):
                        with self.subTest(moment=row["name"]):
                            self.assertShows(row)
                if k < 91:
                    self.browser.click("bbNext")
                    clicks += 1
        self.assertEqual(clicks, 182)

    def test_stop_by_tap(self):
        stopped = browser.checkpoint("Stop after four writes")
        self.browser.run(0, stopped["nextClicks"], stop_after=True)
        self.assertShows(stopped)


# Where the current line, the cells and the bar stand, and whether the page scrolls.
_IN_VIEW = """
const root = document.documentElement;
const rect = e => { const r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
const current = document.querySelector('#CodePanel > div[data-current]');
return {current: current && rect(current),
        parts: arguments[0].map(id => [id, rect(document.getElementById(id))]),
        listing: rect(document.getElementById('Panel8')),
        bar: rect(document.getElementById('Panel6')),
        scrolls: [root.scrollWidth > root.clientWidth, root.scrollHeight > root.clientHeight]};
"""


class PhoneOnItsSide(browser.PageTest):
    """A phone on its side, 844 x 390: the listing beside the memory, as in the window, between
    the task and the bar, at the one scale the height allows."""

    mobile = True
    viewport = (844, 390)
    device_scale = 3

    def test_text_sizes(self):
        """The cells' captions keep the column's 16 px; the listing's rows are what the height
        leaves them, never below the 12 px of every other text, and the listing takes all of
        that height."""
        texts = self.browser.driver.execute_script(_TEXTS)
        self.assertGreater(len(texts), 40)
        for name, reading, size in texts:
            with self.subTest(text=name):
                in_listing = name.startswith(("CodePanel", "NPanel"))
                self.assertGreaterEqual(size, 12 - 0.01 if in_listing or not reading else 16 - 0.01,
                                        "%s drawn at %.2f px" % (name, size))
        view = self.browser.driver.execute_script(_IN_VIEW, [])
        self.assertAlmostEqual(view["listing"][3], view["bar"][1], delta=6,
                               msg="the listing leaves height unused")

    def test_buttons(self):
        assert_buttons(self)

    def test_a_run_in_view(self):
        """In the middle of a run the current line, all twelve cells and the bar are on the
        screen together, and the page scrolls neither way."""
        row = browser.checkpoint("first step 80 at i=10")
        self.browser.run(0, row["nextClicks"])
        self.assertShows(row)
        view = self.browser.driver.execute_script(_IN_VIEW, browser.CELLS + browser.BUTTONS)
        self.assertEqual(view["scrolls"], [False, False], "the page scrolls")
        self.assertIsNotNone(view["current"], "no current line")
        for name, (left, top, right, bottom) in [("current line", view["current"])] + view["parts"]:
            with self.subTest(part=name):
                self.assertTrue(left >= -0.5 and right <= 844.5 and top >= -0.5
                                and bottom <= 390.5, "%s at %s" % (name, [left, top, right, bottom]))
                if name not in browser.BUTTONS:
                    self.assertLessEqual(bottom, view["bar"][1] + 0.5, "%s under the bar" % name)


class Screenshots(browser.PageTest):
    """The phone layout idle and in the middle of a run, and a phone on its side, kept in the
    build folder beside the window's."""

    mobile = True
    viewport = (390, 844)
    device_scale = 3

    def shot(self, name):
        self.browser.next_frame()
        path = os.path.join(browser.screenshot_folder(), name)
        self.browser.driver.save_screenshot(path)
        return path

    def turn(self, size, layout):
        """Turns the phone to the size and waits until the page has taken that layout."""
        self.browser.set_viewport(*size, device_scale=3, mobile=True)
        deadline = time.monotonic() + 30
        while True:
            g = self.browser.driver.execute_script(_GEOMETRY, [])
            if (g["inner"], g["layout"]) == (list(size), layout) or time.monotonic() > deadline:
                break
            self.browser.next_frame()
        self.assertEqual((g["inner"], g["layout"]), (list(size), layout), "the page turned")

    def test_phone(self):
        self.shot("phone-idle.png")
        self.turn((844, 390), "side")
        self.shot("phone-on-its-side-idle.png")
        self.turn((390, 844), "column")
        self.browser.run(0, 48)  # the first step of the shift, i = 10
        self.assertShows(browser.checkpoint("first step 80 at i=10"))
        self.shot("phone-run.png")
        self.turn((844, 390), "side")
        self.shot("phone-on-its-side.png")


if __name__ == "__main__":
    unittest.main()
