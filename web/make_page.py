#!/usr/bin/env python3
"""Builds the web page from the window's own sources and what the core says of itself.

    make_page.py page --core core.js --node node --idle idle_window.js --version 1.0.0.0
                      --out array-loops.html
        the one-file page: template, style sheet, script, compiled core and pictures, with
        the idle window (listing rows, cells, buttons) already in the markup, as the core,
        run under node, says it sets it up

The core, run under node, prints the idle window and the facts it states once (the
window's size, the buttons' names, the palette, the listing's font metrics) as JSON; the
window definition (ui/form1.ui) gives every component's place, caption, font and colour;
web/system_colours.txt the system colours of the desktop's style; ui/pictures/png the
button pictures. Anything in
those sources this script does not understand stops the build: a silent guess here would
let the page drift from the window.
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
import xml.etree.ElementTree as ET
from pathlib import Path

WEB = Path(__file__).resolve().parent
ROOT = WEB.parent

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
PALETTE_NAMES = ["clWhite", "clYellow", "clBlue", "clBlack", "LineNumberColor", "ReadColor",
                 "clMaroon", "clCream", "clSilver"]


def look_table():
    """The fixed colours of the core's palette, by name."""
    colours = {name: tuple(value) for name, value in FACTS["palette"].items()}
    if sorted(colours) != sorted(PALETTE_NAMES) or any(
            len(v) != 3 or not all(0 <= c <= 255 for c in v) for v in colours.values()):
        fail("idle window", "expected the colours %s as RGB, found %s"
             % (PALETTE_NAMES, FACTS["palette"]))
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
    both up, two pixels more); "normal" where the face is not installed."""
    try:
        data = MONO_FILE.read_bytes()
    except OSError:
        return "normal"
    tables = {}
    for k in range(struct.unpack(">H", data[4:6])[0]):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * k:28 + 16 * k])
        tables[tag] = offset
    upm = struct.unpack(">H", data[tables[b"head"] + 18:tables[b"head"] + 20])[0]
    ascent, descent = struct.unpack(">hh", data[tables[b"hhea"] + 4:tables[b"hhea"] + 8])
    return "%dpx" % (math.floor(ascent * pixels / upm + 0.5) + math.floor(-descent * pixels / upm + 0.5))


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
# The window definition.

UI = "ui/form1.ui"
# The second page is a definition of its own, so the desktop builds it only when it is
# first shown; on the page it stands in TabSheet2 as if the window held it.
PROGRAM_PAGE_UI = "ui/program_page.ui"
# Properties that change nothing the page shows, with the reason.
IGNORED = {
    "textFormat",         # every caption is plain text
    "lineWidth",          # one-pixel bevels throughout
    "currentIndex",       # the first page is in front at start
    "tabPosition",        # tabs along the top
    "documentMode",
    "tabChangesFocus",    # Tab leaves a text area anyway
    "textInteractionFlags",  # read-only text areas select and copy
    "iconSize",           # checked below: 24 px
}


class Component:
    def __init__(self, node, parent):
        self.node = node
        self.cls = node.get("class")
        self.name = node.get("name")
        self.parent = parent
        self.props = {}
        for prop in node.findall("property"):
            self.props[prop.get("name")] = prop
        self.title = None
        for attribute in node.findall("attribute"):
            if attribute.get("name") != "title":
                fail(UI, "%s: unknown attribute %s" % (self.name, attribute.get("name")))
            self.title = attribute.findtext("string")
        self.children = [Component(child, self) for child in node.findall("widget")]
        known = {"geometry", "font", "palette", "text", "windowTitle", "autoFillBackground",
                 "frameShape", "frameShadow", "alignment", "inert", "caption", "accessibleName",
                 "readOnly", "verticalScrollBarPolicy", "horizontalScrollBarPolicy",
                 "lineWrapMode"} | IGNORED
        for name in self.props:
            if name not in known:
                fail(UI, "%s: property %s is not understood" % (self.name, name))

    def text_of(self, prop):
        node = self.props.get(prop)
        return None if node is None else node.findtext("string")

    def enum(self, prop):
        node = self.props.get(prop)
        return None if node is None else (node.findtext("enum") or node.findtext("set"))

    def flag(self, prop):
        node = self.props.get(prop)
        return node is not None and node.findtext("bool") == "true"

    def geometry(self):
        node = self.props.get("geometry")
        if node is None:
            return None
        rect = node.find("rect")
        return tuple(int(rect.findtext(k)) for k in ("x", "y", "width", "height"))

    def font(self):
        node = self.props.get("font")
        if node is None:
            return None
        font = node.find("font")
        family = font.findtext("family")
        if family not in ("Tahoma", "Courier New"):
            fail(UI, "%s: unknown face %s" % (self.name, family))
        points = int(font.findtext("pointsize"))
        pixels = math.floor(points * 96 / 72 + 0.5)  # at 96 dots per inch
        return family, pixels, font.findtext("bold") == "true"

    def colour(self, role):
        node = self.props.get("palette")
        if node is None:
            return None
        found = None
        for group in ("active", "inactive", "disabled"):
            groups = node.find("palette").findall(group)
            for g in groups:
                for colourrole in g.findall("colorrole"):
                    if colourrole.get("role") not in ("Window", "WindowText", "Base"):
                        fail(UI, "%s: palette role %s is not understood"
                             % (self.name, colourrole.get("role")))
                    if colourrole.get("role") != role:
                        continue
                    c = colourrole.find("brush/color")
                    value = tuple(int(c.findtext(k)) for k in ("red", "green", "blue"))
                    if found is not None and found != value:
                        fail(UI, "%s: the %s colour differs between groups" % (self.name, role))
                    found = value
        return found

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


def read_window():
    tree = ET.parse(ROOT / UI)
    root = tree.getroot().find("widget")
    if root is None or root.get("name") != "Form1":
        fail(UI, "the window Form1 is missing")
    window = Component(root, None)
    sheet = next((c for c in window.walk() if c.name == "TabSheet2"), None)
    if sheet is None or sheet.children:
        fail(UI, "expected an empty page TabSheet2 for the program text")
    page_root = ET.parse(ROOT / PROGRAM_PAGE_UI).getroot().find("widget")
    if page_root is None or page_root.get("name") != "ProgramPage":
        fail(PROGRAM_PAGE_UI, "the page ProgramPage is missing")
    page = Component(page_root, None)
    if page.geometry() != sheet.geometry() and sheet.geometry() is not None:
        fail(PROGRAM_PAGE_UI, "the page is not the size of TabSheet2")
    for child in page.children:
        child.parent = sheet
        sheet.children.append(child)
    return window


def font_css(font):
    family, pixels, bold = font
    face = "var(--mono)" if family == "Courier New" else "var(--sans)"
    line = mono_line(pixels) if family == "Courier New" else "%dpx" % tahoma_line(pixels)
    return "font: %s%dpx/%s %s" % ("bold " if bold else "", pixels, line, face)


def box_css(x, y, w, h):
    return "left: %dpx; top: %dpx; width: %dpx; height: %dpx" % (x, y, w, h)


class Page:
    """The markup and the per-component rules of the window."""

    def __init__(self, window, version, idle):
        self.window = window
        self.version = version
        self.idle = idle
        self.cells = {cell["id"]: cell for cell in idle["cells"]}
        self.rules = []
        self.markup = []

    def rule(self, component, declarations):
        if declarations:
            self.rules.append("#%s { %s; }" % (component.name, "; ".join(declarations)))

    def common(self, c, declarations):
        geometry = c.geometry()
        if geometry is None:
            fail(UI, "%s has no geometry" % c.name)
        declarations.insert(0, box_css(*geometry))
        if c.font() is not None:
            declarations.append(font_css(c.font()))
        text_colour = c.colour("WindowText")
        if text_colour is not None:
            declarations.append("color: " + rgb(text_colour))
        if c.flag("autoFillBackground"):
            window = c.colour("Window")
            declarations.append("background: " + (rgb(window) if window else "var(--cl-btn-face)"))
        elif c.colour("Window") is not None:
            fail(UI, "%s has a background colour but does not fill it" % c.name)
        self.rule(c, declarations)

    def emit(self, c, indent):
        pad = "  " * indent
        out = self.markup
        if c.cls == "QFrame":
            declarations = []
            shape, shadow = c.enum("frameShape"), c.enum("frameShadow")
            classes = "c"
            if shape == "QFrame::Panel" and shadow == "QFrame::Raised":
                classes += " raised"
            elif shape != "QFrame::NoFrame" or shadow is not None:
                fail(UI, "%s: frame %s %s is not understood" % (c.name, shape, shadow))
            self.common(c, declarations)
            rows = self.rows(c.name, pad + "  ")
            if rows and c.children:
                fail(UI, "%s holds components as well as the listing's rows" % c.name)
            attributes = {"CodePanel": ' role="list"',
                          # The row names say their numbers; the gutter is for the eye.
                          "NPanel": ' aria-hidden="true"'}.get(c.name, "")
            out.append('%s<div id="%s" class="%s"%s>' % (pad, c.name, classes, attributes))
            out.extend(rows)
            for child in c.children:
                self.emit(child, indent + 1)
            out.append("%s</div>" % pad)
        elif c.cls == "QLabel":
            declarations = []
            alignment = c.enum("alignment") or ""
            if "AlignHCenter" in alignment:
                declarations.append("text-align: center")
            elif "AlignLeft" not in alignment:
                fail(UI, "%s: alignment %s is not understood" % (c.name, alignment))
            classes = "c label" + (" inert" if c.flag("inert") else "")
            text = c.text_of("text")
            if c.name == "Label9":
                # The credit is anchored to the bottom right corner of the button bar, and its
                # text is the program's name and version, as on the desktop.
                x, y, w, h = c.geometry()
                pw, ph = c.parent.geometry()[2:]
                declarations = ["right: %dpx; bottom: %dpx; height: %dpx" % (pw - x - w, ph - y - h, h)]
                self.rule(c, declarations)
                text = "%s %s" % (text, self.version)
            else:
                self.common(c, declarations)
            out.append('%s<div id="%s" class="%s">%s</div>' % (pad, c.name, classes, html.escape(text)))
        elif c.cls == "CellPanel":
            self.common(c, [])
            cell = self.cells.pop(c.name, None)
            if cell is None:
                fail(UI, "%s: the core names no such cell" % c.name)
            if cell["text"] != c.text_of("caption"):
                fail(UI, "%s: caption %r, but the core starts it with %r"
                     % (c.name, c.text_of("caption"), cell["text"]))
            out.append('%s<div id="%s" class="c cell" role="group" data-mark="%s" aria-label="%s">'
                       '%s</div>' % (pad, c.name, html.escape(cell["mark"]),
                                     html.escape(cell["speech"]), html.escape(cell["text"])))
        elif c.cls == "QPushButton":
            icon = c.props["iconSize"].find("size")
            if (icon.findtext("width"), icon.findtext("height")) != ("24", "24"):
                fail(UI, "%s: expected a 24 px picture" % c.name)
            self.common(c, [])
            caption = c.text_of("text")
            stem = caption.lower()
            # The 48 px picture wherever a picture covers more than 24 device pixels: on a
            # dense screen, or with the window scaled up (page.js keeps the first source's
            # media query at the window's scale), and the 24 px one everywhere else. The
            # sources choose, not the picture's own srcset: from a srcset Chromium takes the
            # largest candidate whenever it needs no download, as data: addresses never do.
            # That srcset stays for a browser that knows no sources.
            small, large = picture(stem, 24), picture(stem, 48)
            names = self.idle["buttonNames"]
            if c.name not in names:
                fail(UI, "%s: not one of the buttons %s" % (c.name, names))
            enabled = self.idle["buttons"][names.index(c.name)]
            out.append('%s<button id="%s" class="c button" type="button"%s><picture>'
                       '<source srcset="%s" media="(min-resolution: 1.01dppx)">'
                       '<source srcset="%s">'
                       '<img src="%s" srcset="%s 2x" width="24" height="24" alt=""'
                       ' draggable="false"></picture><span>%s</span></button>'
                       % (pad, c.name, "" if enabled else " disabled", large, small, small,
                          large, html.escape(caption)))
        elif c.cls == "QPlainTextEdit":
            declarations = []
            base = c.colour("Base")
            if base is not None:
                declarations.append("background: " + rgb(base))
            scroll = {"Qt::ScrollBarAlwaysOn": "scroll", "Qt::ScrollBarAlwaysOff": "hidden"}
            for prop, axis in (("verticalScrollBarPolicy", "y"), ("horizontalScrollBarPolicy", "x")):
                policy = c.enum(prop)
                if policy not in scroll:
                    fail(UI, "%s: %s %s is not understood" % (c.name, prop, policy))
                declarations.append("overflow-%s: %s" % (axis, scroll[policy]))
            if c.enum("lineWrapMode") != "QPlainTextEdit::WidgetWidth" or not c.flag("readOnly"):
                fail(UI, "%s: expected a read-only text box that wraps" % c.name)
            self.common(c, declarations)
            label = c.text_of("accessibleName")
            # The screen is named by the core's words and starts empty; the program text is
            # the one the listing shows. A text area drops one line break right after its
            # start tag, so one is put there for the text's own first line to survive.
            content = ""
            if c.name == "mOut":
                label = self.idle["screenName"]
            elif c.name == "Memo1":
                content = "\n" + html.escape("\n".join(row["text"] for row in self.idle["rows"]))
            out.append('%s<textarea id="%s" class="c text" readonly spellcheck="false"%s>%s</textarea>'
                       % (pad, c.name, ' aria-label="%s"' % html.escape(label) if label else "",
                          content))
        else:
            fail(UI, "%s: component class %s is not understood" % (c.name, c.cls))

    def rows(self, name, pad):
        """The listing's rows as the core starts them: the program lines in #CodePanel, their
        numbers in #NPanel."""
        rows = self.idle["rows"]
        if name == "CodePanel":
            return ['%s<div role="listitem"%s%s aria-label="%s">%s</div>'
                    % (pad, " data-current" if row["current"] else "",
                       " data-active" if row["active"] else "", html.escape(row["speech"]),
                       html.escape(row["text"], quote=False)) for row in rows]
        if name == "NPanel":
            return ["%s<div>%d</div>" % (pad, line) for line in range(1, len(rows) + 1)]
        return []

    def build(self):
        form = self.window
        if list(form.geometry()[2:]) != FACTS["window"]:
            fail(UI, "the window is not %d x %d" % tuple(FACTS["window"]))
        self.rules.append("#Form1 { width: %dpx; height: %dpx; %s; }"
                          % (form.geometry()[2], form.geometry()[3], font_css(form.font())))
        if len(form.children) != 1 or form.children[0].cls != "QTabWidget":
            fail(UI, "expected the window to hold one tab widget")
        tabs = form.children[0]
        self.common(tabs, [])
        width, height = tabs.geometry()[2:]
        pages = tabs.children
        # A page is as large as what it holds; it sits centred across the tab widget, the
        # margin around it the same at the sides and the bottom, the tab strip above it.
        page_w = max(g[0] + g[2] for g in (c.geometry() for c in pages[0].children))
        page_h = max(g[1] + g[3] for g in (c.geometry() for c in pages[0].children))
        border = (width - page_w) // 2
        page_box = (border, height - page_h - border, page_w, page_h)
        self.rules.append(".pane { %s; }" % box_css(0, page_box[1] - border, width,
                                                   page_h + border))
        out = self.markup
        out.append('<div id="Form1">')
        out.append('  <div id="%s" class="c">' % tabs.name)
        out.append('    <div class="tabs" role="tablist">')
        for k, page in enumerate(pages):
            if page.cls != "QWidget" or page.title is None:
                fail(UI, "%s: expected a page with a tab caption" % page.name)
            out.append('      <button id="%sTab" class="tab" type="button" role="tab" '
                       'aria-controls="%s" aria-selected="%s" tabindex="%d">%s</button>'
                       % (page.name, page.name, "true" if k == 0 else "false", 0 if k == 0 else -1,
                          html.escape(page.title)))
        out.append("    </div>")
        out.append('    <div class="pane"></div>')
        for k, page in enumerate(pages):
            self.rules.append("#%s { %s; }" % (page.name, box_css(*page_box)))
            out.append('    <div id="%s" class="c page" role="tabpanel" aria-labelledby="%sTab"%s>'
                       % (page.name, page.name, "" if k == 0 else " hidden"))
            for child in page.children:
                self.emit(child, 3)
            out.append("    </div>")
        out.append("  </div>")
        out.append("</div>")
        if self.cells:
            fail(UI, "the core's cells %s are not in the window" % sorted(self.cells))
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


