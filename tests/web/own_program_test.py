#!/usr/bin/python3
"""A learner's own program on the page: the third tab (its keys and Tab order), showing a
program from the box, from the list of ready programs and from a link, its errors with the
caret at their place, its listing and memory on the first page at the window's size and on a
phone, a typed program's markup shown as text and run as nothing, and the page's size."""

import os
import re
import time
import unittest
import urllib.parse

import browser

PAGE_LIMIT = 300000  # bytes: the page stays one small file
END = "Программа закончена..."

# The first ready program and what it prints (as Free Pascal prints it), then the end.
SHIFT_LEFT_OUTPUT = "   4   9  16  25  36  49  64  81 100 100\n" + END + "\n"

SMALL = """program small;
var
  i: integer;
  A: array[1..5] of integer;
begin
  for i := 1 to 5 do
    A[i] := i * 2;
  for i := 1 to 5 do
    write(A[i]:3);
  writeln;
end.
"""

GRID = """program grid;
var
  i, j: integer;
  B: array[1..3, 1..4] of integer;
begin
  for i := 1 to 3 do
    for j := 1 to 4 do
      B[i, j] := i * 10 + j;
  write(B[2, 3]);
  writeln;
end.
"""

# Sixteen scalars, a hundred elements and a ten by ten grid: the most the memory may hold
# of each kind at once.
BIG = ("program big;\nvar\n  " + ", ".join("v%d" % k for k in range(1, 16)) + ", i: integer;\n"
       "  A: array[1..100] of integer;\n  B: array[1..10, 1..10] of integer;\nbegin\n"
       "  for i := 1 to 100 do\n    A[i] := i;\n  for i := 1 to 10 do\n    B[i, i] := i;\n"
       "  v1 := A[100];\n  writeln(v1);\nend.\n")

# A long program: its current line must stay in view as the listing scrolls.
LONG = ("program long;\nvar\n  i, s: integer;\nbegin\n  s := 0;\n"
        + "".join("  s := s + %d;\n" % k for k in range(1, 41))
        + "  for i := 1 to 3 do\n    s := s + i;\n  writeln(s);\nend.\n")

WIDE = ("program wide;\nvar\n  i, s: integer;\nbegin\n"
        "  s := 0; { a comment that makes this line far wider than the panel is }\n"
        "  writeln(s);\nend.\n")

# Markup and script in a program's text: shown as text, never made into elements or run.
PLANTED = """program planted;
{ <img src=x onerror="window.__planted = 1"> </script><script>window.__planted = 2</script> }
var
  i: integer;
begin
  i := 1;
  write('<img src=x onerror=window.__planted=3>');
  writeln('</script><script>window.__planted = 4</script>');
end.
"""

# Texts with an error, the text the caret must stand before, and why each is there.
ERRORS = [
    ("ascii", "program p;\nvar i: integer;\nbegin\n  i = 3;\nend.\n", "= 3;"),
    ("cyrillic_comment_before",
     "program p;\n{ комментарий по-русски }\nvar i: integer;\nbegin\n  { ещё } i = 3;\nend.\n",
     "= 3;"),
    ("astral_characters_before",
     "program p;\nvar i: integer;\nbegin\n  { \U0001F600\U0001F600 } i = 3;\nend.\n", "= 3;"),
    ("tab_before", "program p;\nvar i: integer;\nbegin\n\t\ti = 3;\nend.\n", "= 3;"),
    ("crlf_line_breaks", "program p;\r\nvar i: integer;\r\nbegin\r\n  i = 3;\r\nend.\r\n",
     "= 3;"),
    ("undeclared_name", "program p;\nvar i: integer;\nbegin\n  i := k + 1;\nend.\n", "k + 1;"),
]

# The text of the alert under the box, once there is one.
ALERT = ("const a = document.querySelector('#ErrorText > [role=alert]');"
         " return a ? a.textContent : '';")
PLACE = re.compile(r"Строка (\d+), позиция (\d+)")


