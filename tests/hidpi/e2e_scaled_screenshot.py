#!/usr/bin/python3
"""The built program on a virtual X display at a scale factor, judged by screenshots.

    e2e_scaled_screenshot.py <array-loops executable> <folder for the screenshots> <factor>
    e2e_scaled_screenshot.py <array-loops executable> <folder for the screenshots> fit <screen>
The program runs with QT_SCALE_FACTOR set to the factor on a screen large enough for the
scaled window; or, with "fit", on a screen of that size (1024x768) as it is, where a window
that does not fit lays itself out smaller by the one factor at which it does, leaving room
for a window manager's frame (a title bar of 30 px and borders of 4), and stands centred;
without a window manager there is no frame, so the window itself must be on the screen. The checks are those of the screenshot test at 100 %, at the same places
scaled: the idle window, then a real click on Start turns line 6 and the cell of i yellow.
On top, no cell shows an unpainted (black) pixel, which a border drawn in device pixels
would leave. The screenshots stay in the folder for a look afterwards.
"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
import e2e_screenshot as plain  # noqa: E402  (the 100 % test's helpers and places)

SCREEN = "2400x1400x24"
BLACK = (0, 0, 0)

# Left edges of the eleven array cells, from za0.
ARRAY_OFFSETS = (0, 57, 112, 169, 226, 283, 340, 397, 454, 511, 575)
CELL = (60, 57)
WIDE_CELL = (67, 57)  # za9 and za10


class Scaled:
    """Logical positions of the window mapped onto the device pixels of one screenshot."""

    def __init__(self, factor, wx, wy):
        self.factor, self.wx, self.wy = factor, wx, wy

    def device(self, logical):
        return int(logical * self.factor)

    def centre(self, logical):
        """The device pixel in the middle of a logical pixel."""
        return int(logical * self.factor + self.factor / 2)

    def page(self, point, dx=0, dy=0):
        return (self.wx + self.centre(plain.PAGE[0] + point[0] + dx),
                self.wy + self.centre(plain.PAGE[1] + point[1] + dy))

    def page_box(self, point, size):
        x = self.wx + self.device(plain.PAGE[0] + point[0])
        y = self.wy + self.device(plain.PAGE[1] + point[1])
        return x, y, self.device(size[0]), self.device(size[1])

    def row_background(self, shot, line):
        return shot.at(*self.page(plain.CODE_PANEL, 330,
                                  (line - 1) * plain.ROW_HEIGHT + plain.ROW_HEIGHT // 2))


def find_window(program, client, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if program.poll() is not None:
            raise RuntimeError("the program ended with %d before showing its window" % program.returncode)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", plain.TITLE],
                               capture_output=True, text=True)
        for window in found.stdout.split():
            geometry = {}
            for line in plain.run("xdotool", "getwindowgeometry", "--shell", window).splitlines():
                key, _, value = line.partition("=")
                geometry[key] = int(value) if value.lstrip("-").isdigit() else value
            if (geometry.get("WIDTH"), geometry.get("HEIGHT")) == client:
                return window, geometry["X"], geometry["Y"]
        time.sleep(0.2)
    raise RuntimeError("no %dx%d window titled %r appeared" % (client + (plain.TITLE,)))


def cells():
    """Each cell's corner on the page and its size: i first, then A[0] to A[10]."""
    found = [(plain.Z_I, CELL)]
    for k, dx in enumerate(ARRAY_OFFSETS):
        found.append(((plain.ZA0[0] + dx, plain.ZA0[1]), WIDE_CELL if k >= 9 else CELL))
    return found


def mul_div(value, dpi):
    return (value * dpi + 48) // 96


def fitting_dpi(screen):
    """The largest scale up to 96 dpi at which the window and a usual frame fit the screen."""
    width, height = (int(v) for v in screen.split("x")[:2])
    for dpi in range(96, 47, -1):
        if mul_div(plain.CLIENT[0], dpi) + 8 <= width and mul_div(plain.CLIENT[1], dpi) + 38 <= height:
            return dpi
    return 48


