#!/usr/bin/python3
"""What a blind learner hears from the real Orca screen reader, key press by key press.

    e2e_orca.py [--title TITLE] [--window REGEX] -- <command line of the program...>

Starts a private desktop with speech-dispatcher and Orca (orca_harness.py), starts the
program, gives its window the input focus and drives it with real key presses: Space five
times (Start, then Next four times), Tab, Space (Stop), then Auto by keyboard, 20 s of
automatic stepping and Pause. After each press it reads what Orca spoke and checks the focus
moves (the button's name, "unavailable" only for a disabled one), the announcement of each
step (the cell it wrote and its value first, then the line and the loop when it changed, and
no cell that did not change) and the end message. Of automatic stepping it replays everything
Orca was sent from the Auto key on, said by espeak-ng one text after another (voice.py), each
from the tick whose step it tells (the element written tells which tick that was), and fails
when that voice falls silent more than 2 s after the 20th tick; Pause must be said. Which
ticks' words go out is the program's own count of intervals, so a busy machine changes none
of it; when Orca got each text, which a busy machine does change, is printed, not judged.
Last, the window is closed as a window manager closes it: the program must end with exit
code 0 and print no sanitizer report, which in the sanitizer build includes its leaks.
"""

import argparse
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "ui"))
import voice  # noqa: E402
from e2e_screenshot import close_window  # noqa: E402
from checks import Checks  # noqa: E402
from orca_harness import OrcaSession, SessionError  # noqa: E402

TITLE = "Одномерные массивы. Циклы со счетчиком. ЕГЭ 2011."
END_MESSAGE = "Программа закончена..."
# The window's description, which Orca reads with its title: where the program is and what
# the buttons do.
OVERVIEW = "Программа и память — выше."
BUTTONS = ("Start", "Next", "Stop", "Auto", "Pause")

# The buttons that can be pressed in each situation of the run controls.
IDLE = {"Start", "Auto"}
MANUAL = {"Next", "Stop", "Pause"}
AUTOMATIC = {"Stop", "Pause"}

FOCUS = re.compile(r"^(%s) push button\b(.*)$" % "|".join(BUTTONS))
PAUSE_WORDS = "Пауза."
# A cell named in an announcement: "A[0] равно минус 1", on a tick "A[3] 2.".
CELL = re.compile(r"(?:^|, )(i|A\[\d+\]) ")
# A tick's words: the element written, the value printed or i, briefly.
# A text that would repeat the one before it says "ещё" after its first word.
TICK = re.compile(r"^(?:A\[(\d+)\] (?:ещё )?(?:минус )?\d+|Экран (?:ещё )?(?:минус )?\d+|"
                  r"Экран новая строка|i (?:ещё )?\d+)\.$")

# The interval of automatic stepping, the ticks it runs for here, and how far behind its
# last tick a voice saying everything Orca was sent may fall silent.
INTERVAL = 1.0
AUTOMATIC_TICKS = 20
MOST_BEHIND = 2.0
# Generous: a loaded machine delays ticks and Orca, but the words of the last ticks must come.
AUTOMATIC_LIMIT = 3 * AUTOMATIC_TICKS * INTERVAL


def spoken_number(n):
    return "минус %d" % -n if n < 0 else str(n)


# What each step of the run says, piece by piece in order, and which cells it names. Values
# as in the other window tests: step 0 sets i to 0 and starts the loop of lines 6 and 7;
# step 10 writes A[i] := i - 1; step 20 counts i up.
STEP_0 = (["i равно 0", "строка 6", "цикл до строки 7"], {"i"})
STEP_0_AGAIN = (["i равно 0", "экран очищен", "строка 6", "цикл до строки 7"], {"i"})


def step_10(i):
    return (["A[%d] равно %s" % (i, spoken_number(i - 1)), "строка 7"], {"A[%d]" % i})


def step_20(i):
    return (["i равно %d" % (i + 1), "строка 6"], {"i"})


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
    def __init__(self, session, checks, repeated_focus=False):
        self.session = session
        self.checks = checks
        # Whether Orca may name the button the focus moved to more than once in a row.
        self.repeated_focus = repeated_focus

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
        if self.repeated_focus:
            moves = [m for k, m in enumerate(moves) if k == 0 or moves[k - 1][0] != m[0]]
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


