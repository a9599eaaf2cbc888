#!/usr/bin/python3
"""The web page in headless Chromium: its weight, its first frame against an empty page of
the window's size, the cost of a step with its repaint, and the pacing of automatic
stepping.

    web_page.py <array-loops.html> [runs]

First frame: a script the browser runs before each document's own (DevTools'
Page.addScriptToEvaluateOnNewDocument) looks at every animation frame whether the idle
window is complete: for the page, the listing holds its 15 rows with the first block
marked, the cells their captions, and Next is disabled (whether the markup or the core put
them there); for the empty page, its box exists. In the first frame where
that holds it posts a message, which runs once that frame's style, layout and paint are
done; its performance.now() is the time since navigation start. Chromium runs without its
60 Hz frame limit here, so frames are not rounded to the display's beat. The two pages
load alternately, `runs` times each, and the medians are compared. The time until the
core has started (window.__arrayLoops.ready: presses are taken) is printed beside it.

Step cost: in one animation frame the script clicks Start or Next (the button's click(),
as a learner's click does it) and posts a message; the message runs after the frame that
shows the step has been styled, laid out and painted. The same without a click gives the
cost of an empty frame. `runs` complete runs of 92 steps.

Pacing: Auto, then 25 ticks. The page's window.__arrayLoops.tickLog holds for every press
and tick when its handler began and ended; each gap runs from the end of one step to the
start of the next tick, and is compared with 1000 ms.

First gap: Auto, with the CPU throttled 1x and 6x; the gap from the end of Auto's step to the
first tick, 5 loads each.
"""

import gzip
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

UNTHROTTLED = ["--disable-gpu-vsync", "--disable-frame-rate-limit"]

EMPTY_PAGE = """<!DOCTYPE html>
<html lang="ru"><head><meta charset="utf-8"><title>empty</title>
<style>html, body { margin: 0; } #Box { width: 1056px; height: 606px; background: #efefef; }
</style></head><body><div id="Box"></div></body></html>
"""

FIRST_FRAME = """
(() => {
  // The idle window is complete when the listing holds its rows with the first block marked,
  // every cell shows its caption and only Start and Auto can be pressed, whoever put them
  // there (the markup or the core).
  const complete = () => {
    if (document.getElementById('Box')) return true;
    const code = document.getElementById('CodePanel');
    const next = document.getElementById('bbNext');
    const cell = document.getElementById('za10');
    return !!code && code.children.length === 15 && !!code.querySelector('[data-active]')
        && !!next && next.disabled && !!cell && cell.textContent === '?!';
  };
  const frame = () => {
    if (!complete()) { requestAnimationFrame(frame); return; }
    const channel = new MessageChannel();
    channel.port1.onmessage = () => { window.__firstFrame = performance.now(); };
    channel.port2.postMessage(0);
  };
  requestAnimationFrame(frame);
  // When the core has started and takes presses.
  const ready = () => {
    if (window.__arrayLoops && window.__arrayLoops.ready) window.__ready = performance.now();
    else if (!document.getElementById('Box')) setTimeout(ready, 1);
  };
  setTimeout(ready, 1);
})();
"""

STEP_COST = """
const done = arguments[arguments.length - 1];
const runs = arguments[0];
const start = document.getElementById('bbStart'), next = document.getElementById('bbNext');
const withFrame = [], handler = [], empty = [];
const once = (button) => new Promise(resolve => requestAnimationFrame(() => {
  const t0 = performance.now();
  if (button) button.click();
  const t1 = performance.now();
  const channel = new MessageChannel();
  channel.port1.onmessage = () => resolve([t1 - t0, performance.now() - t0]);
  channel.port2.postMessage(0);
}));
(async () => {
  for (let r = 0; r < runs; ++r) {
    for (let k = 0; k < 92; ++k) {
      const [h, f] = await once(k === 0 ? start : next);
      handler.push(h); withFrame.push(f);
      const [, e] = await once(null);
      empty.push(e);
    }
    if (!next.disabled || start.disabled) { done({error: 'run did not end after 92 steps'}); return; }
  }
  done({handler, withFrame, empty});
})();
"""


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


