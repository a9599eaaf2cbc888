#!/usr/bin/env python3
"""Builds the web page from the window's own sources and what the core says of itself.

    make_page.py page --core core.js --node node --idle idle_window.js --version 1.0.0.0
                      --out array-loops.html
        the one-file page: template, style sheet, script, compiled core and pictures, with
        the idle window (listing rows, cells, buttons) already in the markup, as the core,
        run under node, says it sets it up

The core, run under node, prints the idle window and the facts it states once (the
window's size, the buttons' names, the palette, the listing's font metrics) as JSON; the
window definition, through its one reader (ui/form_reader.py), gives every component's
place, caption, font and colour; web/system_colours.txt the system colours of the desktop's
style; ui/pictures/png the button pictures. Anything in those sources this script does not
understand stops the build: a silent guess here would let the page drift from the window.
"""

import argparse
import base64
import hashlib
import html
import math
import re
import json
import struct
import subprocess
import sys
import zlib
from pathlib import Path

from fontTools.ttLib import TTFont, TTLibError

WEB = Path(__file__).resolve().parent
ROOT = WEB.parent
sys.path.insert(0, str(ROOT / "ui"))
import form_reader  # noqa: E402  (the window definition's one reader)

# The faces of the page, every one with Cyrillic. Tahoma first: every Windows computer and
# every Mac has it. Then DejaVu Sans Condensed, the nearest in width to Tahoma (bold 24 px:
# the longest program line 330 px against Tahoma's 325, in a 340 px row) and on most Linux
# desktops; then the faces with Arial's metrics, narrower still, so they fit as well:
# Liberation Sans and Arimo (Linux, ChromeOS) and Arial (phones and tablets). Plain DejaVu
# Sans and Verdana are left out on purpose: too wide for the listing's rows.
SANS = 'Tahoma, "DejaVu Sans Condensed", "Liberation Sans", Arimo, Arial, sans-serif'
MONO = '"Courier New", "Liberation Mono", Cousine, "DejaVu Sans Mono", monospace'


class SourceError(Exception):
    pass


def fail(source, message):
    raise SourceError("%s: %s" % (source, message))


# The facts the core states once, as the idle-window program prints them; set by make_page().
FACTS = {}


def look_table():
    """The fixed colours of the core's palette, by the names the core gives them."""
    colours = {name: tuple(value) for name, value in FACTS["palette"].items()}
    if not colours or any(len(v) != 3 or not all(0 <= c <= 255 for c in v)
                          for v in colours.values()):
        fail("idle window", "expected the palette as RGB, found %s" % FACTS["palette"])
    return colours


SYSTEM_FILE = "web/system_colours.txt"
SYSTEM_NAMES = ["clInfoBk", "clBtnFace", "clWindowText", "light", "midlight", "dark", "shadow",
                "disabledText", "paneOutline", "paneFace"]


def system_colours():
    colours = {}
    for number, line in enumerate((ROOT / SYSTEM_FILE).read_text(encoding="utf-8").splitlines(), 1):
        body = line.split("#", 1)[0].split()
        if not body:
            continue
        if len(body) != 4 or not all(v.isdigit() and int(v) <= 255 for v in body[1:]):
            fail(SYSTEM_FILE, "line %d: expected 'name red green blue'" % number)
        if body[0] in colours:
            fail(SYSTEM_FILE, "line %d: %s given twice" % (number, body[0]))
        colours[body[0]] = tuple(int(v) for v in body[1:])
    if sorted(colours) != sorted(SYSTEM_NAMES):
        fail(SYSTEM_FILE, "expected the colours %s, found %s" % (SYSTEM_NAMES, sorted(colours)))
    return colours


def tahoma_line(pixels):
    """One text line of Tahoma at this character height, as the desktop measures it: the
    Windows ascent and descent, each rounded on its own."""
    upm = FACTS["tahoma"]["unitsPerEm"]
    ascent = FACTS["tahoma"]["winAscent"]
    descent = FACTS["tahoma"]["winDescent"]
    return (math.floor(ascent * pixels / upm + 0.5) + math.floor(descent * pixels / upm + 0.5))


# Debian's copy of the screen's face: Liberation Mono has the line metrics of Courier New.
MONO_FILE = Path("/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf")


