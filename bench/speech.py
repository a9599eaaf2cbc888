#!/usr/bin/python3
"""How long the announcements take to say, with espeak-ng's Russian voice at its default
rate (Orca's default): a complete manual run and 20 s of automatic stepping.

    speech.py <speech_texts program> [ticks]

The desktop window and the page send the same texts, the core's, after every press and
tick; speech_texts gives them. For each announcement of the manual run it prints the median
and the worst of the whole WAV, and of the time until the value a step wrote has been said
(the WAV of the announcement up to that value, to its last sound). For automatic stepping it
replays what was sent on one voice, each text from the moment it went out, and prints how
far after the last tick that voice falls silent."""

import json
import os
import statistics
import subprocess
import sys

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


def main():
    program = sys.argv[1]
    ticks = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    out = json.loads(subprocess.run([program, str(ticks)], check=True, capture_output=True,
                                    text=True).stdout)
    manual = [a for a in out["manual"] if a["text"]]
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
    print("speech, espeak-ng -v ru at its default rate; the window and the page (one core, "
          "the same texts):")
    print("  manual run: %d announcements, whole: median %.2f s, worst %.2f s" % (
        len(whole), statistics.median(whole), max(whole)))
    print("  written value heard after: median %.2f s, worst %.2f s (%d steps write a cell, "
          "%d of them do not say its value)" % (
              statistics.median(to_value), max(to_value), len(to_value) + unsaid, unsaid))
    gaps = [voice.duration(e["text"]) - e["estimate"] for e in out["estimates"]]
    print("  the pace's estimate of a text's length, over the %d texts the program says: the "
          "voice takes at most %+.2f s longer, at least %+.2f s (negative: the estimate is "
          "longer)" % (len(gaps), max(gaps), min(gaps)))
    sent = [(a["t"], a["said"]["text"]) for a in out["automatic"] if a["said"]["text"]]
    last_tick = out["automatic"][-1]["t"]
    silent = voice.silent_at(sent)
    print("  automatic, Auto then %d ticks 1 s apart: %d texts sent, %.1f s of speech; the "
          "voice falls silent %.1f s after the last tick" % (
              last_tick, len(sent), sum(voice.duration(t) for _, t in sent),
              silent - last_tick))
    for at, text in sent:
        print("    %5.1f s  %s" % (at, text))


if __name__ == "__main__":
    main()