def link(text):
    return browser.page_url() + "#program=" + urllib.parse.quote(text, safe="")


def utf16_offset(text, line, column):
    """Where a 1-based line and column in code points stand in a text box's value, in
    UTF-16 units: the way a caret counts."""
    lines = text.split("\n")
    before = "\n".join(lines[:line - 1]) + ("\n" if line > 1 else "")
    head = lines[line - 1][:column - 1]
    return len((before + head).encode("utf-16-le")) // 2


class OwnProgram(browser.PageTest):
    def wait_for(self, script, what, *args, timeout=30):
        deadline = time.monotonic() + timeout
        while True:
            value = self.browser.driver.execute_script(script, *args)
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("waited %d s for %s" % (timeout, what))
            time.sleep(0.05)

    def js(self, script, *args):
        return self.browser.driver.execute_script(script, *args)

    def open_tab(self):
        self.browser.click("TabSheet3Tab")
        self.assertFalse(self.js("return document.getElementById('TabSheet3').hidden;"))

    def put(self, text):
        """The text into the box as a paste would put it."""
        self.js("const e = document.getElementById('ProgramEdit'); e.focus(); e.select();"
                "e.setRangeText(arguments[0], 0, e.value.length, 'end');"
                "e.dispatchEvent(new Event('input', {bubbles: true}));", text)

    def show(self, text):
        self.open_tab()
        self.put(text)
        self.browser.click("bbShow")

    def shown_lines(self):
        return self.js("return Array.from(document.getElementById('CodePanel').children,"
                       " r => r.textContent);")

    def box(self):
        return self.js("return document.getElementById('ProgramEdit').value;")

    def run_to_end(self, most=3000):
        self.browser.click("bbStart")
        for _ in range(most):
            if self.browser.read_state()["buttons"] == browser.IDLE:
                return self.browser.read_state()
            self.browser.click("bbNext")
        raise AssertionError("the run did not end in %d steps" % most)

    def label_sizes(self):
        """The drawn sizes, in CSS pixels, of the memory's names and indexes."""
        return self.js("return Array.from(document.querySelectorAll("
                       "'#OwnMemory .own-name, #OwnMemory .own-index'), e =>"
                       " parseFloat(getComputedStyle(e).fontSize) * (e.currentCSSZoom || 1));")

    def own_cells(self):
        return self.js("""
            return Array.from(document.querySelectorAll('#OwnMemory .cell'), c => {
              const r = c.getBoundingClientRect();
              return {id: c.id, name: c.getAttribute('aria-label'), role: c.getAttribute('role'),
                      text: c.textContent, mark: c.getAttribute('data-mark'),
                      rect: [r.left, r.top, r.right, r.bottom],
                      font: parseFloat(getComputedStyle(c).fontSize)};
            });""")


