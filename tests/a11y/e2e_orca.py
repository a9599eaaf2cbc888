#!/usr/bin/python3
"""What a blind learner hears from the real Orca screen reader, key press by key press.

    e2e_orca.py [--title TITLE] [--window REGEX] -- <command line of the program...>

Starts a private desktop with speech-dispatcher and Orca (orca_harness.py), starts the
program, gives its window the input focus and drives it with real key presses: Space five
times (Start, then Next four times), Tab, Space (Stop), then Auto by keyboard and three
automatic steps. After each press it reads what Orca spoke and checks the focus moves (the
button's name, "unavailable" only for a disabled one), the announcement of each step (the
current line, the active block, every cell that changed with its value or mark, in the order
the step changed them, and no cell that did not change) and the end message.
"""

import argparse
import re
import sys
import time

from checks import Checks
from orca_harness import OrcaSession, SessionError

TITLE = "Одномерные массивы. Циклы со счетчиком. ЕГЭ 2011."
END_MESSAGE = "Программа закончена..."
BUTTONS = ("Start", "Next", "Stop", "Auto", "Pause")

# The buttons that can be pressed in each situation of the run controls.
IDLE = {"Start", "Auto"}
MANUAL = {"Next", "Stop", "Pause"}
AUTOMATIC = {"Stop", "Pause"}

FOCUS = re.compile(r"^(%s) push button\b(.*)$" % "|".join(BUTTONS))
# A cell named in an announcement: "A[0] равно -1", "i: чтение".
CELL = re.compile(r"(?:^|[.,;] )(i|A\[\d+\])(?: равно |: )")

# What each step of the run says, piece by piece in the order the step makes the changes,
# and which cells it names. Values as in the other window tests: step 0 sets i to 0 and
# marks the loop of lines 6 and 7; step 10 reads i and writes A[i] := i - 1; step 20 clears
# the array marks and counts i up.
STEP_0 = (["Строка 6: for i := 0 to 10 do", "i равно 0, запись", "Активный блок: строки 6, 7"],
          {"i"})
STEP_0_AGAIN = (["Строка 6: for i := 0 to 10 do", "Экран: очищен", "i равно 0, запись",
                 "Активный блок: строки 6, 7"], {"i"})


def step_10(i):
    return (["Строка 7: A[i] := i - 1", "i: чтение", "A[%d] равно %d, запись" % (i, i - 1)],
            {"i", "A[%d]" % i})


def step_20(i):
    return (["Строка 6: for i := 0 to 10 do", "A[%d]: не используется" % i,
             "i равно %d, запись" % (i + 1)], {"i", "A[%d]" % i})


def focus_moves(spoken):
    """(button, rest of the utterance) for every focus move in what was spoken."""
    return [(m.group(1), m.group(2)) for m in map(FOCUS.match, spoken) if m]


def announcements(spoken):
    """Everything spoken that is neither a key's echo nor a focus move."""
    return [s for s in spoken
            if not FOCUS.match(s) and s.strip() not in ("space", "tab", "shift", "Tab")]


def says_step(text, step):
    pieces, cells = step
    at = 0
    for piece in pieces:
        found = text.find(piece, at)
        if found < 0:
            return False
        at = found + len(piece)
    return set(CELL.findall(text)) == cells


class Learner:
    def __init__(self, session, checks):
        self.session = session
        self.checks = checks

    def press(self, key, what, focus=None, enabled=(), steps=(), end=False, wait=10):
        """Presses the key and checks what Orca says about it: the focus move to the button
        named by focus (None: no move), and the announcements of the steps, or the end
        message alone. Returns what was spoken."""
        mark = self.session.mark()
        self.session.key(key)
        wanted = len(steps) + (1 if end else 0)

        def complete(spoken):
            moved = focus is None or any(b == focus for b, _ in focus_moves(spoken))
            return moved and len(announcements(spoken)) >= wanted

        spoken = self.session.await_speech(mark, complete, seconds=wait)
        self.check(what, spoken, focus, enabled, steps, end)
        return spoken

    def check(self, what, spoken, focus, enabled, steps, end):
        checks = self.checks
        print("info %s, heard: %r" % (what, spoken), flush=True)
        moves = focus_moves(spoken)
        if focus is None:
            checks.expect(not moves, what + ": the focus stays, nothing is said of it",
                          repr(spoken))
        else:
            checks.expect([b for b, _ in moves] == [focus],
                          what + ": Orca says the focus moved to %s" % focus, repr(spoken))
            for button, rest in moves:
                checks.expect(("unavailable" in rest) == (button not in enabled),
                              what + ": %s is said to be %s" % (
                                  button, "available" if button in enabled else "unavailable"),
                              repr(spoken))
        said = announcements(spoken)
        if end:
            checks.expect(said == [END_MESSAGE], what + ": Orca says the end message alone",
                          repr(said))
            return
        checks.expect(len(said) == len(steps),
                      what + ": %d announcement(s), one per step" % len(steps), repr(said))
        for k, (text, step) in enumerate(zip(said, steps)):
            checks.expect(says_step(text, step),
                          what + ": announcement %d says what the step changed, in order, "
                          "and nothing else" % (k + 1), "%r, want %r" % (text, step))


# What a browser says of itself while the page loads; none of it is the page's.
BROWSER_WORDS = re.compile(r"^(Chromium frame\.|Loading\.  Please wait\.|Finished loading .*|"
                           r"Focus mode|Browse mode)$")


