#!/usr/bin/python3
"""What a learner who reads braille finds on a display of 40 cells, key press by key press.

    e2e_orca_braille.py -- <command line of the window...>
    e2e_orca_braille.py --browser chromium|firefox PAGE

Starts a private desktop with the real Orca, its speech off and its braille on brltty's
Virtual driver (orca_harness.BrailleSession), and the window or the page in a browser. The
keys: Tab, Shift+Tab, Space on Start, Space on Next four times, Tab, Space on Stop, then Start
and Next once more. After each key it reads what Orca put on the display (its log, whole)
and what the 40 cells showed (the driver's socket): the button the focus moved to, and the
step's words as Orca flashes them, the same words the speech tests expect (e2e_orca.py), or
the end message. Then it reviews the window as a braille reader does, with the cells as the
run's shared checkpoints give them at that moment (tests/support/run_checkpoints.json):
Orca's flat review in the window (the keypad's line keys), browse mode on the page (Up from
the focused button). Each cell must read once, as its variable, its value and its mark side
by side ("A[0] -1 запись"), with its value said once; each listing row once, as its number
and text with its marks, in the words of tests/support/spoken_words.json. Everything the
display showed is printed for the record.
"""

import argparse
import json
import os
import re
import sys

from checks import Checks
from e2e_orca import (END_MESSAGE, STEP_0, STEP_0_AGAIN, TITLE, outcome, says_step, step_10,
                      step_20)
from e2e_orca_web import BROWSER_ENV, BROWSERS, SAY_ALL_OFF
from orca_harness import BRAILLE_CELLS, BrailleSession, SessionError

SUPPORT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "support")
# The moment the review reads: one complete run before, then Start and one Next.
REVIEWED = "second run, first step 10 at i=0"


def shared(name):
    with open(os.path.join(SUPPORT, name), encoding="utf-8") as f:
        return json.load(f)


# The words of the rows and the cells, as every front end's tests expect them.
WORDS = shared("spoken_words.json")

# What Orca puts at the end of a line of flat review.
LINE_END = re.compile(r"\s*\$l$")

# (what, key, the button the focus moves to or None, the steps it tells, whether it ends
# the run)
PRESSES = [
    ("Tab", "Tab", "Auto", [], False),
    ("Shift+Tab", "shift+Tab", "Start", [], False),
    ("Space on Start", "space", "Next", [STEP_0], False),
    ("Space on Next", "space", None, [step_10(0)], False),
    ("Space on Next again", "space", None, [step_20(0)], False),
    ("Space on Next, third", "space", None, [step_10(1)], False),
    ("Space on Next, fourth", "space", None, [step_20(1)], False),
    ("Tab to Stop", "Tab", "Stop", [], False),
    ("Space on Stop", "space", "Start", [], True),
    ("Space on Start again", "space", "Next", [STEP_0_AGAIN], False),
    ("Space on Next in the second run", "space", None, [step_10(0)], False),
]


def at_checkpoint(name):
    """(variable, caption, mark) of every cell, i first, and the words of every row, as they
    read at the named checkpoint."""
    point = next(p for p in shared("run_checkpoints.json")["checkpoints"] if p["name"] == name)
    marks = WORDS["marks"]
    captions = [point["iCaption"]] + point["captions"]
    letters = point["iMark"] + point["marks"]
    cells = [(variable, captions[k], marks[letters[k]])
             for k, variable in enumerate(WORDS["cells"])]
    rows = [words + (WORDS["current"] if line in point["yellow"] else "")
            + (WORDS["active"] if line in point["blue"] else "")
            for line, words in enumerate(WORDS["rows"], start=1)]
    return cells, rows


def flashed(line, steps, end):
    """Whether a line Orca put on the display is the step's words or the end message."""
    text = line.strip()
    if end:
        return text == END_MESSAGE
    return bool(steps) and says_step(text, steps[0])


def on_cells(line):
    """The line as the 40 cells show it, from its start."""
    return line[:BRAILLE_CELLS].rstrip()


def press(session, checks, what, key, focus, steps, end):
    log_mark, shown_mark = session.mark(), session.display_mark()
    session.key(key)
    wanted_focus = focus and focus + " push button"

    def done(shown):
        lines = session.braille_lines_since(log_mark)
        moved = focus is None or any(s.startswith(wanted_focus) for s in shown)
        told = not (steps or end) or any(
            flashed(l, steps, end) and on_cells(l) in shown for l in lines)
        return moved and told

    shown = session.await_display(shown_mark, done, seconds=20, settle=1.0)
    lines = session.braille_lines_since(log_mark)
    print("info %s, the 40 cells showed: %s" % (what, " | ".join('"%s"' % s for s in shown)),
          flush=True)
    print("info %s, Orca's lines: %r" % (what, lines), flush=True)
    if focus is not None:
        checks.expect(any(s.startswith(wanted_focus) for s in shown),
                      "%s: the display shows the focus on %s" % (what, focus), repr(shown))
    if steps or end:
        words = [l for l in lines if flashed(l, steps, end)]
        checks.expect(bool(words), "%s: Orca flashes %s" % (
            what, "the end message" if end else "the step's words"), repr(lines))
        checks.expect(any(on_cells(l) in shown for l in words),
                      "%s: the 40 cells show them" % what, repr(shown))
    checks.expect("" not in shown, "%s: the display is never blank" % what, repr(shown))