def weight(path):
    data = open(path, "rb").read()
    packed = gzip.compress(data, 9)
    print("page weight: %d bytes (%.1f KiB), gzipped %d bytes (%.1f KiB); goal <= 150 KB"
          % (len(data), len(data) / 1024, len(packed), len(packed) / 1024))


def first_frame(b, url, timeout=30):
    b.driver.get("about:blank")
    b.driver.get(url)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        t = b.driver.execute_script(
            "if (window.__firstFrame === undefined) return null;"
            "const paint = Object.fromEntries(performance.getEntriesByType('paint')"
            "  .map(e => [e.name, e.startTime]));"
            "if (!document.getElementById('Box') && window.__ready === undefined) return null;"
            "return [window.__firstFrame, paint['first-paint'] || null,"
            "        paint['first-contentful-paint'] || null, window.__ready || null];")
        if t is not None:
            return t
        time.sleep(0.01)
    raise RuntimeError("no complete frame of %s" % url)


# A phone held upright, in Chromium's mobile emulation: the page takes its one-column layout.
PHONE = (390, 844, 3)


def on_screen(b, phone):
    if phone:
        b.set_viewport(*PHONE[:2], device_scale=PHONE[2], mobile=True)


def check_layout(b, phone):
    layout = b.driver.execute_script("return document.documentElement.getAttribute('data-layout');")
    if layout != ("column" if phone else None):
        raise RuntimeError("the page took the layout %r" % layout)


def startup(page_url, runs, phone=False):
    folder = tempfile.mkdtemp(prefix="array-loops-bench-")
    empty = os.path.join(folder, "empty.html")
    with open(empty, "w", encoding="utf-8") as f:
        f.write(EMPTY_PAGE)
    try:
        with browser.Browser(extra_flags=UNTHROTTLED) as b:
            on_screen(b, phone)
            b.cdp("Page.enable")
            b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": FIRST_FRAME})
            for _ in range(2):  # warm the file cache and the browser for both
                first_frame(b, "file://" + empty)
                first_frame(b, page_url)
            empty_t, page_t = [], []
            for _ in range(runs):  # interleaved, so drift on a shared machine hits both alike
                empty_t.append(first_frame(b, "file://" + empty))
                page_t.append(first_frame(b, page_url))
            check_layout(b, phone)
    finally:
        os.remove(empty)
        os.rmdir(folder)
    def median(runs_, k):
        values = [r[k] for r in runs_ if r[k] is not None]
        return statistics.median(values) if values else float("nan")

    et, pt = median(empty_t, 0), median(page_t, 0)
    print("first frame of the complete idle window%s, %d interleaved runs each (median, "
          "min-max):" % (" on a phone (%d x %d at %d, mobile emulation, one column)" % PHONE
                         if phone else "", runs))
    for label, values in (("empty 1056 x 606 box", empty_t), ("array-loops.html", page_t)):
        frames = [v[0] for v in values]
        print("  %-22s %6.1f ms   (%.1f-%.1f)   first paint %.1f ms, first contentful "
              "paint %.1f ms" % (label, statistics.median(frames), min(frames), max(frames),
                                 median(values, 1), median(values, 2)))
    print("  %-22s %6.1f ms   (the core started, presses are taken)"
          % ("array-loops.html", median(page_t, 3)))
    fastest = min(v[0] for v in page_t) / min(v[0] for v in empty_t)
    print("  ratio                  %.2fx (goal <= 1.30); of the fastest runs %.2fx"
          % (pt / et, fastest))


