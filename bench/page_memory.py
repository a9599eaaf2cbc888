#!/usr/bin/python3
"""What the page keeps from one run to the next: its JavaScript heap after 100 and after
1,000 complete runs by clicks on Start and Next, in headless Chromium started with
--enable-precise-memory-info --js-flags=--expose-gc; gc() runs five times before each
reading. A run leaves nothing behind when the second figure stays within 2 % of the first.

    page_memory.py <array-loops.html>
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

FLAGS = ["--enable-precise-memory-info", "--js-flags=--expose-gc"]

# Complete runs by the buttons' click(), as a learner's click runs the handler.
RUNS = """
const start = document.getElementById('bbStart'), next = document.getElementById('bbNext');
for (let run = 0; run < arguments[0]; ++run) {
  start.click();
  while (!next.disabled) next.click();
}
"""

HEAP = """
for (let k = 0; k < 5; ++k) gc();
return performance.memory.usedJSHeapSize;
"""


def main():
    path = os.path.abspath(sys.argv[1])
    if not os.path.isfile(path):
        sys.exit("no page at %s: build it with ./dev.sh web" % path)
    with browser.Browser(extra_flags=FLAGS) as b:
        b.open("file://" + path)
        readings = {}
        done = 0
        for goal in (1, 100, 1000, 2000):
            while done < goal:
                batch = min(100, goal - done)
                b.driver.execute_script(RUNS, batch)
                done += batch
            readings[goal] = b.driver.execute_script(HEAP)
    at100, at1000 = readings[100], readings[1000]
    print("page JavaScript heap: %.1f KB after 1 run, %.1f KB after 100, %.1f KB after 1000 "
          "(%+.2f %%; goal: within 2 %%), %.1f KB after 2000 (%+.2f %% on 1000)"
          % (readings[1] / 1024, at100 / 1024, at1000 / 1024, 100.0 * (at1000 - at100) / at100,
             readings[2000] / 1024, 100.0 * (readings[2000] - at1000) / at1000))


if __name__ == "__main__":
    main()
