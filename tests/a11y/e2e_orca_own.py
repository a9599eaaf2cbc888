#!/usr/bin/python3
"""A learner's own program in the window, as the real Orca speaks it or shows it in braille.

    e2e_orca_own.py [--braille] -- <command line of the window...>

Starts a private desktop with Orca (orca_harness.py): with speech, or with its speech off and
braille on brltty's Virtual driver. The program goes into the box of the third tab through
its editable text and «Показать» is pressed through its action, as a reader's client may;
then the learner steps it with Space alone. After each key it checks what Orca said (or put
on the display): the focus, and the step's own words first (a written cell and its value, a
test's outcome, a loop's end), or the end message. Last, a text with an error: its message is
said, or flashed, at once.
"""

import argparse
import os
import re
import subprocess
import sys

from checks import Checks
from e2e_orca import END_MESSAGE, TITLE, outcome
from orca_harness import BrailleSession, OrcaSession, SessionError

HERE = os.path.dirname(os.path.abspath(__file__))

PROGRAM = ("{ Задание: чему будут равны элементы массива A? }\n"
           "var\n"
           "  i: integer;\n"
           "  A: array[1..4] of integer = (1, 9, 8, 2);\n"
           "begin\n"
           "  A[2] := 5;\n"
           "  for i := 3 to 3 do\n"
           "    if A[i] > A[i + 1] then\n"
           "      A[i] := A[i] - 1;\n"
           "end.\n")
WRONG = "var x: integer;\nbegin\n  x := ;\nend.\n"
WRONG_MESSAGE = ("Строка 3, позиция 8: ожидалось число, имя переменной или «(», найдено «;»")

# (what, the button the focus moves to or None, the words the step begins with, or the end
# message); every key is Space.
PRESSES = [
    ("Space on Start: a written cell", "Next", "A[2] равно 5"),
    ("Space on Next: the loop's counter", None, "i равно 3"),
    ("Space on Next: a test that holds", None, "A[3] > A[4]: да"),
    ("Space on Next: the element written", None, "A[3] равно 7"),
    ("Space on Next: the loop's end", None, re.compile(r"^i \S+ 3: нет, цикл окончен")),
    ("Space on Next: the end of the run", "Start", END_MESSAGE),
]
READY = "Своя программа готова"
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*\[?\{.*\}\]?\s*$")


def put_program(text):
    """Inside the session: the third tab, the text in the box, «Показать» pressed."""
    import pyatspi
    from e2e_screen_reader import find, pump, text_of

    desktop = pyatspi.Registry.getDesktop(0)
    app = next(a for a in desktop if a is not None and a.name == "array-loops")
    tab = find(app, pyatspi.ROLE_PAGE_TAB, "Своя программа")
    action = tab.queryAction()
    action.doAction([action.getName(k) for k in range(action.nActions)].index("Press"))
    box = None

    def shown():
        nonlocal box
        box = pyatspi.findDescendant(app, lambda a: a is not None and
                                     a.getRole() == pyatspi.ROLE_TEXT and
                                     a.name == "Текст программы" and
                                     a.getState().contains(pyatspi.STATE_SHOWING))
        return box is not None

    if not pump(20, shown):
        raise RuntimeError("the third tab shows no box")
    box.queryEditableText().setTextContents(text)
    if not pump(20, lambda: text_of(box) == text):
        raise RuntimeError("the box did not take the text")
    button = find(app, pyatspi.ROLE_PUSH_BUTTON, "Показать")
    action = button.queryAction()
    action.doAction([action.getName(k) for k in range(action.nActions)].index("Press"))


def put(session, text):
    done = subprocess.run([sys.executable, os.path.abspath(__file__), "--put", text],
                          env=dict(session.env, PYTHONDONTWRITEBYTECODE="1"), cwd=HERE,
                          capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=120)
    if done.returncode != 0:
        raise SessionError("putting the program in the box: " + done.stderr[-2000:])


