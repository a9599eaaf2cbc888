#!/usr/bin/env python3
"""Reads the window definition, ui/form1.ui with ui/program_page.ui, for every front end,
and the page of a learner's own program, ui/own_program_page.ui, for the web page.

    form_reader.py json OUT     every component, as JSON (the page's build)
    form_reader.py header OUT   the layout the desktop front ends work out from it, as C++
    form_reader.py table OUT    every component as a row of a C++ table, from which the
                                Windows front end creates its controls (win/form_table.h)
    form_reader.py own-table OUT
                                the own program's page as a C++ table of its own, from
                                which the Windows front end makes its third tab

The Qt window is made from the same files by uic; what uic does not work out (each
component's font as a character height in pixels, how a caption is sized, where the credit
line is anchored, where the pages sit inside the tab widget) is worked out here, once, and
handed to every front end. Anything in the files this reader does not understand stops the
build: a silent guess would let the front ends drift apart.

Every rectangle is [left, top, width, height] in pixels at 96 dots per inch, inside the
component's parent; a page's rectangle is inside the tab widget.
"""

import argparse
import json
import math
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FORM_UI = "ui/form1.ui"
# The second page is a definition of its own, so the desktop builds it only when it is first
# shown; every front end places what it holds on TabSheet2 as if the window held it.
PROGRAM_PAGE_UI = "ui/program_page.ui"
PROGRAM_SHEET = "TabSheet2"
# The third page, the learner's own program: so far only the web page shows it, after the
# other two, as a page of this name.
OWN_PAGE_UI = "ui/own_program_page.ui"
OWN_SHEET = "TabSheet3"

# Properties that change nothing a front end shows, with the reason.
IGNORED = {
    "textFormat",            # every caption is plain text
    "lineWidth",             # one-pixel bevels throughout
    "currentIndex",          # the first page is in front at start
    "tabPosition",           # tabs along the top
    "documentMode",
    "tabChangesFocus",       # Tab leaves a text area anyway
    "textInteractionFlags",  # read-only text areas select and copy
}
UNDERSTOOD = {"geometry", "font", "palette", "text", "windowTitle", "autoFillBackground",
              "frameShape", "frameShadow", "alignment", "inert", "caption", "accessibleName",
              "readOnly", "verticalScrollBarPolicy", "horizontalScrollBarPolicy",
              "lineWrapMode", "iconSize", "sizing", "wordWrap"} | IGNORED

FACES = ("Tahoma", "Courier New")
# How a caption's box follows its text: Fixed as defined; Text the extent of its text;
# TextHeight stretched across its parent, one text line high; Credit the extent of its text,
# anchored to its parent's bottom right corner, followed by the program's version.
SIZINGS = ("Fixed", "Text", "TextHeight", "Credit")
SCROLL = {"Qt::ScrollBarAlwaysOn": "on", "Qt::ScrollBarAlwaysOff": "off"}
PALETTE_ROLES = {"Window": "background", "WindowText": "textColour", "Base": "base"}


class DefinitionError(Exception):
    pass


def fail(source, message):
    raise DefinitionError("%s: %s" % (source, message))


def pixels(points):
    """A point size as a character height in pixels at 96 dots per inch (8 pt is 11 px)."""
    return math.floor(points * 96 / 72 + 0.5)


