#!/usr/bin/python3
"""The picture of the window in the middle of a run, docs/window.png, made by the program.

    window_picture.py <array-loops executable> <picture.png> [<folder>]
    window_picture.py --update <array-loops executable> <picture.png> [<folder>]

On an Xvfb of its own, without a window manager, the program is stepped by the keyboard to
one moment of tests/support/run_checkpoints.json, in the second loop, with the pointer off
the window so that nothing is hovered. The window is compared pixel by pixel with the
picture, decoded: an optimiser changes the file's bytes, not its pixels. When they differ
the window as it is now is left in the folder, and the test fails. With --update the window
is written to the picture instead and optimised with optipng.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from x_display import start_xvfb, stop  # noqa: E402
from e2e_screenshot import (CLIENT, SCREEN, YELLOW, Checks, Scaled, Shot,  # noqa: E402
                            cells, find_window, run, screenshot)

CHECKPOINTS = os.path.join(HERE, "..", "support", "run_checkpoints.json")
# A[9] := A[10]: a read and a written cell, the loop that counts down, the screen's first line.
MOMENT = "first step 80 at i=10"


def moment():
    for checkpoint in json.load(open(CHECKPOINTS, encoding="utf-8"))["checkpoints"]:
        if checkpoint["name"] == MOMENT:
            assert checkpoint["runsBefore"] == 0 and not checkpoint["stopAfter"]
            return checkpoint
    raise LookupError("no checkpoint %r in %s" % (MOMENT, CHECKPOINTS))


def shows(shot, at, checkpoint):
    """Whether the shot shows the checkpoint's current line and written cells."""
    if not all(at.row_background(shot, line) == YELLOW for line in checkpoint["yellow"]):
        return False
    written = [k + 1 for k, mark in enumerate(checkpoint["marks"]) if mark == "W"]
    return all(shot.at(*at.page(cells()[k][0], 8, 8)) == YELLOW for k in written)


def differences(now, picture):
    """The number of differing pixels and the box around them, in the window's coordinates."""
    width = CLIENT[0]
    xs, ys = [], []
    for i in range(0, len(now), 3):
        if now[i:i + 3] != picture[i:i + 3]:
            ys.append(i // 3 // width)
            xs.append(i // 3 % width)
    if not xs:
        return 0, None
    return len(xs), (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def optimise(path):
    optipng = shutil.which("optipng")
    if not optipng:
        raise RuntimeError("optipng is missing (scripts/install-deps.sh installs it)")
    subprocess.run([optipng, "-quiet", "-o7", "-strip", "all", path], check=True)


def main():
    args = sys.argv[1:]
    update = args[:1] == ["--update"]
    if update:
        args = args[1:]
    if len(args) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    exe, picture = args[0], os.path.abspath(args[1])
    folder = args[2] if len(args) == 3 else tempfile.mkdtemp(prefix="window-picture-")
    os.makedirs(folder, exist_ok=True)
    checkpoint = moment()

    server, display = start_xvfb(SCREEN)
    env = dict(os.environ, DISPLAY=display)
    for name in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR"):
        env.pop(name, None)
    os.environ["DISPLAY"] = display  # for xdotool and import
    run("xdotool", "mousemove", "--sync", "0", "0")  # off the centred window
    checks = Checks()
    program = subprocess.Popen([exe], stdin=subprocess.DEVNULL, env=env)
    try:
        window, wx, wy = find_window(program)
        at = Scaled(1, wx, wy)
        box = (wx, wy) + CLIENT
        # Without a window manager the keys go where the focus is set; Start holds the
        # window's own focus, and each Space presses the button the focus is handed to.
        run("xdotool", "windowfocus", "--sync", window)
        run("xdotool", "key", "--delay", "20", *["space"] * (1 + checkpoint["nextClicks"]))

        # The step is on the screen, and nothing changes any more.
        deadline = time.monotonic() + 60
        last, now = None, None
        while time.monotonic() < deadline:
            shot = screenshot(folder, "window")
            current = shot.crop(box).pixels
            if shows(shot, at, checkpoint) and current == last:
                now = current
                break
            last = current
            time.sleep(0.3)
        if not checks.expect(now is not None, "the window shows %r and stays so" % MOMENT):
            shot.save_png(os.path.join(folder, "window-now.png"), box)
            return 1
        checks.expect(program.poll() is None, "program still running")

        if update:
            shot.save_png(picture, box)
            optimise(picture)
        else:
            shot.save_png(os.path.join(folder, "window-now.png"), box)
        stored = Shot(picture)
        if checks.expect((stored.width, stored.height) == CLIENT,
                         "%s is %dx%d, the window's size" % (picture, stored.width, stored.height)):
            count, where = differences(now, stored.pixels)
            checks.expect(count == 0, "%s holds the window's pixels (%d differ%s)" % (
                picture, count, "" if not where else ", within %dx%d at %d,%d" %
                (where[2], where[3], where[0], where[1])))
        size = os.path.getsize(picture)
        checks.expect(size <= 100 * 1024,
                      "%s is a picture of a few tens of KB: %d bytes" % (picture, size))
        if checks.failed and not update:
            print("the window as it is now: %s; to make it the picture:\n  %s --update %s %s"
                  % (os.path.join(folder, "window-now.png"), sys.argv[0], exe, picture))
    finally:
        stop(program, server)
    return checks.verdict()


if __name__ == "__main__":
    sys.exit(main())
