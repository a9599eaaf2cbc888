#!/usr/bin/python3
"""The built program on a virtual X display, judged by screenshots.

It starts its own Xvfb, without a window manager, so the window is exactly its client area:
    e2e_screenshot.py <array-loops executable> <folder for the screenshots>
It checks the idle window, presses Start with a real mouse click and checks that line 6 and
the cell of i turn yellow. The screenshots stay in the folder for a look afterwards.
"""

import ctypes
import ctypes.util
import os
import shutil
import struct
import subprocess
import sys
import time
import zlib

SCREEN = "1280x1024x24"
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
BB_PAUSE_CENTRE = (330 + 40, 536 + 1 + 20)

WHITE = (255, 255, 255)
YELLOW = (255, 255, 0)
CREAM = (255, 251, 240)


class Shot:
    """One screenshot of the root window, read from a binary PPM."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        fields = []
        pos = 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        if fields[0] != b"P6" or int(fields[3]) != 255:
            raise ValueError("not an 8-bit binary PPM: %r" % fields)
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[pos + 1:pos + 1 + 3 * self.width * self.height]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])

    def area(self, x, y, w, h):
        return [self.at(x + dx, y + dy) for dy in range(h) for dx in range(w)]

    def save_png(self, path, box=None):
        x0, y0, w, h = box or (0, 0, self.width, self.height)
        rows = b"".join(
            b"\0" + self.pixels[3 * ((y0 + y) * self.width + x0):3 * ((y0 + y) * self.width + x0 + w)]
            for y in range(h))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(rows, 6)))
            f.write(chunk(b"IEND", b""))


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


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def screenshot(folder, name):
    ppm = os.path.join(folder, name + ".ppm")
    run("import", "-window", "root", "-depth", "8", "ppm:" + ppm)
    shot = Shot(ppm)
    os.remove(ppm)
    return shot


def find_window(program, timeout=30):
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
            if (geometry.get("WIDTH"), geometry.get("HEIGHT")) == CLIENT:
                return window, geometry["X"], geometry["Y"]
        time.sleep(0.2)
    raise RuntimeError("no window titled %r appeared" % TITLE)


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


def start_xvfb():
    """A server on a display number of its own choosing, so parallel runs never collide.

    No reset: by default Xvfb resets when its last client leaves and refuses the next one
    meanwhile, which a probe connecting just before the program would trigger."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        [shutil.which("Xvfb") or "Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN,
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        number = numbers.readline().strip()
    if not number.isdigit():
        server.kill()
        raise RuntimeError("Xvfb did not start")
    return server, ":" + number


def stop(program, server):
    """Ends the program if it still runs, then the X server."""
    if program.poll() is None:
        program.terminate()
        try:
            program.wait(timeout=10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    server.terminate()
    server.wait()


def main():
    exe, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    server, display = start_xvfb()
    os.environ["DISPLAY"] = display
    os.environ.pop("QT_QPA_PLATFORM", None)
    checks = Checks()
    program = subprocess.Popen([exe], stdin=subprocess.DEVNULL)
    try:
        window, wx, wy = find_window(program)
        root = screenshot(folder, "probe")
        checks.expect((wx, wy) == ((root.width - CLIENT[0]) // 2, (root.height - CLIENT[1]) // 2),
                      "window centred on the %dx%d screen at %d,%d" % (root.width, root.height, wx, wy))
        ox, oy = wx + PAGE[0], wy + PAGE[1]

        def page(point, dx=0, dy=0):
            return ox + point[0] + dx, oy + point[1] + dy

        def row_background(shot, line):
            return shot.at(*page(CODE_PANEL, 330, (line - 1) * ROW_HEIGHT + ROW_HEIGHT // 2))

        # The idle window; wait until the code panel has been painted.
        deadline = time.monotonic() + 20
        idle = root
        while idle.at(*page(CODE_PANEL, 300, 480)) != WHITE and time.monotonic() < deadline:
            time.sleep(0.2)
            idle = screenshot(folder, "idle")
        idle.save_png(os.path.join(folder, "idle.png"))
        idle.save_png(os.path.join(folder, "idle-window.png"), (wx, wy) + CLIENT)

        checks.expect(idle.at(*page(CODE_PANEL, 300, 480)) == WHITE, "code panel white below the rows")
        checks.expect(all(row_background(idle, line) == WHITE for line in range(1, 16)),
                      "no row of the listing highlighted")
        cells = [Z_I] + [(ZA0[0] + dx, ZA0[1]) for dx in (0, 57, 112, 169, 226, 283, 340, 397, 454, 511, 575)]
        faces = [idle.at(*page(cell, 8, 8)) for cell in cells]
        checks.expect(all(is_neutral_cell(face) for face in faces),
                      "all twelve cells in the neutral colour: %s" % sorted(set(faces)))
        yellow = sum(1 for p in idle.area(wx, wy, *CLIENT) if p == YELLOW)
        checks.expect(yellow == 0, "no yellow anywhere in the idle window (%d pixels)" % yellow)
        checks.expect(idle.at(*page(M_OUT, 100, 100)) == CREAM, "screen empty on cream")

        # Start with a real click at the button's centre.
        run("xdotool", "mousemove", "--sync", *map(str, page(BB_START_CENTRE)))
        run("xdotool", "click", "1")
        deadline = time.monotonic() + 20
        started = screenshot(folder, "started")
        while row_background(started, 6) != YELLOW and time.monotonic() < deadline:
            time.sleep(0.2)
            started = screenshot(folder, "started")
        started.save_png(os.path.join(folder, "after-start.png"))
        started.save_png(os.path.join(folder, "after-start-window.png"), (wx, wy) + CLIENT)

        checks.expect(row_background(started, 6) == YELLOW, "row 6 yellow after Start")
        checks.expect(all(row_background(started, line) == WHITE for line in range(1, 16) if line != 6),
                      "every other row white")
        checks.expect(started.at(*page(Z_I, 8, 8)) == YELLOW, "cell of i marked written")
        ink = sum(1 for p in started.area(*page(Z_I, 15, 10), 30, 37) if is_ink(p))
        checks.expect(ink >= 20, "cell of i shows its value (%d ink pixels)" % ink)
        checks.expect(is_neutral_cell(started.at(*page(ZA0, 8, 8))), "cell of A[0] still neutral")
        checks.expect(started.at(*page(M_OUT, 100, 100)) == CREAM, "screen still empty")
        checks.expect(program.poll() is None, "program still running")

        # Pause hands the run to the timer; once it has stepped, close the window.
        run("xdotool", "mousemove", "--sync", *map(str, page(BB_PAUSE_CENTRE)))
        run("xdotool", "click", "1")
        deadline = time.monotonic() + 20
        stepping = started
        while row_background(stepping, 6) == YELLOW and time.monotonic() < deadline:
            time.sleep(0.2)
            stepping = screenshot(folder, "stepping")
        stepping.save_png(os.path.join(folder, "automatic-window.png"), (wx, wy) + CLIENT)
        checks.expect(row_background(stepping, 7) == YELLOW, "a tick after Pause stepped to row 7")
        close_window(window)
        try:
            code = program.wait(timeout=20)
        except subprocess.TimeoutExpired:
            code = None
        checks.expect(code == 0, "closing the window during automatic stepping ends the program "
                      "with exit code 0 (got %s)" % code)
    finally:
        stop(program, server)
    print("%d passed, %d failed" % (checks.passed, checks.failed))
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
