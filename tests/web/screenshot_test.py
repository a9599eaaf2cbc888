#!/usr/bin/python3
"""Screenshots of the page at 1056 x 606, idle and after Start, judged by their pixels as
the desktop screenshot test judges the window's, and kept in the build folder
(tests/web/screenshots/) beside the desktop's (tests/ui/screenshots/) for a look."""

import base64
import io
import os
import re
import struct
import unittest

from PIL import Image

import browser

LAYOUT = {c["name"]: c for c in browser.shared("window_layout.json")["components"]}
ROW_PITCH_PROBE = 330  # a point in a row right of the longest line


def origin(name):
    c = LAYOUT[name]
    if not c["parent"]:
        return 0, 0
    x, y = origin(c["parent"])
    return x + c["rect"][0], y + c["rect"][1]


class Png:
    """A PNG as Chromium writes it, decoded by Pillow."""

    def __init__(self, data):
        self.image = Image.open(io.BytesIO(data)).convert("RGB")
        self.width, self.height = self.image.size

    def at(self, x, y):
        return self.image.getpixel((x, y))

    def area(self, x, y, w, h):
        return [self.at(x + dx, y + dy) for dy in range(h) for dx in range(w)]


def png_size(data_url):
    header = base64.b64decode(data_url.split(",", 1)[1][:64])
    return struct.unpack(">II", header[16:24])


def rgb(css):
    return tuple(int(v) for v in css[4:-1].split(","))


class Shots(browser.PageTest):
    def shot(self, name, decode=True):
        data = self.browser.driver.get_screenshot_as_png()
        with open(os.path.join(browser.screenshot_folder(), name), "wb") as f:
            f.write(data)
        return Png(data) if decode else struct.unpack(">II", data[16:24])

    def page_point(self, name, dx, dy):
        """A point of a component in viewport pixels at scale 1."""
        page = self.browser.driver.execute_script(
            "const f = document.getElementById('Form1').getBoundingClientRect();"
            "const p = document.getElementById('TabSheet1').getBoundingClientRect();"
            "return [p.left - f.left, p.top - f.top];")
        x, y = origin(name)
        return round(page[0]) + x + dx, round(page[1]) + y + dy

    def row_back(self, shot, line):
        height = self.browser.driver.execute_script(
            "return document.getElementById('CodePanel').children[0]"
            ".getBoundingClientRect().height;")
        return shot.at(*self.page_point("CodePanel", ROW_PITCH_PROBE,
                                        int((line - 0.5) * height)))


    def pictures(self):
        """The size of the picture each button shows now, from its PNG header."""
        self.browser.next_frame()
        used = self.browser.driver.execute_script(
            "return Array.from(document.querySelectorAll('#Panel6 button img'))"
            ".map(i => [i.closest('button').id, i.currentSrc]);")
        sizes = {}
        for name, source in used:
            self.assertTrue(source.startswith("data:image/png;base64,"), name)
            sizes[name] = png_size(source)
        return sizes


