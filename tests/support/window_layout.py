"""The window's layout as the tests expect it: every component's place from
window_layout.json beside this file, and how each caption follows its text, which the window
definition itself says (through its one reader, ui/form_reader.py)."""

import json
import sys
from pathlib import Path

SUPPORT = Path(__file__).resolve().parent
sys.path.insert(0, str(SUPPORT.parent.parent / "ui"))
import form_reader  # noqa: E402


def load(path=SUPPORT / "window_layout.json"):
    """The table, each component with its "sizing": Fixed, Text, TextHeight or Credit."""
    layout = json.loads(Path(path).read_text(encoding="utf-8"))
    sizing = {c["name"]: c["sizing"] for c in form_reader.read()["components"] if "sizing" in c}
    for component in layout["components"]:
        component["sizing"] = sizing.get(component["name"], "Fixed")
    return layout