def step_cost(page_url, runs, phone=False):
    with browser.Browser(extra_flags=UNTHROTTLED) as b:
        on_screen(b, phone)
        b.open(page_url)
        check_layout(b, phone)
        b.driver.set_script_timeout(600)
        got = b.driver.execute_async_script(STEP_COST, runs)
    if "error" in got:
        raise RuntimeError(got["error"])
    print("step with its repaint%s, %d runs (%d steps), ms:" % (
        " on a phone (one column)" if phone else "", runs, len(got["withFrame"])))
    for label, values in (("handler alone", got["handler"]),
                          ("step + style, layout, paint", got["withFrame"]),
                          ("empty frame, no step", got["empty"])):
        print("  %-28s median %.3f   p99 %.3f   worst %.3f" % (
            label, statistics.median(values), percentile(values, 99), max(values)))
    print("  goal: median under 1 ms")


def pacing(page_url, ticks):
    with browser.Browser() as b:
        b.open(page_url)
        b.click("bbAuto")
        deadline = time.monotonic() + ticks * 1.0 + 30
        log = []
        while time.monotonic() < deadline:
            log = b.driver.execute_script("return window.__arrayLoops.tickLog;")
            if sum(1 for e in log if e["source"] == "tick") >= ticks:
                break
            time.sleep(0.5)
        b.click("bbStop")
    gaps = [after["start"] - before["end"] for before, after in zip(log, log[1:])
            if after["source"] == "tick"][:ticks]
    if len(gaps) < ticks:
        raise RuntimeError("only %d ticks came" % len(gaps))
    deviations = [g - 1000 for g in gaps]
    steps = [e["end"] - e["start"] for e in log]
    print("automatic pacing, %d ticks (gap from the end of one step to the start of the next):"
          % ticks)
    print("  median deviation from 1000 ms %+.2f ms, worst %+.2f ms (goal: median within 2 ms)"
          % (statistics.median(deviations), max(deviations, key=abs)))
    print("  steps themselves: median %.3f ms, worst %.3f ms" % (statistics.median(steps),
                                                                 max(steps)))


def first_gaps(page_url, rates=(1, 6), runs=5):
    """The first gap of automatic stepping, from the end of Auto's own step to the first
    tick, with the CPU throttled as on a slow school computer (DevTools'
    Emulation.setCPUThrottlingRate): the timer is armed by the step, and the countdown must
    start only once the step has been shown."""
    with browser.Browser() as b:
        for rate in rates:
            b.cdp("Emulation.setCPUThrottlingRate", {"rate": rate})
            gaps = []
            for _ in range(runs):
                b.open(page_url)
                b.click("bbAuto")
                deadline = time.monotonic() + 10
                log = []
                while time.monotonic() < deadline:
                    log = b.driver.execute_script("return window.__arrayLoops.tickLog;")
                    if sum(1 for e in log if e["source"] == "tick") >= 2:
                        break
                    time.sleep(0.2)
                b.click("bbStop")
                if len(log) < 2 or log[0]["source"] != "bbAuto" or log[1]["source"] != "tick":
                    raise RuntimeError("no first tick after Auto: %r" % log[:2])
                gaps.append(log[1]["start"] - log[0]["end"])
            b.cdp("Emulation.setCPUThrottlingRate", {"rate": 1})
            print("first gap after Auto at %dx CPU throttling, %d runs: median %.1f ms, "
                  "least %.1f ms, most %.1f ms (goal: at least 999.5 ms)"
                  % (rate, runs, statistics.median(gaps), min(gaps), max(gaps)))


def main():
    path = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    if not os.path.isfile(path):
        sys.exit("no page at %s: build it with ./dev.sh web" % path)
    print("Chromium: %s" % os.popen(browser.CHROMIUM + " --version 2>/dev/null").read().strip())
    weight(path)
    url = "file://" + path
    startup(url, runs)
    startup(url, runs, phone=True)
    step_cost(url, runs)
    step_cost(url, runs, phone=True)
    pacing(url, 25)
    first_gaps(url)


if __name__ == "__main__":
    main()