class Screenshots(Shots):
    def test_idle_then_start(self):
        c = {k: rgb(v) for k, v in self.colours.items()}
        idle = self.shot("idle-window.png")
        self.assertEqual((idle.width, idle.height), browser.WINDOW)
        self.assertEqual(idle.at(*self.page_point("CodePanel", 300, 480)), c["clWhite"],
                         "code panel white below the rows")
        self.assertEqual([self.row_back(idle, line) for line in range(1, 16)],
                         [c["clWhite"]] * 15, "no row of the listing highlighted")
        faces = [idle.at(*self.page_point(cell, 8, 8)) for cell in browser.CELLS]
        self.assertEqual(faces, [c["clInfoBk"]] * 12, "all twelve cells neutral")
        yellow = sum(1 for y in range(idle.height) for x in range(idle.width)
                     if idle.at(x, y) == c["clYellow"])
        self.assertEqual(yellow, 0, "no yellow anywhere in the idle page")
        self.assertEqual(idle.at(*self.page_point("mOut", 100, 100)), c["clCream"],
                         "screen empty on cream")

        self.browser.click("bbStart")
        started = self.shot("after-start-window.png")
        self.assertEqual(self.row_back(started, 6), c["clYellow"], "row 6 yellow after Start")
        self.assertEqual([self.row_back(started, line) for line in range(1, 16) if line != 6],
                         [c["clWhite"]] * 14, "every other row white")
        self.assertEqual(started.at(*self.page_point("z_i", 8, 8)), c["clYellow"],
                         "cell of i marked written")
        ink = sum(1 for p in started.area(*self.page_point("z_i", 15, 10), 30, 37)
                  if p[0] >= 90 and p[1] < 70 and p[2] < 70)
        self.assertGreaterEqual(ink, 20, "cell of i shows its value in maroon")
        self.assertEqual(started.at(*self.page_point("za0", 8, 8)), c["clInfoBk"],
                         "cell of A[0] still neutral")

    def chord(self, letter):
        """Ctrl and a letter, pressed for real to whatever has the focus."""
        code = ord(letter.upper())
        down = {"type": "rawKeyDown", "key": letter, "code": "Key" + letter.upper(),
                "windowsVirtualKeyCode": code, "nativeVirtualKeyCode": code, "modifiers": 2}
        self.browser.cdp("Input.dispatchKeyEvent", down)
        self.browser.cdp("Input.dispatchKeyEvent", dict(down, type="keyUp"))

    def test_second_tab(self):
        """The second tab shows the program text in place of the listing, drawn, and Ctrl+A,
        Ctrl+C in it put the whole text on the clipboard, which Ctrl+V gives back."""
        self.browser.click("TabSheet2Tab")
        shot = self.shot("program-text-window.png")
        box = self.browser.driver.execute_script(
            "const m = document.getElementById('Memo1').getBoundingClientRect();"
            "return [m.left, m.top, m.width, m.height,"
            " document.getElementById('CodePanel').getClientRects().length];")
        x, y, w, h = (round(v) for v in box[:4])
        self.assertEqual(box[4], 0, "the listing is hidden behind the second tab")
        ink = sum(1 for p in shot.area(x + 4, y + 4, min(w, 300) - 8, min(h, 200) - 8)
                  if max(p) < 100)
        self.assertGreaterEqual(ink, 200, "the program text drawn in its box")

        self.browser.click("Memo1")
        self.chord("a")
        self.chord("c")
        self.browser.driver.execute_script(
            "const t = document.createElement('textarea'); t.id = 'pasted';"
            "document.body.appendChild(t); t.focus();")
        self.chord("v")
        self.assertEqual(self.browser.driver.execute_script(
            "return document.getElementById('pasted').value;"),
            "\n".join(self.facts["programLines"]), "the clipboard after Ctrl+A, Ctrl+C")

    def test_pictures(self):
        """At scale 1 the 24 px pictures; each button also carries its 48 px one."""
        self.assertEqual(self.pictures(), {name: (24, 24) for name in browser.BUTTONS})
        sets = self.browser.driver.execute_script(
            "return Array.from(document.querySelectorAll('#Panel6 button img'))"
            ".map(i => i.getAttribute('srcset') || '');")
        for srcset in sets:
            candidates = [c.split()[0] for c in re.split(r",\s+(?=data:)", srcset) if c]
            self.assertIn((48, 48), [png_size(c) for c in candidates])


class ScaledScreenshot(Shots):
    """The same page on a screen of two device pixels per pixel: the pictures come at
    48 px, and the text stays text."""
    device_scale = 2

    def test_scaled_idle(self):
        self.assertEqual(self.shot("idle-2x.png", decode=False), (2112, 1212))
        self.assertEqual(self.pictures(), {name: (48, 48) for name in browser.BUTTONS})


class ScaledUpScreen(Shots):
    """The window scaled up twice on a plain screen: again the 48 px pictures."""
    viewport = (2112, 1212)

    def test_pictures(self):
        self.assertEqual(self.pictures(), {name: (48, 48) for name in browser.BUTTONS})


if __name__ == "__main__":
    unittest.main()
