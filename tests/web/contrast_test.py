#!/usr/bin/python3
"""The page for learners who see poorly: in forced colours (a high-contrast theme) every
state of the listing, the cells and the buttons is drawn differently from the others; where
more contrast is asked for, the grey texts darken; axe-core, the accessibility engine of the
web's audits, finds nothing against WCAG 2.2 AA and its best practices beyond the listed
exceptions; and zoom enlarges the page instead of being undone by the fitting."""

import base64
import os
import unittest

import browser
from screenshot_test import Png

# What axe-core may report, each with its reason; anything else fails.
AXE_EXCEPTIONS = {
    "color-contrast": "the line numbers' light grey (1.21 : 1) and the silver captions are "
                      "the window's specified look; they darken where more contrast is "
                      "asked for",
}
AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"]


def luminance(css):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (int(float(x)) for x in css[css.index("(") + 1:-1].split(",")[:3])
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class ForcedColours(browser.PageTest):
    def setUp(self):
        super().setUp()
        self.browser.cdp("Emulation.setEmulatedMedia",
                         {"features": [{"name": "forced-colors", "value": "active"}]})
        self.addCleanup(self.browser.cdp, "Emulation.setEmulatedMedia", {"features": []})
        self.browser.next_frame()

    def drawn(self, element_id, dx, dy, width, height, child=None):
        """The pixels of a strip of an element (or of one row of it), relative to its
        top-left corner."""
        left, top = self.browser.driver.execute_script(
            "let e = document.getElementById(arguments[0]);"
            "if (arguments[1] !== null) e = e.children[arguments[1]];"
            "const r = e.getBoundingClientRect(); return [r.left, r.top];", element_id, child)
        shot = self.browser.cdp("Page.captureScreenshot", {"format": "png", "clip": {
            "x": left + dx, "y": top + dy, "width": width, "height": height, "scale": 1}})
        return Png(base64.b64decode(shot["data"])).image.tobytes()

    def row(self, line):
        # The spacer left of the row and the row's right end, where no text stands.
        return (self.drawn("CodePanel", -6, 2, 6, 20, line - 1),
                self.drawn("CodePanel", 300, 2, 30, 20, line - 1))

    def cell(self, name):
        return self.drawn(name, 0, 0, 50, 9)

    def test_every_state_drawn_apart(self):
        self.browser.run(0, 48)  # step 80: line 12 current in the block 11, 12; A[9] written, A[10] read
        self.assertEqual(self.browser.driver.execute_script(
            "return [...document.querySelectorAll('#CodePanel > [data-current]')]"
            ".map(r => r.getAttribute('aria-label'));"), [self.facts["rowSpeech"][11][3]])
        rows = {"plain": self.row(13), "active": self.row(11), "current and active": self.row(12)}
        cells = {"unmarked": self.cell("za8"), "written": self.cell("za9"),
                 "read": self.cell("za10")}
        buttons = {"enabled": self.drawn("bbNext", 0, 0, 70, 38),
                   "disabled": self.drawn("bbAuto", 0, 0, 70, 38)}
        self.shot()
        for kind, states in (("rows", rows), ("cells", cells), ("buttons", buttons)):
            names = sorted(states)
            for k, a in enumerate(names):
                for b in names[k + 1:]:
                    with self.subTest(kind=kind, pair=(a, b)):
                        self.assertNotEqual(states[a], states[b], "%s and %s look alike" % (a, b))

    def shot(self):
        self.browser.next_frame()
        self.browser.driver.save_screenshot(
            os.path.join(browser.screenshot_folder(), "forced-colours.png"))

    def test_forced_colours_stay_on(self):
        """Nothing switches forced colours off to draw its own."""
        off = self.browser.driver.execute_script(
            "return [...document.querySelectorAll('*')].filter("
            "e => getComputedStyle(e).forcedColorAdjust === 'none').map(e => e.id || e.tagName);")
        self.assertEqual(off, [])