class ThirdTab(OwnProgram):
    def test_the_third_tab_and_its_page(self):
        tabs = self.js("return Array.from(document.querySelectorAll('[role=tab]'),"
                       " t => [t.id, t.textContent.trim(), t.getAttribute('aria-controls')]);")
        self.assertEqual(tabs[2], ["TabSheet3Tab", "Своя программа", "TabSheet3"])
        self.assertEqual(len(tabs), 3)
        self.assertEqual(self.js("return document.getElementById('TabSheet3').getAttribute('role');"),
                         "tabpanel")
        names = self.js("return ['ProgramEdit', 'ReadyList'].map(id =>"
                        " document.getElementById(id).getAttribute('aria-label'));")
        self.assertEqual(names, ["Текст программы", "Готовые программы"])
        self.assertEqual(self.js("return document.querySelectorAll('#ErrorText [role=alert]')"
                                 ".length;"), 0, "no alert before there is something to say")

    def test_box_starts_with_the_sample(self):
        self.assertEqual(self.box(), "\n".join(self.facts["programLines"]))

    def test_reached_by_arrow_keys_from_the_first_tab(self):
        self.js("document.getElementById('TabSheet1Tab').focus();")
        self.browser.press("ArrowRight", 2)
        self.assertEqual(self.browser.focused(), "TabSheet3Tab")
        self.assertFalse(self.js("return document.getElementById('TabSheet3').hidden;"))

    def test_tab_order_on_the_page(self):
        self.open_tab()
        self.js("document.getElementById('TabSheet3Tab').focus();")
        order = []
        for _ in range(5):
            self.browser.press("Tab")
            order.append(self.browser.focused())
        self.assertEqual(order, ["ProgramEdit", "ReadyList", "bbShow", "bbSample", "bbLink"])

    def test_tab_in_the_box_moves_on_and_types_nothing(self):
        self.open_tab()
        before = self.box()
        self.js("document.getElementById('ProgramEdit').focus();")
        self.browser.press("Tab")
        self.assertEqual(self.browser.focused(), "ReadyList")
        self.assertEqual(self.box(), before)

    def test_ctrl_tab_in_the_box_types_a_tab(self):
        self.open_tab()
        self.js("const e = document.getElementById('ProgramEdit'); e.focus();"
                "e.setSelectionRange(0, 0);")
        down = {"type": "keyDown", "key": "Tab", "code": "Tab", "windowsVirtualKeyCode": 9,
                "nativeVirtualKeyCode": 9, "modifiers": 2, "text": "\t"}
        self.browser.cdp("Input.dispatchKeyEvent", down)
        self.browser.cdp("Input.dispatchKeyEvent", dict(down, type="keyUp"))
        self.assertEqual(self.browser.focused(), "ProgramEdit")
        self.assertTrue(self.box().startswith("\tprogram"), self.box()[:20])

    def test_ctrl_enter_in_the_box_shows_the_program(self):
        self.open_tab()
        before = self.box()
        self.js("const e = document.getElementById('ProgramEdit'); e.focus();"
                "e.setSelectionRange(0, 0);")
        down = {"type": "rawKeyDown", "key": "Enter", "code": "Enter",
                "windowsVirtualKeyCode": 13, "nativeVirtualKeyCode": 13, "modifiers": 2}
        self.browser.cdp("Input.dispatchKeyEvent", down)
        self.browser.cdp("Input.dispatchKeyEvent", dict(down, type="keyUp"))
        self.assertFalse(self.js("return document.getElementById('TabSheet1').hidden;"))
        self.assertEqual(self.browser.focused(), "bbStart")
        self.assertEqual(self.box(), before, "no line break typed")


