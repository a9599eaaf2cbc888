#!/usr/bin/python3
"""A learner's own program in the built window, as a screen reader drives it, over AT-SPI.

Run inside atspi_session.sh, which provides the display and the buses:
    atspi_session.sh /usr/bin/python3 e2e_own_program.py <array-loops> <lang_run> <corpus run
        folder> <folder for the screenshots>
It opens the third tab, picks a ready program from the list with real keys, types programs
into the box through its editable text, shows them and steps them to their end with the
buttons' actions. The cells and the screen are compared with the core's run that lang_run
prints, which the corpus proves equal to Free Pascal's. A text with an error puts its message
under the box and the caret at its place; a run-time error stops the run at its step with its
message. Screenshots of a large memory stay in the folder for a look afterwards.
"""

import json
import os
import subprocess
import sys
import tempfile

import pyatspi

from checks import Checks
from e2e_screen_reader import (can_press, find, find_application, fresh, has_focus, press, pump,
                               text_of, xdotool)

END_MESSAGE = "Программа закончена..."
BOX = "Текст программы"
TITLE = "Одномерные массивы. Циклы со счетчиком. ЕГЭ 2011."

HUNDRED = ("program hundred;\nvar\n  i: integer;\n  A: array[1..100] of integer;\nbegin\n"
           "  for i := 1 to 100 do\n    A[i] := i * 7 mod 100 - 50;\n  write(A[100]);\nend.\n")
GRID = ("program grid;\nvar\n  i, j: integer;\n  B: array[1..10, 1..10] of integer;\nbegin\n"
        "  for i := 1 to 10 do\n    for j := 1 to 10 do\n      B[i, j] := i * j;\n"
        "  writeln(B[10, 10]);\nend.\n")
TYPED = ("var\n  k, s: integer;\n  A: array[0..5] of integer;\nbegin\n  s := 0;\n"
         "  for k := 0 to 5 do\n  begin\n    A[k] := k * k;\n    if A[k] mod 2 = 0 then\n"
         "      s := s + A[k]\n  end;\n  writeln('s = ', s);\n  while k > 2 do\n    k := k - 2;\n"
         "  write(k:3)\nend.\n")
# An error after a character beyond the first plane: the caret counts it as one.
WRONG = "var x: integer;\nbegin\n  { \U0001F600 } x := ;\nend.\n"


def core_run(lang_run, text):
    with tempfile.NamedTemporaryFile("w", suffix=".pas", encoding="utf-8", delete=False) as f:
        f.write(text)
    try:
        done = subprocess.run([lang_run, f.name], check=True, capture_output=True, text=True)
    finally:
        os.remove(f.name)
    return json.loads(done.stdout)


def ready_programs(lang_run):
    done = subprocess.run([lang_run, "--ready"], check=True, capture_output=True, text=True)
    return json.loads(done.stdout)


def named(app, names):
    """The shown accessible objects of the given names, in one walk of the tree; the sample's
    cells stay in the tree, hidden, while a program of one's own is shown."""
    found = {}
    wanted = set(names)

    def walk(node, depth=0):
        if node is None or depth > 40:
            return
        if (node.name in wanted and node.name not in found and
                node.getState().contains(pyatspi.STATE_SHOWING)):
            found[node.name] = node
        for child in node:
            walk(child, depth + 1)

    walk(app)
    return found


def screen_rows(output, message):
    """The screen's text after the run as the core adds a row to it: the message in the open
    row that a line break left, which opens the next, or on a row after the last one."""
    rows = output.split("\n")
    if rows[-1] == "" and len(rows) > 1:
        rows[-1] = message
        rows.append("")
    else:
        rows.append(message)
    return "\n".join(rows)


def open_tab(app):
    tab = find(app, pyatspi.ROLE_PAGE_TAB, "Своя программа")
    action = tab.queryAction()
    names = [action.getName(k) for k in range(action.nActions)]
    if "Press" in names:
        action.doAction(names.index("Press"))
    else:
        x, y, w, h = tab.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
    return pump(10, lambda: pyatspi.findDescendant(
        app, lambda a: a is not None and a.getRole() == pyatspi.ROLE_TEXT and a.name == BOX
        and a.getState().contains(pyatspi.STATE_SHOWING)) is not None)


def box_of(app):
    return find(app, pyatspi.ROLE_TEXT, BOX)


def show(app, text):
    """Puts the text in the box through its editable text, as a reader's client may, and
    presses «Показать»; whether the box took the text."""
    box = box_of(app)
    box.queryEditableText().setTextContents(text)
    took = pump(10, lambda: text_of(box) == text)
    press(find(app, pyatspi.ROLE_PUSH_BUTTON, "Показать"))
    return took