class Widget:
    def __init__(self, source, node):
        self.source = source
        self.cls = node.get("class")
        self.name = node.get("name")
        self.props = {prop.get("name"): prop for prop in node.findall("property")}
        for name in self.props:
            if name not in UNDERSTOOD:
                fail(source, "%s: property %s is not understood" % (self.name, name))
        self.title = None
        for attribute in node.findall("attribute"):
            if attribute.get("name") != "title":
                fail(source, "%s: unknown attribute %s" % (self.name, attribute.get("name")))
            self.title = attribute.findtext("string")
        self.children = [Widget(source, child) for child in node.findall("widget")]

    def string(self, prop):
        node = self.props.get(prop)
        return None if node is None else node.findtext("string")

    def enum(self, prop):
        node = self.props.get(prop)
        return None if node is None else (node.findtext("enum") or node.findtext("set"))

    def flag(self, prop):
        node = self.props.get(prop)
        return node is not None and node.findtext("bool") == "true"

    def rect(self):
        node = self.props.get("geometry")
        if node is None:
            fail(self.source, "%s has no geometry" % self.name)
        rect = node.find("rect")
        return [int(rect.findtext(k)) for k in ("x", "y", "width", "height")]

    def font(self):
        node = self.props.get("font")
        if node is None:
            return None
        font = node.find("font")
        family = font.findtext("family")
        if family not in FACES:
            fail(self.source, "%s: unknown face %s" % (self.name, family))
        return {"family": family, "pixels": pixels(int(font.findtext("pointsize"))),
                "bold": font.findtext("bold") == "true"}

    def colours(self):
        """The palette's colours by what they colour; every group must agree."""
        node = self.props.get("palette")
        found = {}
        if node is None:
            return found
        for group in ("active", "inactive", "disabled"):
            for g in node.find("palette").findall(group):
                for role in g.findall("colorrole"):
                    key = PALETTE_ROLES.get(role.get("role"))
                    if key is None:
                        fail(self.source, "%s: palette role %s is not understood"
                             % (self.name, role.get("role")))
                    c = role.find("brush/color")
                    value = [int(c.findtext(k)) for k in ("red", "green", "blue")]
                    if found.setdefault(key, value) != value:
                        fail(self.source, "%s: the %s colour differs between groups"
                             % (self.name, key))
        return found

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()


# What the window's two pages are made of; the own program's page adds a few more.
WINDOW_CLASSES = ("QFrame", "QLabel", "CellPanel", "QPushButton", "QPlainTextEdit")
OWN_CLASSES = WINDOW_CLASSES + ("QComboBox", "QLineEdit")


def describe(widget, parent, parent_rect, classes=WINDOW_CLASSES):
    """One component as the front ends take it."""
    c = {"name": widget.name, "class": widget.cls, "parent": parent.name if parent else "",
         "rect": widget.rect()}
    font = widget.font()
    if font is not None:
        c["font"] = font
    for prop in ("text", "caption", "accessibleName"):
        if widget.string(prop) is not None:
            c[prop] = widget.string(prop)
    colours = widget.colours()
    if "background" in colours and not widget.flag("autoFillBackground"):
        fail(widget.source, "%s has a background colour but does not fill it" % widget.name)
    if widget.flag("autoFillBackground"):
        # Without a colour of its own a filled component shows the face of the desktop's
        # buttons and panels.
        colours.setdefault("background", "clBtnFace")
    c.update(colours)
    if widget.cls == "QFrame":
        shape, shadow = widget.enum("frameShape"), widget.enum("frameShadow")
        if shape == "QFrame::Panel" and shadow == "QFrame::Raised":
            c["frame"] = "raised"
        elif shape not in (None, "QFrame::NoFrame") or shadow is not None:
            fail(widget.source, "%s: frame %s %s is not understood" % (widget.name, shape, shadow))
    if widget.cls == "QLabel":
        alignment = widget.enum("alignment") or ""
        if "AlignHCenter" in alignment:
            c["align"] = "center"
        elif "AlignLeft" in alignment:
            c["align"] = "left"
        else:
            fail(widget.source, "%s: alignment %s is not understood" % (widget.name, alignment))
        c["inert"] = widget.flag("inert")
        sizing = widget.string("sizing") or "Fixed"
        if sizing not in SIZINGS:
            fail(widget.source, "%s: sizing %s is not one of %s" % (widget.name, sizing, SIZINGS))
        c["sizing"] = sizing
        if sizing == "Credit":
            x, y, w, h = c["rect"]
            c["anchor"] = {"right": parent_rect[2] - x - w, "bottom": parent_rect[3] - y - h}
    elif widget.string("sizing") is not None or widget.flag("inert"):
        fail(widget.source, "%s: only a caption is sized by its text or inert" % widget.name)
    if widget.cls == "QLabel" and widget.flag("wordWrap"):
        c["wrap"] = True
    elif widget.string("wordWrap") is not None and widget.cls != "QLabel":
        fail(widget.source, "%s: only a caption wraps its words" % widget.name)
    if widget.cls == "QPushButton":
        size = widget.props.get("iconSize")
        if size is None and classes is WINDOW_CLASSES:
            fail(widget.source, "%s: a button without a picture size" % widget.name)
        # A button of the own program's page may have a caption only.
        c["picture"] = 0 if size is None else int(size.find("size").findtext("width"))
        if size is not None and c["picture"] != int(size.find("size").findtext("height")):
            fail(widget.source, "%s: a picture that is not square" % widget.name)
    if widget.cls == "QPlainTextEdit":
        wrap = widget.enum("lineWrapMode")
        if classes is WINDOW_CLASSES and (wrap != "QPlainTextEdit::WidgetWidth"
                                          or not widget.flag("readOnly")):
            fail(widget.source, "%s: expected a read-only text box that wraps" % widget.name)
        if wrap not in ("QPlainTextEdit::WidgetWidth", "QPlainTextEdit::NoWrap"):
            fail(widget.source, "%s: line wrap %s is not understood" % (widget.name, wrap))
        c["scroll"] = {}
        for prop, axis in (("horizontalScrollBarPolicy", "x"), ("verticalScrollBarPolicy", "y")):
            policy = widget.enum(prop)
            if policy == "Qt::ScrollBarAsNeeded" and classes is OWN_CLASSES:
                c["scroll"][axis] = "auto"
                continue
            if policy not in SCROLL:
                fail(widget.source, "%s: %s %s is not understood"
                     % (widget.name, prop, widget.enum(prop)))
            c["scroll"][axis] = SCROLL[policy]
    if classes is OWN_CLASSES and widget.cls in ("QPlainTextEdit", "QLineEdit"):
        c["readOnly"] = widget.flag("readOnly")
        if widget.cls == "QPlainTextEdit":
            c["wrap"] = widget.enum("lineWrapMode") == "QPlainTextEdit::WidgetWidth"
    if widget.cls not in classes:
        fail(widget.source, "%s: component class %s is not understood" % (widget.name, widget.cls))
    return c


