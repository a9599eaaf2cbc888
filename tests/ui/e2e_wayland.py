#!/usr/bin/python3
"""The built program on a Wayland desktop: under a headless Weston, driven over AT-SPI.

Run inside atspi_session.sh, which provides the session bus and the accessibility bus:
    atspi_session.sh /usr/bin/python3 e2e_wayland.py <array-loops> <run_checkpoints.json> <folder>
A Weston of its own is started with the headless back end, and the program with Qt's Wayland
platform. The program must print nothing. Over AT-SPI a whole run is clicked through, Start
and then Next to the end, and at the moments of the checkpoints the screen, the cell of i and
the buttons must show what they list; the run ends with the end message. The window must
offer nothing but closing: its only title-bar button closes it, and on Weston's screen the
window is exactly its frame, 1056 x 636 with the title bar, with no decoration of Qt's
around it that would offer minimise and maximise. The screenshot stays in the folder.
"""

import json
import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
import pyatspi  # noqa: E402
from PIL import Image  # noqa: E402

from checks import Checks  # noqa: E402
from e2e_screen_reader import (END_MESSAGE, can_press, find, find_application,  # noqa: E402
                               fresh, press, pump, text_of)

BUTTONS = ("Start", "Next", "Stop", "Auto", "Pause")
TITLE = "Одномерные массивы. Циклы со счетчиком. ЕГЭ 2011."
CLOSE = "Закрыть"
CURRENT = ", текущая строка"
# The window's client area and the title bar the program draws above it on Wayland.
FRAME = (1056, 606 + 30)
# Weston's desktop under the window: one flat colour, so the window stands out.
BACKGROUND = (0x20, 0x40, 0x60)


def start_weston(runtime, folder):
    config = os.path.join(runtime, "weston.ini")
    with open(config, "w") as out:
        out.write("[core]\nidle-time=0\n[shell]\nbackground-color=0xff%02x%02x%02x\n"
                  "panel-position=none\n" % BACKGROUND)
    socket = "array-loops-wayland"
    log = open(os.path.join(folder, "weston.log"), "w")
    # --debug lets weston-screenshooter take the screenshot.
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--width=1280",
         "--height=800", "--socket=" + socket, "--config=" + config, "--debug"],
        env=dict(os.environ, XDG_RUNTIME_DIR=runtime), stdin=subprocess.DEVNULL,
        stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    deadline = time.monotonic() + 20
    while not os.path.exists(os.path.join(runtime, socket)):
        if weston.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError("Weston did not start; see weston.log")
        time.sleep(0.1)
    return weston, socket


def screenshot(env, folder, name):
    for old in os.listdir(folder):
        if old.startswith("wayland-screenshot"):
            os.remove(os.path.join(folder, old))
    subprocess.run(["weston-screenshooter"], env=env, cwd=folder, check=True, timeout=30,
                   stdin=subprocess.DEVNULL, capture_output=True)
    made = [f for f in os.listdir(folder) if f.startswith("wayland-screenshot")]
    path = os.path.join(folder, name + ".png")
    os.replace(os.path.join(folder, made[0]), path)
    return Image.open(path).convert("RGB")


def window_box(image):
    """The box of everything on Weston's screen that is not its desktop."""
    width, height = image.size
    pixels = image.load()
    xs, ys = [], []
    for y in range(height):
        for x in range(width):
            if pixels[x, y] != BACKGROUND:
                xs.append(x)
                ys.append(y)
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else None


def main():
    exe, checkpoints_file, folder = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(folder, exist_ok=True)
    with open(checkpoints_file, encoding="utf-8") as f:
        checkpoints = {c["nextClicks"]: c for c in json.load(f)["checkpoints"]
                       if c["runsBefore"] == 0 and not c["stopAfter"]}
    checks = Checks()
    runtime = tempfile.mkdtemp(prefix="wayland-", dir=os.environ.get("XDG_RUNTIME_DIR"))
    os.chmod(runtime, 0o700)
    weston, socket = start_weston(runtime, folder)
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, WAYLAND_DISPLAY=socket,
               QT_QPA_PLATFORM="wayland", QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    # No X display to fall back on: the window is on Wayland or nowhere.
    env.pop("DISPLAY", None)
    program = subprocess.Popen([exe], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        app = find_application(program)
        checks.equal([w.name for w in app if w is not None and w.getRole() == pyatspi.ROLE_FRAME],
                     [TITLE], "the program is on the accessibility bus with its one window")
        buttons = {name: find(app, pyatspi.ROLE_PUSH_BUTTON, name) for name in BUTTONS}
        offered = sorted(b.name for b in pyatspi.findAllDescendants(
            app, lambda a: a is not None and a.getRole() == pyatspi.ROLE_PUSH_BUTTON and
            a.getState().contains(pyatspi.STATE_SHOWING)))
        checks.equal(offered, sorted(BUTTONS + (CLOSE,)),
                     "the buttons on show are the five of the run and the title bar's close")
        rows = pyatspi.findAllDescendants(
            app, lambda a: a is not None and a.getRole() == pyatspi.ROLE_LABEL and
            a.name.startswith("Строка "))
        checks.equal(len(rows), 15, "the listing has its 15 rows")

        def current_line():
            """The name of the highlighted row; every step moves the highlight."""
            names = [fresh(row).name for row in rows]
            return next((n for n in names if CURRENT in n), None)

        # Weston shows the window at its size, with nothing drawn around it, once it has
        # composed the window's first frame, which a busy machine may take a while to do.
        pump(10, lambda: can_press(buttons["Start"]))
        deadline = time.monotonic() + 30
        while True:
            box = window_box(screenshot(env, folder, "idle"))
            if (box is not None and (box[2] - box[0], box[3] - box[1]) == FRAME
                    or time.monotonic() > deadline):
                break
            time.sleep(0.2)
        checks.expect(box is not None and (box[2] - box[0], box[3] - box[1]) == FRAME,
                      "on screen the window is exactly its frame of %d x %d: no decoration "
                      "around it offers minimise or maximise" % FRAME, "box %r" % (box,))

        screen = find(app, pyatspi.ROLE_TEXT, "Экран")
        i_cell = find(app, pyatspi.ROLE_LABEL, "i")
        for clicks in range(0, 92):
            # A press is a short animated click: the next one waits for the step it made.
            before = current_line()
            press(buttons["Start"] if clicks == 0 else buttons["Next"])
            pump(10, lambda: current_line() != before)
            if clicks in checkpoints:
                point = checkpoints[clicks]
                want = {"screen": point["screen"], "i": point["iCaption"],
                        "buttons": point["buttons"]}

                def shown():
                    return {"screen": text_of(screen), "i": text_of(i_cell),
                            "buttons": "".join("1" if can_press(buttons[n]) else "0"
                                               for n in BUTTONS)}
                pump(10, lambda: shown() == want)
                checks.equal(shown(), want, point["name"])
        checks.equal(text_of(screen).splitlines()[-1:], [END_MESSAGE],
                     "the run ends with the end message")
        screenshot(env, folder, "end")
    except Exception as error:  # a missing object or a dead program ends the test, reported
        checks.expect(False, "the run over AT-SPI on Wayland", str(error))
    finally:
        program.terminate()
        try:
            out, err = program.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            out, err = program.communicate()
        weston.terminate()
        try:
            weston.wait(10)
        except subprocess.TimeoutExpired:
            weston.kill()
            weston.wait()
    checks.equal(out + err, "", "the program printed nothing")
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