def descendants(app, predicate):
    """Every object below the application that the predicate takes, depth first. A child the
    bridge has just let go reads as None while the tree is walked (it happens under load, as a
    step rebuilds a row or a notice): it is passed over, where pyatspi's own walk fails."""
    found = []

    def walk(node, depth=0):
        if depth > 40:
            return
        for child in node:
            if child is None:
                continue
            if predicate(child):
                found.append(child)
            walk(child, depth + 1)

    walk(app)
    return found


def notices_of(app):
    """The labels inside the window's notifications, one announcement each, in turn."""
    found = descendants(app, lambda a: a.getRole() == pyatspi.ROLE_NOTIFICATION)
    return [label for notice in found for label in notice
            if label is not None and label.getRole() == pyatspi.ROLE_LABEL]


def said(notices):
    return [fresh(label).name for label in notices]


def step(button, notices):
    """Presses a button as a reader does and waits for the press to take: its action clicks
    a moment later, and a second action before then makes one click of the two, so the next
    press waits for the button to come up and the step's words to be said."""
    before = said(notices)
    press(button)
    return pump(30, lambda: not fresh(button).getState().contains(pyatspi.STATE_PRESSED) and
                said(notices) != before)


def cell_values(app, names):
    cells = named(app, names)
    return {name: text_of(cells[name]).split(" ")[1] if name in cells else None
            for name in names}


def current_row(app, lines):
    """The number of the listing's current line, or None."""
    for row in descendants(app, lambda a: a.getRole() == pyatspi.ROLE_LABEL and
                           a.name.startswith("Строка ") and ", текущая строка" in a.name and
                           a.getState().contains(pyatspi.STATE_SHOWING)):
        number = row.name[len("Строка "):].split(":")[0]
        if number.isdigit() and int(number) <= lines:
            return int(number)
    return None


def step_to_end(checks, app, run, what, folder=None, shot=None):
    """Start, then Next until the step before the last, each press waited for; the cells and
    the screen then, and after the last step."""
    buttons = {name: find(app, pyatspi.ROLE_PUSH_BUTTON, name) for name in ("Start", "Next")}
    notices = notices_of(app)
    checks.expect(pump(10, lambda: can_press(buttons["Start"])), what + ": ready for Start")
    checks.expect(step(buttons["Start"], notices), what + ": Start took")
    taken = 1
    for _ in range(run["steps"] - 2):
        if not can_press(buttons["Next"]) or not step(buttons["Next"], notices):
            break
        taken += 1
    checks.equal(taken, run["steps"] - 1, what + ": every Next took, up to the last step")
    screen = find(app, pyatspi.ROLE_TEXT, "Экран")
    checks.equal(text_of(screen), run["output"], what + ": the screen before the last step")
    # Every cell of these programs is used, so each shows the value the run leaves.
    wanted = {name: str(value) for name, value in zip(run["cells"], run["final_values"])}
    checks.equal(cell_values(app, run["cells"]), wanted,
                 what + ": every cell holds what the run leaves in it")
    if folder and shot:
        subprocess.run(["import", "-window", "root", os.path.join(folder, shot)], check=True,
                       stdin=subprocess.DEVNULL)
    checks.expect(step(buttons["Next"], notices), what + ": the last Next took")
    checks.expect(pump(10, lambda: can_press(buttons["Start"]) and not can_press(buttons["Next"])),
                  what + ": the run is over")
    checks.equal(text_of(screen), screen_rows(run["output"], END_MESSAGE),
                 what + ": the end message follows what it printed")


def caret_place(box):
    """The caret's line and column (in characters) as a reader finds them: the text before
    the caret in the bridge's own offsets, and the units those offsets count."""
    text = fresh(box).queryText()
    caret = text.caretOffset
    whole = text.getText(0, text.characterCount)
    utf16 = len(whole.encode("utf-16-le")) // 2
    units = "utf-16" if text.characterCount == utf16 != len(whole) else "characters"
    before = text.getText(0, caret)
    return (before.count("\n") + 1, len(before) - before.rfind("\n")), units, caret


