#!/usr/bin/python3
"""What a blind learner hears from the real Orca of a program of their own on the page.

    e2e_orca_web_own.py --browser chromium|firefox --words OWN_PROGRAM_WORDS PAGE

On the private desktop of e2e_orca_web.py, the browser opens the page by a link that carries
a program (array-loops.html#program=<its text>), as a learner opens a shared one, and the
learner steps it with Space alone. After each press Orca must say the step's words exactly as
the core gives them (own_program_words runs the same core on the same text and prints them):
a test with its outcome ("A[3] > A[4]: да"), a loop that ends, the cell written and its value,
then the end message, or the run-time error that stops the run; and the focus moves the core's
rule names. In the middle of the first run browse mode reads the page from the focused button
up, and each cell must read once as its variable, value and mark ("A[2] 7 запись"), each row
as the core words it. Last, a link with an error in its text opens the third tab: its message
is said with no key pressed, and again at once when the learner presses «Показать».
Between the programs the browser is ended and opened again on the next link, with a new
profile, Orca running on.
"""

import argparse
import json
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import urllib.parse

from checks import Checks
from e2e_orca import BROWSER_WORDS, PAGE_SUMMARY, TITLE, announcements, focus_moves, outcome
from e2e_orca_web import BROWSER_ENV, FIREFOX_PREFS, SAY_ALL_OFF, WINDOW
from orca_harness import OrcaSession, SessionError

# A pass over an array that swaps neighbours out of order: tests that hold and fail, the
# swaps through t, the loop's end, a line printed. 15 steps.
SWAPS = """program swaps;
var
  i, t: integer;
  A: array[1..4] of integer = (5, 9, 7, 2);
begin
  for i := 1 to 3 do
    if A[i] > A[i + 1] then
    begin
      t := A[i];
      A[i] := A[i + 1];
      A[i + 1] := t
    end;
  writeln(A[4])
end.
"""

# One pass too many: the run stops at its eighth step with Free Pascal's error 201.
BEYOND = """program beyond;
var
  i: integer;
  A: array[1..3] of integer;
begin
  for i := 1 to 4 do
    A[i] := i * 2;
  writeln(A[1])
end.
"""

# «=» where «:=» belongs: the text is refused with its place.
MISTYPED = """program mistyped;
var
  i: integer;
begin
  i = 3;
end.
"""

# What the learner must hear of each program whatever the core's other words, to the
# letter; the core's words for the whole run are checked besides.
HEARD = {
    "swaps": ["A[1] > A[2]: нет", "A[2] > A[3]: да", "A[3] > A[4]: да", "A[2] равно 7",
              "A[4] равно 9", "цикл окончен", "Экран: 9", "Программа закончена..."],
    "beyond": ["A[3] равно 6", "Ошибка в строке 7: индекс 4 вне границ массива A[1..3]"],
}

# The press after which browse mode reviews the page: the step that wrote A[2] := 7, with
# A[3] and i read.
REVIEW_AFTER = "A[2] равно 7"
REVIEWED = ["A[2] 7 запись", "A[3] 7 чтение", "i 2 чтение", "A[1] 5 не используется"]

SHOW_BUTTON = "Показать"


def core_words(words, text):
    """What own_program_words prints of the text: its error, or the words of each press."""
    with tempfile.NamedTemporaryFile("w", suffix=".pas", encoding="utf-8", delete=False) as f:
        f.write(text)
    try:
        done = subprocess.run([words, f.name], check=True, capture_output=True, text=True)
    finally:
        os.remove(f.name)
    return json.loads(done.stdout)


def link(page, text):
    """The page's link to the program, encoded as the page's «Ссылка» encodes it."""
    return "file://" + page + "#program=" + urllib.parse.quote(text, safe="-_.!~*'()")


def chromium(session, address, name):
    profile = os.path.join(session.folder, "chromium-" + name)
    os.makedirs(os.path.join(profile, "Default"))
    with open(os.path.join(profile, "Default", "Preferences"), "w") as f:
        json.dump({"translate": {"enabled": False}}, f)
    return ["chromium", "--force-renderer-accessibility", "--no-sandbox", "--disable-gpu",
            "--no-first-run", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--disable-quic", "--disable-features=Translate", "--mute-audio",
            "--force-device-scale-factor=1", "--user-data-dir=" + profile,
            "--window-position=0,0", "--window-size=%d,%d" % WINDOW, "--app=" + address]


def firefox(session, address, name):
    profile = os.path.join(session.folder, "firefox-" + name)
    os.makedirs(profile)
    with open(os.path.join(profile, "user.js"), "w") as f:
        for pref, value in sorted(FIREFOX_PREFS.items()):
            f.write("user_pref(%s, %s);\n" % (json.dumps(pref), json.dumps(value)))
    return ["firefox-esr", "--no-remote", "--profile", profile, "--kiosk", address]