class MoreContrast(browser.PageTest):
    TEXTS = """
        const ink = e => getComputedStyle(e).color;
        const back = e => { for (; e; e = e.parentElement) { const b = getComputedStyle(e).backgroundColor;
                                                             if (b !== 'rgba(0, 0, 0, 0)') return b; } };
        return [...document.querySelectorAll('#NPanel > div'), document.getElementById('Label3'),
                document.getElementById('Label8')].map(e => [e.id || e.textContent, ink(e), back(e)]);
    """

    def test_grey_texts_darken(self):
        specified = self.browser.driver.execute_script(self.TEXTS)
        self.assertLess(min(contrast(i, b) for _, i, b in specified), 1.5, "the specified look")
        self.browser.cdp("Emulation.setEmulatedMedia",
                         {"features": [{"name": "prefers-contrast", "value": "more"}]})
        try:
            for name, ink, back in self.browser.driver.execute_script(self.TEXTS):
                with self.subTest(text=name):
                    self.assertGreaterEqual(contrast(ink, back), 4.5, "%s on %s" % (ink, back))
        finally:
            self.browser.cdp("Emulation.setEmulatedMedia", {"features": []})


class Axe(browser.PageTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        path = os.path.join(os.environ.get("ARRAY_LOOPS_NODE_MODULES", ""), "axe-core", "axe.min.js")
        if not os.path.isfile(path):
            raise AssertionError("axe-core is missing at %s: run the tests through ctest, whose "
                                 "web.npm installs it" % path)
        with open(path, encoding="utf-8") as f:
            cls.axe = f.read()

    def audit(self, state):
        d = self.browser.driver
        d.execute_script(self.axe)
        result = d.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, {runOnly: {type: 'tag', values: arguments[0]}})
               .then(r => done(r.violations.map(v => [v.id, v.nodes.map(n => n.target.join(' '))])),
                     e => done([['axe failed', [String(e)]]]));""", AXE_TAGS)
        found = {rule: nodes for rule, nodes in result}
        print("%s: %s" % (state, {rule: len(nodes) for rule, nodes in found.items()}))
        unexpected = {rule: nodes for rule, nodes in found.items() if rule not in AXE_EXCEPTIONS}
        self.assertEqual(unexpected, {}, "violations in the %s page" % state)

    def test_idle(self):
        self.audit("idle")

    def test_in_a_run(self):
        self.browser.run(0, 48)
        self.audit("running")

    def test_second_tab(self):
        self.browser.click("TabSheet2Tab")
        self.audit("second tab")

    def test_third_tab(self):
        self.browser.click("TabSheet3Tab")
        self.audit("third tab")

    def test_third_tab_with_an_error(self):
        self.browser.click("TabSheet3Tab")
        self.browser.driver.execute_script(
            "document.getElementById('ProgramEdit').value = arguments[0];",
            "program p;\nbegin\n  x := 1;\nend.\n")
        self.browser.click("bbShow")
        self.audit("third tab with an error")

    def test_own_program_in_a_run(self):
        self.browser.click("TabSheet3Tab")
        self.browser.driver.execute_script(
            "const l = document.getElementById('ReadyList'); l.value = '5';"
            "l.dispatchEvent(new Event('change', {bubbles: true}));")
        self.browser.click("bbStart")
        self.browser.click("bbNext", 5)
        self.audit("own program running")


class Zoom(browser.PageTest):
    """A 1280 x 720 screen at 100, 200 and 400 %: the browser's zoom gives the page half
    and a quarter of the CSS pixels at two and four device pixels each."""

    viewport = (1280, 720)

    MEASURE = """
        const row = document.querySelector('#CodePanel > div');
        const form = document.getElementById('Form1');
        const scale = form.getBoundingClientRect().width / form.offsetWidth;
        const root = document.documentElement;
        return [parseFloat(getComputedStyle(row).fontSize) * (row.currentCSSZoom || 1)
                * (root.getAttribute('data-layout') ? 1 : scale) * devicePixelRatio,
                root.scrollWidth <= root.clientWidth, root.getAttribute('data-layout') || 'window'];
    """

    def at(self, zoom):
        self.browser.set_viewport(1280 // zoom, 720 // zoom, device_scale=zoom)
        self.browser.open()
        self.browser.next_frame()
        return self.browser.driver.execute_script(self.MEASURE)

    def test_zoom_enlarges(self):
        base, _, layout = self.at(1)
        self.assertEqual(layout, "window")
        for zoom, least, wanted in ((2, 1.6, None), (4, 1.6, "column")):
            with self.subTest(zoom=zoom):
                size, no_sideways, layout = self.at(zoom)
                self.assertGreaterEqual(size, least * base, "%.1f device px at %d00 %%, %.1f at "
                                        "100 %%" % (size, zoom, base))
                self.assertTrue(no_sideways, "the page scrolls sideways")
                if wanted:
                    self.assertEqual(layout, wanted)


if __name__ == "__main__":
    unittest.main()