def read(root=ROOT):
    """The window definition as one plain value."""
    node = ET.parse(root / FORM_UI).getroot().find("widget")
    if node is None or node.get("name") != "Form1":
        fail(FORM_UI, "the window Form1 is missing")
    form = Widget(FORM_UI, node)
    if len(form.children) != 1 or form.children[0].cls != "QTabWidget":
        fail(FORM_UI, "expected the window to hold one tab widget")
    tabs = form.children[0]
    pages = tabs.children
    if not pages or any(p.cls != "QWidget" or p.title is None for p in pages):
        fail(FORM_UI, "expected the tab widget to hold pages with tab captions")
    sheet = next((p for p in pages if p.name == PROGRAM_SHEET), None)
    if sheet is None or sheet.children:
        fail(FORM_UI, "expected an empty page %s for the program text" % PROGRAM_SHEET)
    page_node = ET.parse(root / PROGRAM_PAGE_UI).getroot().find("widget")
    if page_node is None or page_node.get("name") != "ProgramPage":
        fail(PROGRAM_PAGE_UI, "the page ProgramPage is missing")
    program_page = Widget(PROGRAM_PAGE_UI, page_node)
    sheet.children = program_page.children

    # A page is as large as what the first one holds; it sits centred across the tab widget,
    # the margin around it the same at the sides and the bottom, the tab strip above it.
    width, height = tabs.rect()[2:]
    page_w = max(x + w for x, _, w, _ in (c.rect() for c in pages[0].children))
    page_h = max(y + h for _, y, _, h in (c.rect() for c in pages[0].children))
    border = (width - page_w) // 2
    page_rect = [border, height - page_h - border, page_w, page_h]
    if program_page.rect()[2:] != page_rect[2:]:
        fail(PROGRAM_PAGE_UI, "the page is not %d x %d" % tuple(page_rect[2:]))

    components = []
    for page in pages:
        def add(widget, parent, parent_rect):
            c = describe(widget, parent, parent_rect)
            components.append(c)
            for child in widget.children:
                add(child, widget, c["rect"])
        for child in page.children:
            add(child, page, page_rect)
    return {
        "window": {"name": form.name, "title": form.string("windowTitle"),
                   "size": form.rect()[2:], "font": form.font()},
        "tabs": {"name": tabs.name, "rect": tabs.rect(), "pageRect": page_rect,
                 "paneBorder": border,
                 "pages": [{"name": p.name, "title": p.title} for p in pages]},
        "components": components,
    }