def mono_line(pixels):
    """One line of the screen's face at this character height, its ascent and descent each
    rounded on its own as the desktop and Chromium round them (Firefox's "normal" rounds
    both up, two pixels more)."""
    try:
        font = TTFont(MONO_FILE, lazy=True)
        upm, hhea = font["head"].unitsPerEm, font["hhea"]
    except (OSError, TTLibError, KeyError) as error:
        fail(MONO_FILE, "the screen's face cannot be read (fonts-liberation): %s" % error)
    return "%dpx" % (math.floor(hhea.ascent * pixels / upm + 0.5)
                     + math.floor(-hhea.descent * pixels / upm + 0.5))


def css_name(name):
    return "--" + re.sub(r"(?<!^)(?=[A-Z])", "-", name).lower()


def rgb(c):
    return "rgb(%d, %d, %d)" % c


# ---------------------------------------------------------------------------------------
# Pictures: the desktop's PNGs as they are, on their own transparent background.

def png_size(path, data):
    """Width and height from the PNG's header; the browser decodes the rest."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        fail(path, "not a PNG")
    return struct.unpack(">II", data[16:24])


def data_uri(png):
    return "data:image/png;base64," + base64.b64encode(png).decode("ascii")


def picture(stem, side):
    path = ROOT / "ui" / "pictures" / "png" / ("%s-%d.png" % (stem, side))
    if not path.exists():
        fail(path, "missing")
    png = path.read_bytes()
    if png_size(path, png) != (side, side):
        fail(path, "expected %d x %d pixels" % (side, side))
    return data_uri(png)


# ---------------------------------------------------------------------------------------
# The window, from its definition as the reader gives it.

# What particular components hold on the page beyond their definition: the listing's rows
# and their numbers, the screen's name in the core's words, the program text.
CONTENT = {
    "CodePanel": {"rows": "lines", "attributes": ' role="list"'},
    # The row names say their numbers; the gutter is for the eye.
    "NPanel": {"rows": "numbers", "attributes": ' aria-hidden="true"'},
    "mOut": {"label": "screenName"},
    "Memo1": {"content": "program"},
    # The learner's own program: the box starts with the sample's text.
    "ProgramEdit": {"content": "program"},
    "ReadyList": {"options": "ready"},
}


def font_css(font):
    face = "var(--mono)" if font["family"] == "Courier New" else "var(--sans)"
    line = (mono_line(font["pixels"]) if font["family"] == "Courier New"
            else "%dpx" % tahoma_line(font["pixels"]))
    return "font: %s%dpx/%s %s" % ("bold " if font["bold"] else "", font["pixels"], line, face)


def box_css(x, y, w, h):
    return "left: %dpx; top: %dpx; width: %dpx; height: %dpx" % (x, y, w, h)


def colour_css(colour):
    """An RGB triple of the definition, or the name of one of the desktop's colours."""
    return "var(%s)" % css_name(colour) if isinstance(colour, str) else rgb(tuple(colour))


