#!/usr/bin/python3
"""The Windows program under Wine, on an X display of its own.

    wine_session.py PREFIX prepare EXE_DIR
        makes the private Wine prefix once (the first start of Wine takes a while), 32-bit
        for a 32-bit program, 64-bit for a 64-bit one
    wine_session.py PREFIX checkpoints EXE_DIR CHECKPOINTS_JSON
    wine_session.py PREFIX scenarios EXE_DIR
    wine_session.py PREFIX own EXE_DIR
        a learner's own program in the window: the third tab, ready and typed programs run
        to their end against the core, errors with their caret, a run-time error, the keys
    wine_session.py PREFIX layout EXE_DIR LAYOUT_JSON [DPI]
        every component's place against the table, at 96 dpi or scaled to DPI
    wine_session.py PREFIX program EXE_DIR CHECKPOINTS_JSON SHOT_DIR
        the real array-loops.exe: a complete run by window messages from another process,
        the screenshot of its idle window, and that closing it ends it with exit code 0
    wine_session.py PREFIX small EXE_DIR LAYOUT_JSON CHECKPOINTS_JSON SCREEN [SHOT_DIR]
        on a screen of SCREEN (1024x768) less a task bar of 40 px, with the frame Wine draws
        itself: the window scaled down as a whole to the largest scale at which it fits the work area, frame included,
        centred there, every component at its place scaled by that factor, a complete run,
        and the real program's whole window on the screen (its screenshot in SHOT_DIR)
    wine_session.py PREFIX msi EXE_DIR CHECKPOINTS_JSON NAME PUBLISHER VERSION [win64]
        array-loops.msi from EXE_DIR in a fresh prefix: a silent install, the program file,
        the shortcut and the entry in the list of installed programs, the installed program's
        window and a complete run, then a silent uninstall that leaves nothing behind. With
        win64, in a 64-bit prefix by the 64-bit msiexec, as on a 64-bit Windows, for a
        machine that runs no 32-bit programs: the installed program is not started there
    wine_session.py - msiinfo MSI VERSION UPGRADE_CODE NAME PUBLISHER
        what msiinfo reads in the package
    wine_session.py PREFIX listen EXE_DIR
        the real array-loops.exe heard by screen_reader_client.exe, a screen reader's way of
        listening from another process: the tree, Tab, a complete run, automatic stepping
    wine_session.py PREFIX refused EXE_DIR CHECKPOINTS_JSON
        the real array-loops.exe with each DLL it loads when first needed refused to it in
        turn (REFUSALS), asked for its objects and run through by a listening reader: it
        works on without objects of its own and closes with exit code 0
    wine_session.py PREFIX contrast EXE_DIR CHECKPOINTS_JSON SHOT_DIR
        the real array-loops.exe in High Contrast Black and White (high_contrast.py), in a
        prefix of its own, whose system colours it sets
    wine_session.py PREFIX pacing EXE_DIR TICKS
    wine_session.py - loader32 LOADER
        whether this machine runs Wine's 32-bit loader: "runs", or "no-32-bit" where the
        kernel refuses it as a 32-bit program ("Exec format error"); any other failure ends
        with an error
    wine_session.py - skip TEXT...
        says why a test does not run here and ends with SKIPPED, the code CTest counts as
        skipped

EXE_DIR holds array-loops.exe, window_driver.exe and screen_reader_client.exe (build-win/). A 32-bit program runs
under 32-bit Wine in a 32-bit prefix, as on a 32-bit Windows; a 64-bit one under wine64.
Wine gets no display of the desktop's, no sound, no Mono or Gecko installer and no debug
output.
"""

import contextlib
import errno
import json
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support"))
import window_layout  # noqa: E402

SCREEN = "1920x1200x24"  # room for the window at 150 %
TITLE = "Одномерные массивы. Циклы со счетчиком. ЕГЭ 2011."
CLIENT = (1056, 606)
PAGE_CORNER = (4, 24)  # where the pages stand in the tab control, below the tab strip
# Wine's own Tahoma, the face the window is laid out with; Windows has its own.
TAHOMA = [Path("/usr/share/wine/fonts/tahoma.ttf"), Path("/usr/share/wine/fonts/tahomabd.ttf")]
# Wine has no Courier New; Liberation Mono has its metrics.
REPLACEMENTS = {"Courier New": "Liberation Mono"}


