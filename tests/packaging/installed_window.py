#!/usr/bin/python3
"""The program as the Debian package installs it, started from its installed path on an X
display of its own: its window must appear, titled and at its size, and the program must still
run when it is there.

    installed_window.py <installed usr/bin/array-loops>
"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from x_display import start_xvfb, stop  # noqa: E402

TITLE = "Одномерные массивы. Циклы со счетчиком. ЕГЭ 2011."
CLIENT = ("1056", "606")
# Generous: a busy machine starts Qt slowly, but the window must come.
LIMIT = 120


def window_of(program):
    """The program's window, titled and at its size, once it is there."""
    deadline = time.monotonic() + LIMIT
    seen = []
    while time.monotonic() < deadline:
        if program.poll() is not None:
            return None, "the program ended with %d before its window appeared" % program.returncode
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE],
                               capture_output=True, text=True)
        for window in found.stdout.split():
            geometry = dict(line.partition("=")[::2] for line in subprocess.run(
                ["xdotool", "getwindowgeometry", "--shell", window],
                capture_output=True, text=True).stdout.splitlines())
            seen.append((geometry.get("WIDTH"), geometry.get("HEIGHT")))
            if (geometry.get("WIDTH"), geometry.get("HEIGHT")) == CLIENT:
                return window, None
        time.sleep(0.2)
    return None, "no window titled %r of %sx%s appeared in %d s; seen %r" % (
        TITLE, CLIENT[0], CLIENT[1], LIMIT, seen[-3:])


def main():
    exe = sys.argv[1]
    try:
        server, display = start_xvfb("1280x1024x24")
    except RuntimeError as error:
        sys.exit("FAIL %s" % error)
    env = dict(os.environ, DISPLAY=display)
    for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    program = subprocess.Popen([exe], stdin=subprocess.DEVNULL, env=env)
    os.environ["DISPLAY"] = display
    try:
        window, failure = window_of(program)
        if window is None:
            print("FAIL " + failure)
            return 1
        if program.poll() is not None:
            print("FAIL the program ended with %d once its window was there" % program.returncode)
            return 1
        print("ok the installed %s shows its window %s" % (exe, window))
        return 0
    finally:
        stop(program, server, grace=30)


if __name__ == "__main__":
    sys.exit(main())