BROWSERS = {"chromium": chromium, "firefox": firefox}
WINDOW_NAME = "^" + re.escape(TITLE)


def visible_windows(session):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", WINDOW_NAME],
                            env=session.env, capture_output=True, text=True,
                            stdin=subprocess.DEVNULL)
    return result.stdout.split()


class Browser:
    """One browser at a time on the session's desktop, opened on a link."""

    def __init__(self, session, checks, kind):
        self.session, self.checks, self.kind = session, checks, kind
        self.process = None

    def open(self, address, name):
        self.close()
        mark = self.session.mark()
        argv = BROWSERS[self.kind](self.session, address, name)
        self.process = self.session.launch(argv, env=BROWSER_ENV[self.kind])
        self.session.focus_window(WINDOW_NAME, seconds=60)
        return mark

    def close(self):
        """Ends the browser that runs, with everything in its process group, and waits for
        its window to go."""
        if self.process is None:
            return
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except OSError:
            pass
        self.process.wait(30)
        self.process = None
        deadline = time.monotonic() + 30
        while visible_windows(self.session) and time.monotonic() < deadline:
            time.sleep(0.2)


def startup_words(spoken):
    return [s for s in spoken if TITLE not in s and not BROWSER_WORDS.match(s)
            and not PAGE_SUMMARY.match(s)]


def await_start(session, checks, mark, what):
    """Waits until Orca has the page with the focus on Start; where the page gave Start the
    focus before Orca looked, Tab and Shift+Tab bring Orca there."""
    spoken = session.await_speech(
        mark, lambda s: any(b == "Start" for b, _ in focus_moves(startup_words(s))), seconds=60,
        settle=2.0)
    print("info %s, start-up, heard: %r" % (what, spoken), flush=True)
    if not any(b == "Start" for b, _ in focus_moves(startup_words(spoken))):
        for key, button in (("Tab", "Auto"), ("shift+Tab", "Start")):
            mark = session.mark()
            session.key(key)
            heard = session.await_speech(
                mark, lambda s: any(b == button for b, _ in focus_moves(s)), seconds=20)
            print("info %s, start-up, %s, heard: %r" % (what, key, heard), flush=True)
        spoken = spoken + heard
    checks.expect(any(b == "Start" for b, _ in focus_moves(spoken)),
                  "%s: Orca says Start has the focus" % what, repr(spoken))
    return spoken


# What Orca says of itself when the focus leaves what browse mode was reading.
LEAVING = re.compile(r"^leaving [a-z ]+\.$")


def step_words(spoken):
    return [s for s in announcements(spoken) if not LEAVING.match(s)]


def press(session, checks, what, expected, heard_all):
    """Space, and what Orca says of it: the core's words of the press, alone, and the focus
    move the core's rule names (Orca may name the button twice where the page puts the focus
    back after the reader moved it)."""
    mark = session.mark()
    session.key("space")
    said, focus = expected["said"], expected["focus"]

    def complete(spoken):
        moved = focus is None or any(b == focus for b, _ in focus_moves(spoken))
        return moved and said in step_words(spoken)

    spoken = session.await_speech(mark, complete, seconds=30, settle=1.0)
    print("info %s, heard: %r" % (what, spoken), flush=True)
    heard_all.extend(step_words(spoken))
    checks.equal(step_words(spoken), [said], "%s: Orca says the core's words of the step, "
                 "once, and nothing else" % what)
    moves = [b for k, (b, _) in enumerate(focus_moves(spoken))
             if k == 0 or focus_moves(spoken)[k - 1][0] != b]
    if focus is None:
        checks.expect(moves in ([], ["Next"]), "%s: the focus stays on Next" % what,
                      repr(spoken))
    else:
        checks.equal(moves, [focus], "%s: Orca says the focus moved to %s" % (what, focus))
    return spoken


def review(session, checks, what, cells, rows):
    """Browse mode from the focused button up, a line per Up, to the listing's first row:
    each cell once as its variable, value and mark; each row once, in the core's words."""
    start = session.mark()
    for _ in range(40):
        count = len(session.spoken_since(start))
        session.key("Up")
        session.await_speech(start, lambda s: len(s) > count, seconds=8, settle=0.4)
        heard = session.spoken_since(start)
        if len(heard) == count or any(s.startswith(rows[0]) for s in heard):
            break
    heard = session.spoken_since(start)
    print("info %s, browse mode from the focus up, heard:" % what, flush=True)
    for line in heard:
        print("info   %r" % line, flush=True)
    text = "\n".join(heard)

    # Orca ends an utterance without a stop with one.
    def once(words):
        return len(re.findall(r"(?<!\S)%s\.?(?!\S)" % re.escape(words), text))

    for words in REVIEWED:
        checks.expect(words in cells, "%s: the core gives the reviewed cell as %r" % (
            what, words), repr(cells))
    for words in cells:
        checks.equal(once(words), 1, "%s: the cell %r is read once" % (what, words))
    for words in rows:
        found = len(re.findall(r"(?<!\S)%s\.?(?=$| |\n)" % re.escape(words), text,
                               re.MULTILINE))
        checks.equal(found, 1, "%s: the row %r is read once" % (what, words))
    # Back to the bar for the next key: Space presses the button the focus rule gives.


