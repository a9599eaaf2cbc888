#!/usr/bin/python3
"""The Windows program under Wine, on an X display of its own.

    wine_session.py PREFIX prepare
        makes the private Wine prefix once (the first start of Wine takes a while)
    wine_session.py PREFIX checkpoints EXE_DIR CHECKPOINTS_JSON
    wine_session.py PREFIX scenarios EXE_DIR
    wine_session.py PREFIX layout EXE_DIR LAYOUT_JSON [DPI]
        every component's place against the table, at 96 dpi or scaled to DPI
    wine_session.py PREFIX program EXE_DIR CHECKPOINTS_JSON SHOT_DIR
        the real array-loops.exe: a complete run by window messages from another process,
        the screenshot of its idle window, and that closing it ends it with exit code 0
    wine_session.py PREFIX pacing EXE_DIR TICKS

EXE_DIR holds array-loops.exe and window_driver.exe (build-win/). Wine gets no display of
the desktop's, no sound, no Mono or Gecko installer and no debug output.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
import window_layout  # noqa: E402

SCREEN = "1920x1200x24"  # room for the window at 150 %
TITLE = "Одномерные массивы. Циклы со счетчиком. ЕГЭ 2011."
CLIENT = (1056, 606)
# Wine's own Tahoma, the face the window is laid out with; Windows has its own.
TAHOMA = [Path("/usr/share/wine/fonts/tahoma.ttf"), Path("/usr/share/wine/fonts/tahomabd.ttf")]
# Wine has no Courier New; Liberation Mono has its metrics.
REPLACEMENTS = {"Courier New": "Liberation Mono"}


def wine_binary():
    for name in ("wine", "wine64"):
        found = shutil.which(name)
        if found:
            return found
    for path in ("/usr/lib/wine/wine64", "/usr/lib/wine/wine"):
        if os.access(path, os.X_OK):
            return path
    sys.exit("no Wine: install wine64 (scripts/debian-packages.txt)")


def environment(prefix, display=None):
    env = dict(os.environ)
    env.update({"WINEPREFIX": str(prefix), "WINEDEBUG": "-all", "WINEARCH": "win64",
                # No Mono or Gecko installer, and no menu entries on the host.
                "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d"})
    if display is not None:
        env["DISPLAY"] = display
    else:
        env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    return env


class Display:
    """An Xvfb of our own, without a window manager."""

    def __enter__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", SCREEN, "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            sys.exit("Xvfb did not start")
        self.name = ":" + number.decode().strip()
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(10)


def run_wine(prefix, display, args, timeout, capture=True):
    result = subprocess.run([wine_binary()] + args, env=environment(prefix, display),
                            stdin=subprocess.DEVNULL, capture_output=capture, timeout=timeout)
    return result


def stop_server(prefix):
    """Ends this prefix's wineserver, so nothing of the session outlives the test."""
    server = shutil.which("wineserver") or "/usr/lib/wine/wineserver64"
    subprocess.run([server, "-k"], env=environment(prefix), stdin=subprocess.DEVNULL,
                   capture_output=True, timeout=60)
    subprocess.run([server, "-w"], env=environment(prefix), stdin=subprocess.DEVNULL,
                   capture_output=True, timeout=60)


def prepare(prefix):
    prefix = Path(prefix)
    if not (prefix / "system.reg").exists():
        prefix.parent.mkdir(parents=True, exist_ok=True)
        run_wine(prefix, None, ["wineboot", "--init"], timeout=600)
    fonts = prefix / "drive_c" / "windows" / "Fonts"
    fonts.mkdir(parents=True, exist_ok=True)
    for face in TAHOMA:
        if face.exists() and not (fonts / face.name).exists():
            shutil.copy(face, fonts / face.name)
    for face, replacement in REPLACEMENTS.items():
        run_wine(prefix, None, ["reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v",
                                face, "/d", replacement, "/f"], timeout=120)
    stop_server(prefix)
    print("prefix ready: %s" % prefix)


