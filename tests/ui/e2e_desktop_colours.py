#!/usr/bin/python3
"""The real program under desktop colour schemes and the desktop's high-contrast preference.

    e2e_desktop_colours.py <array-loops executable> <folder for the screenshots>

Everything runs on an Xvfb and a session bus of the test's own, with a private
XDG_CONFIG_HOME. The palette comes from Debian's qt6ct (QT_QPA_PLATFORMTHEME=qt6ct), whose
qt6ct.conf names a colour scheme: qt6ct's own "darker", and High Contrast Black and White
schemes written here from the Windows schemes' colours (tests/windows/high_contrast.py), so
both front ends are held to the same colours. The preference comes from the real
xdg-desktop-portal with xdg-desktop-portal-gtk, which read GSettings' keyfile backend
(glib-2.0/settings/keyfile).

Each run steps the window to a moment with the current line inside the block, a read, a
written and an unmarked cell, printed text, an enabled and a disabled button. Without the
preference, the window under any scheme must be the same picture, pixel for pixel, as under
no scheme at all: the window keeps its own light look. With it, every text must reach
4.5 : 1 in the scheme's own colours and every state must differ from the others of its kind;
switched on while the window runs, it applies at once, and when the portal leaves the bus
the window goes back to its own look.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

from PIL import Image, ImageChops

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "support"))
sys.path.insert(0, str(HERE.parent / "windows"))
from x_display import start_xvfb, stop  # noqa: E402
import high_contrast  # noqa: E402
import window_layout  # noqa: E402
from e2e_screenshot import CLIENT, PAGE, ROW_HEIGHT, SCREEN, Checks, find_window, run  # noqa: E402

PORTAL = "/usr/libexec/xdg-desktop-portal"
PORTAL_GTK = "/usr/libexec/xdg-desktop-portal-gtk"
DARKER = Path("/usr/share/qt6ct/colors/darker.conf")
# Bounds, never sleeps to wait for something: the machine may be busy.
WINDOW_LIMIT = 60
STATE_LIMIT = 60
# Fusion shades a button's face a few steps off the scheme's colour.
NEAR = 8

# qt6ct's colour roles in the order of its scheme files, each with the Windows colour it is
# in a high-contrast scheme: panels and captions are the face of the buttons, text boxes and
# lists the window.
QT6CT_ROLES = [
    ("WindowText", "ButtonText"), ("Button", "ButtonFace"), ("Light", "ButtonLight"),
    ("Midlight", "ButtonLight"), ("Dark", "ButtonShadow"), ("Mid", "ButtonShadow"),
    ("Text", "WindowText"), ("BrightText", "WindowText"), ("ButtonText", "ButtonText"),
    ("Base", "Window"), ("Window", "ButtonFace"), ("Shadow", "ButtonDkShadow"),
    ("Highlight", "Hilight"), ("HighlightedText", "HilightText"), ("Link", "HotTrackingColor"),
    ("LinkVisited", "HotTrackingColor"), ("AlternateBase", "Window"), ("NoRole", "Window"),
    ("ToolTipBase", "InfoWindow"), ("ToolTipText", "InfoText"), ("PlaceholderText", "GrayText"),
]
GREYED = {"WindowText", "Text", "ButtonText"}  # GrayText when disabled


def scheme_file(scheme):
    colours = high_contrast.SCHEMES[scheme]

    def row(disabled):
        names = [("GrayText" if disabled and qt in GREYED else windows) for qt, windows in QT6CT_ROLES]
        return ", ".join("#ff%02x%02x%02x" % colours[name] for name in names)

    return ("[ColorScheme]\nactive_colors=%s\ndisabled_colors=%s\ninactive_colors=%s\n"
            % (row(False), row(True), row(False)))


class Session:
    """The X display, the session bus and the configuration folder of this test."""

    def __init__(self, folder):
        self.folder = folder
        self.home = Path(tempfile.mkdtemp(prefix="desktop-colours-"))
        self.config = self.home / "config"
        (self.config / "qt6ct").mkdir(parents=True)
        (self.config / "glib-2.0" / "settings").mkdir(parents=True)
        runtime = self.home / "runtime"
        runtime.mkdir(mode=0o700)
        self.server, self.display = start_xvfb(SCREEN)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "DBUS_", "XDG_", "GTK_", "GSETTINGS_"))}
        self.env.update(DISPLAY=self.display, XDG_CONFIG_HOME=str(self.config),
                        XDG_RUNTIME_DIR=str(runtime), HOME=str(self.home),
                        GSETTINGS_BACKEND="keyfile", NO_AT_BRIDGE="1",
                        XDG_CURRENT_DESKTOP="GNOME")
        self.bus = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1",
             "--address=unix:path=%s" % (runtime / "bus")],
            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, text=True, env=self.env)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.stdout.readline().strip()
        os.environ["DISPLAY"] = self.display  # for xdotool and import
        self.portals = []

    def palette(self, scheme):
        """qt6ct's configuration naming the scheme's file; None leaves the platform's own."""
        conf = self.config / "qt6ct" / "qt6ct.conf"
        if scheme is None:
            conf.unlink(missing_ok=True)
            return
        path = DARKER if scheme == "darker" else self.config / ("hc-%s.conf" % scheme)
        if scheme != "darker":
            path.write_text(scheme_file(scheme), encoding="utf-8")
        conf.write_text("[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n"
                        % path, encoding="utf-8")

    def preference(self, on):
        keyfile = self.config / "glib-2.0" / "settings" / "keyfile"
        keyfile.write_text("[org/gnome/desktop/a11y/interface]\nhigh-contrast=%s\n"
                           % ("true" if on else "false"), encoding="utf-8")

    def start_portal(self):
        """The portal and its GTK backend on the session bus, once the portal answers."""
        self.portals.append(subprocess.Popen([PORTAL_GTK, "-r"], env=self.env,
                                             stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        self.portals.append(subprocess.Popen([PORTAL, "-r"], env=self.env,
                                             stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.monotonic() + WINDOW_LIMIT
        while time.monotonic() < deadline:
            answer = subprocess.run(
                ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.portal.Desktop",
                 "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings.Read",
                 "string:org.gnome.desktop.a11y.interface", "string:high-contrast"],
                env=self.env, capture_output=True, text=True)
            if answer.returncode == 0 and "boolean" in answer.stdout:
                return answer.stdout.split("boolean")[-1].strip()
            time.sleep(0.2)
        raise RuntimeError("the portal did not answer the high-contrast key")

    def stop_portal(self):
        for portal in reversed(self.portals):
            portal.terminate()
            portal.wait(timeout=20)
        self.portals = []

    def program(self, exe, theme):
        env = dict(self.env)
        if theme:
            env["QT_QPA_PLATFORMTHEME"] = "qt6ct"
        return subprocess.Popen([exe], stdin=subprocess.DEVNULL, env=env)

    def close(self):
        self.stop_portal()
        self.bus.terminate()
        self.bus.wait()
        self.server.terminate()
        self.server.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def places(at):
    """Every component's box on the screen, and the rows and line numbers of the listing."""
    layout = {c["name"]: c for c in window_layout.load()["components"]}

    def corner(name):
        c = layout[name]
        if not c["parent"]:
            return at[0] + PAGE[0] + c["rect"][0], at[1] + PAGE[1] + c["rect"][1]
        x, y = corner(c["parent"])
        return x + c["rect"][0], y + c["rect"][1]

    parts = {}
    for name, c in layout.items():
        x, y = corner(name)
        parts[name] = [x, y, x + c["rect"][2], y + c["rect"][3]]

    def rows(panel):
        left, top, right, _ = parts[panel]
        return [[left, top + k * ROW_HEIGHT, right, top + (k + 1) * ROW_HEIGHT] for k in range(15)]

    return {"rows": rows("CodePanel"), "numbers": rows("NPanel"), "parts": parts}


def shot(at):
    with tempfile.NamedTemporaryFile(suffix=".png") as f:
        run("import", "-window", "root", "-depth", "8", f.name)
        return Image.open(f.name).convert("RGB").crop(
            (at[0], at[1], at[0] + CLIENT[0], at[1] + CLIENT[1]))


def settled(at, wanted=None, limit=STATE_LIMIT):
    """The window once two shots in a row agree (and, given a test, pass it)."""
    deadline = time.monotonic() + limit
    last = shot(at)
    while time.monotonic() < deadline:
        time.sleep(0.3)
        now = shot(at)
        if ImageChops.difference(now, last).getbbox() is None and (wanted is None or wanted(now)):
            return now
        last = now
    return last


def step_to(at, moment, boxes):
    """Start, then Next as often as the moment takes, with real clicks."""
    def centre(name):
        l, t, r, b = boxes["parts"][name]
        return str((l + r) // 2), str((t + b) // 2)

    run("xdotool", "mousemove", "--sync", *centre("bbStart"))
    run("xdotool", "click", "1")
    run("xdotool", "mousemove", "--sync", *centre("bbNext"))
    for _ in range(moment["nextClicks"]):
        run("xdotool", "click", "1")
        time.sleep(0.05)  # paces the clicks, so none is read as part of a double click
    return settled(at)


def local(boxes, at):
    """The places relative to the window's own corner, as the shots are cropped."""
    def move(box):
        return [box[0] - at[0], box[1] - at[1], box[2] - at[0], box[3] - at[1]]
    return {"rows": [move(b) for b in boxes["rows"]], "numbers": [move(b) for b in boxes["numbers"]],
            "parts": {name: move(b) for name, b in boxes["parts"].items()}}


def open_window(session, exe, theme):
    program = session.program(exe, theme)
    _, x, y = find_window(program, timeout=WINDOW_LIMIT)
    return program, (x, y)


def main():
    exe, folder = sys.argv[1], Path(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    for tool in (PORTAL, PORTAL_GTK, DARKER):
        if not Path(tool).exists():
            print("%s is missing: scripts/install-deps.sh installs it" % tool)
            return 1
    rows = json.loads((HERE.parent / "support" / "run_checkpoints.json").read_text())["checkpoints"]
    moment = next(r for r in rows if r["name"] == high_contrast.MOMENT)
    checks = Checks()
    session = Session(folder)
    try:
        # The window as designed: no theme, no portal.
        session.palette(None)
        program, at = open_window(session, exe, theme=False)
        boxes = places(at)
        reference = step_to(at, moment, boxes)
        reference.save(folder / "own-look.png")
        stop(program)
        mine = local(boxes, at)
        own = high_contrast.read_parts(reference, mine, moment)
        for what, part in own.items():
            print("  own look, %s: %r" % (what, part))
        failures = high_contrast.same_looks(own)
        checks.expect(not failures, "the own look: every state differs %s" % failures)

        # Any palette the desktop hands over, without the preference: the same picture.
        session.preference(False)
        answer = session.start_portal()
        checks.expect(answer == "false", "the portal says no high contrast (%s)" % answer)
        for scheme in ("darker", "black", "white"):
            session.palette(scheme)
            program, at = open_window(session, exe, theme=True)
            image = step_to(at, moment, places(at))
            image.save(folder / ("palette-%s.png" % scheme))
            stop(program)
            changed = ImageChops.difference(image, reference).getbbox()
            checks.expect(changed is None, "under the %s scheme the window is its own look, "
                          "pixel for pixel (differs in %s)" % (scheme, changed))
            # So no text is less legible than it is in the look itself.
            for what, part in high_contrast.read_parts(image, mine, moment).items():
                checks.expect(part.ratio() >= min(4.5, own[what].ratio()) - 0.01,
                              "%s, %s: %.2f : 1" % (scheme, what, part.ratio()))
        session.stop_portal()

        # The preference on from the start, in High Contrast Black.
        session.preference(True)
        answer = session.start_portal()
        checks.expect(answer == "true", "the portal says high contrast (%s)" % answer)
        session.palette("black")
        program, at = open_window(session, exe, theme=True)
        image = step_to(at, moment, places(at))
        image = settled(at, lambda now: ImageChops.difference(now, reference).getbbox() is not None)
        image.save(folder / "high-contrast-black.png")
        stop(program)
        failures, notes = high_contrast.check(image, local(places(at), at), moment, "black",
                                              NEAR)
        for note in notes:
            print("  black, " + note)
        checks.expect(not failures, "High Contrast Black: %s" % (failures or "every text and state"))
        session.stop_portal()

        # Switched on while the window runs, in High Contrast White; then the portal leaves.
        session.preference(False)
        session.start_portal()
        session.palette("white")
        program, at = open_window(session, exe, theme=True)
        image = step_to(at, moment, places(at))
        checks.expect(ImageChops.difference(image, reference).getbbox() is None,
                      "before the switch, the own look")
        session.preference(True)
        image = settled(at, lambda now: ImageChops.difference(now, reference).getbbox() is not None)
        image.save(folder / "high-contrast-white.png")
        failures, notes = high_contrast.check(image, local(places(at), at), moment, "white",
                                              NEAR)
        for note in notes:
            print("  white, " + note)
        checks.expect(not failures, "High Contrast White, switched on while running: %s"
                      % (failures or "every text and state"))
        session.stop_portal()
        back = settled(at, lambda now: ImageChops.difference(now, reference).getbbox() is None)
        checks.expect(ImageChops.difference(back, reference).getbbox() is None,
                      "the portal gone, the window is its own look again")
        checks.expect(program.poll() is None, "the program still runs")
        stop(program)
    finally:
        session.close()
    return checks.verdict()


if __name__ == "__main__":
    sys.exit(main())
