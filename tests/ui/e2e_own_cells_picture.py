#!/usr/bin/python3
"""A large memory of a learner's own program in the window, judged by a screenshot.

Run inside atspi_session.sh, which provides the display and the buses:
    atspi_session.sh /usr/bin/python3 e2e_own_cells_picture.py <array-loops> <folder>
Shows a 100-element array and a 10 x 10 grid from the third tab, steps each to a moment with
a read, a written and unmarked cells, and takes a screenshot. Every cell's place comes from
its accessible object, its mark from its words: each cell must lie inside the window, apart
from every other, and show ink on its face; cells of one mark share a face and the three marks
differ. The screenshots stay in the folder for a look afterwards.
"""

import os
import subprocess
import sys

import pyatspi
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "a11y"))
from checks import Checks  # noqa: E402
from e2e_own_program import GRID, HUNDRED, notices_of, open_tab, show, step  # noqa: E402
from e2e_screen_reader import can_press, find, find_application, pump, text_of  # noqa: E402

MARKS = ("не используется", "чтение", "запись")
# Ink stands this far from the face in at least one channel.
INK = 96


def cells_of(app, names):
    found = {}
    for node in pyatspi.findAllDescendants(app, lambda a: a is not None and
                                           a.name in names and
                                           a.getState().contains(pyatspi.STATE_SHOWING)):
        found.setdefault(node.name, node)
    return found


def face(picture, box):
    """The commonest colour inside the cell's frame."""
    x, y, w, h = box
    inner = picture.crop((x + 2, y + 2, x + w - 2, y + h - 2))
    return max(inner.getcolors(w * h), key=lambda c: c[0])[1]


def has_ink(picture, box, colour):
    x, y, w, h = box
    inner = picture.crop((x + 2, y + 2, x + w - 2, y + h - 2))
    return any(max(abs(a - b) for a, b in zip(pixel, colour)) >= INK
               for _, pixel in inner.getcolors(w * h))


def judge(checks, app, what, names, folder, shot):
    window = app[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    path = os.path.join(folder, shot)
    subprocess.run(["import", "-window", "root", "-depth", "8", path], check=True,
                   stdin=subprocess.DEVNULL)
    picture = Image.open(path).convert("RGB")
    cells = cells_of(app, set(names))
    checks.equal(sorted(cells), sorted(names), what + ": every cell is shown")
    boxes, faces = {}, {mark: set() for mark in MARKS}
    for name, cell in cells.items():
        box = tuple(cell.queryComponent().getExtents(pyatspi.DESKTOP_COORDS))
        boxes[name] = box
        mark = next((m for m in MARKS if text_of(cell).endswith(" " + m)), None)
        colour = face(picture, box)
        if mark:
            faces[mark].add(colour)
        checks.expect(has_ink(picture, box, colour), what + ": %s shows its value" % name)
    inside = [n for n, (x, y, w, h) in boxes.items()
              if not (x >= window.x and y >= window.y and x + w <= window.x + window.width and
                      y + h <= window.y + window.height and w >= 12 and h >= 12)]
    checks.equal(inside, [], what + ": every cell inside the window, at a readable size")
    # Neighbours share a frame line at most.
    overlapping = []
    ordered = sorted(boxes.items(), key=lambda item: item[1])
    for k, (a, (ax, ay, aw, ah)) in enumerate(ordered):
        for b, (bx, by, bw, bh) in ordered[k + 1:]:
            if bx >= ax + aw:
                break
            if min(ax + aw, bx + bw) - max(ax, bx) > 2 and min(ay + ah, by + bh) - max(ay, by) > 2:
                overlapping.append((a, b))
    checks.equal(overlapping, [], what + ": no cell covers another")
    for mark in MARKS:
        checks.equal(len(faces[mark]), 1, what + ": the cells marked %r share one face" % mark)
    distinct = {colour for colours in faces.values() for colour in colours}
    checks.equal(len(distinct), len(MARKS), what + ": the three marks differ")
    print("info %s: faces %r" % (what, faces), flush=True)


def main():
    exe, folder = sys.argv[1], sys.argv[2]
    os.makedirs(folder, exist_ok=True)
    checks = Checks()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([exe], env=env, stdin=subprocess.DEVNULL)
    try:
        app = find_application(program)
        hundred = ["i"] + ["A[%d]" % k for k in range(1, 101)]
        grid = ["i", "j"] + ["B[%d,%d]" % (r, c) for r in range(1, 11) for c in range(1, 11)]
        # Start enters the loops; the Nexts after it read the counters and write the first
        # element, the others unmarked.
        for what, text, names, nexts, shot in (("100 elements", HUNDRED, hundred, 1, "hundred.png"),
                                               ("10 x 10 grid", GRID, grid, 2, "grid.png")):
            checks.expect(open_tab(app), what + ": the third tab shows the box")
            checks.expect(show(app, text), what + ": the box takes the text")
            buttons = {n: find(app, pyatspi.ROLE_PUSH_BUTTON, n) for n in ("Start", "Next")}
            notices = notices_of(app)
            checks.expect(pump(10, lambda: can_press(buttons["Start"])), what + ": ready")
            checks.expect(step(buttons["Start"], notices), what + ": Start took")
            for _ in range(nexts):
                checks.expect(step(buttons["Next"], notices), what + ": Next took")
            judge(checks, app, what, names, folder, shot)
    except Exception as error:  # a missing object or a dead program ends the test, reported
        import traceback
        traceback.print_exc()
        checks.expect(False, "the conversation with the program", repr(error))
    finally:
        program.terminate()
        try:
            program.wait(5)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()
    return checks.exit_code()


if __name__ == "__main__":
    sys.exit(main())
