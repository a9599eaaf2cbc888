// The page's script: it scales the window to the browser, switches the two pages, and hands
// clicks and timer ticks to the compiled core, which decides everything about a run.
"use strict";

var ArrayLoopsPage = (function () {
  // The buttons in the core's order, as the core states them.
  var BUTTONS = ArrayLoopsFacts.buttonNames;

  var form = document.getElementById("Form1");
  var core = null;  // the compiled core's module, once it has started
  var coreKind = "";  // "wasm" or "js": which build of the core runs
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
    get core() {
      return coreKind;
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

  var root = document.documentElement;
  // The window's own size, from its definition.
  var WIDTH = form.offsetWidth;
  var HEIGHT = form.offsetHeight;
  // No text smaller than this in CSS pixels where the scaled window would draw it smaller
  // than the window does; the listing's rows and the cells' captions are read from afar.
  var MIN_TEXT = 12;
  var MIN_READING = 16;
  // The parts of the first page, by the names the generator gives their roles.
  var PARTS = ArrayLoopsFacts.parts;
  var listing = document.getElementById(PARTS.listing);
  var memory = document.getElementById(PARTS.memory);
  var bar = document.getElementById(PARTS.bar);
  var task = document.getElementById(PARTS.task);
  var tabStrip = form.querySelector(".tabs");
  var firstPage = document.getElementById("TabSheet1");
  var programText = document.getElementById("Memo1");
  var buttons = BUTTONS.map(function (id) {
    return document.getElementById(id);
  });

  // Every text as the window draws it: its element, its size there and its smallest size in
  // the column and on its side.
  var texts = Array.prototype.map.call(
      form.querySelectorAll(".label, .cell, .tab, .button span, .text, #CodePanel > div, #NPanel > div"),
      function (element) {
        var reading = element.matches(".cell, #CodePanel > div, #NPanel > div");
        return { element: element, size: parseFloat(getComputedStyle(element).fontSize),
                 least: reading ? MIN_READING : MIN_TEXT };
      });
  var smallestText = Math.min.apply(null, texts.map(function (t) { return t.size; }));
  var rowText = parseFloat(getComputedStyle(document.querySelector("#CodePanel > div")).fontSize);
  var natural = {
    listing: [listing.offsetWidth, listing.offsetHeight],
    memory: [memory.offsetWidth, memory.offsetHeight],
  };
  // The buttons' widths and the one gap in the bar, as shares of the row they make.
  var buttonRow = buttons[buttons.length - 1].offsetLeft + buttons[buttons.length - 1].offsetWidth
      - buttons[0].offsetLeft;
  var buttonShares = buttons.map(function (button, k) {
    var before = k ? buttons[k - 1].offsetLeft + buttons[k - 1].offsetWidth : button.offsetLeft;
    return { width: button.offsetWidth / buttonRow, gap: (button.offsetLeft - before) / buttonRow };
  });

  var layout = "window";  // or "column", or "side"
  var styled = [];
  function set(element, property, value) {
    if (styled.indexOf(element) < 0) {
      styled.push(element);
    }
    element.style[property] = value;
  }

  function pictureScale(scale) {
    // The media query stays in device pixels per CSS pixel of the unscaled window.
    pictures.forEach(function (source) {
      source.media = "(min-resolution: " + (1 / scale + 0.01).toFixed(3) + "dppx)";
    });
  }

  function setLayout(wanted) {
    if (wanted === layout) {
      return;
    }
    layout = wanted;
    styled.forEach(function (element) {
      element.removeAttribute("style");
    });
    styled = [];
    form.style.transform = "";
    if (layout === "window") {
      root.removeAttribute("data-layout");
    } else {
      root.setAttribute("data-layout", layout);
    }
  }

  // What the rearranged layouts share: the bar's buttons in the window's proportions, no
  // text outside the listing below its least size at the memory's scale, and the pages
  // above the bar.
  function arrangeCommon(width, height, memoryZoom) {
    buttons.forEach(function (button, k) {
      set(button, "flexGrow", (buttonShares[k].width * 100).toFixed(2));
      set(button, "marginLeft", (buttonShares[k].gap * (width - 4)).toFixed(2) + "px");
    });
    texts.forEach(function (t) {
      var zoom = memory.contains(t.element) ? memoryZoom : 1;
      if (!listing.contains(t.element)) {
        set(t.element, "fontSize", t.size * zoom < t.least ? t.least / zoom + "px" : "");
      }
    });
    set(firstPage, "paddingBottom", bar.offsetHeight + "px");
    set(programText, "height", Math.max(MIN_READING * 4, height - tabStrip.offsetHeight - 2) + "px");
    pictureScale(1);
  }

  // The height the tabs, the task, the bar and the page's frame take (and a pixel for
  // rounding), as the rearranged page draws them.
  function chrome() {
    return tabStrip.offsetHeight + task.offsetHeight + bar.offsetHeight + 4;
  }

  // The components in one column, each part scaled to the width; the listing also to what
  // the height leaves it, where that keeps every part on the screen at once. Says whether
  // it does.
  function arrangeColumn() {
    var width = root.clientWidth;
    var height = root.clientHeight;
    var memoryZoom = Math.min(1, width / natural.memory[0]);
    set(memory, "zoom", memoryZoom);
    arrangeCommon(width, height, memoryZoom);
    var widest = Math.min(1, width / natural.listing[0]);
    var least = MIN_READING / rowText;
    var fitting = (height - chrome() - natural.memory[1] * memoryZoom) / natural.listing[1];
    set(listing, "zoom", fitting >= least ? Math.min(fitting, widest) : widest);
    return fitting >= least;
  }

  // The listing beside the memory, as in the window, both at the one scale that fits them
  // between the task and the bar.
  function sideZoom() {
    var width = root.clientWidth - 4;
    return Math.min(1, width / (natural.listing[0] + natural.memory[0]),
                    (root.clientHeight - chrome()) / natural.listing[1]);
  }
  function arrangeSide() {
    var zoom = sideZoom();
    set(listing, "zoom", zoom);
    set(memory, "zoom", zoom);
    arrangeCommon(root.clientWidth, root.clientHeight, zoom);
  }

  // The whole window, uniformly scaled to the viewport and centred in it, or the column where
  // that would make the window's smallest text smaller than MIN_TEXT and than its own size.
  // On a screen wider than tall where the column would scroll, the listing and the memory
  // side by side, if that keeps the listing's rows at MIN_TEXT at least.
  function fit() {
    var scale = Math.min(window.innerWidth / WIDTH, window.innerHeight / HEIGHT);
    if (scale < Math.min(1, MIN_TEXT / smallestText)) {
      // Again when the first page comes to the front: hidden, it measures nothing.
      setLayout("column");
      var fits = arrangeColumn();
      if (!fits && !firstPage.hidden && root.clientWidth > root.clientHeight
          && rowText * sideZoom() >= MIN_TEXT) {
        setLayout("side");
        arrangeSide();
      }
      return;
    }
    setLayout("window");
    var left = (window.innerWidth - WIDTH * scale) / 2;
    var top = (window.innerHeight - HEIGHT * scale) / 2;
    form.style.transform = "translate(" + left + "px, " + top + "px) scale(" + scale + ")";
    pictureScale(scale);
  }
  window.addEventListener("resize", fit);
  fit();

  // A box that always shows its vertical scroll bar and leaves it no room has overlay
  // scroll bars.
  var screen = document.getElementById("mOut");
  if (screen.offsetWidth - screen.clientWidth <= screen.clientLeft * 2) {
    root.setAttribute("data-overlay-scrollbars", "");
  }

  // A long press on a control opens no menu.
  form.addEventListener("contextmenu", function (event) {
    if (event.target.closest("button")) {
      event.preventDefault();
    }
  });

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
    fit();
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

  // Space and Enter always press a button of the bar. A screen reader that puts its reading
  // position on a caption or a disabled button leaves the focus on the document, and the
  // learner's next key would press nothing: it presses the button the focus rule gives (the
  // one last focused, if it can still be pressed), which takes the focus back and is
  // announced. The key acts when it goes down, not when it comes up as a button's own Space
  // would: in between, the reader may have moved the focus once more.
  var home = buttons[0];
  bar.addEventListener("focusin", function (event) {
    if (buttons.indexOf(event.target) >= 0) {
      home = event.target;
    }
  });
  document.addEventListener("keydown", function (event) {
    var focused = document.activeElement;
    if ((event.key !== " " && event.key !== "Enter") || event.altKey || event.ctrlKey
        || event.metaKey || event.shiftKey || firstPage.hidden
        || (focused && focused.getAttribute("role") === "tab")) {
      return;
    }
    event.preventDefault();
    if (!ready || (event.repeat && event.key === " ")) {
      return;
    }
    var button = buttons.indexOf(focused) >= 0 && !focused.disabled
        ? focused : buttons[core._page_focus_home(buttons.indexOf(home))];
    if (button !== focused) {
      button.focus();
    }
    button.click();
    keyActed = performance.now();
  }, true);
  // The reader moves the focus to its reading position when the key reaches it, which may be
  // after the key has pressed the button: the focus that falls to the document just after a
  // key goes back to the button the key left it on, so that the learner hears where it is.
  // Later, it is the learner reading the page, and the focus stays where the reader put it.
  var keyActed = -Infinity;
  bar.addEventListener("focusout", function (event) {
    if (buttons.indexOf(event.target) >= 0 && !event.relatedTarget
        && performance.now() - keyActed < 1500) {
      setTimeout(function () {
        var now = document.activeElement;
        if (!now || now === document.body) {
          buttons[core._page_focus_home(buttons.indexOf(home))].focus();
        }
      }, 0);
    }
  });

  function record(source, start) {
    tickLog.push({ source: source, start: start, end: performance.now() });
  }

  function tick() {
    var start = performance.now();
    timer = 0;
    core._page_tick();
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
      core._page_press(k);
      record(id, start);
    });
  });

  // The learner's first key press starts a run, as on the desktop; the focus is there
  // before the page has loaded, so that a screen reader reads the page from it.
  buttons[0].focus();

  // The compiled core is inside this file, twice: as WebAssembly and as JavaScript. It is
  // read from there: fetching it, even from a data: address, would be a request, and the
  // page's policy refuses every request. The markup already shows the idle window, so the
  // core starts only once the browser has painted that first frame; a page opened behind
  // another tab paints nothing and gets no frames, and starts at once. Where the browser
  // has no WebAssembly, or refuses to compile it, the JavaScript build runs instead.
  function startCore() {
    function asJavaScript() {
      coreKind = "js";
      core = {};
      ArrayLoopsCoreJs(core);
    }
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      asJavaScript();
      return;
    }
    coreKind = "wasm";
    core = {
      instantiateWasm: function (imports, done) {
        var text = atob(ArrayLoopsCoreBinary);
        var binary = new Uint8Array(text.length);
        for (var k = 0; k < text.length; ++k) {
          binary[k] = text.charCodeAt(k);
        }
        var compiled;
        try {
          compiled = WebAssembly.instantiate(binary, imports);
        } catch (error) {
          compiled = Promise.reject(error);
        }
        compiled.then(function (result) {
          done(result.instance);
        }, asJavaScript);
        return {};
      },
    };
    ArrayLoopsCore(core);
  }
  document.addEventListener("DOMContentLoaded", function () {
    (document.hidden ? function (then) { then(); } : requestAnimationFrame)(function () {
      setTimeout(startCore, 0);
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
    },
    stepped: function () {
      stepCount += 1;
    },
  };
})();