class Page:
    """The markup and the per-component rules of the window."""

    def __init__(self, form, version, idle, own=None):
        self.form = form
        self.own = own
        self.version = version
        self.idle = idle
        self.cells = {cell["id"]: cell for cell in idle["cells"]}
        self.children = {}
        for c in form["components"] + (own["components"] if own else []):
            self.children.setdefault(c["parent"], []).append(c)
        self.rules = []
        self.markup = []
        self.emitters = {"QFrame": self.frame, "QLabel": self.label, "CellPanel": self.cell,
                         "QPushButton": self.button, "QPlainTextEdit": self.text_box,
                         "QComboBox": self.choice, "QLineEdit": self.line_box}

    def rule(self, c, declarations):
        if declarations:
            self.rules.append("#%s { %s; }" % (c["name"], "; ".join(declarations)))

    def common(self, c, declarations):
        declarations.insert(0, box_css(*c["rect"]))
        if "font" in c:
            declarations.append(font_css(c["font"]))
        if "textColour" in c:
            declarations.append("color: " + colour_css(c["textColour"]))
        if "background" in c:
            declarations.append("background: " + colour_css(c["background"]))
        self.rule(c, declarations)

    def emit(self, c, indent):
        if c["class"] not in self.emitters:
            fail(c["name"], "component class %s has no place on the page" % c["class"])
        self.emitters[c["class"]](c, "  " * indent, indent)

    def frame(self, c, pad, indent):
        self.common(c, [])
        rows = self.rows(CONTENT.get(c["name"], {}).get("rows"), pad + "  ")
        children = self.children.get(c["name"], [])
        if rows and children:
            fail(c["name"], "holds components as well as the listing's rows")
        classes = "c raised" if c.get("frame") == "raised" else "c"
        self.markup.append('%s<div id="%s" class="%s"%s>' % (
            pad, c["name"], classes, CONTENT.get(c["name"], {}).get("attributes", "")))
        self.markup.extend(rows)
        for child in children:
            self.emit(child, indent + 1)
        self.markup.append("%s</div>" % pad)

    def label(self, c, pad, _indent):
        declarations = ["text-align: center"] if c["align"] == "center" else []
        if c.get("wrap"):
            declarations += ["white-space: pre-wrap", "min-width: 0", "overflow: auto"]
        classes = "c label" + (" inert" if c["inert"] else "")
        text = c.get("text", "")
        if c["sizing"] == "Credit":
            # The program's name and version, anchored to the parent's bottom right corner.
            self.rule(c, ["right: %dpx; bottom: %dpx; height: %dpx"
                          % (c["anchor"]["right"], c["anchor"]["bottom"], c["rect"][3])])
            text = "%s %s" % (text, self.version)
        else:
            self.common(c, declarations)
        self.markup.append('%s<div id="%s" class="%s"%s>%s</div>'
                           % (pad, c["name"], classes,
                              CONTENT.get(c["name"], {}).get("attributes", ""), html.escape(text)))

    def cell(self, c, pad, _indent):
        self.common(c, [])
        cell = self.cells.pop(c["name"], None)
        if cell is None:
            fail(c["name"], "the core names no such cell")
        self.markup.append(
            '%s<div id="%s" class="c cell" role="group" data-mark="%s" aria-label="%s">'
            '<span aria-hidden="true">%s</span></div>'
            % (pad, c["name"], html.escape(cell["mark"]), html.escape(cell["speech"]),
               html.escape(cell["text"])))

    def button(self, c, pad, _indent):
        if c["picture"] == 0 and c["parent"] == form_reader.OWN_SHEET:
            # The own program's page: a caption only.
            self.common(c, [])
            self.markup.append('%s<button id="%s" class="c button" type="button"><span>%s</span>'
                               '</button>' % (pad, c["name"], html.escape(c["text"])))
            return
        if c["picture"] != 24:
            fail(c["name"], "expected a 24 px picture")
        self.common(c, [])
        caption = c["text"]
        stem = caption.lower()
        # The 48 px picture wherever a picture covers more than 24 device pixels: on a dense
        # screen, or with the window scaled up (page.js keeps the first source's media query
        # at the window's scale), and the 24 px one everywhere else. The sources choose, not
        # the picture's own srcset: from a srcset Chromium takes the largest candidate
        # whenever it needs no download, as data: addresses never do. That srcset stays for a
        # browser that knows no sources.
        small, large = picture(stem, 24), picture(stem, 48)
        names = self.idle["buttonNames"]
        if c["name"] not in names:
            fail(c["name"], "not one of the buttons %s" % names)
        enabled = self.idle["buttons"][names.index(c["name"])]
        self.markup.append(
            '%s<button id="%s" class="c button" type="button"%s><picture>'
            '<source srcset="%s" media="(min-resolution: 1.01dppx)">'
            '<source srcset="%s">'
            '<img src="%s" srcset="%s 2x" width="24" height="24" alt=""'
            ' draggable="false"></picture><span>%s</span></button>'
            % (pad, c["name"], "" if enabled else " disabled", large, small, small, large,
               html.escape(caption)))

    def text_box(self, c, pad, _indent):
        declarations = []
        if "base" in c:
            declarations.append("background: " + colour_css(c["base"]))
        overflow = {"on": "scroll", "off": "hidden", "auto": "auto"}
        for axis in ("y", "x"):
            declarations.append("overflow-%s: %s" % (axis, overflow[c["scroll"][axis]]))
        self.common(c, declarations)
        content = CONTENT.get(c["name"], {})
        label = self.idle[content["label"]] if "label" in content else c.get("accessibleName")
        text = ""
        if content.get("content") == "program":
            # A text area drops one line break right after its start tag, so one is put there
            # for the text's own first line to survive.
            text = "\n" + html.escape("\n".join(row["text"] for row in self.idle["rows"]))
        # A box the learner types in: no spelling, no capitals, no corrections, lines as typed.
        editable = ' wrap="off" autocomplete="off" autocapitalize="off" autocorrect="off"'
        self.markup.append(
            '%s<textarea id="%s" class="c text"%s spellcheck="false"%s>%s</textarea>'
            % (pad, c["name"], editable if c.get("readOnly") is False else " readonly",
               ' aria-label="%s"' % html.escape(label) if label else "", text))

    def choice(self, c, pad, _indent):
        """A list to choose from, its items the core's (the ready programs), after an item
        that chooses none, so that every item can be chosen at any time."""
        self.common(c, [])
        items = self.idle[CONTENT[c["name"]]["options"]]
        options = ['<option value="">%s</option>' % html.escape(NO_CHOICE)] + [
            '<option value="%d">%s</option>' % (k, html.escape(item["title"]))
            for k, item in enumerate(items)]
        self.markup.append('%s<select id="%s" class="c choice" aria-label="%s">%s</select>'
                           % (pad, c["name"], html.escape(c["accessibleName"]), "".join(options)))

    def line_box(self, c, pad, _indent):
        """A one-line read-only field, shown only when it has something to show."""
        if not c.get("readOnly"):
            fail(c["name"], "expected a read-only field")
        self.common(c, [])
        self.markup.append('%s<input id="%s" class="c line" type="text" readonly hidden'
                           ' spellcheck="false" aria-label="%s">'
                           % (pad, c["name"], html.escape(c["accessibleName"])))

    def rows(self, kind, pad):
        """The listing's rows as the core starts them: the program lines, or their numbers."""
        rows = self.idle["rows"]
        if kind == "lines":
            return ['%s<div role="listitem"%s%s aria-label="%s"><span aria-hidden="true">%s'
                    '</span></div>'
                    % (pad, " data-current" if row["current"] else "",
                       " data-active" if row["active"] else "", html.escape(row["speech"]),
                       html.escape(row["text"], quote=False)) for row in rows]
        if kind == "numbers":
            return ["%s<div>%d</div>" % (pad, line) for line in range(1, len(rows) + 1)]
        return []

    def build(self):
        window, tabs = self.form["window"], self.form["tabs"]
        if window["size"] != FACTS["window"]:
            fail(form_reader.FORM_UI, "the window is not %d x %d" % tuple(FACTS["window"]))
        self.rules.append("#%s { width: %dpx; height: %dpx; %s; }"
                          % (window["name"], window["size"][0], window["size"][1],
                             font_css(window["font"])))
        self.rules.append("#%s { %s; }" % (tabs["name"], box_css(*tabs["rect"])))
        page_rect, border = tabs["pageRect"], tabs["paneBorder"]
        self.rules.append(".pane { %s; }" % box_css(0, page_rect[1] - border, tabs["rect"][2],
                                                   page_rect[3] + border))
        out = self.markup
        out.append('<div id="%s">' % window["name"])
        out.append('  <div id="%s" class="c">' % tabs["name"])
        out.append('    <div class="tabs" role="tablist">')
        pages = tabs["pages"] + ([{"name": self.own["name"], "title": self.own["title"]}]
                                 if self.own else [])
        for k, page in enumerate(pages):
            out.append('      <button id="%sTab" class="tab" type="button" role="tab" '
                       'aria-controls="%s" aria-selected="%s" tabindex="%d">%s</button>'
                       % (page["name"], page["name"], "true" if k == 0 else "false",
                          0 if k == 0 else -1, html.escape(page["title"])))
        out.append("    </div>")
        out.append('    <div class="pane"></div>')
        for k, page in enumerate(pages):
            self.rules.append("#%s { %s; }" % (page["name"], box_css(*page_rect)))
            out.append('    <div id="%s" class="c page" role="tabpanel" aria-labelledby="%sTab"%s>'
                       % (page["name"], page["name"], "" if k == 0 else " hidden"))
            for child in self.children.get(page["name"], []):
                self.emit(child, 3)
            out.append("    </div>")
        out.append("  </div>")
        out.append("</div>")
        if self.cells:
            fail(form_reader.FORM_UI, "the core's cells %s are not in the window"
                 % sorted(self.cells))
        return "\n".join(out), "\n".join(self.rules)


