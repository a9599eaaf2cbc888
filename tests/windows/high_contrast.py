"""The Windows program in High Contrast, under Wine: the schemes' system colours, and what a
screenshot of the window must show in them.

Wine answers SPI_GETHIGHCONTRAST with "off" always and keeps the colours a program first
read; the colours written to HKCU\\Control Panel\\Colors before the program starts are the
ones it reads. So each scheme's colours are written to the registry of a prefix of this test's
own, and high_contrast_launcher.exe starts the program as a debugger, answering its
high-contrast question with "on", steps it to a moment with a current line in a block, a read,
a written and an unmarked cell, an enabled and a disabled button, and says where its parts
stand. The screenshot is then read part by part: the most common colour is what a part stands
on, its ink the colour of highest contrast against that; every text must reach 4.5 : 1, every
colour must be one of the scheme's, and the states of a kind must differ. Then the same for the third tab, with the message of a
refused text under the box, and for a learner's program, its listing and its cells stepped to
a read, a written and an unmarked one (read_page, read_own).
"""

from collections import Counter
from pathlib import Path

# Windows 10's two schemes, the system colours a program reads (the registry's names).
SCHEMES = {
    "black": {
        "Window": (0, 0, 0), "WindowText": (255, 255, 255),
        "Hilight": (26, 235, 255), "HilightText": (0, 0, 0),
        "HotTrackingColor": (255, 255, 0), "GrayText": (63, 242, 63),
        "ButtonFace": (0, 0, 0), "ButtonText": (255, 255, 255),
        "ButtonHilight": (255, 255, 255), "ButtonLight": (255, 255, 255),
        "ButtonShadow": (255, 255, 255), "ButtonDkShadow": (255, 255, 255),
        "WindowFrame": (255, 255, 255), "InfoWindow": (0, 0, 0), "InfoText": (255, 255, 255),
        "Menu": (0, 0, 0), "MenuText": (255, 255, 255), "MenuBar": (0, 0, 0),
        "MenuHilight": (26, 235, 255), "Background": (0, 0, 0), "AppWorkspace": (0, 0, 0),
        "Scrollbar": (0, 0, 0), "ActiveBorder": (0, 0, 0), "InactiveBorder": (0, 0, 0),
        "ActiveTitle": (0, 0, 0), "TitleText": (255, 255, 255),
        "InactiveTitle": (0, 0, 0), "InactiveTitleText": (63, 242, 63),
        "GradientActiveTitle": (0, 0, 0), "GradientInactiveTitle": (0, 0, 0),
        "ButtonAlternateFace": (0, 0, 0),
    },
    "white": {
        "Window": (255, 255, 255), "WindowText": (0, 0, 0),
        "Hilight": (55, 0, 110), "HilightText": (255, 255, 255),
        "HotTrackingColor": (0, 0, 159), "GrayText": (96, 0, 0),
        "ButtonFace": (255, 255, 255), "ButtonText": (0, 0, 0),
        "ButtonHilight": (0, 0, 0), "ButtonLight": (0, 0, 0),
        "ButtonShadow": (0, 0, 0), "ButtonDkShadow": (0, 0, 0),
        "WindowFrame": (0, 0, 0), "InfoWindow": (255, 255, 255), "InfoText": (0, 0, 0),
        "Menu": (255, 255, 255), "MenuText": (0, 0, 0), "MenuBar": (255, 255, 255),
        "MenuHilight": (55, 0, 110), "Background": (255, 255, 255),
        "AppWorkspace": (255, 255, 255), "Scrollbar": (255, 255, 255),
        "ActiveBorder": (255, 255, 255), "InactiveBorder": (255, 255, 255),
        "ActiveTitle": (255, 255, 255), "TitleText": (0, 0, 0),
        "InactiveTitle": (255, 255, 255), "InactiveTitleText": (96, 0, 0),
        "GradientActiveTitle": (255, 255, 255), "GradientInactiveTitle": (255, 255, 255),
        "ButtonAlternateFace": (255, 255, 255),
    },
}