def fill(template, values):
    def put(m):
        if m.group(1) not in values:
            fail("web/page.html", "unknown placeholder @%s@" % m.group(1))
        return values[m.group(1)]
    return re.sub(r"@([A-Z_]+)@", put, template)


def idle_window(node, program):
    """The idle window and the shared facts, as the compiled core prints them under node."""
    done = subprocess.run([node, program], capture_output=True, check=False, timeout=60)
    if done.returncode != 0:
        fail(program, "failed: %s" % done.stderr.decode("utf-8", "replace").strip())
    idle = json.loads(done.stdout.decode("utf-8"))
    if len(idle["rows"]) != 15 or len(idle["buttons"]) != len(idle["buttonNames"]):
        fail(program, "expected 15 rows and one state per button")
    return idle


# The parts of the demonstration page, by the window definition's names.
PARTS = {"task": "Panel7", "listing": "Panel8", "memory": "Panel2", "bar": "Panel6"}


def reading_order(window, buttons):
    """What a screen reader reads from the focus on when the page has loaded (Orca's default
    in Firefox) is Start and the task, and nothing that can take the focus: Orca moves the
    focus to where it was reading when a key cuts that reading short, so Auto, read after
    Start, would take the learner's first Space. The order of the accessibility tree, not of
    the page, puts the listing and the memory before the bar, the credit and the other
    buttons before Start in it, and the task last; Tab keeps the bar's order. The indexes
    under the cells are for the eye: each cell's name says its index. Returns the attributes
    to add, by id."""
    bar = next(c for c in window.walk() if c.name == PARTS["bar"])
    credit = [c.name for c in bar.children if c.cls == "QLabel"]
    attributes = {
        "TabSheet1": {"aria-owns": " ".join(PARTS[p] for p in ("listing", "memory", "bar", "task"))},
        PARTS["bar"]: {"aria-owns": " ".join(credit + buttons[1:] + buttons[:1])},
    }
    for c in window.walk():
        if (c.parent is not None and c.parent.name == PARTS["memory"] and c.cls == "QLabel"
                and (c.text_of("text") or "").isdigit()):
            attributes[c.name] = {"aria-hidden": "true"}
    return attributes