# ---------------------------------------------------------------------------------------

def tahoma_faces():
    """Tahoma with the line metrics the desktop lays it out with, the Windows ascent and
    descent, whichever metrics the browser would otherwise take from the face (Wine's copy,
    for one, asks for its much smaller typographic ascent). Only the computer's own Tahoma is
    named: where it is missing, these faces fail and the next family of the list is used."""
    upm = FACTS["tahoma"]["unitsPerEm"]
    ascent = FACTS["tahoma"]["winAscent"]
    descent = FACTS["tahoma"]["winDescent"]
    faces = []
    for weight, names in (("normal", ("Tahoma",)), ("bold", ("Tahoma Bold", "Tahoma-Bold"))):
        faces.append(
            "@font-face {\n  font-family: Tahoma;\n  font-weight: %s;\n  src: %s;\n"
            "  ascent-override: %.4f%%;\n  descent-override: %.4f%%;\n  line-gap-override: 0%%;\n}"
            % (weight, ", ".join('local("%s")' % n for n in names),
               100.0 * ascent / upm, 100.0 * descent / upm))
    return "\n".join(faces)


def look_css():
    declarations = []
    for name, value in look_table().items():
        declarations.append("  %s: %s;" % (css_name(name), rgb(value)))
    for name, value in system_colours().items():
        declarations.append("  %s: %s;" % (css_name(name), rgb(value)))
    declarations.append("  --sans: %s;" % SANS)
    declarations.append("  --mono: %s;" % MONO)
    code_pixels = FACTS["codePixels"]
    declarations.append("  --code-font: bold %dpx/%dpx var(--sans);"
                        % (code_pixels, tahoma_line(code_pixels)))
    declarations.append("  --row-height: %dpx;" % tahoma_line(code_pixels))
    return ":root {\n%s\n}\n%s" % ("\n".join(declarations), tahoma_faces())