def begins(text, words):
    if isinstance(words, re.Pattern):
        return bool(words.search(text))
    return text.startswith(words)


class Listener:
    """What one press gave: spoken (speech) or flashed (braille), as lines."""

    def __init__(self, session, braille):
        self.session = session
        self.braille = braille

    def mark(self):
        return (self.session.mark(), self.session.display_mark() if self.braille else None)

    def lines(self, mark):
        if self.braille:
            return self.session.braille_lines_since(mark[0])
        # What flat review speaks Orca logs with its voice's settings in a list, which the
        # harness's pattern passes over.
        return [found.group(1) for found in map(SPOKEN.search, self.session.log_lines()[mark[0]:])
                if found]

    def wait(self, mark, done, seconds=20):
        if self.braille:
            self.session.await_display(mark[1], lambda _: done(self.lines(mark)),
                                       seconds=seconds, settle=1.0)
        else:
            self.session.await_speech(mark[0], lambda _: done(self.lines(mark)),
                                      seconds=seconds)
        return self.lines(mark)


def focus_on(lines, button):
    return any(line.startswith(button + " push button") for line in lines)


def run(argv, braille):
    checks = Checks()
    kind = BrailleSession if braille else OrcaSession
    with kind() as session:
        program = session.launch(argv, env={"QT_QPA_PLATFORM": "xcb"})
        listener = Listener(session, braille)
        mark = listener.mark()
        try:
            session.focus_window("^" + re.escape(TITLE) + "$", seconds=40)
        except SessionError as error:
            checks.expect(False, "the window shows", str(error))
            return checks
        listener.wait(mark, lambda lines: focus_on(lines, "Start"), seconds=40)

        # The tab, the box and «Показать» through their actions leave the focus on Start.
        mark = listener.mark()
        put(session, PROGRAM)
        heard = listener.wait(mark, lambda lines: any(READY in line for line in lines))
        print("info shown, Orca's lines: %r" % heard, flush=True)
        checks.expect(any(line.startswith(READY) for line in heard),
                      "«Показать»: Orca %s that the program is ready for Start" % (
                          "flashes" if braille else "says"), repr(heard))

        for k, (what, focus, words) in enumerate(PRESSES, start=1):
            mark = listener.mark()
            session.key("space")

            def told(lines):
                return ((focus is None or focus_on(lines, focus)) and
                        any(begins(line.strip(), words) for line in lines))

            heard = listener.wait(mark, told)
            print("info %s, Orca's lines: %r" % (what, heard), flush=True)
            if focus is not None:
                checks.expect(focus_on(heard, focus), "%s: the focus on %s" % (what, focus),
                              repr(heard))
            said = [line for line in heard if begins(line.strip(), words)]
            checks.expect(len(said) == 1, "%s: Orca %s %r once" % (
                what, "flashes" if braille else "says", getattr(words, "pattern", words)),
                repr(heard))
            if words == END_MESSAGE:
                others = [line for line in heard
                          if not focus_on([line], "Start") and line.strip() != END_MESSAGE and
                          line.strip() not in ("space", "")]
                checks.expect(not others, what + ": the end message alone", repr(others))

        mark = listener.mark()
        put(session, WRONG)
        heard = listener.wait(mark, lambda lines: any(WRONG_MESSAGE in line for line in lines))
        print("info an error, Orca's lines: %r" % heard, flush=True)
        checks.expect(any(WRONG_MESSAGE in line for line in heard),
                      "an error: Orca %s its message at once" % (
                          "flashes" if braille else "says"), repr(heard))
        checks.expect(program.poll() is None, "the program is still running")
    return checks


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--put":
        put_program(sys.argv[2])
        return 0
    parser = argparse.ArgumentParser()
    parser.add_argument("--braille", action="store_true")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    return outcome(lambda: run(args.command, args.braille))


if __name__ == "__main__":
    sys.exit(main())