def driver(prefix, exe_dir, args, timeout=300):
    """Runs window_driver.exe on a display of its own; its lines of output."""
    with Display() as display:
        try:
            result = run_wine(prefix, display.name,
                              [str(Path(exe_dir) / "window_driver.exe")] + args, timeout)
        finally:
            stop_server(prefix)
    out = result.stdout.decode("utf-8", "replace")
    if result.returncode not in (0, 1):
        sys.exit("window_driver %s ended with %d:\n%s\n%s" % (
            " ".join(args), result.returncode, out, result.stderr.decode("utf-8", "replace")))
    return result.returncode, [line for line in out.splitlines() if line.strip()]


def checkpoints(prefix, exe_dir, table):
    rows = json.loads(Path(table).read_text(encoding="utf-8"))["checkpoints"]
    args = ["%d:%d:%d" % (r["runsBefore"], r["nextClicks"], 1 if r["stopAfter"] else 0)
            for r in rows]
    _, lines = driver(prefix, exe_dir, ["checkpoints"] + args)
    if len(lines) != len(rows):
        sys.exit("expected %d snapshots, got %d:\n%s" % (len(rows), len(lines), "\n".join(lines)))
    failures = 0
    for row, line in zip(rows, lines):
        seen = json.loads(line)
        wrong = [key for key in ("yellow", "blue", "iCaption", "iMark", "captions", "marks",
                                 "screen", "buttons") if seen[key] != row[key]]
        for key in wrong:
            print("FAIL %s: %s is %r, expected %r" % (row["name"], key, seen[key], row[key]))
        print("ok %s" % row["name"] if not wrong else "")
        failures += len(wrong)
    return 1 if failures else 0


def scenarios(prefix, exe_dir):
    code, lines = driver(prefix, exe_dir, ["scenarios"])
    print("\n".join(lines))
    if not any(line.startswith("ok ") for line in lines):
        return 1
    return 1 if code != 0 or any(line.startswith("FAIL") for line in lines) else 0


def set_dpi(prefix, dpi):
    run_wine(prefix, None, ["reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels",
                            "/t", "REG_DWORD", "/d", str(dpi), "/f"], timeout=120)
    stop_server(prefix)


def mul_div(value, dpi):
    """MulDiv(value, dpi, 96): rounded to the nearest, as Windows scales."""
    return (value * dpi + 48) // 96