class Showing(OwnProgram):
    def test_show_brings_the_program_to_the_first_page(self):
        self.show(SMALL)
        self.assertFalse(self.js("return document.getElementById('TabSheet1').hidden;"))
        self.assertEqual(self.browser.focused(), "bbStart")
        self.assertEqual(self.shown_lines(), SMALL.rstrip("\n").split("\n"))
        self.assertEqual(self.browser.read_state()["buttons"], browser.IDLE)
        state = self.run_to_end()
        self.assertEqual(state["screen"], "  2  4  6  8 10\n" + END + "\n")

    def test_ready_program_runs_to_its_end_as_fpc_prints_it(self):
        self.open_tab()
        titles = self.js("return Array.from(document.getElementById('ReadyList').options,"
                         " o => o.textContent);")
        self.assertEqual(len(titles), 13, "a choice of none and the twelve ready programs")
        self.js("const l = document.getElementById('ReadyList'); l.value = '0';"
                "l.dispatchEvent(new Event('change', {bubbles: true}));")
        self.assertFalse(self.js("return document.getElementById('TabSheet1').hidden;"))
        self.assertIn("program shift_left;", self.box())
        self.assertTrue(self.js("return document.getElementById('Label4').textContent"
                                ".startsWith('Задание: Чему будут равны');"))
        self.assertEqual(self.run_to_end()["screen"], SHIFT_LEFT_OUTPUT)

    def test_sample_comes_back_and_the_box_keeps_its_text(self):
        self.show(SMALL)
        self.open_tab()
        self.browser.click("bbSample")
        self.assertFalse(self.js("return document.getElementById('TabSheet1').hidden;"))
        self.assertEqual(self.box(), SMALL)
        self.assertEqual(self.shown_lines(), self.facts["programLines"])
        self.assertEqual(self.js("return document.querySelectorAll('#OwnMemory').length;"), 0)
        self.browser.click("bbStart")
        self.assertShows(browser.checkpoint("step 0 from Start"))

    def test_nothing_typed_is_lost(self):
        self.open_tab()
        self.put(SMALL)
        self.js("const e = document.getElementById('ProgramEdit'); e.focus();"
                "e.setSelectionRange(e.value.length, e.value.length);")
        self.browser.press("x")
        typed = self.box()
        self.assertEqual(typed, SMALL + "x")
        self.browser.click("bbShow")  # "x" after "end." is an error
        self.assertEqual(self.box(), typed)
        for tab in ("TabSheet1Tab", "TabSheet2Tab", "TabSheet3Tab"):
            self.browser.click(tab)
        self.browser.click("TabSheet1Tab")
        self.browser.click("bbStart")
        self.browser.click("bbNext", 3)
        self.browser.click("bbStop")
        self.assertEqual(self.box(), typed)

    def test_show_keeps_the_program_in_the_address(self):
        self.show(SMALL)
        self.assertEqual(urllib.parse.unquote(self.js("return location.hash;")),
                         "#program=" + SMALL)
        self.browser.open(self.js("return location.href;"))
        self.wait_for("return document.getElementById('CodePanel').children.length === "
                      "arguments[0];", "the program after a reload", len(SMALL.split("\n")) - 1)
        self.assertEqual(self.box(), SMALL)

    def test_link_button(self):
        self.open_tab()
        self.put(GRID)
        self.browser.click("bbLink")
        wanted = link(GRID)
        self.assertEqual(urllib.parse.unquote(self.js("return location.href;")),
                         urllib.parse.unquote(wanted))
        said = self.wait_for(ALERT,
                             "a word on the link")
        field = self.js("const f = document.getElementById('LinkEdit');"
                        " return f.hidden ? null : f.value;")
        if field is None:
            self.assertIn("скопирована", said)
        else:
            self.assertEqual(urllib.parse.unquote(field), urllib.parse.unquote(wanted))
            self.assertEqual(self.browser.focused(), "LinkEdit")

    def test_link_opened_directly(self):
        self.browser.open(link(GRID))
        self.wait_for("return !document.getElementById('TabSheet1').hidden && "
                      "document.querySelectorAll('#OwnMemory .cell').length === 14;",
                      "the linked program on the first page")
        self.assertEqual(self.box(), GRID)
        self.assertEqual(self.shown_lines(), GRID.rstrip("\n").split("\n"))
        self.assertEqual(self.run_to_end()["screen"], "23\n" + END + "\n")

    def test_new_link_shows_the_new_program(self):
        self.browser.open(link(GRID))
        self.wait_for("return document.querySelectorAll('#OwnMemory .cell').length === 14;",
                      "the first linked program")
        self.js("location.hash = arguments[0];", "#program=" + urllib.parse.quote(SMALL, safe=""))
        self.wait_for("return document.querySelectorAll('#OwnMemory .cell').length === 6;",
                      "the second linked program")
        self.assertEqual(self.box(), SMALL)