def main():
    exe, lang_run, corpus, folder = sys.argv[1:5]
    os.makedirs(folder, exist_ok=True)
    checks = Checks()
    env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    program = subprocess.Popen([exe], env=env, stdin=subprocess.DEVNULL)
    try:
        app = find_application(program)
        # Real keys go to the window that has the X focus.
        window = xdotool("search", "--sync", "--onlyvisible", "--name", TITLE).split()[0]
        xdotool("windowfocus", "--sync", window)
        checks.expect(open_tab(app), "the third tab shows the box")
        ready = ready_programs(lang_run)

        # A ready program, picked from the list with the keyboard as a learner does.
        # Qt's combo box takes no focus through AT-SPI (its actions hold no SetFocus): Tab
        # from the box, as the page's order goes.
        combo = find(app, pyatspi.ROLE_COMBO_BOX, "Готовые программы")
        box = box_of(app)
        box.queryComponent().grabFocus()
        checks.expect(pump(10, lambda: has_focus(box)), "the box takes the focus")
        xdotool("key", "Tab")
        checks.expect(pump(10, lambda: has_focus(combo)), "Tab from the box goes to the list")
        for key, k in (("Down", 0), ("Down", 1), ("Up", 0)):
            xdotool("key", key)
            checks.expect(pump(10, lambda: text_of(box_of(app)) == ready[k]["text"]),
                          "%s in the list puts %r in the box" % (key, ready[k]["title"]))
        checks.expect(has_focus(combo), "the focus stays in the list")
        first = ready[0]
        press(find(app, pyatspi.ROLE_PUSH_BUTTON, "Показать"))
        run = core_run(lang_run, first["text"])
        step_to_end(checks, app, run, "ready program %r" % first["title"])

        # Typed programs, a large memory among them.
        for name, text, shot in (("typed", TYPED, None), ("100 elements", HUNDRED, "hundred.png"),
                                 ("10 x 10 grid", GRID, "grid.png")):
            open_tab(app)
            checks.expect(show(app, text), name + ": the box takes the text")
            run = core_run(lang_run, text)
            step_to_end(checks, app, run, name, folder, shot)
            open_tab(app)
            checks.equal(text_of(box_of(app)), text, name + ": the box keeps the text")

        # An error: the message under the box, said, the caret at its place.
        open_tab(app)
        notices = notices_of(app)
        before = said(notices)
        show(app, WRONG)
        wrong = core_run(lang_run, WRONG)["error"]
        message = pyatspi.findDescendant(app, lambda a: a is not None and
                                         a.getRole() == pyatspi.ROLE_LABEL and
                                         a.name == wrong["message"])
        checks.expect(message is not None and message.getState().contains(pyatspi.STATE_SHOWING),
                      "the message stands under the box", wrong["message"])
        checks.expect(pump(10, lambda: wrong["message"] in set(said(notices)) - set(before)),
                      "the message is said at once", repr(said(notices)))
        box = box_of(app)
        checks.expect(pump(10, lambda: has_focus(box)), "the box has the focus")
        place, units, caret = caret_place(box)
        print("the bridge counts offsets in %s; the caret at %d" % (units, caret))
        checks.equal(place, (wrong["line"], wrong["column"]),
                     "the caret stands where the message says")
        # The bridge gives Qt's offsets, which count UTF-16 units: the emoji before the
        # caret takes two of them.
        prefix = WRONG.split("\n")
        before_caret = "\n".join(prefix[:wrong["line"] - 1] +
                                 [prefix[wrong["line"] - 1][:wrong["column"] - 1]])
        expected = (len(before_caret.encode("utf-16-le")) // 2 if units == "utf-16"
                    else len(before_caret))
        checks.equal(caret, expected, "the caret's offset in the bridge's units (%s)" % units)
        checks.equal(text_of(box), WRONG, "the box keeps the wrong text")

        # A run-time error stops the run at its step, its message on the screen.
        with open(os.path.join(corpus, "error_index_above_high.pas"), encoding="utf-8") as f:
            text = f.read()
        run = core_run(lang_run, text)
        checks.expect(show(app, text), "a faulty program: the box takes the text")
        buttons = {name: find(app, pyatspi.ROLE_PUSH_BUTTON, name) for name in ("Start", "Next")}
        notices = notices_of(app)
        checks.expect(pump(10, lambda: can_press(buttons["Start"])), "a faulty program is ready")
        checks.expect(step(buttons["Start"], notices), "a faulty program: Start took")
        taken = 1
        while can_press(buttons["Next"]) and taken <= run["steps"] + 2:
            if not step(buttons["Next"], notices):
                break
            taken += 1
        checks.equal(taken, run["steps"], "a faulty program: every Next took, up to its error")
        screen = find(app, pyatspi.ROLE_TEXT, "Экран")
        checks.expect(text_of(screen).rstrip("\n").endswith(run["message"]),
                      "a run-time error ends the screen with its message", repr(text_of(screen)))
        checks.expect(text_of(screen).startswith(run["output"]),
                      "what it printed before its error stays on the screen")
        checks.expect(run["message"] in said(notices), "the run-time error is said",
                      repr(said(notices)))
        checks.expect(can_press(buttons["Start"]) and not can_press(buttons["Next"]),
                      "the run stopped at its error")
        error_line = int(run["message"].split(":")[0].split()[-1])
        checks.equal(current_row(app, run["lines"]), error_line,
                     "the line of the error stays the current line")
        wanted = {name: str(value) for name, value in zip(run["cells"], run["final_values"])}
        checks.equal(cell_values(app, run["cells"]), wanted,
                     "the cells keep the values of the step of the error")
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