def main():
    exe, folder, factor_text = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(folder, exist_ok=True)
    checks = plain.Checks()
    if factor_text == "fit":
        plain.SCREEN = sys.argv[4] + "x24"
        dpi = fitting_dpi(plain.SCREEN)
        factor = dpi / 96
        client = (mul_div(plain.CLIENT[0], dpi), mul_div(plain.CLIENT[1], dpi))
        env = dict(os.environ)
        env.pop("QT_SCALE_FACTOR", None)
        print("note on %s: %d dpi, the factor %.4f, the window %dx%d"
              % (sys.argv[4], dpi, factor, client[0], client[1]))
    else:
        factor = float(factor_text)
        plain.SCREEN = SCREEN
        env = dict(os.environ, QT_SCALE_FACTOR=factor_text)
        client = (round(plain.CLIENT[0] * factor), round(plain.CLIENT[1] * factor))
    server, display = plain.start_xvfb()
    env["DISPLAY"] = display
    env.pop("QT_QPA_PLATFORM", None)
    os.environ["DISPLAY"] = display  # for xdotool and import
    program = subprocess.Popen([exe], stdin=subprocess.DEVNULL, env=env)
    try:
        window, wx, wy = find_window(program, client)
        at = Scaled(factor, wx, wy)
        root = plain.screenshot(folder, "probe")
        checks.expect((wx, wy) == ((root.width - client[0]) // 2, (root.height - client[1]) // 2),
                      "%dx%d window centred on the %dx%d screen at %d,%d"
                      % (client + (root.width, root.height, wx, wy)))
        checks.expect(wx >= 0 and wy >= 0 and wx + client[0] <= root.width and
                      wy + client[1] <= root.height, "the whole window on the screen")

        deadline = time.monotonic() + 20
        idle = root
        while idle.at(*at.page(plain.CODE_PANEL, 300, 480)) != plain.WHITE and time.monotonic() < deadline:
            time.sleep(0.2)
            idle = plain.screenshot(folder, "idle")
        idle.save_png(os.path.join(folder, "idle-window.png"), (wx, wy) + client)

        checks.expect(idle.at(*at.page(plain.CODE_PANEL, 300, 480)) == plain.WHITE,
                      "code panel white below the rows")
        checks.expect(all(at.row_background(idle, line) == plain.WHITE for line in range(1, 16)),
                      "no row of the listing highlighted")
        faces = [idle.at(*at.page(corner, 8, 8)) for corner, _ in cells()]
        checks.expect(all(plain.is_neutral_cell(face) for face in faces),
                      "all twelve cells in the neutral colour: %s" % sorted(set(faces)))
        yellow = sum(1 for p in idle.area(wx, wy, *client) if p == plain.YELLOW)
        checks.expect(yellow == 0, "no yellow anywhere in the idle window (%d pixels)" % yellow)
        checks.expect(idle.at(*at.page(plain.M_OUT, 100, 100)) == plain.CREAM, "screen empty on cream")
        unpainted = [k for k, (corner, size) in enumerate(cells())
                     if BLACK in idle.area(*at.page_box(corner, size))]
        checks.expect(not unpainted, "no unpainted pixel in any cell (cells %s)" % unpainted)

        plain.run("xdotool", "mousemove", "--sync", *map(str, at.page(plain.BB_START_CENTRE)))
        plain.run("xdotool", "click", "1")
        deadline = time.monotonic() + 20
        started = plain.screenshot(folder, "started")
        while at.row_background(started, 6) != plain.YELLOW and time.monotonic() < deadline:
            time.sleep(0.2)
            started = plain.screenshot(folder, "started")
        started.save_png(os.path.join(folder, "after-start-window.png"), (wx, wy) + client)

        checks.expect(at.row_background(started, 6) == plain.YELLOW, "row 6 yellow after Start")
        checks.expect(all(at.row_background(started, line) == plain.WHITE
                          for line in range(1, 16) if line != 6), "every other row white")
        checks.expect(started.at(*at.page(plain.Z_I, 8, 8)) == plain.YELLOW, "cell of i marked written")
        box = at.page_box((plain.Z_I[0] + 15, plain.Z_I[1] + 10), (30, 37))
        ink = sum(1 for p in started.area(*box) if plain.is_ink(p))
        checks.expect(ink >= 20 * factor * factor, "cell of i shows its value (%d ink pixels)" % ink)
        checks.expect(plain.is_neutral_cell(started.at(*at.page(plain.ZA0, 8, 8))),
                      "cell of A[0] still neutral")
        checks.expect(started.at(*at.page(plain.M_OUT, 100, 100)) == plain.CREAM, "screen still empty")
        checks.expect(program.poll() is None, "program still running")
    finally:
        plain.stop(program, server)
    print("%d passed, %d failed" % (checks.passed, checks.failed))
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