# Orca's summary of a page on load: the page's content is in one main landmark, with the
# page's one heading.
PAGE_SUMMARY = re.compile(r"^Page has 1 landmark(, 1 heading)?\.$")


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
            window_id = session.focus_window(window)
        except SessionError as error:
            checks.expect(False, "the window shows", str(error))
            return checks

        def startup(spoken):
            return [s for s in spoken if title not in s and not (
                browser and (BROWSER_WORDS.match(s) or PAGE_SUMMARY.match(s)))]

        # A page's reading of its line of buttons goes on after Start is named, each button
        # as the browser hands it over: give it longer to fall silent than a window's.
        spoken = session.await_speech(
            mark, lambda s: any(b == "Start" for b, _ in focus_moves(startup(s))), seconds=20,
            settle=2.0 if browser else 0.6)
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
            # The other buttons of the bar stand before Start in the page's reading order.
            checks.expect(all(s.endswith(" page tab.") or FOCUS.match(s) for s in said[:at]),
                          "start-up: before Start Orca reads at most the first tab and the "
                          "bar's other buttons", repr(said))
            checks.expect(all((button in IDLE) != ("unavailable" in rest or "grayed" in rest)
                              for button, rest in focus_moves(said[:at])),
                          "start-up: each button read before Start is said to be available or "
                          "not, as it is", repr(said))
            checks.expect(all((button in IDLE) != ("unavailable" in rest or "grayed" in rest)
                              for button, rest in focus_moves(said[at:])),
                          "start-up: each button read is said to be available or not, as it is",
                          repr(said))
            checks.expect(not announcements(said[at:]), "start-up: no announcement", repr(said))
        else:
            said = startup(spoken)
            print("info start-up, heard: %r" % spoken, flush=True)
            checks.expect(any(s.startswith(OVERVIEW) for s in said),
                          "start-up: Orca says where the program is and what the buttons do",
                          repr(said))
            learner.check("start-up", [s for s in said if not s.startswith(OVERVIEW)], "Start",
                          IDLE, (), False)

        learner.press("space", "Space on Start", focus="Next", enabled=MANUAL, steps=[STEP_0])
        after_start(session, learner, checks)
        checks.expect(program.poll() is None, "the program is still running")
        if not browser:
            closed(session, program, window_id, checks)
    print("info the session took %.1f s" % (time.monotonic() - started))
    return checks


# What a sanitizer prints when it finds a fault, a leak at exit included.
SANITIZER_REPORT = re.compile(r"ERROR: \w+Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")


def closed(session, program, window_id, checks):
    """Closes the window as a window manager's close button does, so the program ends by
    itself: in a sanitizer build, that is when a leak is reported."""
    close_window(window_id, session.display)
    try:
        code = program.wait(timeout=120)
    except subprocess.TimeoutExpired:  # still running: the session's end kills it
        code = None
    checks.equal(code, 0, "closing the window ends the program with exit code 0")
    with open(os.path.join(session.folder, "program.log"), encoding="utf-8",
              errors="replace") as f:
        reports = [line for line in f.read().splitlines() if SANITIZER_REPORT.search(line)]
    checks.expect(not reports, "the program's output holds no sanitizer report",
                  "\n".join(reports[:20]))


def after_start(session, learner, checks):
    """The learner's keys after Start: four Nexts, Tab, Stop, Tab to Auto, 20 s of automatic
    stepping and Pause."""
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
    # whose words go out only where the voice keeps up, until Pause ends the chain.
    automatic(session, checks)


def tick_of(text):
    """The tick whose step a tick's words tell, in the first loop, where tick 2k + 1 writes
    A[k] := k - 1 and tick 2k counts i up to k; None for anything else."""
    m = re.match(r"^A\[(\d+)\] (?:ещё )?(минус )?(\d+)\.$", text)
    if m:
        k, value = int(m.group(1)), int(m.group(3)) * (-1 if m.group(2) else 1)
        return 2 * k + 1 if value == k - 1 else None
    m = re.match(r"^i (?:ещё )?(\d+)\.$", text)
    return 2 * int(m.group(1)) if m else None