# The moment looked at: after Start and 48 presses of Next the current line 12 is in the block
# 11-12, A[9] is written, A[10] read, the others and i unmarked; Start cannot be pressed, Next
# can (tests/support/run_checkpoints.json, "first step 80 at i=10").
MOMENT = "first step 80 at i=10"


def registry_file(scheme):
    """A .reg file that gives the scheme's colours and no visual style (whose own light
    buttons a high-contrast system does not draw)."""
    lines = ["Windows Registry Editor Version 5.00", "", r"[HKEY_CURRENT_USER\Control Panel\Colors]"]
    for name, (r, g, b) in SCHEMES[scheme].items():
        lines.append('"%s"="%d %d %d"' % (name, r, g, b))
    lines += ["", r"[HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\ThemeManager]",
              '"ThemeActive"="0"', ""]
    return "\r\n".join(lines)


def luminance(rgb):
    def channel(c):
        c = c / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class Part:
    """What one part of the screenshot shows: what it stands on, its ink, its edge."""

    def __init__(self, image, box, inset=2):
        left, top, right, bottom = box
        inner = image.crop((left + inset, top + inset, right - inset, bottom - inset))
        counts = Counter(inner.getdata())
        self.background = counts.most_common(1)[0][0]
        others = [c for c, n in counts.items() if c != self.background and n >= 2]
        self.ink = max(others, key=lambda c: contrast(c, self.background)) if others else None
        ring = Counter()
        for x in range(left, right):
            ring.update([image.getpixel((x, top)), image.getpixel((x, bottom - 1))])
        for y in range(top, bottom):
            ring.update([image.getpixel((left, y)), image.getpixel((right - 1, y))])
        self.edge = frozenset(c for c, n in ring.items() if n >= 4)

    def ratio(self):
        return contrast(self.ink, self.background) if self.ink else 0.0

    def __repr__(self):
        return "on %s ink %s (%.1f : 1)" % (self.background, self.ink, self.ratio())