def run(command, title, window, browser=False, screen="1280x1024", settings=None):
    """Runs the learner's keys against the program; command is its command line, or a
    function of the session that gives it (for a browser profile inside the session)."""
    checks = Checks()
    started = time.monotonic()
    with OrcaSession(screen=screen, settings=settings) as session:
        argv = command(session) if callable(command) else command
        program = session.launch(argv, env={"QT_QPA_PLATFORM": "xcb"})
        learner = Learner(session, checks)
        mark = session.mark()
        try:
            session.focus_window(window)
        except SessionError as error:
            checks.expect(False, "the window shows", str(error))
            return checks

        def startup(spoken):
            return [s for s in spoken
                    if title not in s and not (browser and BROWSER_WORDS.match(s))]

        spoken = session.await_speech(
            mark, lambda s: any(b == "Start" for b, _ in focus_moves(startup(s))), seconds=20)
        checks.expect(any(title in s for s in spoken), "start-up: Orca says the window title",
                      repr(spoken))
        if browser:
            # Orca reads the line of the focused button of a page that has loaded, the
            # buttons of that line with it, each with its state ("grayed" where a focus move
            # says "unavailable"). Where the page had loaded before its script gave Start the
            # focus, Orca reads the first tab first and then the focus move to Start.
            said = startup(spoken)
            print("info start-up, heard: %r" % spoken, flush=True)
            at = next((k for k, s in enumerate(said) if s.startswith("Start push button")), None)
            checks.expect(at is not None, "start-up: Orca says Start has the focus", repr(said))
            at = len(said) if at is None else at
            checks.expect(all(s.endswith(" page tab.") for s in said[:at]),
                          "start-up: before Start Orca reads at most the first tab", repr(said))
            checks.expect(all((button in IDLE) != ("unavailable" in rest or "grayed" in rest)
                              for button, rest in focus_moves(said[at:])),
                          "start-up: each button read is said to be available or not, as it is",
                          repr(said))
            checks.expect(not announcements(said[at:]), "start-up: no announcement", repr(said))
        else:
            learner.check("start-up", startup(spoken), "Start", IDLE, (), False)

        learner.press("space", "Space on Start", focus="Next", enabled=MANUAL, steps=[STEP_0])
        learner.press("space", "Space on Next", steps=[step_10(0)])
        learner.press("space", "Space on Next again", steps=[step_20(0)])
        learner.press("space", "Space on Next, third", steps=[step_10(1)])
        learner.press("space", "Space on Next, fourth", steps=[step_20(1)])
        learner.press("Tab", "Tab", focus="Stop", enabled=MANUAL)

        # Stop disables itself and ends the run: the focus goes to Start, so that Space alone
        # begins the next run by hand.
        mark = session.mark()
        session.key("space")
        spoken = session.await_speech(
            mark, lambda s: focus_moves(s) and END_MESSAGE in announcements(s))
        moves = [b for b, _ in focus_moves(spoken)]
        checks.expect(moves == ["Start"], "Space on Stop: Orca says the focus moved to Start",
                      repr(spoken))
        learner.check("Space on Stop", spoken, moves[0] if moves else "Start", IDLE, (), True)

        if moves == ["Start"]:
            learner.press("Tab", "Tab to Auto", focus="Auto", enabled=IDLE)
        # Auto performs step 0 at once and gives the focus on to Pause; then a tick a second,
        # each announced once, in order, until Pause ends the chain.
        mark = session.mark()
        session.key("space")
        session.await_speech(mark, lambda s: len(announcements(s)) >= 4, seconds=15, settle=0)
        pause = session.mark()
        session.key("space")
        time.sleep(2.0)  # more than one interval: a tick would show up
        events = session.events_since(mark)
        spoken = [text for kind, text in events if kind == "speech"]
        print("info Space on Auto and on Pause, heard: %r" % spoken, flush=True)
        said = announcements(spoken)
        run = [STEP_0_AGAIN] + [step(i) for i in range(3) for step in (step_10, step_20)]
        checks.expect(4 <= len(said) <= len(run) and
                      all(says_step(text, step) for text, step in zip(said, run)),
                      "Space on Auto: step 0 and at least three ticks, each announced once, in "
                      "order", repr(said))
        moves = [b for b, _ in focus_moves(spoken)]
        checks.expect(moves == ["Pause"], "Space on Auto: Orca says the focus moved to Pause",
                      repr(spoken))
        checks.expect(all("unavailable" not in rest for _, rest in focus_moves(spoken)),
                      "Space on Auto: Pause is said to be available", repr(spoken))
        after = announcements(session.spoken_since(pause))
        checks.expect(len(after) <= 1, "Space on Pause: the ticks end (one may be under way)",
                      repr(after))
        first = next((k for k, (kind, text) in enumerate(events) if said and text == said[0]), 0)
        cuts = sum(1 for kind, _ in events[first:] if kind == "interrupt")
        print("info between the announcements of automatic stepping Orca cut its speech short "
              "%d time(s) (the Space on Pause is one)" % cuts)
        checks.expect(program.poll() is None, "the program is still running")
    print("info the session took %.1f s" % (time.monotonic() - started))
    return checks


def outcome(session_run):
    """The exit code of a run of the checks; a session that cannot start fails it."""
    try:
        checks = session_run()
    except SessionError as error:
        print("FAIL the session: %s" % error, flush=True)
        return 1
    return checks.exit_code()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--title", default=TITLE, help="what Orca says of the window")
    parser.add_argument("--window", help="the X window's name, a regular expression; "
                        "the title alone by default")
    parser.add_argument("command", nargs="+")
    args = parser.parse_args()
    window = args.window or "^" + re.escape(args.title) + "$"
    return outcome(lambda: run(args.command, args.title, window))


if __name__ == "__main__":
    sys.exit(main())
