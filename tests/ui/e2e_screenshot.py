#!/usr/bin/python3
"""The built program on a virtual X display, judged by screenshots, at 100 % or scaled.

It starts its own Xvfb, without a window manager, so the window is exactly its client area:
    e2e_screenshot.py <array-loops executable> <folder for the screenshots>
    e2e_screenshot.py <array-loops executable> <folder for the screenshots> <factor>
    e2e_screenshot.py <array-loops executable> <folder for the screenshots> fit <screen>
With a factor the program runs with QT_SCALE_FACTOR set to it on a screen large enough for
the scaled window; with "fit", on a screen of that size (1024x768) as it is, where a window
that does not fit lays itself out smaller by the one factor at which it does, leaving room
for a window manager's frame (a title bar of 30 px and borders of 4), and stands centred;
without a window manager there is no frame, so the window itself must be on the screen.
It checks the idle window, where no cell shows an unpainted (black) pixel, which a border
drawn in device pixels would leave; then presses Start with a real mouse click and checks
that line 6 and the cell of i turn yellow, at the places of the window scaled. The
screenshots stay in the folder for a look afterwards.
"""

import ctypes
import ctypes.util
import os
import subprocess
import sys
import time

from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from x_display import start_xvfb, stop  # noqa: E402

SCREEN = "1280x1024x24"
SCALED_SCREEN = "2400x1400x24"  # room for the window at 200 %
TITLE = "Одномерные массивы. Циклы со счетчиком. ЕГЭ 2011."
CLIENT = (1056, 606)
PAGE = (4, 24)  # the page's corner inside the window, below the tab strip
ROW_HEIGHT = 29  # Tahoma 24 px bold

# Page coordinates of the components looked at.
CODE_PANEL = (46, 28)
PANEL2 = (387, 27)
Z_I = (PANEL2[0] + 67, PANEL2[1] + 179)
ZA0 = (PANEL2[0] + 10, PANEL2[1] + 78)
M_OUT = (PANEL2[0] + 1 + 0, PANEL2[1] + 242 + 25)
BB_START_CENTRE = (0 + 40, 536 + 1 + 20)
# Left edges of the eleven array cells, from za0, and the cells' sizes.
ARRAY_OFFSETS = (0, 57, 112, 169, 226, 283, 340, 397, 454, 511, 575)
CELL = (60, 57)
WIDE_CELL = (67, 57)  # za9 and za10

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
YELLOW = (255, 255, 0)
CREAM = (255, 251, 240)


class Shot:
    """A screenshot of the root window, or a picture from a file in whichever form an optimiser
    left it: its RGB pixels, row by row, which is what is compared, never the file's bytes."""

    def __init__(self, path):
        with Image.open(path) as image:
            rgb = image.convert("RGB")
            self.width, self.height, self.pixels = rgb.width, rgb.height, rgb.tobytes()

    @classmethod
    def of(cls, width, height, pixels):
        """A picture of width x height RGB pixels, row by row."""
        shot = cls.__new__(cls)
        shot.width, shot.height, shot.pixels = width, height, pixels
        return shot

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def area(self, x, y, w, h):
        return [self.at(x + dx, y + dy) for dy in range(h) for dx in range(w)]

    def crop(self, box):
        x0, y0, w, h = box
        return Shot.of(w, h, b"".join(
            self.pixels[3 * ((y0 + y) * self.width + x0):3 * ((y0 + y) * self.width + x0 + w)]
            for y in range(h)))

    def save_png(self, path, box=None):
        part = self.crop(box) if box else self
        Image.frombytes("RGB", (part.width, part.height), part.pixels).save(path)


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def expect(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what, flush=True)
        if ok:
            self.passed += 1
        else:
            self.failed += 1
        return ok

    def verdict(self):
        """The count of both, and the exit code they make."""
        print("%d passed, %d failed" % (self.passed, self.failed))
        return 0 if self.failed == 0 else 1


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def screenshot(folder, name):
    ppm = os.path.join(folder, name + ".ppm")
    run("import", "-window", "root", "-depth", "8", "ppm:" + ppm)
    shot = Shot(ppm)
    os.remove(ppm)
    return shot


