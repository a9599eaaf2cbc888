#!/usr/bin/python3
"""The built program closed the way a window manager closes it, right after a tick.

    e2e_close_while_stepping.py <array-loops executable> <folder for the screenshots>
On its own virtual X display the program is started, Auto is clicked, and as soon as the
first tick has moved the highlight from line 6 to line 7 the window is asked to close with
WM_DELETE_WINDOW. The program must end by itself with exit code 0 and print nothing: in a
sanitizer build that includes no leak report.
"""

import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
import e2e_screenshot as plain  # noqa: E402  (the screenshot test's helpers and places)

BB_AUTO_CENTRE = (249 + 40, 536 + 1 + 20)
# Lines the environment of a bare virtual display makes Qt print; not the program's own.
HARMLESS = ("QStandardPaths: XDG_RUNTIME_DIR not set",)


def main():
    exe, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    server, display = plain.start_xvfb(plain.SCREEN)
    os.environ["DISPLAY"] = display
    os.environ.pop("QT_QPA_PLATFORM", None)
    checks = plain.Checks()
    program = subprocess.Popen([exe], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.PIPE, text=True)
    output = ""
    try:
        window, wx, wy = plain.find_window(program)
        ox, oy = wx + plain.PAGE[0], wy + plain.PAGE[1]

        def row_background(shot, line):
            return shot.at(ox + plain.CODE_PANEL[0] + 330,
                           oy + plain.CODE_PANEL[1] + (line - 1) * plain.ROW_HEIGHT + plain.ROW_HEIGHT // 2)

        deadline = time.monotonic() + 20
        shot = plain.screenshot(folder, "idle")
        while row_background(shot, 15) != plain.WHITE and time.monotonic() < deadline:
            time.sleep(0.1)
            shot = plain.screenshot(folder, "idle")
        plain.run("xdotool", "mousemove", "--sync", str(ox + BB_AUTO_CENTRE[0]), str(oy + BB_AUTO_CENTRE[1]))
        plain.run("xdotool", "click", "1")

        deadline = time.monotonic() + 20
        while row_background(shot, 7) != plain.YELLOW and time.monotonic() < deadline:
            time.sleep(0.05)
            shot = plain.screenshot(folder, "stepping")
        checks.expect(row_background(shot, 7) == plain.YELLOW, "the first tick stepped to line 7")
        plain.close_window(window)
        try:
            code = program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            code = None
        checks.expect(code == 0, "the program ends with exit code 0 (got %s)" % code)
    finally:
        if program.poll() is None:
            program.kill()
        out, err = program.communicate()
        output = out + err
        server.terminate()
        server.wait()
    printed = [line for line in output.splitlines() if line and not line.startswith(HARMLESS)]
    checks.expect(not printed, "nothing printed, no leak report (%d lines)" % len(printed))
    if printed:
        print("\n".join(printed[:60]))
    return checks.verdict()


if __name__ == "__main__":
    sys.exit(main())