def layout(prefix, exe_dir, table, dpi="96"):
    dpi = int(dpi)
    expected = window_layout.load(table)
    if dpi != 96:
        set_dpi(prefix, dpi)
    try:
        _, lines = driver(prefix, exe_dir, ["layout"])
    finally:
        if dpi != 96:
            set_dpi(prefix, 96)
    seen = json.loads(lines[-1])
    failures = []
    if seen["dpi"] != dpi:
        failures.append("the window has %d dpi, expected %d" % (seen["dpi"], dpi))
    if seen["client"] != [mul_div(v, dpi) for v in CLIENT]:
        failures.append("client area %s" % seen["client"])
    if seen["resizable"] or seen["maximisable"]:
        failures.append("the window can be resized or maximised")
    if seen["title"] != TITLE:
        failures.append("title %r" % seen["title"])
    if seen.get("picture") != mul_div(24, dpi) or seen.get("pictureSet") != (
            48 if dpi >= 144 else 24):
        failures.append("pictures of %s px from the %s px set" % (seen.get("picture"),
                                                                  seen.get("pictureSet")))
    by_name = {c["name"]: c for c in seen["components"]}
    rows = {c["name"]: c for c in expected["components"]}

    def on_page(name):
        """The defined rect on the component's page, scaled as the window scales: the edges of
        each place inside its parent, so that neighbours still touch, then added up."""
        x, y, w, h = rows[name]["rect"]
        left, top = mul_div(x, dpi), mul_div(y, dpi)
        w, h = mul_div(x + w, dpi) - left, mul_div(y + h, dpi) - top
        parent = rows[name]["parent"]
        if rows[name]["sizing"] == "Credit":
            # Anchored: as far from the parent's scaled right and bottom edges as defined.
            px, py, pw, ph = on_page(parent)
            right, bottom = mul_div(rows[parent]["rect"][2] - x - w, dpi), None
            right = mul_div(rows[parent]["rect"][2] - rows[name]["rect"][0] -
                            rows[name]["rect"][2], dpi)
            bottom = mul_div(rows[parent]["rect"][3] - rows[name]["rect"][1] -
                             rows[name]["rect"][3], dpi)
            return [px + pw - right - w, py + ph - bottom - h, w, h]
        while parent and not parent.startswith("TabSheet"):
            px, py, _, _ = rows[parent]["rect"]
            left, top = left + mul_div(px, dpi), top + mul_div(py, dpi)
            parent = rows[parent]["parent"]
        return [left, top, w, h]

    tolerance = mul_div(expected["widthTolerance"], dpi)
    for name, row in rows.items():
        actual = by_name.get(name)
        if actual is None:
            failures.append("%s: missing" % name)
            continue
        if row["parent"] and actual["parent"] != row["parent"]:
            failures.append("%s: parent %s, expected %s" % (name, actual["parent"], row["parent"]))
        if not row["parent"]:  # a page: its size; the tab control places it
            if actual["rect"][2:] != [mul_div(v, dpi) for v in row["rect"][2:]]:
                failures.append("%s: size %s" % (name, actual["rect"][2:]))
            continue
        x, y, w, h = actual["rect"]
        ex, ey, ew, eh = on_page(name)
        # Heights of text follow the font exactly only at the scale it was measured at.
        tahoma = actual["face"] == "Tahoma" and dpi == 96
        sizing = row["sizing"]
        if sizing == "Fixed":
            ok = [x, y, w, h] == [ex, ey, ew, eh]
        elif sizing == "TextHeight":
            ok = [x, y, w] == [ex, ey, ew] and (h == eh or not tahoma)
        elif sizing == "Text":
            ok = [x, y] == [ex, ey] and (h == eh or not tahoma) and abs(w - ew) <= tolerance
        else:  # Credit: its own text, anchored to the bottom right corner
            ok = [x + w, y + h] == [ex + ew, ey + eh] and (h == eh or not tahoma)
        if not ok:
            failures.append("%s (%s): %s, defined %s" % (name, sizing, actual["rect"],
                                                         [ex, ey, ew, eh]))
        elif sizing == "Text" and w != ew:
            print("note %s: width %d, defined %d" % (name, w, ew))
    # Tahoma for the window's text, a face of fixed pitch for the screen.
    for name, face, fixed in (("Label2", "Tahoma", False), ("bbStart", "Tahoma", False),
                              ("Memo1", "Tahoma", False), ("mOut", "Courier New", True)):
        c = by_name.get(name, {})
        if c.get("face") not in (face, REPLACEMENTS.get(face)) or c.get("fixedPitch") != fixed:
            failures.append("%s: face %s, fixed pitch %s" % (name, c.get("face"),
                                                             c.get("fixedPitch")))
    for failure in failures:
        print("FAIL " + failure)
    print("ok %d components" % len(rows) if not failures else "%d failures" % len(failures))
    return 1 if failures else 0


def find_window(display):
    """Where the program's window stands on the display: x, y, width, height."""
    tree = subprocess.run(["xwininfo", "-display", display, "-root", "-tree"],
                          capture_output=True, text=True).stdout
    for line in tree.splitlines():
        if TITLE in line and '("array-loops.exe"' in line:
            # ... ("array-loops.exe" "array-loops.exe")  1056x606+112+106  +112+106
            size, x, y = line.rsplit(None, 2)[-2].replace("+", " ").split()
            w, h = size.split("x")
            return [int(x), int(y), int(w), int(h)]
    return None