def fill(template, values, source="web/page.html"):
    def put(m):
        if m.group(1) not in values:
            fail(source, "unknown placeholder @%s@" % m.group(1))
        return values[m.group(1)]
    return re.sub(r"@([A-Z_]+)@", put, template)


def idle_window(node, program):
    """The idle window and the shared facts, as the compiled core prints them under node."""
    done = subprocess.run([node, program], capture_output=True, check=False, timeout=60)
    if done.returncode != 0:
        fail(program, "failed: %s" % done.stderr.decode("utf-8", "replace").strip())
    idle = json.loads(done.stdout.decode("utf-8"))
    if not idle["rows"] or len(idle["buttons"]) != len(idle["buttonNames"]):
        fail(program, "expected the listing's rows and one state per button")
    return idle


# The parts of the demonstration page, by the window definition's names.
PARTS = {"task": "Panel7", "listing": "Panel8", "memory": "Panel2", "bar": "Panel6"}


def reading_order(form, buttons):
    """What a screen reader reads from the focus on when the page has loaded (Orca's default
    in Firefox) is Start, the task, where the program is and what the buttons do, and the
    page's heading, and nothing that can take the focus: Orca moves the
    focus to where it was reading when a key cuts that reading short, so Auto, read after
    Start, would take the learner's first Space. The order of the accessibility tree, not of
    the page, puts the listing and the memory before the bar, the credit and the other
    buttons before Start in it, and the task last; Tab keeps the bar's order. The indexes
    under the cells are for the eye: each cell's name says its index. Returns the attributes
    to add, by id."""
    components = form["components"]
    page = next(c["parent"] for c in components if c["name"] == PARTS["bar"])
    credit = [c["name"] for c in components
              if c["parent"] == PARTS["bar"] and c["class"] == "QLabel"]
    attributes = {
        page: {"aria-owns": " ".join(PARTS[p] for p in ("listing", "memory", "bar", "task"))},
        PARTS["bar"]: {"aria-owns": " ".join(credit + buttons[1:] + buttons[:1])},
    }
    for c in components:
        if (c["parent"] == PARTS["memory"] and c["class"] == "QLabel"
                and c.get("text", "").isdigit()):
            attributes[c["name"]] = {"aria-hidden": "true"}
    return attributes


def with_attributes(markup, attributes):
    """The markup with attributes added to the start tags of the elements they name."""
    for name, added in attributes.items():
        tag = ' id="%s"' % name
        if markup.count(tag) != 1:
            fail(name, "expected one element of this name in the page")
        markup = markup.replace(tag, tag + "".join(
            ' %s="%s"' % (a, html.escape(v)) for a, v in added.items()))
    return markup


# The first item of the list of ready programs, which chooses none.
NO_CHOICE = "Выберите готовую программу…"

# Where the browser runs no script, the window says so on its screen, and its buttons,
# which could not do anything, look disabled.
NOSCRIPT = ("Эта страница работает только с JavaScript. Включите JavaScript в настройках "
            "браузера и откройте страницу снова.")
