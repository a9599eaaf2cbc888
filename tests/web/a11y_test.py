#!/usr/bin/python3
"""What a screen reader gets from the page, read from the accessibility tree as Chromium
builds it (the DevTools protocol's Accessibility.getFullAXTree): the names of the cells and
of the listing rows at moments of a run, in the words of tests/support/spoken_words.json, and the one polite live
region, whose text after each step is what the core's narrator says of that step."""

import re
import unittest

import browser

# The words of the rows and the cells, as every front end's tests expect them.
WORDS = browser.shared("spoken_words.json")
# Moments of the run table at which the whole tree is read; plus the idle page.
MOMENTS = ["step 0 from Start", "first step 10 at i=0", "first step 80 at i=10",
           "after step 170", "Stop after four writes"]


def _walk(node, visit, parent_ids=()):
    visit(node, parent_ids)
    ids = parent_ids
    attributes = node.get("attributes", [])
    attrs = dict(zip(attributes[::2], attributes[1::2]))
    if "id" in attrs:
        ids = parent_ids + (attrs["id"],)
    for child in node.get("children", []):
        _walk(child, visit, ids)


class AccessibilityTree(browser.PageTest):
    def setUp(self):
        super().setUp()
        self.browser.cdp("DOM.enable")
        self.browser.cdp("Accessibility.enable")

    def tree(self):
        """The AX nodes by the id of their DOM element, and the listing rows in order."""
        self.browser.next_frame()  # the tree follows the DOM at the next update
        root = self.browser.cdp("DOM.getDocument", {"depth": -1, "pierce": True})["root"]
        by_backend = {}
        rows = []

        def visit(node, parent_ids):
            attributes = node.get("attributes", [])
            attrs = dict(zip(attributes[::2], attributes[1::2]))
            if "id" in attrs:
                by_backend[node["backendNodeId"]] = attrs["id"]
            if attrs.get("id") == "CodePanel":
                rows.extend(c["backendNodeId"] for c in node.get("children", [])
                            if c.get("nodeType") == 1)
        _walk(root, visit)
        nodes = self.browser.cdp("Accessibility.getFullAXTree")["nodes"]
        by_id = {}
        by_node = {}
        for n in nodes:
            backend = n.get("backendDOMNodeId")
            if backend in by_backend and not n.get("ignored"):
                by_id[by_backend[backend]] = n
            by_node[backend] = n
        return by_id, [by_node.get(r) for r in rows], nodes

    @staticmethod
    def name(node):
        return (node or {}).get("name", {}).get("value", "<no name>")

    def cell_name_parts(self, cell_id, caption, mark):
        """The variable, the value and the mark word, in the shared words."""
        return [WORDS["cells"][browser.CELLS.index(cell_id)], caption, WORDS["marks"][mark]]

    def assertCellSays(self, node, parts):
        name = self.name(node)
        # In this order, each a whole word of its own: "A[1]" must not pass as "A[10]"
        # nor "1" as "-1".
        pattern = r"^\W*" + r"[\s=:,;(]+".join(re.escape(p) for p in parts) + r"[\s).,;]*$"
        self.assertRegex(name, pattern, "cell name")

    def assertTreeShows(self, row):
        by_id, rows, _ = self.tree()
        captions = [row["iCaption"]] + row["captions"]
        marks = row["iMark"] + row["marks"]
        for k, cell in enumerate(browser.CELLS):
            with self.subTest(cell=cell):
                self.assertIn(cell, by_id, "#%s is not in the accessibility tree" % cell)
                self.assertCellSays(by_id[cell], self.cell_name_parts(cell, captions[k], marks[k]))
        current = row["yellow"][0] if row["yellow"] else 0
        expected = [WORDS["rows"][line - 1] + (WORDS["current"] if line == current else "")
                    + (WORDS["active"] if line in row["blue"] else "") for line in range(1, 16)]
        self.assertEqual([self.name(n) for n in rows], expected, "listing rows")
        screen = by_id.get("mOut")
        self.assertEqual(self.name(screen), self.facts["screenName"], "name of the screen")

    def test_idle(self):
        self.assertTreeShows(dict(browser.checkpoint("step 0 from Start"), yellow=[],
                                  blue=[4, 6, 7, 11, 12], iCaption="?!", iMark="N",
                                  screen="", buttons=browser.IDLE))
        by_id, _, _ = self.tree()
        for name in browser.BUTTONS:
            node = by_id[name]
            self.assertEqual(node["role"]["value"], "button")
            self.assertEqual(self.name(node), self.facts["captions"][name])

    def test_moments(self):
        for moment in MOMENTS:
            with self.subTest(moment=moment):
                row = browser.checkpoint(moment)
                self.browser.open()
                self.browser.run(row["runsBefore"], row["nextClicks"], row["stopAfter"])
                self.assertTreeShows(row)

    def test_buttons_disabled_as_drawn(self):
        self.browser.click("bbStart")
        by_id, _, _ = self.tree()
        said = ""
        for name in browser.BUTTONS:
            props = {p["name"]: p["value"]["value"] for p in by_id[name].get("properties", [])}
            said += "0" if props.get("disabled") else "1"
        self.assertEqual(said, browser.MANUAL)

    def test_one_polite_live_region(self):
        _, _, nodes = self.tree()
        live = []
        for n in nodes:
            props = {p["name"]: p["value"].get("value") for p in n.get("properties", [])}
            if props.get("live") in ("polite", "assertive") and not n.get("ignored"):
                live.append((n.get("backendDOMNodeId"), props["live"]))
        roots = self.browser.driver.execute_script(
            "return Array.from(document.querySelectorAll('[aria-live], [role=status],"
            " [role=alert], [role=log], [role=marquee], [role=timer], output'))"
            ".map(e => [e.id, e.getAttribute('aria-live')]);")
        self.assertEqual(roots, [["Announcer", "polite"]])
        # Heard, not seen: it takes no room on the window.
        box = self.browser.driver.execute_script(
            "const r = document.getElementById('Announcer').getBoundingClientRect();"
            "return [r.width, r.height];")
        self.assertLessEqual(max(box), 1, "the live region is visible: %r" % box)
        self.assertTrue(live, "Chromium exposes no live region")
        self.assertEqual({kind for _, kind in live}, {"polite"})

    def test_live_region_every_step(self):
        said = self.facts["runAnnouncements"]
        heard = []
        self.browser.click("bbStart")
        heard.append(self.live_text())
        for _ in range(91):
            self.browser.click("bbNext")
            heard.append(self.live_text())
        self.assertEqual(len(heard), len(said))
        for k, (got, want) in enumerate(zip(heard, said)):
            self.assertEqual(got, want, "announcement after step %d" % k)

    def test_live_region_pause_says_which_way(self):
        self.browser.click("bbStart")
        self.browser.click("bbPauseAuto")  # to automatic stepping: no step yet
        self.assertEqual(self.live_text(), self.facts["pauseWords"][0])
        self.browser.click("bbPauseAuto")  # and back, well within one interval
        self.assertEqual(self.live_text(), self.facts["pauseWords"][1])

    def live_text(self):
        """The live region's text as the tree holds it: the names of its text nodes."""
        by_id, _, nodes = self.tree()
        region = by_id.get("Announcer")
        self.assertIsNotNone(region, "#Announcer is not in the accessibility tree")
        by_ax = {n["nodeId"]: n for n in nodes}
        texts = []

        def collect(node):
            if node["role"]["value"] in ("StaticText", "text") and not node.get("ignored"):
                texts.append(self.name(node))
                return
            for child in node.get("childIds", []):
                if child in by_ax:
                    collect(by_ax[child])
        collect(region)
        return "".join(texts)


if __name__ == "__main__":
    unittest.main()
