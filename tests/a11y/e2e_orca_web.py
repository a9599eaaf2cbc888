#!/usr/bin/python3
"""What a blind learner hears from the real Orca on the web page, in Chromium or Firefox.

    e2e_orca_web.py [--browser chromium|firefox] [--orca-defaults] [PAGE]

The same keys and checks as e2e_orca.py, with the browser showing the page on the private
desktop in place of the window. The browser runs with a display (a headless one tells the
accessibility bus nothing) and with a profile inside the session's folder, removed with it.
The page is the argument or ARRAY_LOOPS_WEB_PAGE; a missing page fails the test.

Without --orca-defaults Orca's reading of a page on load (Say All) is off, and Orca speaks
the line of the focused button instead. With it, Orca keeps all its defaults, as a learner
finds them: the page is reloaded, as a learner opens it, and read aloud from the focus on;
the reading is timed with espeak-ng; then the learner's first Space comes at several moments
of the reading (after it, at once, in the middle, near its end) and must press Start and be
heard; after the last, the keys of e2e_orca.py follow. No text the page sends may be
dropped by Orca as a repeat of the one before.
"""

import argparse
import json
import os
import re
import sys
import time

import voice
from checks import Checks
from e2e_orca import MANUAL, STEP_0, TITLE, Learner, after_start, outcome, run
from orca_harness import OrcaSession, SessionError

# Without a window manager Chromium draws its own title bar, 56 px high, above the page:
# a window of this size shows the page at 1056 x 606, scale 1. ("--kiosk" without a window
# manager leaves the page a pixel short each way, or offset and smaller.)
WINDOW = (1056, 606 + 56)

# Orca reads a page that has loaded aloud from the focus on (Say All), and a key pressed
# while it reads puts the browser's focus on the object it was reading. The learner of the
# plain run has it off, and Orca speaks the line of the focused button instead.
SAY_ALL_OFF = {"sayAllOnLoad": False}

# A new profile of Firefox ESR asks for nothing, shows no first-run page, offers no
# translation of the Russian page and calls no server.
FIREFOX_PREFS = {
    "app.update.disabledForTesting": True,
    "browser.aboutwelcome.enabled": False,
    "browser.newtab.preload": False,
    "browser.newtabpage.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage": "about:blank",
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "browser.tabs.warnOnClose": False,
    "browser.translations.automaticallyPopup": False,
    "browser.translations.enable": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "startup.homepage_welcome_url": "",
    "toolkit.telemetry.reportingpolicy.firstRun": False,
}

# The reading on load, from the focus on, at espeak-ng's default Russian rate: the most it
# may take.
READING_MOST = 20.0
# What Orca logs when it has read everything it meant to read.
READING_DONE = "WEB: textLines complete"


def chromium(page):
    def command(session):
        profile = os.path.join(session.folder, "chromium")
        os.makedirs(os.path.join(profile, "Default"))
        # Chromium would offer to translate the Russian page in a bubble of its own, which
        # Orca reads as an alert; the switch alone does not stop it.
        with open(os.path.join(profile, "Default", "Preferences"), "w") as f:
            json.dump({"translate": {"enabled": False}}, f)
        return ["chromium", "--force-renderer-accessibility", "--no-sandbox", "--disable-gpu",
                "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-quic",
                "--disable-features=Translate", "--mute-audio", "--force-device-scale-factor=1",
                "--user-data-dir=" + profile, "--window-position=0,0",
                "--window-size=%d,%d" % WINDOW,
                "--app=file://" + page]
    return command


def firefox(page):
    def command(session):
        profile = os.path.join(session.folder, "firefox")
        os.makedirs(profile)
        with open(os.path.join(profile, "user.js"), "w") as f:
            for name, value in sorted(FIREFOX_PREFS.items()):
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        return ["firefox-esr", "--no-remote", "--profile", profile, "--kiosk", "file://" + page]
    return command


BROWSERS = {"chromium": chromium, "firefox": firefox}
# Firefox gives the accessibility bus its tree when the desktop says a reader may listen.
BROWSER_ENV = {"chromium": {}, "firefox": {"GNOME_ACCESSIBILITY": "1",
                                          "MOZ_CRASHREPORTER_DISABLE": "1"}}


def page_words(events):
    """What Orca read or said of the page itself, in order: not the browser's words about
    loading, nor Orca's summary."""
    return [text for kind, text in events if kind in ("speech", "read") and not re.match(
        r"^(F5 ?|Finished loading .*|Loading\.  Please wait\.|Page has .*|.* frame\.)$", text)]


