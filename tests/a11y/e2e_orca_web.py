#!/usr/bin/python3
"""What a blind learner hears from the real Orca on the web page in Chromium.

    e2e_orca_web.py [PAGE]

The same keys and checks as e2e_orca.py, with Chromium showing the page on the private
desktop in place of the window. Chromium runs with a display (a headless one tells the
accessibility bus nothing), in a window that shows the page at scale 1, and with a profile inside the session's folder, removed with it.
The page is the argument or ARRAY_LOOPS_WEB_PAGE; a missing page fails the test.
"""

import json
import os
import re
import sys

from e2e_orca import TITLE, outcome, run

# Without a window manager Chromium draws its own title bar, 56 px high, above the page:
# a window of this size shows the page at 1056 x 606, scale 1. ("--kiosk" without a window
# manager leaves the page a pixel short each way, or offset and smaller.)
WINDOW = (1056, 606 + 56)

# Orca reads a page that has loaded aloud from the focus on (Say All), and a key pressed
# while it reads puts the browser's focus on the object it was reading: the learner's first
# Space would press whichever button Orca had reached. The learner here has it off, and Orca
# speaks the line of the focused button instead.
ORCA_SETTINGS = {"sayAllOnLoad": False}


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


def main():
    page = sys.argv[1] if len(sys.argv) > 1 else os.environ.get("ARRAY_LOOPS_WEB_PAGE", "")
    if not page or not os.path.isfile(page):
        print("FAIL the web page %r is missing: build it with `./dev.sh web`" % page, flush=True)
        return 1
    page = os.path.abspath(page)
    return outcome(lambda: run(chromium(page), TITLE, "^" + re.escape(TITLE), browser=True,
                               settings=ORCA_SETTINGS))


if __name__ == "__main__":
    sys.exit(main())
