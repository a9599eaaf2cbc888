#!/usr/bin/python3
"""Where every component of the page stands, against the table the desktop layout test
reads (tests/support/window_layout.json), at scale 1 and scaled to bigger viewports; the
page's frame, tabs and captions against the desktop window's; and that the program lines
and the cells' captions fit in every face of the page's font list."""

import base64
import sys
import unittest

import browser

sys.path.insert(0, browser.SUPPORT)
import window_layout  # noqa: E402

LAYOUT = window_layout.load()
COMPONENTS = LAYOUT["components"]
BY_NAME = {c["name"]: c for c in COMPONENTS}


def page_origin(component):
    """The defined origin relative to its page, through the defined parents."""
    if not component["parent"]:
        return 0, 0
    x, y = page_origin(BY_NAME[component["parent"]])
    return x + component["rect"][0], y + component["rect"][1]


def page_of(component):
    while component["parent"]:
        component = BY_NAME[component["parent"]]
    return component["name"]


# Each component's rectangle on its page in window pixels, the nearest ancestor that is a
# component, and the width of its own text.
_MEASURE = """
const names = arguments[0], pageName = arguments[1];
const form = document.getElementById('Form1').getBoundingClientRect();
const scale = form.width / 1056;
const page = document.getElementById(pageName).getBoundingClientRect();
const known = new Set(names);
const out = {scale: scale, form: [form.left, form.top, form.width, form.height],
             viewport: [innerWidth, innerHeight], components: {}};
for (const name of names) {
  const e = document.getElementById(name);
  if (!e) { out.components[name] = null; continue; }
  let up = e.parentElement;
  while (up && !(up.id && known.has(up.id))) up = up.parentElement;
  const r = e.getBoundingClientRect();
  const range = document.createRange();
  range.selectNodeContents(e);
  out.components[name] = {
    rect: [(r.left - page.left) / scale, (r.top - page.top) / scale,
           r.width / scale, r.height / scale],
    parent: up ? up.id : '',
    textWidth: range.getBoundingClientRect().width / scale,
  };
}
return out;
"""