def with_attributes(markup, attributes):
    """The markup with attributes added to the start tags of the elements they name."""
    for name, added in attributes.items():
        tag = ' id="%s"' % name
        if markup.count(tag) != 1:
            fail(UI, "%s: expected one element of this name in the page" % name)
        markup = markup.replace(tag, tag + "".join(
            ' %s="%s"' % (a, html.escape(v)) for a, v in added.items()))
    return markup


# Where the browser runs no script, the window says so over its middle, and its buttons,
# which could not do anything, look disabled.
NOSCRIPT = ("Эта страница работает только с JavaScript. Включите JavaScript в настройках "
            "браузера и откройте страницу снова.")
NOSCRIPT_RULES = [
    ("#NoScript", "position: absolute; left: 228px; top: 223px; width: 600px; "
                  "box-sizing: border-box; padding: 16px 20px; font: 19px/1.4 var(--sans); "
                  "color: var(--cl-window-text); background: var(--cl-info-bk); "
                  "border: 2px solid currentColor; z-index: 3"),
    (".button", "pointer-events: none"),
    (".button img, .button span", "opacity: 0.45"),
]


def make_page(args):
    idle = idle_window(args.node, args.idle)
    FACTS.update(idle)
    window = read_window()
    markup, rules = Page(window, args.version, idle).build()
    markup = with_attributes(markup, reading_order(window, idle["buttonNames"]))
    # The core's two builds, each a factory that page.js calls, and the WebAssembly binary
    # that the first one instantiates, as base64 in a string of its own.
    core = "var ArrayLoopsCoreBinary = %s;\n%s\n%s" % (
        json.dumps(base64.b64encode(Path(args.core_wasm).read_bytes()).decode("ascii")),
        Path(args.core).read_text(encoding="utf-8"), Path(args.core_js).read_text(encoding="utf-8"))
    facts = {name: idle[name] for name in ("buttonNames",)}
    script = "var ArrayLoopsFacts = %s;\n%s" % (
        json.dumps(facts), (WEB / "page.js").read_text(encoding="utf-8"))
    for name, text in (("core", core), ("page.js", script)):
        if "</script" in text.lower():
            fail(name, "holds '</script', which would end the script element early")
    style = "\n".join([look_css(), (WEB / "page.css").read_text(encoding="utf-8"), rules])
    noscript_style = "\n".join("%s { %s }" % rule for rule in NOSCRIPT_RULES)
    # Only these style sheets and scripts apply and run: the policy names each by its hash.
    hashes = lambda *texts: " ".join(
        "'sha256-%s'" % base64.b64encode(hashlib.sha256(t.encode("utf-8")).digest()).decode()
        for t in texts)
    policy = ("default-src 'none'; img-src data:; style-src %s; script-src %s 'wasm-unsafe-eval'"
              % (hashes(style, noscript_style), hashes(script, core)))
    page = fill((WEB / "page.html").read_text(encoding="utf-8"), {
        "POLICY": policy,
        "TITLE": html.escape(window.text_of("windowTitle")),
        "ICON": data_uri(window_icon()),
        "STYLE": style,
        "WINDOW": markup,
        "NOSCRIPT_STYLE": noscript_style,
        "NOSCRIPT": html.escape(NOSCRIPT),
        "SCRIPT": script,
        "CORE": core,
    })
    Path(args.out).write_text(page, encoding="utf-8")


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