NOSCRIPT_RULES = [
    ("#NoScript", "position: absolute; left: 420px; top: 380px; width: 600px; "
                  "box-sizing: border-box; padding: 16px 20px; font: 19px/1.4 var(--sans); "
                  "color: var(--cl-window-text); background: var(--cl-info-bk); "
                  "border: 2px solid currentColor; z-index: 3"),
    (".button", "pointer-events: none"),
    (".button img, .button span", "opacity: 0.45"),
]


def make_page(args):
    idle = idle_window(args.node, args.idle)
    FACTS.update(idle)
    try:
        form = form_reader.read()
    except form_reader.DefinitionError as error:
        fail("window definition", error)
    try:
        own = form_reader.read_own_page()
    except form_reader.DefinitionError as error:
        fail("own program's page", error)
    markup, rules = Page(form, args.version, idle, own).build()
    markup = with_attributes(markup, reading_order(form, idle["buttonNames"]))
    # The core's two builds, each a factory that page.js calls: the WebAssembly build's
    # loader runs with the page's script; its binary and the whole JavaScript build are
    # packed (raw DEFLATE, base64) in a data block, which page.js unpacks, instantiating the
    # one and running the other as a script of its own that the policy names by its hash.
    loader = Path(args.core).read_text(encoding="utf-8")
    core_js = Path(args.core_js).read_text(encoding="utf-8")
    packed = " ".join(pack(data) for data in (Path(args.core_wasm).read_bytes(),
                                              core_js.encode("utf-8")))
    facts = {name: idle[name] for name in ("buttonNames",)}
    facts["parts"] = PARTS
    # The ready programs' texts, for the list to put into the box; their titles are in the
    # markup already.
    facts["ready"] = [item["text"] for item in idle["ready"]]
    facts["maxChars"] = idle["maxChars"]
    facts["codePixels"] = idle["codePixels"]
    facts["task"] = next(c["text"] for c in form["components"] if c["name"] == "Label4")
    script = "var ArrayLoopsFacts = %s;\n%s\n%s" % (
        json.dumps(facts, ensure_ascii=False), (WEB / "page.js").read_text(encoding="utf-8"),
        loader)
    for name, text in (("core", core_js), ("page.js", script)):
        if "</script" in text.lower():
            fail(name, "holds '</script', which would end the script element early")
    # The style sheet names the parts by their roles; the window definition names them.
    sheet = fill((WEB / "page.css").read_text(encoding="utf-8"),
                 {role.upper(): name for role, name in PARTS.items()}, "web/page.css")
    style = "\n".join([look_css(), sheet, rules])
    noscript_style = "\n".join("%s { %s }" % rule for rule in NOSCRIPT_RULES)
    # Only these style sheets and scripts apply and run: the policy names each by its hash.
    hashes = lambda *texts: " ".join(
        "'sha256-%s'" % base64.b64encode(hashlib.sha256(t.encode("utf-8")).digest()).decode()
        for t in texts)
    policy = ("default-src 'none'; img-src data:; style-src %s; script-src %s 'wasm-unsafe-eval'"
              % (hashes(style, noscript_style), hashes(script, core_js)))
    page = fill((WEB / "page.html").read_text(encoding="utf-8"), {
        "POLICY": policy,
        "TITLE": html.escape(form["window"]["title"]),
        "OVERVIEW": html.escape(idle["overview"]),
        "HEADING": html.escape(form["tabs"]["pages"][0]["title"]),
        "ICON": data_uri(window_icon()),
        "STYLE": style,
        "WINDOW": markup,
        "NOSCRIPT_STYLE": noscript_style,
        "NOSCRIPT": html.escape(NOSCRIPT),
        "SCRIPT": script,
        "CORE": packed,
    })
    Path(args.out).write_text(page, encoding="utf-8")


def pack(data):
    """Bytes as raw DEFLATE at its best, in base64."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return base64.b64encode(packer.compress(data) + packer.flush()).decode("ascii")


def window_icon():
    # The window icon has transparency of its own.
    return (ROOT / "ui" / "pictures" / "png" / "icon-32.png").read_bytes()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = parser.add_subparsers(dest="what", required=True)
    page = sub.add_parser("page")
    page.add_argument("--core", required=True)
    page.add_argument("--core-wasm", required=True)
    page.add_argument("--core-js", required=True)
    page.add_argument("--node", required=True)
    page.add_argument("--idle", required=True)
    page.add_argument("--version", required=True)
    page.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        make_page(args)
    except SourceError as error:
        print("make_page.py: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
