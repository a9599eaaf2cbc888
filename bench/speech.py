#!/usr/bin/python3
"""How long the announcements take to say, with espeak-ng's Russian voice at its default
rate (Orca's default): a complete manual run and 20 s of automatic stepping.

    speech.py <speech_texts program> [ticks] [array-loops.html]

The desktop window and the page send the same texts, the core's, after every press and
tick; speech_texts gives them. Given the page, the same figures are taken from the page
itself in headless Chromium: what its live region shows after Start and each Next, and,
with the times the page set them, during Auto and 20 ticks of its own timer. For each announcement of the manual run it prints the median
and the worst of the whole WAV, and of the time until the value a step wrote has been said
(the WAV of the announcement up to that value, to its last sound). For automatic stepping it
replays what was sent on one voice, each text from the moment it went out, and prints how
far after the last tick that voice falls silent."""

import json
import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "a11y"))
import voice  # noqa: E402


def value_prefix(text, cell, value):
    """The announcement up to the end of the cell's new value, or None if it is not said."""
    at = text.find(cell + " равно ")
    if at < 0:
        return None
    end = at + len(cell + " равно ")
    while end < len(text) and text[end] not in ".,;":
        end += 1
    return text[:end]


# Records every text the live region is given, with the page's clock.
WATCH_LIVE_REGION = """
window.__said = [];
new MutationObserver(() => window.__said.push(
    [performance.now(), document.getElementById('Announcer').textContent]))
  .observe(document.getElementById('Announcer'),
           {childList: true, characterData: true, subtree: true});
"""


def page_figures(path, ticks, cells):
    """The same as figures(), from the page: its live region in headless Chromium."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                    "tests", "web"))
    import browser
    with browser.Browser() as b:
        b.open("file://" + os.path.abspath(path))
        d = b.driver
        d.execute_script(WATCH_LIVE_REGION)
        b.click("bbStart")
        for _ in range(91):
            b.click("bbNext")
        manual = [text for _, text in d.execute_script("return window.__said;")]
        d.execute_script("window.__said = [];")
        b.click("bbAuto")
        deadline = time.monotonic() + ticks + 30
        log = []
        while time.monotonic() < deadline:
            log = d.execute_script("return window.__arrayLoops.tickLog;")
            if sum(1 for e in log if e["source"] == "tick") >= ticks:
                break
            time.sleep(0.2)
        said = d.execute_script("return window.__said;")
        b.click("bbStop")
    auto = [e for e in log if e["source"] != "tick"][-1]["start"]
    last_tick = [e for e in log if e["source"] == "tick"][ticks - 1]["start"]
    return ([{"text": t, **c} for t, c in zip(manual, cells)],
            [((at - auto) / 1000.0, text) for at, text in said if at <= last_tick + 1],
            (last_tick - auto) / 1000.0)


def main():
    program = sys.argv[1]
    ticks = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    out = json.loads(subprocess.run([program, str(ticks)], check=True, capture_output=True,
                                    text=True).stdout)
    print("speech, espeak-ng -v ru at its default rate; the core's texts, which the window "
          "sends to its screen reader:")
    sent = [(a["t"], a["said"]["text"]) for a in out["automatic"] if a["said"]["text"]]
    figures(out["manual"], sent, out["automatic"][-1]["t"])
    gaps = [voice.duration(e["text"]) - e["estimate"] for e in out["estimates"]]
    print("  the pace's estimate of a text's length, over the %d texts the program says: the "
          "voice takes at most %+.2f s longer, at least %+.2f s (negative: the estimate is "
          "longer)" % (len(gaps), max(gaps), min(gaps)))
    if len(sys.argv) > 3:
        cells = [{k: a[k] for k in ("cell", "value") if k in a} for a in out["manual"]]
        manual, sent, last_tick = page_figures(sys.argv[3], ticks, cells)
        print("the page in headless Chromium, its live region:")
        figures(manual, sent, last_tick)


def figures(manual, sent, last_tick):
    manual = [a for a in manual if a["text"]]
    whole = [voice.duration(a["text"]) for a in manual]
    to_value = []
    unsaid = 0
    for a in manual:
        if "cell" not in a:
            continue
        prefix = value_prefix(a["text"], a["cell"], a["value"])
        if prefix is None:
            unsaid += 1
        else:
            to_value.append(voice.said(prefix)[1])
    print("  manual run: %d announcements, whole: median %.2f s, worst %.2f s" % (
        len(whole), statistics.median(whole), max(whole)))
    print("  written value heard after: median %.2f s, worst %.2f s (%d steps write a cell, "
          "%d of them do not say its value)" % (
              statistics.median(to_value), max(to_value), len(to_value) + unsaid, unsaid))
    silent = voice.silent_at(sent)
    print("  automatic, Auto then %d ticks: %d texts sent, %.1f s of speech; the "
          "voice falls silent %.1f s after the last tick" % (
              round(last_tick), len(sent), sum(voice.duration(t) for _, t in sent),
              silent - last_tick))
    for at, text in sent:
        print("    %5.1f s  %s" % (at, text))


if __name__ == "__main__":
    main()