def find_window(program, client=CLIENT, timeout=30):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if program.poll() is not None:
            raise RuntimeError("the program ended with %d before showing its window" % program.returncode)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                               capture_output=True, text=True)
        for window in found.stdout.split():
            geometry = {}
            for line in run("xdotool", "getwindowgeometry", "--shell", window).splitlines():
                key, _, value = line.partition("=")
                geometry[key] = int(value) if value.lstrip("-").isdigit() else value
            if (geometry.get("WIDTH"), geometry.get("HEIGHT")) == client:
                return window, geometry["X"], geometry["Y"]
        time.sleep(0.2)
    raise RuntimeError("no %dx%d window titled %r appeared" % (client + (TITLE,)))


class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def close_window(window, display_name=None):
    """What a window manager's close button does: ask the client with WM_DELETE_WINDOW. The
    display is $DISPLAY unless named."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode() if display_name else None)
    if not display:
        raise RuntimeError("cannot open the X display")
    event = XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = int(window)
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    x11.XSendEvent(display, int(window), 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def is_neutral_cell(pixel):
    """The tooltip colour: light and yellowish, but neither yellow nor orange."""
    r, g, b = pixel
    return r >= 235 and g >= 235 and 150 <= b < 255


def is_ink(pixel):
    r, g, b = pixel
    return r >= 90 and g < 70 and b < 70  # the cells' maroon text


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
        return (self.wx + self.centre(PAGE[0] + point[0] + dx),
                self.wy + self.centre(PAGE[1] + point[1] + dy))

    def page_box(self, point, size):
        x = self.wx + self.device(PAGE[0] + point[0])
        y = self.wy + self.device(PAGE[1] + point[1])
        return x, y, self.device(size[0]), self.device(size[1])

    def row_background(self, shot, line):
        return shot.at(*self.page(CODE_PANEL, 330, (line - 1) * ROW_HEIGHT + ROW_HEIGHT // 2))


def cells():
    """Each cell's corner on the page and its size: i first, then A[0] to A[10]."""
    found = [(Z_I, CELL)]
    for k, dx in enumerate(ARRAY_OFFSETS):
        found.append(((ZA0[0] + dx, ZA0[1]), WIDE_CELL if k >= 9 else CELL))
    return found


def mul_div(value, dpi):
    return (value * dpi + 48) // 96


def fitting_dpi(screen):
    """The largest scale up to 96 dpi at which the window and a usual frame fit the screen."""
    width, height = (int(v) for v in screen.split("x")[:2])
    for dpi in range(96, 47, -1):
        if mul_div(CLIENT[0], dpi) + 8 <= width and mul_div(CLIENT[1], dpi) + 38 <= height:
            return dpi
    return 48