class Errors(OwnProgram):
    def test_error_says_where_and_puts_the_caret_there(self):
        for name, text, at in ERRORS:
            with self.subTest(case=name):
                self.browser.open()
                self.show(text)
                message = self.wait_for(
                    ALERT, "the message")
                self.assertFalse(self.js("return document.getElementById('TabSheet3').hidden;"))
                self.assertEqual(self.browser.focused(), "ProgramEdit")
                value = self.box()
                self.assertEqual(value, text.replace("\r\n", "\n"), "the box keeps the text")
                line, column = (int(n) for n in PLACE.search(message).groups())
                caret = self.js("const e = document.getElementById('ProgramEdit');"
                                " return [e.selectionStart, e.selectionEnd];")
                self.assertEqual(caret, [utf16_offset(value, line, column)] * 2, message)
                # The caret stands where the message points, in UTF-16 units of the box.
                units = value.encode("utf-16-le")
                self.assertTrue(units[caret[0] * 2:].decode("utf-16-le").startswith(at),
                                "%s: caret before %r" % (message, units[caret[0] * 2:][:20]))

    def test_error_in_a_link_shows_the_third_tab(self):
        text = ERRORS[0][1]
        self.browser.open(link(text))
        message = self.wait_for(ALERT,
                                "the message")
        self.assertRegex(message, PLACE)
        self.assertFalse(self.js("return document.getElementById('TabSheet3').hidden;"))
        self.assertEqual(self.box(), text)
        self.assertEqual(self.js("return document.getElementById('ProgramEdit').selectionStart;"),
                         text.index("= 3;"))

    def test_bad_links_are_refused_in_words(self):
        cases = [
            ("malformed_percent", "%E0%A4%A", "повреждена"),
            ("lone_surrogate", "%ED%A0%80", "повреждена"),
            ("too_long", "a" * (self.js("return 12 * 20000;") + 1), "слишком длинная"),
        ]
        for name, fragment, words in cases:
            with self.subTest(case=name):
                self.browser.open(browser.page_url() + "#program=" + fragment)
                message = self.wait_for(
                    ALERT, "the message")
                self.assertIn(words, message)
                self.assertFalse(self.js("return document.getElementById('TabSheet3').hidden;"))
                self.assertEqual(self.box(), "\n".join(self.facts["programLines"]),
                                 "the box keeps its text")
                self.assertEqual(self.browser.read_state()["rows"][0]["text"],
                                 self.facts["programLines"][0], "the sample still shown")