def program(prefix, exe_dir, table, shots):
    """The real program file: started as a teacher would, driven from another process."""
    rows = json.loads(Path(table).read_text(encoding="utf-8"))["checkpoints"]
    end_screen = next(r["screen"] for r in rows if r["name"] == "after step 170")
    shots = Path(shots)
    shots.mkdir(parents=True, exist_ok=True)
    failures = []
    with Display() as display:
        env = environment(prefix, display.name)
        exe = [wine_binary(), str(Path(exe_dir) / "array-loops.exe")]
        app = subprocess.Popen(exe, env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            # Where it stands once it has stopped moving: placed, centred, shown, painted.
            geometry, steady = None, 0
            for _ in range(300):
                now = find_window(display.name)
                steady = steady + 1 if now is not None and now == geometry else 0
                geometry = now
                if steady >= 5:
                    break
                time.sleep(0.2)
            if geometry is None:
                sys.exit("the window did not appear")
            shot = shots / "windows-idle.png"
            x, y, w, h = geometry
            # Painted, which a busy machine may do a while after placing it: the code panel
            # and the screen in their colours, or a generous time gone.
            deadline = time.monotonic() + 60
            while True:
                subprocess.run(["import", "-display", display.name, "-window", "root", "-crop",
                                "%dx%d+%d+%d" % (w, h, x, y), "+repage", str(shot)],
                               check=True)
                pixels = subprocess.run(
                    ["convert", str(shot), "-format",
                     "%[pixel:p{60,400}] %[pixel:p{700,450}] %[pixel:p{400,60}]", "info:"],
                    capture_output=True, text=True, check=True).stdout.split()
                unpainted = [
                    (where, got, wanted) for where, got, wanted in (
                        ("code panel", pixels[0], "white"),
                        ("screen", pixels[1], "srgb(255,251,240)"))
                    if got not in (wanted, "srgb(255,255,255)" if wanted == "white" else wanted)]
                if not unpainted or time.monotonic() > deadline:
                    break
                time.sleep(0.5)
            if [w, h] != list(CLIENT):
                failures.append("the window is %d x %d" % (w, h))
            # Centred on the screen, which has no task bar here; the client area stands below
            # the title bar that Wine reckons with and the absent window manager would draw.
            sw, sh = (int(v) for v in SCREEN.split("x")[:2])
            if abs(x - (sw - w) // 2) > 1 or not 0 <= y - (sh - h) // 2 <= 40:
                failures.append("the window is not centred: at %d, %d" % (x, y))
            print("note idle pixels (code panel, screen, task line): %s" % " ".join(pixels))
            for where, got, wanted in unpainted:
                failures.append("%s is %s, expected %s" % (where, got, wanted))
            result = run_wine(prefix, display.name,
                              [str(Path(exe_dir) / "window_driver.exe"), "remote"], timeout=300)
            lines = [l for l in result.stdout.decode("utf-8").splitlines() if l.strip()]
            seen = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else None
            if seen is None:
                failures.append("the remote run said: %s" % "\n".join(lines))
            else:
                if seen["title"] != TITLE:
                    failures.append("title %r" % seen["title"])
                if seen["clicks"] != 91 or not seen["start"]:
                    failures.append("a complete run took %d clicks on Next" % seen["clicks"])
                if seen["screen"] != end_screen:
                    failures.append("the screen after the run: %r" % seen["screen"])
            try:
                code = app.wait(30)
                if code != 0:
                    failures.append("the program ended with %d" % code)
            except subprocess.TimeoutExpired:
                failures.append("closing did not end the program")
        finally:
            if app.poll() is None:
                app.kill()
            stop_server(prefix)
    for failure in failures:
        print("FAIL " + failure)
    if not failures:
        print("ok the program file: a complete run, the idle window, closing; "
              "screenshot %s" % (shots / "windows-idle.png"))
    return 1 if failures else 0


def pacing(prefix, exe_dir, ticks):
    _, lines = driver(prefix, exe_dir, ["pacing", str(ticks)], timeout=60 + 2 * int(ticks))
    print("\n".join(lines))
    return 0


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    prefix, mode, rest = Path(sys.argv[1]).resolve(), sys.argv[2], sys.argv[3:]
    if mode == "prepare":
        prepare(prefix)
        return 0
    if not (prefix / "system.reg").exists():
        prepare(prefix)
    if mode == "checkpoints":
        return checkpoints(prefix, *rest)
    if mode == "scenarios":
        return scenarios(prefix, *rest)
    if mode == "layout":
        return layout(prefix, *rest)
    if mode == "program":
        return program(prefix, *rest)
    if mode == "pacing":
        return pacing(prefix, *rest)
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
