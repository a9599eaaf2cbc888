#!/usr/bin/python3
"""What «Показать» costs on the page for a learner's program, in headless Chromium.

    page_own_program.py <array-loops.html> [runs] [program.pas ...]

For each program (the files named, by default the corpus' long program near the limits, its
longest by lines and by characters, the three that run into the 10,000-step limit, and the
longest ready program):
`runs` times, the sample is shown first («Пример»), the third tab is brought to the front
and the box given the text (none of that timed); then, in one animation frame, «Показать» is
clicked (the button's click(), as a learner's click does it) and a message posted, which runs
once the frame that shows the program on the Demonstration tab has been styled, laid out and
painted. Three figures from performance.now():

  core     the page's core reading, checking and tracing the text: from the call of the
           module's page_show_program() until the core first hands the page the listing
           (the module is caught as the page's script starts it, through a script DevTools
           runs before the page's own; the page is not changed);
  memory   of the click, the page's memoryDone(): the cells put in the panel and the
           listing and the cells laid out to fit it;
  handler  the whole click: the core, the listing's rows and the cells put on the page and
           laid out to fit;
  frame    the click until the frame showing it has been painted.

Each run checks that the Demonstration tab is in front with the program's listing and cells.
"""

import glob
import json
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RUN_CORPUS = os.path.join(ROOT, "tests", "corpus", "run")
UNTHROTTLED = ["--disable-gpu-vsync", "--disable-frame-rate-limit"]

# Runs before the page's scripts: keeps the module the page's script hands the core's factory,
# and times page_show_program() up to the core's first call back into the page.
CATCH_MODULE = """
(() => {
  let factory;
  Object.defineProperty(window, 'ArrayLoopsCore', {
    configurable: true,
    get() { return factory; },
    set(made) {
      factory = function (module) {
        window.__benchModule = module;
        return made.apply(this, arguments);
      };
    },
  });
  window.__benchCore = [];
  window.__benchLayout = [];
})();
"""

# Once the core has started: page_show_program() timed up to the core's first call of the
# page's listing().
WRAP = """
const module = window.__benchModule;
if (!module || !module._page_show_program) return 'no module';
if (module.__benchWrapped) return 'ok';
// Emscripten's first call of an export puts the bare export in its place on the module: the
// setter keeps that, the getter hands out the timed call.
let show = module._page_show_program;
let began = null;
const timed = function () {
  began = performance.now();
  try { return show.apply(this, arguments); } finally { began = null; }
};
Object.defineProperty(module, '_page_show_program', {
  configurable: true, get() { return timed; }, set(bare) { show = bare; },
});
const listing = ArrayLoopsPage.listing;
ArrayLoopsPage.listing = function () {
  if (began !== null) { window.__benchCore.push(performance.now() - began); began = null; }
  return listing.apply(this, arguments);
};
// The cells put in the memory panel and laid out to fit it, with the listing's rows.
const memoryDone = ArrayLoopsPage.memoryDone;
ArrayLoopsPage.memoryDone = function () {
  const t0 = performance.now();
  try { return memoryDone.apply(this, arguments); } finally {
    window.__benchLayout.push(performance.now() - t0);
  }
};
module.__benchWrapped = true;
return 'ok';
"""

SHOW = """
const done = arguments[arguments.length - 1];
const [text, lines, runs] = arguments;
const frame = () => new Promise(resolve => requestAnimationFrame(() => resolve()));
const $ = (id) => document.getElementById(id);
(async () => {
  const handler = [], painted = [];
  window.__benchCore.length = 0;
  const layout = [];
  for (let r = 0; r < runs; ++r) {
    $('bbSample').click();
    $('TabSheet3Tab').click();
    $('ProgramEdit').value = text;
    window.__benchLayout.length = 0;
    await frame();
    await frame();
    const [h, f] = await new Promise(resolve => requestAnimationFrame(() => {
      const t0 = performance.now();
      $('bbShow').click();
      const t1 = performance.now();
      const channel = new MessageChannel();
      channel.port1.onmessage = () => resolve([t1 - t0, performance.now() - t0]);
      channel.port2.postMessage(0);
    }));
    const rows = $('CodePanel').children.length;
    const shown = !$('TabSheet1').hidden && $('OwnMemory') !== null
        && $('ErrorText').textContent === '';
    if (!shown || rows !== lines) {
      done({error: 'not shown: rows ' + rows + ' of ' + lines + ', message '
            + JSON.stringify($('ErrorText').textContent)});
      return;
    }
    handler.push(h); painted.push(f);
    layout.push(window.__benchLayout.reduce((a, b) => a + b, 0));
  }
  done({handler, painted, layout, core: window.__benchCore.slice()});
})();
"""


def default_programs():
    paths = sorted(glob.glob(os.path.join(RUN_CORPUS, "*.pas")))
    text = {p: open(p, encoding="utf-8").read() for p in paths}
    chosen = [os.path.join(RUN_CORPUS, "near_limits_long_program.pas"),
              max(paths, key=lambda p: text[p].count("\n")),
              max(paths, key=lambda p: len(text[p]))]
    chosen += [p for p in paths if os.path.basename(p).startswith("step_limit_")]
    out = []
    for p in chosen:
        if p not in [q for q, _ in out]:
            out.append((p, text[p]))
    return [(os.path.basename(p), t) for p, t in out]


def main():
    path = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    if not os.path.isfile(path):
        sys.exit("no page at %s: build it with ./dev.sh web" % path)
    named = [(os.path.basename(p), open(p, encoding="utf-8").read()) for p in sys.argv[3:]]
    programs = named or default_programs()
    print("Chromium: %s" % os.popen(browser.CHROMIUM + " --version 2>/dev/null").read().strip())
    with browser.Browser(extra_flags=UNTHROTTLED) as b:
        b.cdp("Page.enable")
        b.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": CATCH_MODULE})
        b.open("file://" + path)
        wrapped = b.driver.execute_script(WRAP)
        if wrapped != "ok":
            sys.exit("the page's core module was not caught: %s" % wrapped)
        if not named:
            ready = b.driver.execute_script("return ArrayLoopsFacts.ready;")
            longest = max(ready, key=len)
            programs.append(("the longest ready program", longest))
        b.driver.set_script_timeout(600)
        print("«Показать» on the page, %d runs each, ms (median, min-max); goal <= 50 ms:" % runs)
        for name, text in programs:
            # The page's box holds bare line feeds, as a typed text does.
            text = text.replace("\r\n", "\n").replace("\r", "\n")
            lines = len(text.split("\n")) - (1 if text.endswith("\n") else 0)
            got = b.driver.execute_async_script(SHOW, text, lines, runs)
            if "error" in got:
                print("  %s: %s" % (name, got["error"]))
                continue
            print("  %s (%d lines, %d characters):" % (name, lines, len(text)))
            for label, values in (("core (read, check, trace)", got["core"]),
                                  ("memory laid out (memoryDone)", got["layout"]),
                                  ("handler (core + listing, cells)", got["handler"]),
                                  ("until painted", got["painted"])):
                if not values:
                    print("    %-32s -" % label)
                    continue
                print("    %-32s %7.2f   (%.2f-%.2f)" % (label, statistics.median(values),
                                                         min(values), max(values)))


if __name__ == "__main__":
    main()