# The processor of the programs under test, from the PE header of array-loops.exe:
# "win32" or "win64", Wine's names for the two kinds of prefix.
ARCH = "win64"
# The height of a task bar along the bottom of the screen, which the work area leaves out.
TASK_BAR = 0


# The exit code of a test that cannot run on this machine; CTest's SKIP_RETURN_CODE.
SKIPPED = 77


def loader32(loader):
    """Whether this machine runs Wine's 32-bit loader. A kernel built or booted without
    32-bit emulation refuses every 32-bit program with ENOEXEC; a loader missing, broken or
    not a 32-bit program at all is a fault of the installation, not of the machine."""
    try:
        result = subprocess.run([loader, "--version"], stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=120)
    except OSError as error:
        if error.errno == errno.ENOEXEC and is_elf32(loader):
            return "no-32-bit"
        raise SystemExit("Wine's 32-bit loader %s cannot be run: %s" % (loader, error))
    except subprocess.TimeoutExpired:
        raise SystemExit("Wine's 32-bit loader %s did not answer --version" % loader)
    if result.returncode != 0:
        raise SystemExit("Wine's 32-bit loader %s --version ended with %d: %s" % (
            loader, result.returncode, result.stderr.decode("utf-8", "replace").strip()))
    return "runs"


def is_elf32(path):
    with open(path, "rb") as file:
        return file.read(5) == b"\x7fELF\x01"


def program_arch(exe_dir):
    data = (Path(exe_dir) / "array-loops.exe").read_bytes()[:4096]
    header = int.from_bytes(data[0x3C:0x40], "little")
    if data[header:header + 4] != b"PE\0\0":
        sys.exit("%s/array-loops.exe is not a Windows program" % exe_dir)
    machine = int.from_bytes(data[header + 4:header + 6], "little")
    return {0x14C: "win32", 0x8664: "win64"}.get(machine) or sys.exit(
        "array-loops.exe is for machine %#x" % machine)


def wine_binary():
    # Debian's wine32 and wine64 put their loaders here; /usr/bin/wine comes with "wine".
    path = "/usr/lib/wine/wine" if ARCH == "win32" else "/usr/lib/wine/wine64"
    if os.access(path, os.X_OK):
        return path
    found = shutil.which("wine")
    if found:
        return found
    sys.exit("no Wine for %s programs: install %s (scripts/debian-packages.txt)"
             % (ARCH, "wine32:i386" if ARCH == "win32" else "wine64"))