def read_own_page(root=ROOT):
    """The own program's page: its name and tab caption, and its components as read() gives
    the window's, each inside the page or one of its components."""
    node = ET.parse(root / OWN_PAGE_UI).getroot().find("widget")
    if node is None or node.get("name") != "OwnProgramPage":
        fail(OWN_PAGE_UI, "the page OwnProgramPage is missing")
    page = Widget(OWN_PAGE_UI, node)
    if not page.string("windowTitle"):
        fail(OWN_PAGE_UI, "the page has no title for its tab")
    size = read(root)["tabs"]["pageRect"][2:]
    if page.rect()[2:] != size:
        fail(OWN_PAGE_UI, "the page is not %d x %d" % tuple(size))
    components = []

    def add(widget, parent, parent_rect):
        c = describe(widget, parent, parent_rect, OWN_CLASSES)
        if parent is page:
            c["parent"] = OWN_SHEET
        components.append(c)
        for child in widget.children:
            add(child, widget, c["rect"])
    for child in page.children:
        add(child, page, page.rect())
    return {"name": OWN_SHEET, "title": page.string("windowTitle"), "components": components}


# ---------------------------------------------------------------------------------------
# C++ for the desktop front ends.

def header(form):
    tabs = form["tabs"]
    lines = [
        "// Written by ui/form_reader.py from ui/form1.ui and ui/program_page.ui; do not edit.",
        "#pragma once",
        "",
        "#include <array>",
        "#include <string_view>",
        "",
        "namespace form {",
        "",
        "struct Rect {",
        "  int left, top, width, height;",
        "};",
        "",
        "enum class Face { Tahoma, CourierNew };",
        "",
        "struct Font {",
        "  Face face;",
        "  int pixels;  // character height at 96 dots per inch",
        "  bool bold;",
        "};",
        "",
        "// How a caption's box follows its text; every caption of the window is listed.",
        "enum class Sizing { Fixed, Text, TextHeight, Credit };",
        "",
        "struct FontOf {",
        "  std::string_view component;",
        "  Font font;",
        "};",
        "",
        "struct Caption {",
        "  std::string_view component;",
        "  Sizing sizing;",
        "};",
        "",
        "// Where the pages sit inside the tab widget, and the pane's margin around them.",
        "inline constexpr Rect kPageRect{%d, %d, %d, %d};" % tuple(tabs["pageRect"]),
        "inline constexpr int kPaneBorder = %d;" % tabs["paneBorder"],
        "inline constexpr Font kWindowFont{Face::%s, %d, %s};" % (
            form["window"]["font"]["family"].replace(" ", ""), form["window"]["font"]["pixels"],
            "true" if form["window"]["font"]["bold"] else "false"),
        "",
    ]
    fonts = [c for c in form["components"] if "font" in c]
    lines.append("inline constexpr std::array<FontOf, %d> kFonts{{" % len(fonts))
    for c in fonts:
        f = c["font"]
        lines.append("    {\"%s\", {Face::%s, %d, %s}}," % (
            c["name"], f["family"].replace(" ", ""), f["pixels"], "true" if f["bold"] else "false"))
    lines.append("}};")
    lines.append("")
    captions = [c for c in form["components"] if "sizing" in c]
    lines.append("inline constexpr std::array<Caption, %d> kCaptions{{" % len(captions))
    for c in captions:
        lines.append("    {\"%s\", Sizing::%s}," % (c["name"], c["sizing"]))
    lines.append("}};")
    # Only what the definition's palettes colour: a system colour a filled panel falls back on
    # is no colour of its own.
    coloured = [c for c in form["components"]
                if isinstance(c.get("background"), list) or "textColour" in c or "base" in c]
    lines += [
        "",
        "// The components with colours of their own, and the palette roles the definition sets",
        "// on each: the background it fills (Window), its text (WindowText), a text box's",
        "// ground (Base).",
        "struct Coloured {",
        "  std::string_view component;",
        "  bool background, text, base;",
        "};",
        "inline constexpr std::array<Coloured, %d> kColoured{{" % len(coloured),
    ]
    for c in coloured:
        lines.append("    {\"%s\", %s, %s, %s}," % (
            c["name"], _bool(isinstance(c.get("background"), list)), _bool("textColour" in c),
            _bool("base" in c)))
    lines.append("}};")
    credit = [c for c in form["components"] if c.get("sizing") == "Credit"]
    if len(credit) != 1:
        fail(FORM_UI, "expected one credit line, found %d" % len(credit))
    lines += [
        "",
        "// The credit line stands this far from its parent's right and bottom edges.",
        "inline constexpr int kCreditRight = %d;" % credit[0]["anchor"]["right"],
        "inline constexpr int kCreditBottom = %d;" % credit[0]["anchor"]["bottom"],
        "",
        "}  // namespace form",
        "",
    ]
    return "\n".join(lines)