class Placements(browser.PageTest):
    """Reads and judges every component's place; the classes below pick the viewport."""

    def setUp(self):
        super().setUp()
        self.browser.cdp("DOM.enable")
        self.browser.cdp("CSS.enable")

    def used_face(self, element_id):
        """The face Chromium actually draws the element's text with."""
        root = self.browser.cdp("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
        node = self.browser.cdp("DOM.querySelector", {"nodeId": root,
                                                      "selector": "#" + element_id})["nodeId"]
        fonts = self.browser.cdp("CSS.getPlatformFontsForNode", {"nodeId": node})["fonts"]
        fonts.sort(key=lambda f: -f["glyphCount"])
        return fonts[0]["familyName"] if fonts else ""

    def measure(self, page):
        if page == "TabSheet2":
            self.browser.click("TabSheet2Tab")
        names = [c["name"] for c in COMPONENTS if page_of(c) == page]
        return self.browser.driver.execute_script(_MEASURE, names, page)

    def check_placements(self, tolerance):
        tolerance_px = LAYOUT["widthTolerance"]
        for page in ("TabSheet1", "TabSheet2"):
            measured = self.measure(page)
            for component in COMPONENTS:
                if page_of(component) != page:
                    continue
                name = component["name"]
                with self.subTest(component=name, scale=round(measured["scale"], 3)):
                    got = measured["components"][name]
                    self.assertIsNotNone(got, "no element #%s" % name)
                    if component["parent"]:
                        self.assertEqual(got["parent"], component["parent"], "parent")
                    x, y = page_origin(component)
                    w, h = component["rect"][2:]
                    gx, gy, gw, gh = got["rect"]
                    exact_height = self.used_face(name) == "Tahoma"
                    near = lambda a, b, slack=0: abs(a - b) <= slack + tolerance  # noqa: E731
                    at = "%s at %.2f, %.2f, %.2f x %.2f" % (name, gx, gy, gw, gh)
                    sizing = component["sizing"]
                    if sizing == "Fixed":
                        self.assertTrue(near(gx, x) and near(gy, y) and near(gw, w) and near(gh, h),
                                        "%s, defined %d, %d, %d x %d" % (at, x, y, w, h))
                    elif sizing in ("Text", "TextHeight"):
                        self.assertTrue(near(gx, x) and near(gy, y),
                                        "%s, defined at %d, %d" % (at, x, y))
                        if sizing == "TextHeight":
                            self.assertTrue(near(gw, w), "%s, defined width %d" % (at, w))
                        else:
                            self.assertTrue(near(gw, w, tolerance_px),
                                            "%s, defined width %d" % (at, w))
                        if exact_height:
                            self.assertTrue(near(gh, h), "%s, defined height %d" % (at, h))
                        # Its text stays inside it, whichever face draws it.
                        self.assertLessEqual(got["textWidth"], gw + 0.5 + tolerance,
                                             "%s: its text is %.2f wide" % (at, got["textWidth"]))
                    elif sizing == "Credit":
                        # Our credit text is our own: the anchored edges and its own width.
                        self.assertTrue(near(gx + gw, x + w) and near(gy + gh, y + h),
                                        "%s, defined to end at %d, %d" % (at, x + w, y + h))
                        self.assertTrue(near(gw, got["textWidth"], 1),
                                        "%s, its text %.2f wide" % (at, got["textWidth"]))
                        if exact_height:
                            self.assertTrue(near(gh, h), "%s, defined height %d" % (at, h))
                    else:
                        self.fail("unknown sizing " + sizing)
            if page == "TabSheet2":
                self.browser.click("TabSheet1Tab")
        return measured

    def check_text_fits(self):
        """The longest program line fits its row and the widest captions their cells, in
        each installed face of the page's font list."""
        self.browser.run(0, 22)  # i = 11, A = -1 .. 9
        d = self.browser.driver
        families = d.execute_script(
            "return getComputedStyle(document.getElementById('CodePanel').children[0])"
            ".fontFamily;")
        faces = [f.strip().strip("\"'") for f in families.split(",")]
        generic = {"serif", "sans-serif", "monospace", "system-ui", "cursive", "fantasy"}
        checked = []
        for face in [f for f in faces if f not in generic] or faces:
            d.execute_script("""
                const face = arguments[0];
                const all = [...document.getElementById('CodePanel').children,
                             ...arguments[1].map(id => document.getElementById(id))];
                for (const e of all) e.style.fontFamily = '"' + face + '"';
                // Laid out now: the faces DevTools reports are those of the last layout.
                document.body.getBoundingClientRect();""",
                             face, browser.CELLS)
            if self.used_face("za0") != face:
                continue  # not on this computer
            checked.append(face)
            overflow = d.execute_script("""
                const out = [];
                const fits = (e, inner) => {
                  const r = document.createRange(); r.selectNodeContents(e);
                  return r.getBoundingClientRect().width <= inner + 0.5;
                };
                const code = document.getElementById('CodePanel');
                for (const row of code.children)
                  if (!fits(row, row.clientWidth)) out.push(row.textContent);
                for (const id of arguments[0]) {
                  const c = document.getElementById(id);
                  if (!fits(c, c.clientWidth)) out.push(id + ' ' + c.textContent);
                }
                return out;""", browser.CELLS)
            self.assertEqual(overflow, [], "does not fit in %s" % face)
        d.execute_script("for (const e of document.querySelectorAll('[style]'))"
                         " e.style.fontFamily = '';")
        self.assertTrue(checked, "none of the faces %r is installed" % faces)
        print("faces checked: %s (list: %s)" % (checked, families))


class AtScale1(Placements):
    def test_text_fits_every_face(self):
        self.check_text_fits()

    def test_placement(self):
        measured = self.check_placements(0.01)
        self.assertAlmostEqual(measured["scale"], 1.0, places=3)
        self.assertEqual(measured["form"], [0, 0, 1056, 606])

    def test_frame(self):
        d = self.browser.driver
        self.assertEqual(d.title, self.facts["title"])
        self.assertEqual(d.execute_script("return document.documentElement.lang"), "ru")
        form = d.execute_script("const f = document.getElementById('Form1');"
                                "return [f.offsetWidth, f.offsetHeight];")
        self.assertEqual(form, [1056, 606])
        tabs = d.execute_script("""
            return ['TabSheet1', 'TabSheet2'].map(id => {
              const tab = document.getElementById(id + 'Tab'), page = document.getElementById(id);
              return [tab.tagName, tab.getAttribute('role'), tab.textContent.trim(),
                      page.getAttribute('role'), page.hidden,
                      document.getElementById('PageControl1').contains(page)];
            });""")
        captions = self.facts["captions"]
        self.assertEqual(tabs, [["BUTTON", "tab", captions["TabSheet1"], "tabpanel", False, True],
                                ["BUTTON", "tab", captions["TabSheet2"], "tabpanel", True, True]])
        # The tab strip stands above the page, inside the window.
        strip = d.execute_script("""
            const f = document.getElementById('Form1').getBoundingClientRect();
            const t = document.getElementById('TabSheet1Tab').getBoundingClientRect();
            const p = document.getElementById('TabSheet1').getBoundingClientRect();
            return [t.bottom <= p.top + 2, p.left - f.left >= 0, p.right <= f.right,
                    p.bottom <= f.bottom, p.top - f.top];""")
        self.assertEqual(strip[:4], [True] * 4, strip)

    def test_captions(self):
        # Every caption the desktop window shows, on the page as text; the credit is the
        # page's own choice.
        texts = self.browser.driver.execute_script(
            "return Object.fromEntries(arguments[0].map(id => [id,"
            " document.getElementById(id) ? document.getElementById(id).textContent.trim()"
            " : null]));", [n for n in self.facts["captions"] if not n.startswith("TabSheet")])
        for name, caption in self.facts["captions"].items():
            if name.startswith("TabSheet") or name == "Label9":
                continue
            with self.subTest(component=name):
                self.assertEqual(texts[name], caption)
        self.assertTrue(texts["Label9"], "the credit label is empty")

class WithTahoma(Placements):
    """As on a Windows computer, where Tahoma is installed: the browser here has none, so
    Debian's copy that Wine keeps is handed to the page as the face of that name. Its
    auto-sized labels then take the desktop's heights exactly."""

    FACES = {"400": "/usr/share/wine/fonts/tahoma.ttf", "700": "/usr/share/wine/fonts/tahomabd.ttf"}

    def setUp(self):
        super().setUp()
        faces = {}
        for weight, path in self.FACES.items():
            with open(path, "rb") as f:
                faces[weight] = base64.b64encode(f.read()).decode("ascii")
        self.browser.driver.execute_async_script("""
            const faces = arguments[0], done = arguments[arguments.length - 1];
            const loads = Object.entries(faces).map(([weight, data]) => {
              const bytes = Uint8Array.from(atob(data), c => c.charCodeAt(0));
              const face = new FontFace('Tahoma', bytes, {weight: weight});
              document.fonts.add(face);
              return face.load();
            });
            Promise.all(loads).then(() => document.fonts.ready).then(
                () => requestAnimationFrame(() => requestAnimationFrame(() => done())));
        """, faces)
        self.assertEqual(self.used_face("Label2"), "Tahoma")

    def test_placement(self):
        self.check_placements(0.01)

    def test_text_fits_every_face(self):
        self.check_text_fits()


class ScaledTwice(Placements):
    viewport = (2112, 1212)

    def test_placement(self):
        measured = self.check_placements(0.01)
        self.assertAlmostEqual(measured["scale"], 2.0, places=3)


class ScaledToAProjector(Placements):
    """A 1280 x 1024 screen: the width decides the scale, the proportions stay."""
    viewport = (1280, 1024)

    def test_placement(self):
        measured = self.check_placements(0.5)
        self.assertAlmostEqual(measured["scale"], 1280 / 1056, places=3)
        left, top, width, height = measured["form"]
        self.assertAlmostEqual(width / height, 1056 / 606, places=3)
        self.assertTrue(left >= -0.5 and top >= -0.5 and left + width <= 1280.5
                        and top + height <= 1024.5, measured["form"])


if __name__ == "__main__":
    unittest.main()