def environment(prefix, display=None):
    env = dict(os.environ)
    env.update({"WINEPREFIX": str(prefix), "WINEDEBUG": "-all", "WINEARCH": ARCH,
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

    def __init__(self, screen=SCREEN):
        self.screen = screen
        width, height = (int(v) for v in screen.split("x")[:2])
        self.work_area = (0, 0, width, height - TASK_BAR) if TASK_BAR else None

    def __enter__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", self.screen, "-nolisten", "tcp"] +
            # A work area set on the root window must outlive the client that sets it.
            (["-noreset"] if self.work_area else []),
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
        if self.work_area:
            # What a desktop's task bar leaves of the screen, as window managers announce it.
            subprocess.run(["xprop", "-display", self.name, "-root", "-format", "_NET_WORKAREA",
                            "32c", "-set", "_NET_WORKAREA", ", ".join(map(str, self.work_area))],
                           check=True)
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
    server = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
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


def driver(prefix, exe_dir, args, timeout=300, screen=SCREEN):
    """Runs window_driver.exe on a display of its own; its lines of output."""
    with Display(screen) as display:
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


def checkpoints(prefix, exe_dir, table, screen=SCREEN):
    rows = json.loads(Path(table).read_text(encoding="utf-8"))["checkpoints"]
    args = ["%d:%d:%d" % (r["runsBefore"], r["nextClicks"], 1 if r["stopAfter"] else 0)
            for r in rows]
    _, lines = driver(prefix, exe_dir, ["checkpoints"] + args, screen=screen)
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


def own(prefix, exe_dir):
    # Every ready program and the typed ones run to their end, a step at a time: generous.
    code, lines = driver(prefix, exe_dir, ["own"], timeout=1500)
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


def set_managed(prefix, managed):
    """Without a window manager Wine draws no frame of a window it leaves to one (managed);
    an unmanaged window gets Wine's own frame, title bar included, in its X window."""
    key = r"HKCU\Software\Wine\X11 Driver"
    if managed:
        run_wine(prefix, None, ["reg", "delete", key, "/v", "Managed", "/f"], timeout=120)
    else:
        run_wine(prefix, None, ["reg", "add", key, "/v", "Managed", "/d", "N", "/f"], timeout=120)
    stop_server(prefix)


def fitting_scale(dpi, seen):
    """The largest scale up to the screen's dpi at which the client area with the frame
    Windows reports fits the work area, or half size."""
    frame = [seen["window"][2] - seen["client"][0], seen["window"][3] - seen["client"][1]]
    area = seen["workArea"][2:]
    for scale in range(dpi, 47, -1):
        if all(mul_div(CLIENT[k], scale) + frame[k] <= area[k] for k in (0, 1)):
            return scale
    return 48


def on_work_area(seen):
    """The whole window inside the work area and centred on it."""
    x, y, w, h = seen["window"]
    ax, ay, aw, ah = seen["workArea"]
    if x < ax or y < ay or x + w > ax + aw or y + h > ay + ah:
        return ["the window %s is not inside the work area %s" % (seen["window"],
                                                                   seen["workArea"])]
    if abs(x - (ax + (aw - w) // 2)) > 1 or abs(y - (ay + (ah - h) // 2)) > 1:
        return ["the window %s is not centred on the work area %s" % (seen["window"],
                                                                      seen["workArea"])]
    return []


def layout(prefix, exe_dir, table, dpi="96", screen=SCREEN):
    dpi = int(dpi)
    expected = window_layout.load(table)
    if dpi != 96:
        set_dpi(prefix, dpi)
    try:
        _, lines = driver(prefix, exe_dir, ["layout"], screen=screen)
    finally:
        if dpi != 96:
            set_dpi(prefix, 96)
    seen = json.loads(lines[-1])
    failures = on_work_area(seen)
    # Where the window fits, its scale is the screen's; where not, it is scaled down. Every
    # place below is the defined one scaled by that one factor.
    scale = fitting_scale(dpi, seen)
    print("note the window at %d dpi (%.4f), %s on the work area %s" % (
        seen["dpi"], seen["dpi"] / 96, seen["window"], seen["workArea"]))
    if seen["dpi"] != scale:
        failures.append("the window is laid out at %d dpi, expected %d" % (seen["dpi"], scale))
    dpi = scale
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
        if not row["parent"]:  # a page: its size, scaled where it stands in the tab control
            size = [mul_div(PAGE_CORNER[k] + row["rect"][2 + k], dpi) -
                    mul_div(PAGE_CORNER[k], dpi) for k in (0, 1)]
            if actual["rect"][2:] != size:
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
        # A label sized by its text shows all of it: the ink its text paints with room to
        # spare stays inside the label.
        if "ink" in actual and (actual["ink"][0] > w or actual["ink"][1] > h):
            failures.append("%s (%s): its text %r paints %d x %d px, the label is %d x %d" % (
                name, sizing, actual["text"], actual["ink"][0], actual["ink"][1], w, h))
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


@contextlib.contextmanager
def started(prefix, env, exe):
    """The program file started under Wine, as a teacher starts it; killed if it still runs
    at the end, and the prefix's Wine server ended with it."""
    app = subprocess.Popen([wine_binary(), exe], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        yield app
    finally:
        if app.poll() is None:
            app.kill()
        stop_server(prefix)


def wait_for_exit(app, failures):
    """The program, told to close, ends within a generous time with exit code 0."""
    try:
        code = app.wait(120)
        if code != 0:
            failures.append("the program ended with %d" % code)
    except subprocess.TimeoutExpired:
        failures.append("closing did not end the program")


def program(prefix, exe_dir, table, shots, screen=SCREEN, framed=False, exe=None):
    """The real program file: started as a teacher would, driven from another process.
    `framed`: Wine draws the frame, so the X window is the whole window. `exe`: the program
    to start, in Windows' terms, if not the one in exe_dir."""
    rows = json.loads(Path(table).read_text(encoding="utf-8"))["checkpoints"]
    end_screen = next(r["screen"] for r in rows if r["name"] == "after step 170")
    shots = Path(shots)
    shots.mkdir(parents=True, exist_ok=True)
    failures = []
    with Display(screen) as display:
        env = environment(prefix, display.name)
        with started(prefix, env, exe or str(Path(exe_dir) / "array-loops.exe")) as app:
            # Where it stands once it has stopped moving: placed, centred, shown, painted.
            # Generous: a busy machine may take a minute or more to start a prefix's Wine
            # server and the program in it; a program that ended says so at once.
            geometry, steady, limit = None, 0, 240
            deadline = time.monotonic() + limit
            while time.monotonic() < deadline and app.poll() is None:
                now = find_window(display.name)
                steady = steady + 1 if now is not None and now == geometry else 0
                geometry = now
                if steady >= 5:
                    break
                time.sleep(0.2)
            if app.poll() is not None:
                sys.exit("the program ended with %d before its window stood still" %
                         app.returncode)
            if geometry is None:
                sys.exit("the window did not appear within %d s" % limit)
            sw, sh = (int(v) for v in screen.split("x")[:2])
            shot = shots / ("windows-idle-%dx%d.png" % (sw, sh) if framed else "windows-idle.png")
            x, y, w, h = geometry
            # Painted, which a busy machine may do a while after placing it: the code panel
            # and the screen in their colours, or a generous time gone. The framed window's
            # shot has the frame in it, so its colours stand elsewhere and go unread.
            deadline = time.monotonic() + 60
            while True:
                subprocess.run(["import", "-display", display.name, "-window", "root", "-crop",
                                "%dx%d+%d+%d" % (w, h, x, y), "+repage", str(shot)],
                               check=True)
                pixels = [] if framed else subprocess.run(
                    ["convert", str(shot), "-format",
                     "%[pixel:p{60,400}] %[pixel:p{700,450}] %[pixel:p{400,60}]", "info:"],
                    capture_output=True, text=True, check=True).stdout.split()
                unpainted = [
                    (where, got, wanted) for (where, wanted), got in zip(
                        (("code panel", "white"), ("screen", "srgb(255,251,240)")), pixels)
                    if got not in (wanted, "srgb(255,255,255)" if wanted == "white" else wanted)]
                if not unpainted or time.monotonic() > deadline:
                    break
                time.sleep(0.5)
            if framed:
                # The whole window, frame and title bar, on the work area and centred on it.
                print("note the whole window: %d x %d at %d, %d" % (w, h, x, y))
                if x < 0 or y < 0 or x + w > sw or y + h > sh - TASK_BAR:
                    failures.append("the window %dx%d+%d+%d leaves the screen" % (w, h, x, y))
                if abs(x - (sw - w) // 2) > 1 or abs(y - (sh - TASK_BAR - h) // 2) > 1:
                    failures.append("the window is not centred: at %d, %d" % (x, y))
            elif [w, h] != list(CLIENT):
                failures.append("the window is %d x %d" % (w, h))
            # Centred on the screen, which has no task bar here; the client area stands below
            # the title bar that Wine reckons with and the absent window manager would draw.
            elif abs(x - (sw - w) // 2) > 1 or not 0 <= y - (sh - h) // 2 <= 40:
                failures.append("the window is not centred: at %d, %d" % (x, y))
            if pixels:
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
            wait_for_exit(app, failures)
    for failure in failures:
        print("FAIL " + failure)
    if not failures:
        print("ok the program file: a complete run, the idle window, closing; "
              "screenshot %s" % shot)
    return 1 if failures else 0


def listen(prefix, exe_dir, *client_args):
    """The real program file, heard by the test client in a process of its own; with "own",
    while it shows programs typed into its third tab."""
    failures = []
    with Display() as display:
        env = environment(prefix, display.name)
        with started(prefix, env, str(Path(exe_dir) / "array-loops.exe")) as app:
            result = run_wine(prefix, display.name,
                              [str(Path(exe_dir) / "screen_reader_client.exe"), *client_args],
                              timeout=1100 if client_args else 400)
            lines = [l for l in result.stdout.decode("utf-8", "replace").splitlines()
                     if l.strip()]
            print("\n".join(lines), flush=True)
            if result.returncode != 0 or not any(l.startswith("ok ") for l in lines):
                failures.append("the client ended with %d" % result.returncode)
            wait_for_exit(app, failures)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


# The DLLs the screen reader's objects need, each refused to the program in turn (Wine's "d",
# disabled), and whether the window still has objects of its own then. With nothing refused
# the same run finds them, so the check can tell them from the system's. Not ole32 or
# uxtheme: Wine's own DLLs and the session's processes, started with the program's
# environment, need them and fail without; a missing ole32 takes the program the same way as
# a missing oleacc.
REFUSALS = [(None, True), ("oleacc", False), ("oleaut32", False)]


def refused(prefix, exe_dir, table):
    """The real program file with a DLL it loads when first needed refused to it: a screen
    reader asks for its objects and listens while a complete run is clicked through; the
    window works on, without objects of its own, and closes with exit code 0."""
    rows = json.loads(Path(table).read_text(encoding="utf-8"))["checkpoints"]
    end_screen = next(r["screen"] for r in rows if r["name"] == "after step 170")
    failed = 0
    for dll, ours in REFUSALS:
        failures = []
        what = "%s refused" % dll if dll else "nothing refused"
        with Display() as display:
            env = environment(prefix, display.name)
            if dll:
                env["WINEDLLOVERRIDES"] += ";%s=d" % dll
            with started(prefix, env, str(Path(exe_dir) / "array-loops.exe")) as app:
                # Generous: a busy machine may take a minute or more to start Wine.
                deadline = time.monotonic() + 240
                while (find_window(display.name) is None and app.poll() is None and
                       time.monotonic() < deadline):
                    time.sleep(0.2)
                if app.poll() is not None:
                    failures.append("the program ended with %d at start" % app.returncode)
                else:
                    result = run_wine(prefix, display.name,
                                      [str(Path(exe_dir) / "window_driver.exe"), "remote",
                                       "listening"], timeout=300)
                    lines = [l for l in result.stdout.decode("utf-8").splitlines() if l.strip()]
                    seen = json.loads(lines[-1]) if lines and lines[-1].startswith("{") else None
                    if seen is None:
                        failures.append("the remote run said: %s" % "\n".join(lines))
                    else:
                        if seen["clicks"] != 91 or not seen["start"]:
                            failures.append("a complete run took %d clicks on Next" %
                                            seen["clicks"])
                        if seen["screen"] != end_screen:
                            failures.append("the screen after the run: %r" % seen["screen"])
                        for key, want in (("ours", "its own objects"),
                                          ("liveRegion", "its live region")):
                            if seen[key] != ours:
                                failures.append("the window has %s%s" % (
                                    "" if seen[key] else "not ", want))
                    wait_for_exit(app, failures)
        for failure in failures:
            print("FAIL %s: %s" % (what, failure))
        if not failures:
            print("ok %s: a complete run, %s, closed with exit code 0" % (
                what, "the window's own objects" if ours else "no objects of the window's own"))
        failed += bool(failures)
    return 1 if failed else 0


def contrast(prefix, exe_dir, table, shots):
    """The window in High Contrast Black and White (high_contrast.py): each scheme's colours
    in the registry before the program starts, its high-contrast question answered "on" by
    high_contrast_launcher.exe, a screenshot of each in SHOT_DIR, every text and state read."""
    import high_contrast
    from PIL import Image
    rows = json.loads(Path(table).read_text(encoding="utf-8"))["checkpoints"]
    moment = next(r for r in rows if r["name"] == high_contrast.MOMENT)
    shots = Path(shots)
    shots.mkdir(parents=True, exist_ok=True)
    failures = []
    for scheme in high_contrast.SCHEMES:
        colours = prefix / ("high-contrast-%s.reg" % scheme)
        colours.write_text(high_contrast.registry_file(scheme), encoding="utf-8")
        run_wine(prefix, None, ["regedit", "/S", windows_path(colours)], timeout=120)
        stop_server(prefix)
        with Display() as display:
            launcher = subprocess.Popen(
                [wine_binary(), str(Path(exe_dir) / "high_contrast_launcher.exe"),
                 windows_path(Path(exe_dir) / "array-loops.exe"), str(moment["nextClicks"])],
                env=environment(prefix, display.name), stdin=subprocess.PIPE,
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            try:
                # The sample at its moment, the third tab with a refused text, a learner's
                # program at a read, a written and an unmarked cell.
                views = (("", lambda image, places: high_contrast.check(
                              image, places, moment, scheme)),
                         ("-page", lambda image, places: high_contrast.check_texts(
                              high_contrast.read_page(image, places), scheme)),
                         ("-own", lambda image, places: high_contrast.check_texts(
                              high_contrast.read_own(image, places), scheme)))
                for k, (part, read) in enumerate(views):
                    if k > 0:
                        launcher.stdin.write(b"more\n")
                        launcher.stdin.flush()
                    places = None
                    for line in iter(launcher.stdout.readline, b""):
                        text = line.decode("utf-8", "replace").strip()
                        if text.startswith("{"):
                            places = json.loads(text)
                            break
                        print(text, flush=True)
                    if places is None:
                        failures.append("%s%s: the launcher gave no places" % (scheme, part))
                        break
                    shot = high_contrast.shot_name(shots, scheme, part)
                    # Painted: two screenshots in a row alike, or a generous time gone.
                    previous, deadline = None, time.monotonic() + 60
                    while True:
                        subprocess.run(["import", "-display", display.name, "-window", "root",
                                        str(shot)], check=True)
                        data = shot.read_bytes()
                        if data == previous or time.monotonic() > deadline:
                            break
                        previous = data
                        time.sleep(0.5)
                    image = Image.open(shot).convert("RGB")
                    found, notes = read(image, places)
                    for note in notes:
                        print("note %s%s: %s" % (scheme, part, note))
                    failures += ["%s%s: %s" % (scheme, part, f) for f in found]
                    print("note screenshot %s" % shot, flush=True)
            finally:
                try:
                    out, _ = launcher.communicate(b"\n", timeout=120)
                    print(out.decode("utf-8", "replace").strip(), flush=True)
                except subprocess.TimeoutExpired:
                    launcher.kill()
                    failures.append("%s: the program did not close" % scheme)
                stop_server(prefix)
    for failure in failures:
        print("FAIL " + failure)
    if not failures:
        print("ok High Contrast Black and White, the sample, the third tab and a learner's "
              "cells: every text at least 4.5 : 1, the system's colours only, every state its "
              "own look")
    return 1 if failures else 0


def small(prefix, exe_dir, layout_table, checkpoint_table, screen, shots=None):
    """The window on a small screen, with the frame Wine draws itself: fitted, centred, laid
    out by one factor, a complete run, and the real program's whole window on the screen."""
    global TASK_BAR
    TASK_BAR = 40  # Windows 10's at 100 %
    screen = screen if screen.count("x") == 2 else screen + "x24"
    set_managed(prefix, False)
    try:
        failed = layout(prefix, exe_dir, layout_table, "96", screen)
        failed |= checkpoints(prefix, exe_dir, checkpoint_table, screen)
        if shots:
            failed |= program(prefix, exe_dir, checkpoint_table, shots, screen, framed=True)
    finally:
        set_managed(prefix, True)
    return failed


def windows_path(path):
    return "Z:" + str(Path(path).resolve()).replace("/", "\\")


def msi_property(msi, name):
    table = subprocess.run(["msiinfo", "export", str(msi), "Property"], capture_output=True,
                           text=True, check=True).stdout
    for line in table.splitlines():
        key, _, value = line.partition("\t")
        if key == name:
            return value.rstrip("\r")
    return None


def msi_info(msi, version, upgrade_code, name, publisher):
    """What msiinfo reads in the package: its name, version, publisher, upgrade code, and
    that it installs for every user of the machine."""
    failures = []
    for key, wanted in (("ProductName", name), ("ProductVersion", version),
                        ("Manufacturer", publisher), ("UpgradeCode", "{%s}" % upgrade_code),
                        ("ALLUSERS", "1")):
        got = msi_property(msi, key)
        print("note %s: %s" % (key, got))
        if got != wanted:
            failures.append("%s is %r, expected %r" % (key, got, wanted))
    if msi_property(msi, "MSIINSTALLPERUSER") is not None:
        failures.append("the package asks to install for one user")
    summary = subprocess.run(["msiinfo", "suminfo", str(msi)], capture_output=True, text=True,
                             check=True).stdout
    print(summary.strip())
    # The word count, which msiinfo calls Source: bit 3 set would let the package install
    # without administrator rights, for one user.
    words = [int(l.split()[1]) for l in summary.splitlines() if l.startswith("Source:")]
    if len(words) != 1 or words[0] & 8:
        failures.append("the word count %s asks for no elevation" % words)
    upgrade = subprocess.run(["msiinfo", "export", str(msi), "Upgrade"], capture_output=True,
                             text=True, check=True).stdout
    if upgrade_code.upper() not in upgrade.upper():
        failures.append("no upgrade of earlier versions by the upgrade code: %s" % upgrade)
    tables = subprocess.run(["msiinfo", "tables", str(msi)], capture_output=True, text=True,
                            check=True).stdout.split()
    # Nothing else on the machine: no service, no registry value, no custom action.
    for table_name in ("ServiceInstall", "Registry", "CustomAction", "Environment", "IniFile"):
        if table_name in tables:
            rows = subprocess.run(["msiinfo", "export", str(msi), table_name],
                                  capture_output=True, text=True).stdout.splitlines()[3:]
            if any(r.strip() for r in rows):
                failures.append("the package writes to the %s table: %s" % (table_name, rows))
    for failure in failures:
        print("FAIL " + failure)
    print("ok the package: per machine, word count %s" % words if not failures
          else "%d failures" % len(failures))
    return 1 if failures else 0


def tree(prefix):
    """Every file and folder of the prefix's drive C, but Windows' own and the temporary ones."""
    drive = Path(prefix) / "drive_c"
    return {str(p.relative_to(drive)) for p in drive.rglob("*")
            if not str(p.relative_to(drive)).lower().startswith(("windows", "users/root/temp"))
            and "/temp/" not in str(p).lower()}


def registry_keys(prefix):
    keys = set()
    for hive in ("system.reg", "user.reg"):
        for line in (Path(prefix) / hive).read_text(encoding="ascii", errors="replace").splitlines():
            if line.startswith("["):
                keys.add(hive + " " + line.split("]")[0] + "]")
    return keys


def uninstall_entry(prefix, product_code, view=()):
    """The values of the product's entry in the list of installed programs, or None. `view`
    ["/reg:32"]: the 32-bit registry of a 64-bit Windows, where a 32-bit package's entry is."""
    out = Path(prefix) / "drive_c" / "uninstall-entry.reg"
    result = run_wine(prefix, None, ["reg", "export",
                                     r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
                                     "\\" + product_code, "C:\\uninstall-entry.reg", "/y"] +
                      list(view), timeout=120)
    if result.returncode != 0 or not out.exists():
        return None
    text = out.read_bytes().decode("utf-16")
    out.unlink()
    values = {}
    for line in text.splitlines():
        if line.startswith('"') and '"="' in line:
            key, _, value = line.partition('"="')
            values[key.strip('"')] = value.rstrip('"')
    return values


def msi(prefix, exe_dir, table, name, publisher, version, prefix_arch=None):
    """The package for school IT: a silent install into a fresh prefix, what it installs, the
    installed program's window, and a silent uninstall that leaves nothing behind.
    `prefix_arch` "win64": a 64-bit prefix, as a 64-bit Windows, for the 32-bit package."""
    global ARCH
    program_kind = ARCH
    if prefix_arch:
        ARCH = prefix_arch
    prefix = Path(prefix)
    package = Path(exe_dir) / "array-loops.msi"
    product_code = msi_property(package, "ProductCode")
    if product_code is None:
        sys.exit("%s has no product code" % package)
    shutil.rmtree(prefix, ignore_errors=True)
    prepare(prefix)
    # The state of the machine before, once the first start of Wine has settled.
    stop_server(prefix)
    files_before, keys_before = tree(prefix), registry_keys(prefix)
    failures = []
    result = run_wine(prefix, None, ["msiexec", "/i", windows_path(package), "/qn"], timeout=300)
    stop_server(prefix)
    if result.returncode != 0:
        sys.exit("msiexec /i ended with %d" % result.returncode)
    drive = prefix / "drive_c"
    # The 32-bit prefix, like a 32-bit Windows, has one Program Files; on a 64-bit Windows
    # the 32-bit program goes into Program Files (x86).
    program_files = ("Program Files (x86)" if ARCH == "win64" and program_kind == "win32"
                     else "Program Files")
    installed = drive / program_files / "array-loops" / "array-loops.exe"
    new_files = sorted(tree(prefix) - files_before)
    print("note installed: %s" % ", ".join(new_files))
    if not installed.exists() or installed.read_bytes() != (Path(exe_dir) / "array-loops.exe").read_bytes():
        failures.append("the program file is not %s" % installed)
    shortcut_name = name + ".lnk"
    shortcuts = [p for p in new_files if p.endswith(shortcut_name)]
    common = "ProgramData/Microsoft/Windows/Start Menu/Programs/" + shortcut_name
    # Wine puts the shortcut of a package for every user into the installing user's Start
    # menu; Windows into the one of all users.
    users = "users/root/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/" + shortcut_name
    if len(shortcuts) != 1 or shortcuts[0] not in (common, users):
        failures.append("the shortcut is not in the Start menu: %s" % shortcuts)
    else:
        link = (drive / shortcuts[0]).read_bytes()
        for part in ("array-loops.exe", "ProgramIcon"):
            if part.encode("utf-16-le") not in link and part.encode() not in link:
                failures.append("the shortcut does not name %s" % part)
        icon = drive / "windows" / "Installer" / product_code / "ProgramIcon"
        if not icon.exists() or icon.read_bytes()[:4] != b"\0\0\1\0":
            failures.append("the shortcut's icon %s is missing" % icon)
    expected_new = {program_files + "/array-loops",
                    program_files + "/array-loops/array-loops.exe"}
    stray = [p for p in new_files if p not in expected_new and p not in shortcuts]
    if stray:
        failures.append("installed besides: %s" % stray)
    view = ["/reg:32"] if ARCH == "win64" and program_kind == "win32" else []
    entry = uninstall_entry(prefix, product_code, view)
    print("note uninstall entry: %s" % entry)
    if entry is None:
        failures.append("no entry in the list of installed programs")
    else:
        for key, wanted in (("DisplayName", name), ("DisplayVersion", version),
                            ("Publisher", publisher)):
            if entry.get(key) != wanted:
                failures.append("the entry's %s is %r" % (key, entry.get(key)))
    stop_server(prefix)
    # The installed program, started as the Start menu would, opens its window.
    if ARCH != program_kind:
        print("skip starting the installed %s program: this machine's kernel runs no 32-bit "
              "programs" % program_kind)
    elif installed.exists():
        failures += ["installed program: " + f for f in program_failures(
            prefix, exe_dir, table, prefix.parent / "msi-screenshot",
            "C:\\Program Files\\array-loops\\array-loops.exe")]
    result = run_wine(prefix, None, ["msiexec", "/x", product_code, "/qn"], timeout=300)
    stop_server(prefix)
    if result.returncode != 0:
        failures.append("msiexec /x ended with %d" % result.returncode)
    left_files = sorted(tree(prefix) - files_before)
    # Windows Installer keeps the empty folders of its own bookkeeping; nothing else may stay.
    own = ("\\Features]", "\\Products]", "\\UpgradeCodes]", "\\Components]")
    # A 64-bit prefix makes the 32-bit registry's list of installed programs with the first
    # entry; a 64-bit Windows has it from the start.
    wow64_list = "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall]"
    left_keys = sorted(k for k in registry_keys(prefix) - keys_before
                       if ("\\Installer\\" not in k or not k.endswith(own)) and
                       not (view and k.endswith(wow64_list)))
    if left_files:
        failures.append("left behind after uninstalling: %s" % left_files)
    if left_keys or uninstall_entry(prefix, product_code, view) is not None:
        failures.append("registry keys left behind: %s" % left_keys)
    for failure in failures:
        print("FAIL " + failure)
    if not failures:
        print("ok the package: installed silently%s, uninstalled silently, nothing left" % (
            ", opened" if ARCH == program_kind else " into %s" % program_files))
    return 1 if failures else 0


def program_failures(prefix, exe_dir, table, shots, exe):
    return [] if program(prefix, exe_dir, table, shots, exe=exe) == 0 else ["see above"]


def pacing(prefix, exe_dir, ticks):
    _, lines = driver(prefix, exe_dir, ["pacing", str(ticks)], timeout=60 + 2 * int(ticks))
    print("\n".join(lines))
    return 0


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    prefix, mode, rest = Path(sys.argv[1]).resolve(), sys.argv[2], sys.argv[3:]
    global ARCH
    if mode == "msiinfo":
        return msi_info(*rest)
    if mode == "loader32":
        print(loader32(*rest))
        return 0
    if mode == "skip":
        print("skipped: " + " ".join(rest))
        return SKIPPED
    if rest:
        ARCH = program_arch(rest[0])
    if mode == "prepare":
        prepare(prefix)
        return 0
    if mode != "msi" and not (prefix / "system.reg").exists():
        prepare(prefix)
    if mode == "checkpoints":
        return checkpoints(prefix, *rest)
    if mode == "scenarios":
        return scenarios(prefix, *rest)
    if mode == "own":
        return own(prefix, *rest)
    if mode == "layout":
        return layout(prefix, *rest)
    if mode == "program":
        return program(prefix, *rest)
    if mode == "listen":
        return listen(prefix, *rest)
    if mode == "refused":
        return refused(prefix, *rest)
    if mode == "msi":
        return msi(prefix, *rest)
    if mode == "msiinfo":
        return msi_info(*rest)
    if mode == "small":
        return small(prefix, *rest)
    if mode == "contrast":
        return contrast(prefix, *rest)
    if mode == "pacing":
        return pacing(prefix, *rest)
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main())