def automatic(session, checks):
    mark = session.mark()
    pressed = time.monotonic()
    session.key("space")
    # Until Orca has the words of a step in the last two of the ticks, however late a busy
    # machine lets them come.
    timed = session.speech_timed(mark, AUTOMATIC_LIMIT, until=lambda heard: any(
        (tick_of(text) or 0) >= AUTOMATIC_TICKS - 1 for _, text in heard))
    print("info Space on Auto and %d ticks of automatic stepping, heard (s after the key):" %
          AUTOMATIC_TICKS, flush=True)
    for at, text in timed:
        print("info   %5.2f  %s" % (at - pressed, text), flush=True)
    spoken = [text for _, text in timed]
    said = announcements(spoken)
    checks.expect(bool(said) and says_step(said[0], STEP_0_AGAIN),
                  "Space on Auto: step 0 is announced first", repr(said))
    moves = focus_moves(spoken)
    checks.expect([b for b, _ in moves] == ["Pause"],
                  "Space on Auto: Orca says the focus moved to Pause", repr(spoken))
    checks.expect(all("unavailable" not in rest for _, rest in moves),
                  "Space on Auto: Pause is said to be available", repr(spoken))
    ticks = said[1:]
    checks.expect(len(ticks) >= 5 and all(TICK.match(t) for t in ticks),
                  "automatic stepping: ticks say the written element or the value printed, "
                  "briefly, and at least five of them do", repr(ticks))
    elements = [int(m.group(1)) for m in map(TICK.match, ticks) if m and m.group(1)]
    checks.expect(elements == sorted(set(elements)),
                  "automatic stepping: the elements come in the order of the run, each once",
                  repr(elements))
    told = [tick_of(t) for t in ticks]
    checks.expect(None not in told and told == sorted(set(told)),
                  "automatic stepping: each tick's words tell a step of the first loop, in the "
                  "order of the ticks, each once", "ticks %r: %r" % (told, ticks))
    # What Orca said of the key itself (its echo, the focus on Pause, step 0) was due at the
    # key, a tick's words at their tick; words that tell no tick, from the moment Orca got
    # them. Up to the last of the ticks watched.
    due, got = [], []
    for at, text in timed:
        tick = tick_of(text) if text in ticks else 0
        if tick is not None and tick > AUTOMATIC_TICKS:
            continue
        due.append((at - pressed if tick is None else tick * INTERVAL, text))
        got.append((at - pressed, text))
    behind = voice.silent_at(due) - AUTOMATIC_TICKS * INTERVAL
    print("info one voice saying the %d texts Orca was sent up to the %dth tick (%.1f s of "
          "speech), each from its tick, falls silent %.2f s after that tick; from the moment "
          "Orca got each, %.2f s after the %.0f s that %d ticks take" % (
              len(due), AUTOMATIC_TICKS, sum(voice.duration(t) for _, t in due), behind,
              voice.silent_at(got) - AUTOMATIC_TICKS * INTERVAL, AUTOMATIC_TICKS * INTERVAL,
              AUTOMATIC_TICKS), flush=True)
    checks.expect(behind <= MOST_BEHIND,
                  "automatic stepping: the voice is at most %.0f s behind the %dth tick" % (
                      MOST_BEHIND, AUTOMATIC_TICKS), "%.2f s behind" % behind)

    # Pause is always said, after what is waiting; and the ticks end.
    mark = session.mark()
    session.key("space")
    spoken = session.await_speech(mark, lambda s: PAUSE_WORDS in announcements(s),
                                  seconds=10, settle=2.0)
    after = announcements(spoken)
    print("info Space on Pause, heard: %r" % spoken, flush=True)
    checks.expect(PAUSE_WORDS in after, "Space on Pause: Orca says the pause", repr(after))
    checks.expect(PAUSE_WORDS in after and after[after.index(PAUSE_WORDS) + 1:] == [],
                  "Space on Pause: no tick after it", repr(after))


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
