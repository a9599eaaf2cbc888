// The page's script: it scales the window to the browser, switches the two pages, and hands
// clicks and timer ticks to the compiled core, which decides everything about a run.
"use strict";

var ArrayLoopsPage = (function () {
  // The window's size and the buttons in the core's order, as the core states them.
  var WIDTH = ArrayLoopsFacts.window[0];
  var HEIGHT = ArrayLoopsFacts.window[1];
  var BUTTONS = ArrayLoopsFacts.buttonNames;

  var form = document.getElementById("Form1");
  var timer = 0;
  var ready = false;
  var stepCount = 0;
  // One entry per press or tick of the run under way (the run's first press, Start or
  // Auto, begins a new log, so nothing of a run outlives it): what it was ("tick" or the
  // button's id), when its handler began and when it, with its step if it made one, had
  // finished (performance.now()).
  var tickLog = [];
  // Read-only figures for tests and benchmarks.
  window.__arrayLoops = Object.freeze({
    get ready() {
      return ready;
    },
    get stepCount() {
      return stepCount;
    },
    get tickLog() {
      return tickLog.map(function (entry) {
        return Object.assign({}, entry);
      });
    },
  });

  var pictures = Array.prototype.slice.call(document.querySelectorAll("button picture source[media]"));

  // The whole window, uniformly scaled to the viewport and centred in it.
  function fit() {
    var scale = Math.min(window.innerWidth / WIDTH, window.innerHeight / HEIGHT);
    var left = (window.innerWidth - WIDTH * scale) / 2;
    var top = (window.innerHeight - HEIGHT * scale) / 2;
    form.style.transform = "translate(" + left + "px, " + top + "px) scale(" + scale + ")";
    // The media query stays in device pixels per CSS pixel of the unscaled window.
    pictures.forEach(function (source) {
      source.media = "(min-resolution: " + (1 / scale + 0.01).toFixed(3) + "dppx)";
    });
  }
  window.addEventListener("resize", fit);
  fit();

  // Tabs as a tab list: a click or an arrow key brings a page to the front.
  var tabs = Array.prototype.slice.call(document.querySelectorAll('[role="tab"]'));
  function showPage(chosen, focus) {
    tabs.forEach(function (tab) {
      var selected = tab === chosen;
      tab.setAttribute("aria-selected", selected ? "true" : "false");
      tab.tabIndex = selected ? 0 : -1;
      document.getElementById(tab.getAttribute("aria-controls")).hidden = !selected;
    });
    if (focus) {
      chosen.focus();
    }
  }
  tabs.forEach(function (tab, k) {
    tab.addEventListener("click", function () {
      showPage(tab, false);
    });
    tab.addEventListener("keydown", function (event) {
      var step = { ArrowRight: 1, ArrowLeft: -1, Home: -k, End: tabs.length - 1 - k }[event.key];
      if (step !== undefined) {
        event.preventDefault();
        showPage(tabs[(k + step + tabs.length) % tabs.length], true);
      }
    });
  });

  function record(source, start) {
    tickLog.push({ source: source, start: start, end: performance.now() });
  }

  function tick() {
    var start = performance.now();
    timer = 0;
    Module._page_tick();
    record("tick", start);
  }

  BUTTONS.forEach(function (id, k) {
    document.getElementById(id).addEventListener("click", function () {
      if (!ready) {
        return;  // the core is still starting, a moment after the first frame
      }
      var start = performance.now();
      if (k === 0 || k === 3) {
        tickLog = [];
      }
      Module._page_press(k);
      record(id, start);
    });
  });

  return {
    // The step timer of the core: one countdown at a time.
    arm: function (milliseconds) {
      timer = window.setTimeout(tick, milliseconds);
    },
    disarm: function () {
      window.clearTimeout(timer);
      timer = 0;
    },
    started: function () {
      ready = true;
      document.documentElement.setAttribute("data-ready", "");
      // The learner's first key press starts a run, as on the desktop.
      document.getElementById(BUTTONS[0]).focus();
    },
    stepped: function () {
      stepCount += 1;
    },
  };
})();

var Module = {
  // The compiled core is inside this file and is read from there: fetching it, even from a
  // data: address, would be a request, and the page's policy refuses every request.
  // The markup already shows the idle window, so the core is decoded and compiled only once
  // the browser has painted that first frame.
  // A page opened behind another tab paints nothing and gets no frames; it starts at once.
  instantiateWasm: function (imports, done) {
    (document.hidden ? function (then) { then(); } : requestAnimationFrame)(function () {
      setTimeout(function () {
        WebAssembly.instantiate(tryParseAsDataURI(wasmBinaryFile), imports).then(function (result) {
          done(result.instance);
        });
      }, 0);
    });
    return {};
  },
};