# ---------------------------------------------------------------------------------------
# The component table of the Windows front end, which makes every control from it.

TABLE_KINDS = {"QFrame": "Panel", "CellPanel": "Cell", "QLabel": "Label",
               "QPushButton": "Button", "QPlainTextEdit": "Screen"}
# The system colours the definition names, as the Windows front end asks GetSysColor for them.
TABLE_SYSTEM = {"clBtnFace": "BtnFace", "clInfoBk": "InfoBk", "clWindow": "Window",
                "clWindowText": "WindowText"}


def _wide(text):
    """A wide string literal; the header is UTF-8, as the compiler reads it."""
    if text is None:
        return "nullptr"
    for old, new in (("\\", "\\\\"), ('"', '\\"'), ("\t", "\\t"), ("\n", "\\n")):
        text = text.replace(old, new)
    return 'L"%s"' % text


def _colour(value, name):
    if value is None:
        return "{}"
    if isinstance(value, str):
        if value not in TABLE_SYSTEM:
            fail(FORM_UI, "%s: no Windows system colour %s" % (name, value))
        return "{true, System::%s}" % TABLE_SYSTEM[value]
    return "{true, System::None, %d, %d, %d}" % tuple(value)


def _font(font):
    return "{%s, %d, %s}" % (_wide(font["family"]), font["pixels"],
                             "true" if font["bold"] else "false")


def _bool(value):
    return "true" if value else "false"