def read_parts(image, places, checkpoint):
    """Each text of the window at the checkpoint, read from the screenshot, by what it is."""
    rows, numbers, parts = places["rows"], places["numbers"], places["parts"]
    current = checkpoint["yellow"][0]
    active = next(line for line in checkpoint["blue"] if line != current)
    plain = next(line for line in range(1, 16)
                 if line != current and line not in checkpoint["blue"])
    cells = ["z_i"] + ["za%d" % k for k in range(11)]
    slot_of = {mark: cells[k] for k, mark in enumerate(checkpoint["iMark"] + checkpoint["marks"])}
    enabled = [k for k, on in enumerate(checkpoint["buttons"]) if on == "1"]
    disabled = [k for k, on in enumerate(checkpoint["buttons"]) if on == "0"]
    buttons = ["bbStart", "bbNext", "bbStop", "bbAuto", "bbPauseAuto"]

    def caption_box(name):
        # The caption of a picture button stands right of its middle, beside the picture.
        l, t, r, b = parts[name]
        return [l + (r - l) * 11 // 20, t + 4, r - 4, b - 4]

    texts = {
        "the current line": Part(image, rows[current - 1]),
        "a line of the block": Part(image, rows[active - 1]),
        "a line outside the block": Part(image, rows[plain - 1]),
        "a line number": Part(image, numbers[plain - 1]),
        "an unmarked cell": Part(image, parts[slot_of["N"]], inset=6),
        "a read cell": Part(image, parts[slot_of["R"]], inset=6),
        "a written cell": Part(image, parts[slot_of["W"]], inset=6),
        "the screen": Part(image, parts["mOut"], inset=4),
        "an enabled button": Part(image, caption_box(buttons[enabled[0]]), inset=0),
        "a disabled button": Part(image, caption_box(buttons[disabled[0]]), inset=0),
    }
    for label in ("Label2", "Label1", "Label5", "Label3", "Label8", "Label4", "Label9"):
        texts["the caption " + label] = Part(image, parts[label], inset=0)
    return texts


KINDS = {
    "lines": ["the current line", "a line of the block", "a line outside the block"],
    "cells": ["an unmarked cell", "a read cell", "a written cell"],
    "buttons": ["an enabled button", "a disabled button"],
}


def same_looks(texts):
    """The states of a kind that look like one another; each must differ from the rest."""
    failures = []
    for kind, states in KINDS.items():
        looks = {}
        for state in states:
            if state not in texts:
                continue
            part = texts[state]
            look = (part.background, part.ink) + ((part.edge,) if kind == "cells" else ())
            if look in looks:
                failures.append("%s and %s look the same: %r" % (looks[look], state, part))
            looks[look] = state
    return failures


def check(image, places, checkpoint, scheme, near=0):
    """The failures of one screenshot, and notes of what each part showed. With `near`, a
    colour within it of one of the scheme's in every channel counts as the scheme's (a
    style's shading of a face), and so does an ink that is one of the scheme's blended at
    least half into its ground (antialiased strokes too thin to reach their full colour)."""
    return check_texts(read_parts(image, places, checkpoint), scheme, near)


def check_texts(texts, scheme, near=0):
    """The failures of the texts read, and a note of each, as check() gives them."""
    failures, notes = [], []
    allowed = set(SCHEMES[scheme].values())

    def close(colour, c):
        return all(abs(a - b) <= near for a, b in zip(colour[:3], c))

    def of_scheme(colour, ground=None):
        if any(close(colour, c) for c in allowed):
            return True
        if ground is None or near == 0:
            return False
        return any(close(colour, [g + t / 20 * (c - g) for g, c in zip(ground[:3], c)])
                   for c in allowed for t in range(10, 21))

    for what, part in texts.items():
        notes.append("%s: %r" % (what, part))
        if part.ratio() < 4.5:
            failures.append("%s has text of %.2f : 1 (%s on %s)" %
                            (what, part.ratio(), part.ink, part.background))
        for colour, ground in ((part.background, None), (part.ink, part.background)):
            if colour is not None and not of_scheme(colour, ground):
                failures.append("%s shows %s, which is none of the scheme's colours" %
                                (what, colour))
    return failures + same_looks(texts), notes


def read_page(image, places):
    """The third tab's texts with a refused text in the box and its message under it."""
    page = places["page"]

    def face(name, inset):
        return Part(image, page[name], inset=inset)

    return {
        "the caption Label20": face("Label20", 0),
        "the caption Label21": face("Label21", 0),
        "the message under the box": face("ErrorText", 0),
        "the box": face("ProgramEdit", 4),
        "the button «Показать»": face("bbShow", 4),
        "the button «Пример»": face("bbSample", 4),
    }


def read_own(image, places):
    """A learner's program's listing and cells at a step with a read, a written and an
    unmarked cell: each state, a scalar's name over its cell and an element's index under."""
    rows, numbers, cells, marks = places["rows"], places["numbers"], places["cells"], places["marks"]
    current, block = places["line"], places["block"]
    texts = {"the current line": Part(image, rows[current - 1])}
    active = [line for line in block if line != current]
    if active:
        texts["a line of the block"] = Part(image, rows[active[0] - 1])
    plain = [line for line in range(1, len(rows) + 1)
             if line != current and line not in block and rows[line - 1][2] - rows[line - 1][0] > 8]
    if plain:
        texts["a line outside the block"] = Part(image, rows[plain[0] - 1])
        texts["a line number"] = Part(image, numbers[plain[0] - 1])
    for mark, state in (("N", "an unmarked cell"), ("R", "a read cell"), ("W", "a written cell")):
        texts[state] = Part(image, cells[marks.index(mark)], inset=6)
    # The names and indexes are painted on the panel, over and under the cells.
    l, t, r, b = cells[0]
    above = max(2, (b - t) * 16 // 28)
    texts["a scalar's name"] = Part(image, [l, t - above, r, t], inset=0)
    l, t, r, b = cells[places["scalars"]]
    texts["an element's index"] = Part(image, [l, b, r, b + (b - t) // 2], inset=0)
    return texts


def shot_name(shots, scheme, part=""):
    return Path(shots) / ("windows-high-contrast-%s%s.png" % (scheme, part))