class Memory(OwnProgram):
    def test_two_dimensional_cells(self):
        self.show(GRID)
        cells = self.own_cells()
        self.assertEqual([c["id"] for c in cells], ["own%d" % k for k in range(14)])
        self.assertTrue(all(c["role"] == "group" for c in cells))
        by_name = {c["name"].split(" ")[0]: c for c in cells}
        self.assertEqual(sorted(by_name)[:2], ["B[1,1]", "B[1,2]"])
        self.assertRegex(by_name["B[2,3]"]["name"], r"^B\[2,3\] \?! ")
        # Row by row: a row's cells side by side, the next row below.
        self.assertEqual(by_name["B[2,1]"]["rect"][1], by_name["B[2,4]"]["rect"][1])
        self.assertLess(by_name["B[2,1]"]["rect"][0], by_name["B[2,4]"]["rect"][0])
        self.assertGreater(by_name["B[3,1]"]["rect"][1], by_name["B[2,1]"]["rect"][1])
        self.assertEqual(by_name["B[3,1]"]["rect"][0], by_name["B[2,1]"]["rect"][0])
        # Up to the last assignment: after the run the cells show what they did before it.
        self.browser.click("bbStart")
        for _ in range(200):
            cells = {c["name"].split(" ")[0]: c for c in self.own_cells()}
            if cells["B[3,4]"]["text"] != "?!":
                break
            self.browser.click("bbNext")
        self.assertEqual([cells[n]["text"] for n in ("B[1,1]", "B[2,3]", "B[3,4]")],
                         ["11", "23", "34"])
        self.assertEqual(cells["B[3,4]"]["mark"], "written")

    def test_marks_as_the_samples(self):
        self.show(SMALL)
        self.browser.click("bbStart")
        self.browser.click("bbNext")  # A[1] := i * 2
        cells = {c["name"].split(" ")[0]: c for c in self.own_cells()}
        self.assertEqual(cells["A[1]"]["mark"], "written")
        self.assertEqual(cells["i"]["mark"], "read")
        back = self.js("return getComputedStyle(document.getElementById(arguments[0]))"
                       ".backgroundColor;", cells["A[1]"]["id"])
        self.assertEqual(back, self.colours["clYellow"])

    def test_most_cells_fit_the_memory_panel(self):
        self.show(BIG)
        cells = self.own_cells()
        self.assertEqual(len(cells), 16 + 100 + 100)
        panel, screen = self.js("return ['Panel2', 'Panel5'].map(id => {"
                                " const r = document.getElementById(id).getBoundingClientRect();"
                                " return [r.left, r.top, r.right, r.bottom]; });")
        for c in cells:
            left, top, right, bottom = c["rect"]
            self.assertTrue(panel[0] <= left and right <= panel[2] and bottom <= screen[1],
                            "%s at %s outside the memory above the screen" % (c["name"], c["rect"]))
            self.assertGreaterEqual(c["font"], 12, c["name"])
        rects = sorted(tuple(c["rect"]) for c in cells)
        for a, b in zip(rects, rects[1:]):
            overlap = min(a[2], b[2]) - max(a[0], b[0]) > 1 and min(a[3], b[3]) - max(a[1], b[1]) > 1
            self.assertFalse(overlap, "cells overlap: %s %s" % (a, b))
        self.assertTrue(self.js("const m = document.getElementById('OwnMemory');"
                                " return m.scrollHeight <= m.clientHeight + 1;"),
                        "the memory scrolls")
        self.assertGreaterEqual(round(min(self.label_sizes()), 1), 12, "names and indexes")
        self.assertGreater(screen[3] - screen[1], 100, "the screen keeps some room")
        self.browser.driver.save_screenshot(
            os.path.join(browser.screenshot_folder(), "own-100-and-grid-%s.png" % browser.ENGINE))

    def test_long_listing_keeps_the_current_line_in_view(self):
        self.show(LONG)
        self.browser.click("bbStart")
        for step in range(60):
            seen = self.js("""
                const panel = document.getElementById('Panel8').getBoundingClientRect();
                const row = document.querySelector('#CodePanel > [data-current]');
                if (!row) return null;
                const r = row.getBoundingClientRect();
                return r.top >= panel.top - 1 && r.bottom <= panel.bottom + 1;""")
            if seen is not None:
                self.assertTrue(seen, "the current line out of view at step %d" % step)
            if self.browser.read_state()["buttons"] == browser.IDLE:
                break
            self.browser.click("bbNext")
        self.assertGreater(self.js("return document.getElementById('Panel8').scrollTop;"), 0)

    def test_wide_lines_are_drawn_smaller(self):
        self.show(WIDE)
        font, fits = self.js("""
            const rows = Array.from(document.getElementById('CodePanel').children);
            const size = parseFloat(getComputedStyle(rows[0]).fontSize);
            return [size, rows.every(r => r.firstChild.getBoundingClientRect().right
                                          <= r.getBoundingClientRect().right + 1)];""")
        self.assertGreaterEqual(font, 12)
        self.assertLess(font, 24, "the listing's own size would not fit the line")
        self.assertTrue(fits, "a line runs past its row")