def reload_and_read(session, checks, name, first_space=None):
    """Reloads the page as a learner opens it and waits for Orca to begin reading it; with
    first_space None, waits for the reading to end and returns its pieces, else waits that
    long after it began. Returns (pieces read, seconds from the reload to the reading).

    Orca 43 now and then fails on the focus event of a page that is loading ("ERROR: Could
    not process object:state-changed:focused") and then starts from the top of the page, at
    the first tab, in focus mode, reading nothing; the page is reloaded again then, up to
    three times."""
    for attempt in range(3):
        mark = session.mark()
        reloaded = time.monotonic()
        session.key("F5")
        begun = lambda: any(kind in ("speech", "read") and "Start" in text
                            for kind, text in session.events_since(mark))
        # The first piece Orca reads, or its switch to focus mode on the first tab.
        first = lambda: next((text for kind, text in session.events_since(mark)
                              if kind == "read" or text == "Focus mode"), None)
        fallen = lambda: first() is not None and first() != "Start"
        deadline = time.monotonic() + 20
        while not begun() and not fallen() and time.monotonic() < deadline:
            time.sleep(0.05)
        if not fallen():
            break
        print("info %s: Orca began at the top, reloading again: %r"
              % (name, session.events_since(mark)), flush=True)
        time.sleep(1.0)
    began = time.monotonic()
    checks.expect(begun() and not fallen(), "%s: Orca reads the page from Start on" % name,
                  repr(session.events_since(mark)))
    if first_space is None:
        done = lambda: any(READING_DONE in line for line in session.log_lines()[mark:])
        while not done() and time.monotonic() - began < 60:
            time.sleep(0.1)
        checks.expect(done(), "%s: Orca reads to the end" % name)
        time.sleep(0.5)
    else:
        time.sleep(first_space)
    return page_words(session.events_since(mark)), began - reloaded


def with_defaults(browser, page):
    checks = Checks()
    started = time.monotonic()
    with OrcaSession() as session:
        program = session.launch(BROWSERS[browser](page)(session), env=BROWSER_ENV[browser])
        # The reader may move the focus after the key has pressed the button, and the page
        # then puts it back: Orca names the button a second time.
        learner = Learner(session, checks, repeated_focus=True)
        mark = session.mark()
        try:
            session.focus_window("^" + re.escape(TITLE), seconds=40)
        except SessionError as error:
            checks.expect(False, "the window shows", str(error))
            return checks
        # The first load meets Orca starting on a window it has only just seen; what it
        # makes of that is left alone, the reloads are the learner's page.
        session.await_speech(mark, lambda s: any("Start" in t for t in s), seconds=30,
                             settle=2.0)

        read, _ = reload_and_read(session, checks, "the reading on load")
        seconds = sum(voice.duration(text) for text in read)
        print("info %s, the reading on load (%.1f s at espeak-ng's rate): %r"
              % (browser, seconds, read), flush=True)
        checks.expect(seconds <= READING_MOST, "the reading on load takes at most %.0f s"
                      % READING_MOST, "%.1f s: %r" % (seconds, read))
        heard = " ".join(read)
        checks.expect(all(words in heard for words in ("Задание:", "Программа и память",
                                                         "Pause")),
                      "the reading on load says the task, where the program is and what the "
                      "buttons do", repr(read))
        checks.expect(not any(re.match(r"^(\d+|[iA](\[\d+\])? \?!.*)$", t) for t in read),
                      "the reading on load reads no index and no unknown cell", repr(read))
        learner.press("space", "the first Space after the reading", focus="Next",
                      enabled=MANUAL, steps=[STEP_0])
        # Browse mode cannot begin before the first piece: at once is as the reading starts.
        moments = [("at once", 0.0), ("in the middle", seconds / 2),
                   ("near its end", max(0.0, seconds - 0.8))]
        for name, delay in moments:
            reload_and_read(session, checks, "the first Space %s" % name, first_space=delay)
            learner.press("space", "the first Space %s of the reading (%.1f s)" % (name, delay),
                          focus="Next", enabled=MANUAL, steps=[STEP_0])
        after_start(session, learner, checks)
        duplicates = [e for e in session.events_since(0) if e[0] == "duplicate"]
        checks.expect(not duplicates, "Orca dropped no text of the page as a repeat",
                      "%d dropped" % len(duplicates))
        checks.expect(program.poll() is None, "the browser is still running")
    print("info the session took %.1f s" % (time.monotonic() - started))
    return checks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=sorted(BROWSERS), default="chromium")
    parser.add_argument("--orca-defaults", action="store_true",
                        help="Orca as it comes, reading a page on load")
    parser.add_argument("page", nargs="?", default=os.environ.get("ARRAY_LOOPS_WEB_PAGE", ""))
    args = parser.parse_args()
    page = args.page
    if not page or not os.path.isfile(page):
        print("FAIL the web page %r is missing: build it with `./dev.sh web`" % page, flush=True)
        return 1
    page = os.path.abspath(page)
    if args.orca_defaults:
        return outcome(lambda: with_defaults(args.browser, page))
    return outcome(lambda: run(BROWSERS[args.browser](page), TITLE, "^" + re.escape(TITLE),
                               browser=True, settings=SAY_ALL_OFF))


if __name__ == "__main__":
    sys.exit(main())