def main():
    exe, folder = sys.argv[1], sys.argv[2]
    how = sys.argv[3] if len(sys.argv) > 3 else "1"
    os.makedirs(folder, exist_ok=True)
    global SCREEN
    env = dict(os.environ)
    env.pop("QT_SCALE_FACTOR", None)
    if how == "fit":
        SCREEN = sys.argv[4] + "x24"
        dpi = fitting_dpi(SCREEN)
        factor = dpi / 96
        client = (mul_div(CLIENT[0], dpi), mul_div(CLIENT[1], dpi))
        print("note on %s: %d dpi, the factor %.4f, the window %dx%d"
              % (sys.argv[4], dpi, factor, client[0], client[1]))
    else:
        factor = float(how)
        if factor != 1:
            SCREEN = SCALED_SCREEN
            env["QT_SCALE_FACTOR"] = how
        client = (round(CLIENT[0] * factor), round(CLIENT[1] * factor))
    server, display = start_xvfb(SCREEN)
    env["DISPLAY"] = display
    env.pop("QT_QPA_PLATFORM", None)
    os.environ["DISPLAY"] = display  # for xdotool and import
    checks = Checks()
    program = subprocess.Popen([exe], stdin=subprocess.DEVNULL, env=env)
    try:
        window, wx, wy = find_window(program, client)
        at = Scaled(factor, wx, wy)
        root = screenshot(folder, "probe")
        checks.expect((wx, wy) == ((root.width - client[0]) // 2, (root.height - client[1]) // 2),
                      "%dx%d window centred on the %dx%d screen at %d,%d"
                      % (client + (root.width, root.height, wx, wy)))
        checks.expect(wx >= 0 and wy >= 0 and wx + client[0] <= root.width and
                      wy + client[1] <= root.height, "the whole window on the screen")

        # The idle window; wait until the code panel has been painted.
        deadline = time.monotonic() + 20
        idle = root
        while idle.at(*at.page(CODE_PANEL, 300, 480)) != WHITE and time.monotonic() < deadline:
            time.sleep(0.2)
            idle = screenshot(folder, "idle")
        idle.save_png(os.path.join(folder, "idle-window.png"), (wx, wy) + client)

        checks.expect(idle.at(*at.page(CODE_PANEL, 300, 480)) == WHITE,
                      "code panel white below the rows")
        checks.expect(all(at.row_background(idle, line) == WHITE for line in range(1, 16)),
                      "no row of the listing highlighted")
        faces = [idle.at(*at.page(corner, 8, 8)) for corner, _ in cells()]
        checks.expect(all(is_neutral_cell(face) for face in faces),
                      "all twelve cells in the neutral colour: %s" % sorted(set(faces)))
        yellow = sum(1 for p in idle.area(wx, wy, *client) if p == YELLOW)
        checks.expect(yellow == 0, "no yellow anywhere in the idle window (%d pixels)" % yellow)
        checks.expect(idle.at(*at.page(M_OUT, 100, 100)) == CREAM, "screen empty on cream")
        unpainted = [k for k, (corner, size) in enumerate(cells())
                     if BLACK in idle.area(*at.page_box(corner, size))]
        checks.expect(not unpainted, "no unpainted pixel in any cell (cells %s)" % unpainted)

        # Start with a real click at the button's centre.
        run("xdotool", "mousemove", "--sync", *map(str, at.page(BB_START_CENTRE)))
        run("xdotool", "click", "1")
        deadline = time.monotonic() + 20
        started = screenshot(folder, "started")
        while at.row_background(started, 6) != YELLOW and time.monotonic() < deadline:
            time.sleep(0.2)
            started = screenshot(folder, "started")
        started.save_png(os.path.join(folder, "after-start-window.png"), (wx, wy) + client)

        checks.expect(at.row_background(started, 6) == YELLOW, "row 6 yellow after Start")
        checks.expect(all(at.row_background(started, line) == WHITE
                          for line in range(1, 16) if line != 6), "every other row white")
        checks.expect(started.at(*at.page(Z_I, 8, 8)) == YELLOW, "cell of i marked written")
        box = at.page_box((Z_I[0] + 15, Z_I[1] + 10), (30, 37))
        ink = sum(1 for p in started.area(*box) if is_ink(p))
        checks.expect(ink >= 20 * factor * factor, "cell of i shows its value (%d ink pixels)" % ink)
        checks.expect(is_neutral_cell(started.at(*at.page(ZA0, 8, 8))), "cell of A[0] still neutral")
        checks.expect(started.at(*at.page(M_OUT, 100, 100)) == CREAM, "screen still empty")
        checks.expect(program.poll() is None, "program still running")
    finally:
        stop(program, server)
    return checks.verdict()


if __name__ == "__main__":
    sys.exit(main())