def run_program(session, checks, browser, page, words, name, text):
    core = core_words(words, text)
    checks.expect(core["error"] is None, "%s: the core shows the program" % name,
                  repr(core["error"]))
    if core["error"] is not None:
        return
    presses = core["presses"]
    print("info %s: the core's words: %r" % (name, [p["said"] for p in presses]), flush=True)
    mark = browser.open(link(page, text), name)
    await_start(session, checks, mark, name)
    heard = []
    for k, expected in enumerate(presses):
        what = "%s, Space %d (%s)" % (name, k + 1, expected["button"])
        press(session, checks, what, expected, heard)
        if expected["said"].startswith(REVIEW_AFTER):
            review(session, checks, "%s after %r" % (name, REVIEW_AFTER), expected["cells"],
                   expected["rows"])
    for words in HEARD[name]:
        checks.expect(any(words in said for said in heard),
                      "%s: the learner hears %r" % (name, words), repr(heard))
    checks.expect(presses[-1]["over"] and presses[-1]["focus"] == "Start",
                  "%s: the run is over and the focus is back on Start" % name)
    checks.expect(browser.process.poll() is None, "%s: the browser is still running" % name)


def text_error(session, checks, browser, page, words):
    core = core_words(words, MISTYPED)
    error = core["error"]
    checks.expect(error is not None, "mistyped: the core refuses the text")
    if error is None:
        return
    message = error["message"]
    mark = browser.open(link(page, MISTYPED), "mistyped")
    spoken = session.await_speech(mark, lambda s: any(message in t for t in s), seconds=60,
                                  settle=2.0)
    print("info mistyped, on opening, heard: %r" % spoken, flush=True)
    checks.expect(any(message in t for t in spoken),
                  "mistyped: the link opens the third tab and its message is said with no key",
                  "want %r in %r" % (message, spoken))
    # From the box to «Показать» by Tab, as the learner goes.
    on_show = False
    for _ in range(8):
        mark = session.mark()
        session.key("Tab")
        heard = session.await_speech(mark, lambda s: bool(s), seconds=10, settle=0.8)
        print("info mistyped, Tab, heard: %r" % heard, flush=True)
        if any(t.startswith(SHOW_BUTTON + " push button") for t in heard):
            on_show = True
            break
    checks.expect(on_show, "mistyped: Tab comes to «%s»" % SHOW_BUTTON)
    if not on_show:
        return
    mark = session.mark()
    session.key("space")
    spoken = session.await_speech(mark, lambda s: any(message in t for t in s), seconds=20,
                                  settle=1.0)
    print("info mistyped, Space on «%s», heard: %r" % (SHOW_BUTTON, spoken), flush=True)
    checks.expect(any(message in t for t in spoken),
                  "mistyped: Space on «%s» says the message at once" % SHOW_BUTTON,
                  "want %r in %r" % (message, spoken))
    checks.expect(sum(message in t for t in spoken) == 1,
                  "mistyped: the message is said once", repr(spoken))


def run(kind, page, words):
    checks = Checks()
    started = time.monotonic()
    with OrcaSession(settings=SAY_ALL_OFF) as session:
        browser = Browser(session, checks, kind)
        try:
            run_program(session, checks, browser, page, words, "swaps", SWAPS)
            run_program(session, checks, browser, page, words, "beyond", BEYOND)
            text_error(session, checks, browser, page, words)
        except SessionError as error:
            checks.expect(False, "the window shows", str(error))
        duplicates = [e for e in session.events_since(0) if e[0] == "duplicate"]
        checks.expect(not duplicates, "Orca dropped no text of the page as a repeat",
                      "%d dropped" % len(duplicates))
        browser.close()
    print("info the session took %.1f s" % (time.monotonic() - started))
    return checks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=sorted(BROWSERS), default="chromium")
    parser.add_argument("--words", required=True, help="the own_program_words helper")
    parser.add_argument("page", nargs="?", default=os.environ.get("ARRAY_LOOPS_WEB_PAGE", ""))
    args = parser.parse_args()
    if not args.page or not os.path.isfile(args.page):
        print("FAIL the web page %r is missing: build it with `./dev.sh web`" % args.page,
              flush=True)
        return 1
    page = os.path.abspath(args.page)
    return outcome(lambda: run(args.browser, page, args.words))


if __name__ == "__main__":
    sys.exit(main())