def table(form):
    """Rows in an order where every parent comes before its children: the tab widget, its
    pages (each in its place inside the tab widget), then the components as the definition
    nests them."""
    tabs = form["tabs"]
    window_font = form["window"]["font"]
    rows = [{"name": tabs["name"], "kind": "Tabs", "parent": -1, "rect": tabs["rect"],
             "font": window_font}]
    index = {tabs["name"]: 0}
    for page in tabs["pages"]:
        index[page["name"]] = len(rows)
        rows.append({"name": page["name"], "kind": "Page", "parent": 0, "rect": tabs["pageRect"],
                     "font": window_font, "caption": page["title"]})
    for c in form["components"]:
        if c["class"] not in TABLE_KINDS:
            fail(FORM_UI, "%s: no Windows control for %s" % (c["name"], c["class"]))
        parent = rows[index[c["parent"]]]
        row = {"name": c["name"], "kind": TABLE_KINDS[c["class"]], "parent": index[c["parent"]],
               "rect": c["rect"], "font": c.get("font", parent["font"]),
               "caption": c.get("text", c.get("caption")),
               "accessibleName": c.get("accessibleName"),
               "background": c.get("base", c.get("background")),
               "foreground": c.get("textColour"),
               "frame": {"raised": "Raised"}.get(c.get("frame"), "None"),
               "align": {"center": "Center"}.get(c.get("align"), "Left"),
               "inert": c.get("inert", False), "sizing": c.get("sizing", "Fixed"),
               "anchor": c.get("anchor", {"right": 0, "bottom": 0}),
               "scroll": c.get("scroll", {"x": "off", "y": "off"}),
               "picture": c.get("picture", 0)}
        if row["kind"] == "Cell":
            row["frame"] = "Cell"
        index[c["name"]] = len(rows)
        rows.append(row)
    lines = [
        "// Written by ui/form_reader.py from ui/form1.ui and ui/program_page.ui; do not edit.",
        "#pragma once",
        "",
        '#include "form_table.h"',
        "",
        "namespace controls {",
        "",
        "inline constexpr const wchar_t* kWindowTitle = %s;" % _wide(form["window"]["title"]),
        "inline constexpr Font kWindowFont%s;" % _font(window_font),
        "",
        "inline constexpr Component kComponents[] = {",
    ]
    for r in rows:
        lines.append(
            "    {\"%s\", Kind::%s, %d, {%d, %d, %d, %d}, %s, %s, %s, %s, %s, Frame::%s, "
            "Align::%s, %s, Sizing::%s, %d, %d, %s, %s, %d}," % (
                r["name"], r["kind"], r["parent"], *r["rect"], _font(r["font"]),
                _wide(r.get("caption")), _wide(r.get("accessibleName")),
                _colour(r.get("background"), r["name"]), _colour(r.get("foreground"), r["name"]),
                r.get("frame", "None"), r.get("align", "Left"), _bool(r.get("inert")),
                r.get("sizing", "Fixed"), r.get("anchor", {}).get("right", 0),
                r.get("anchor", {}).get("bottom", 0),
                _bool(r.get("scroll", {}).get("x") == "on"),
                _bool(r.get("scroll", {}).get("y") == "on"), r.get("picture", 0)))
    lines += ["};", "", "}  // namespace controls", ""]
    return "\n".join(lines)


OWN_TABLE_KINDS = {"QLabel": "Label", "QPlainTextEdit": "Edit", "QComboBox": "List",
                   "QPushButton": "Button", "QLineEdit": "Line"}


def own_table(own):
    """The own program's page as rows of controls::OwnComponent, in the definition's order,
    each inside the page."""
    lines = [
        "// Written by ui/form_reader.py from ui/own_program_page.ui; do not edit.",
        "#pragma once",
        "",
        '#include "form_table.h"',
        "",
        "namespace controls {",
        "",
        "inline constexpr const wchar_t* kOwnPageTitle = %s;" % _wide(own["title"]),
        "",
        "inline constexpr OwnComponent kOwnComponents[] = {",
    ]
    for c in own["components"]:
        if c["class"] not in OWN_TABLE_KINDS or c["parent"] != OWN_SHEET:
            fail(OWN_PAGE_UI, "%s: no Windows control for %s in %s" % (
                c["name"], c["class"], c["parent"]))
        lines.append("    {\"%s\", OwnKind::%s, {%d, %d, %d, %d}, %s, %s, %s, %s, %s, %s}," % (
            c["name"], OWN_TABLE_KINDS[c["class"]], *c["rect"],
            _font(c.get("font", {"family": "Tahoma", "pixels": 11, "bold": False})),
            _wide(c.get("text")), _wide(c.get("accessibleName")),
            _colour(c.get("textColour"), c["name"]), _bool(c.get("wrap")),
            _bool(c.get("readOnly"))))
    lines += ["};", "", "}  // namespace controls", ""]
    return "\n".join(lines)


def write_if_changed(path, text):
    path = Path(path)
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("what", choices=("json", "header", "table", "own-table"))
    parser.add_argument("out")
    args = parser.parse_args()
    try:
        form = read()
        if args.what == "own-table":
            text = own_table(read_own_page())
        elif args.what == "json":
            text = json.dumps(form, ensure_ascii=False, indent=1) + "\n"
        else:
            text = header(form) if args.what == "header" else table(form)
    except DefinitionError as error:
        print("form_reader.py: %s" % error, file=sys.stderr)
        return 1
    write_if_changed(args.out, text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