class Untrusted(OwnProgram):
    WATCH = ("window.__refused = window.__refused || [];"
             "document.addEventListener('securitypolicyviolation', e =>"
             " window.__refused.push(e.violatedDirective));")
    # Every element but those the page makes for a program: the page's own, counted before.
    ELEMENTS = "return Array.from(document.querySelectorAll('img, script, iframe, object'))" \
               ".length;"

    def check_inert(self, images_before):
        self.assertEqual(self.js(self.ELEMENTS), images_before, "an element was made")
        self.assertIsNone(self.js("return window.__planted === undefined ? null"
                                  " : window.__planted;"), "a script ran")
        self.assertEqual(self.js("return window.__refused;"), [], "the policy refused something")
        lines = self.shown_lines()
        self.assertIn("<img src=x onerror=\"window.__planted = 1\">", lines[1])
        state = self.run_to_end()
        self.assertEqual(state["screen"], "<img src=x onerror=window.__planted=3>"
                         "</script><script>window.__planted = 4</script>\n" + END + "\n")
        self.check_still_inert(images_before)

    def check_still_inert(self, images_before):
        self.assertEqual(self.js(self.ELEMENTS), images_before)
        self.assertIsNone(self.js("return window.__planted === undefined ? null"
                                  " : window.__planted;"))
        self.assertEqual(self.js("return window.__refused;"), [])

    def test_typed_markup_is_text(self):
        self.js(self.WATCH)
        before = self.js(self.ELEMENTS)
        self.show(PLANTED)
        self.check_inert(before)

    def test_linked_markup_is_text(self):
        self.js(self.WATCH)
        before = self.js(self.ELEMENTS)
        self.js("location.hash = arguments[0];",
                "#program=" + urllib.parse.quote(PLANTED, safe=""))
        self.wait_for("return document.getElementById('CodePanel').children.length === "
                      "arguments[0];", "the linked program", len(PLANTED.split("\n")) - 1)
        self.assertEqual(self.box(), PLANTED)
        self.check_inert(before)

    def test_markup_in_an_error_is_text(self):
        self.js(self.WATCH)
        before = self.js(self.ELEMENTS)
        self.show("program <img src=x onerror=window.__planted=5>;\nbegin\nend.\n")
        message = self.wait_for(ALERT,
                                "the message")
        self.assertRegex(message, PLACE)
        self.assertEqual(self.js("return document.querySelector('#ErrorText [role=alert]')"
                                 ".children.length;"), 0)
        self.check_still_inert(before)


class WithoutWebAssembly(OwnProgram):
    """The core's JavaScript build, unpacked and run as a script of the page's own."""

    def setUp(self):
        self.hook = self.browser.cdp("Page.addScriptToEvaluateOnNewDocument",
                                     {"source": "delete window.WebAssembly;"})
        self.addCleanup(self.browser.cdp, "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": self.hook["identifier"]})
        self.browser.open()

    def test_ready_program_in_the_javascript_build(self):
        self.assertEqual(self.js("return window.__arrayLoops.core;"), "js")
        self.show(self.js("return ArrayLoopsFacts.ready[0];"))
        self.assertEqual(self.run_to_end()["screen"], SHIFT_LEFT_OUTPUT)


class Size(unittest.TestCase):
    def test_page_stays_small(self):
        size = os.path.getsize(browser.page_path())
        print("page: %d bytes" % size)
        self.assertLessEqual(size, PAGE_LIMIT)


class Phone(OwnProgram):
    """A phone held upright: the column, each part scaled to the width."""

    mobile = True
    viewport = (390, 844)
    device_scale = 3

    def test_most_cells_on_a_phone(self):
        self.show(BIG)
        self.assertEqual(self.js("return document.documentElement.getAttribute('data-layout');"),
                         "column")
        sizes = self.js("""
            return Array.from(document.querySelectorAll('#OwnMemory .cell'), c => {
              const r = c.getBoundingClientRect();
              return [r.left, r.right, parseFloat(getComputedStyle(c).fontSize)
                                       * (c.currentCSSZoom || 1)];
            });""")
        self.assertEqual(len(sizes), 216)
        for left, right, font in sizes:
            self.assertGreaterEqual(left, 0)
            self.assertLessEqual(right, 390)
            self.assertGreaterEqual(font, 12)
        self.assertTrue(self.js("return document.documentElement.scrollWidth"
                                " <= document.documentElement.clientWidth;"), "sideways scroll")
        self.assertGreaterEqual(round(min(self.label_sizes()), 1), 12, "names and indexes")
        self.browser.driver.save_screenshot(
            os.path.join(browser.screenshot_folder(), "own-phone-%s.png" % browser.ENGINE))


if __name__ == "__main__":
    unittest.main()