def cell_checks(checks, where, lines, cells):
    """Each cell once, its variable, value and mark side by side, its value once."""
    text = "\n".join(lines)
    for variable, caption, mark in cells:
        words = "%s %s %s" % (variable, caption, mark)
        found = len(re.findall(r"(?<!\S)%s(?!\S)" % re.escape(words), text))
        checks.expect(found == 1, "%s: %s reads %r, once" % (where, variable, words),
                      "found %d times in %r" % (found, lines))
        # The value again after the mark (a name that holds it and a text that repeats
        # it), or twice before it.
        again = [l for l in lines if re.search(r"(?<!\S)(?:%s %s|%s %s)(?!\S)" % (
            re.escape(words), re.escape(caption), re.escape(variable + " " + caption),
            re.escape(caption + " " + mark)), l)]
        checks.expect(not again, "%s: %s says its value once" % (where, variable), repr(again))


def row_checks(checks, where, lines, rows):
    """Every row once, as its number, its text and its marks; nothing else says a number."""
    text = "\n".join(lines)
    for line, words in enumerate(rows, start=1):
        found = len(re.findall(r"(?<![\S])%s(?=$| |\n)" % re.escape(words), text))
        checks.expect(found == 1, "%s: row %d reads %r, once" % (where, line, words),
                      "found %d times in %r" % (found, lines))
        checks.expect(not re.search(r"(?<!\S)%d %s" % (line, re.escape(words)), text),
                      "%s: row %d says its number once" % (where, line), repr(lines))
    # The gutter's numbers and the indexes under the cells are for the eye.
    numbers = [l for l in lines if re.fullmatch(r"[\d ]+", l.strip())]
    checks.expect(not numbers, "%s: no line of bare numbers" % where, repr(numbers))


def review_lines(session, key, enough, most=40):
    """Presses the key again and again and collects every line Orca puts on the display,
    in order, each once where it stays for more than one press (a busy Orca may put a
    press's line there after the next press), until enough(lines) holds, a press shows
    nothing new, or most presses."""
    start = session.mark()

    def lines():
        shown = []
        for line in session.braille_lines_since(start):
            line = LINE_END.sub("", line)
            if not shown or shown[-1] != line:
                shown.append(line)
        return shown

    for _ in range(most):
        count = len(session.braille_lines_since(start))
        session.key(key)
        session.await_display(session.display_mark(),
                              lambda _: len(session.braille_lines_since(start)) > count,
                              seconds=8, settle=0.4)
        if len(session.braille_lines_since(start)) == count or enough(lines()):
            break
    return lines()


def reached_the_top(lines):
    return any(line.startswith(WORDS["rows"][0]) for line in lines)


def run(argv, browser):
    checks = Checks()
    cells, rows = at_checkpoint(REVIEWED)
    settings = SAY_ALL_OFF if browser else None
    with BrailleSession(settings=settings) as session:
        if browser:
            program = session.launch(argv(session), env=BROWSER_ENV[browser])
        else:
            program = session.launch(argv, env={"QT_QPA_PLATFORM": "xcb"})
        shown_mark = session.display_mark()
        try:
            session.focus_window("^" + re.escape(TITLE) + ("" if browser else "$"), seconds=40)
        except SessionError as error:
            checks.expect(False, "the window shows", str(error))
            return checks
        # Orca has the window when it shows the focus on Start (Firefox puts the page's
        # focus there only after Orca has read the document).
        shown = session.await_display(shown_mark, lambda s: any(
            t.startswith("Start push button") for t in s), seconds=40, settle=2.0)
        print("info start-up, the 40 cells showed: %s" % " | ".join('"%s"' % s for s in shown),
              flush=True)
        if not any(t.startswith("Start push button") for t in shown):
            # The page may have given Start the focus before Orca looked: Tab there again.
            press(session, checks, "start-up, Tab to Auto", "Tab", "Auto", [], False)
            press(session, checks, "start-up, Shift+Tab to Start", "shift+Tab", "Start", [],
                  False)
        for what, key, focus, steps, end in PRESSES:
            press(session, checks, what, key, focus, steps, end)

        where = "browse mode" if browser else "flat review"
        if browser:
            # Up from the focused button reads the page line by line, the memory above the
            # bar and the listing above the memory.
            lines = review_lines(session, "Up", reached_the_top)
        else:
            # From the focus up, line by line, to the top of the window.
            lines = review_lines(session, "KP_Home", reached_the_top)
        print("info %s, Orca's lines from the focus up:" % where, flush=True)
        for line in lines:
            print("info   %r" % line, flush=True)
        cell_checks(checks, where, lines, cells)
        row_checks(checks, where, lines, rows)
        checks.expect(program.poll() is None, "the program is still running")
    return checks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=sorted(BROWSERS))
    parser.add_argument("command", nargs="+", help="the window's command line, or the page")
    args = parser.parse_args()
    if args.browser:
        page = args.command[0]
        if not os.path.isfile(page):
            print("FAIL the web page %r is missing: build it with `./dev.sh web`" % page)
            return 1
        return outcome(lambda: run(BROWSERS[args.browser](os.path.abspath(page)), args.browser))
    return outcome(lambda: run(args.command, None))


if __name__ == "__main__":
    sys.exit(main())
