// The page's script: it scales the window to the browser, switches the three pages, hands
// clicks and timer ticks to the compiled core, which decides everything about a run, and
// hands it a learner's own program from the third page or from a link.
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
      own.arrange(layout === "column" ? parseFloat(memory.style.zoom) || 1 : sideZoom());
      return;
    }
    setLayout("window");
    var left = (window.innerWidth - WIDTH * scale) / 2;
    var top = (window.innerHeight - HEIGHT * scale) / 2;
    form.style.transform = "translate(" + left + "px, " + top + "px) scale(" + scale + ")";
    pictureScale(scale);
    own.arrange(scale);
  }

  // A learner's own program on the first page: its listing and its memory, made by the core
  // through listing(), memory(), variable() and memoryDone(), laid out here to fit the panel.
  var own = (function () {
    var codePanel = document.getElementById("CodePanel");
    var numbers = document.getElementById("NPanel");
    var screenPanel = document.getElementById("Panel5");
    var screenBox = document.getElementById("mOut");
    var taskText = document.getElementById("Label4");
    var box = null;  // #OwnMemory while an own program is shown
    var variables = [];
    var shown = false;
    // Where the memory's own part stands in the panel and the least room the screen keeps.
    var TOP = 27, SIDE = 6, SCREEN_LEAST = 122, CELL_MOST = 60;
    var codeFont = ArrayLoopsFacts.codePixels;
    var rowPitch = parseFloat(getComputedStyle(codePanel.firstElementChild).height);

    function make(tag, className, text) {
      var element = document.createElement(tag);
      if (className) {
        element.className = className;
      }
      if (text !== undefined) {
        element.textContent = text;
      }
      return element;
    }
    function hidden(element) {
      element.setAttribute("aria-hidden", "true");
      return element;
    }

    function cell(slot) {
      var element = make("div", "cell own-cell");
      element.id = "own" + slot;
      element.setAttribute("role", "group");
      element.setAttribute("data-own", "");
      element.setAttribute("data-mark", "none");
      element.appendChild(hidden(make("span")));
      return element;
    }

    // A scalar: its name above its cell. An array: its name, then its elements in rows of
    // ten (a two-dimensional one row by row), the indexes above the columns and at the
    // rows' starts for the eye; each cell's own name says its index to a reader.
    function section(v) {
      var part = make("div", v.dimensions ? "own-array" : "own-scalar");
      part.appendChild(hidden(make("div", "own-name", v.dimensions ? v.name + ":" : v.name)));
      if (!v.dimensions) {
        part.appendChild(cell(v.first));
        return part;
      }
      var count = v.high[0] - v.low[0] + 1;
      var rows = v.dimensions === 2 ? count : Math.ceil(count / 10);
      var columns = v.dimensions === 2 ? v.high[1] - v.low[1] + 1 : Math.min(10, count);
      var labelled = v.dimensions === 2 || rows > 1;
      var grid = make("div", "own-grid");
      grid.style.gridTemplateColumns = (labelled ? "auto " : "") + "repeat(" + columns
          + ", var(--s))";
      if (labelled) {
        grid.appendChild(make("div"));
      }
      for (var c = 0; c < columns; ++c) {
        grid.appendChild(hidden(make("div", "own-index",
                                     String(v.dimensions === 2 ? v.low[1] + c
                                            : rows > 1 ? c : v.low[0] + c))));
      }
      var slot = v.first;
      for (var r = 0; r < rows; ++r) {
        if (labelled) {
          grid.appendChild(hidden(make("div", "own-index own-row",
                                       String(v.low[0] + (v.dimensions === 2 ? r : r * 10)))));
        }
        for (c = 0; c < columns && slot < v.first + v.count; ++c) {
          grid.appendChild(cell(slot++));
        }
      }
      part.appendChild(grid);
      return part;
    }

    // The rows' font: the listing's own where the longest line fits the panel, else smaller,
    // down to the least size rows are read at from afar; past that the listing scrolls
    // sideways.
    function fitRows(scale) {
      [codePanel, numbers].forEach(function (e) {
        ["width", "height", "--code-font"].forEach(function (p) {
          e.style.removeProperty(p);
        });
      });
      listing.style.removeProperty("--code-font");
      listing.style.removeProperty("--row-height");
      var widest = 0;
      Array.prototype.forEach.call(codePanel.children, function (row) {
        widest = Math.max(widest, row.firstChild.offsetWidth);
      });
      var lines = codePanel.children.length;
      var least = Math.min(codeFont, Math.max(MIN_TEXT, Math.ceil(MIN_READING / scale)));
      var font = codeFont, pitch = rowPitch;
      // Twice: a vertical scroll bar, once there, narrows the room the font is chosen for.
      for (var pass = 0; pass < 2; ++pass) {
        numbers.style.height = codePanel.style.height = Math.max(
            listing.clientHeight - 2, lines * pitch) + "px";
        var room = listing.clientWidth - codePanel.offsetLeft - 4;
        font = widest > room ? Math.max(least, Math.floor(codeFont * room / widest)) : codeFont;
        pitch = Math.round(rowPitch * font / codeFont);
      }
      if (font !== codeFont) {
        listing.style.setProperty("--code-font", "bold " + font + "px/" + pitch + "px var(--sans)");
        listing.style.setProperty("--row-height", pitch + "px");
      }
      // The rows as wide as the room, or as the longest line where that does not fit.
      codePanel.style.width = Math.max(listing.clientWidth - codePanel.offsetLeft,
                                       Math.ceil(widest * font / codeFont) + 8) + "px";
      // As tall as the rows, or as the panel's room below any sideways scroll bar.
      numbers.style.height = codePanel.style.height = Math.max(
          listing.clientHeight - 2, lines * pitch) + "px";
      // Numbers of three digits in the gutter's width.
      if (lines >= 100) {
        numbers.style.setProperty("--code-font", "bold " + Math.min(font, 14) + "px/" + pitch
                                  + "px var(--sans)");
      }
    }

    // The largest cells with which the memory fits the panel above a screen of the least
    // height, and no smaller than the least text size at this scale allows: past that the
    // memory scrolls. The screen takes the rest of the panel.
    function arrangeMemory(scale) {
      var column = layout === "column";
      var most = memory.clientHeight - TOP - SCREEN_LEAST;
      var least = Math.max(16, Math.ceil(2 * MIN_TEXT / scale));
      box.style.removeProperty("height");
      box.style.overflow = "visible";
      // The names and indexes no smaller than the least text size at this scale.
      box.style.setProperty("--least", Math.ceil(MIN_TEXT * 100 / scale) / 100 + "px");
      function fits(size) {
        box.style.setProperty("--s", size + "px");
        return box.scrollWidth <= box.clientWidth && (column || box.offsetHeight <= most);
      }
      // The sizes from CELL_MOST down in steps of 2, to the first at or below the least, which
      // is taken whether it fits or not. Smaller cells never need more room, so the largest
      // that fits is found by halving: each try lays out the whole memory, and a few hundred
      // cells make that the cost of «Показать».
      var steps = Math.max(0, Math.ceil((CELL_MOST - least) / 2));
      var low = 0;
      var high = steps;
      while (low < high) {
        var middle = (low + high) >> 1;
        if (fits(CELL_MOST - 2 * middle)) {
          high = middle;
        } else {
          low = middle + 1;
        }
      }
      var size = CELL_MOST - 2 * low;
      box.style.setProperty("--s", size + "px");
      box.style.overflow = "";
      var height = column ? box.offsetHeight : Math.min(box.offsetHeight, most);
      box.style.height = height + "px";
      // Where the memory has to scroll, the keys scroll it too.
      if (box.scrollHeight > box.clientHeight + 1) {
        box.tabIndex = 0;
      } else {
        box.removeAttribute("tabindex");
      }
      var top = TOP + height + 4;
      screenPanel.style.top = top + "px";
      if (column) {
        memory.style.height = top + screenPanel.offsetHeight + 1 + "px";
      } else {
        screenPanel.style.height = memory.clientHeight - top - 1 + "px";
        screenBox.style.height = screenPanel.clientHeight - screenBox.offsetTop + "px";
      }
    }

    return {
      get shown() {
        return shown;
      },
      listing: function (lines) {
        codePanel.textContent = "";
        numbers.textContent = "";
        for (var k = 0; k < lines; ++k) {
          var row = make("div");
          row.setAttribute("role", "listitem");
          row.appendChild(hidden(make("span")));
          codePanel.appendChild(row);
          numbers.appendChild(make("div", "", String(k + 1)));
        }
        listing.scrollTop = 0;
        listing.scrollLeft = 0;
      },
      task: function (text) {
        taskText.textContent = text || ArrayLoopsFacts.task;
      },
      memory: function (isOwn) {
        shown = isOwn;
        variables = [];
        if (box) {
          box.remove();
          box = null;
        }
        [codePanel, numbers, screenPanel, screenBox, memory].forEach(function (e) {
          ["width", "height", "top"].forEach(function (p) {
            e.style.removeProperty(p);
          });
        });
        listing.style.removeProperty("--code-font");
        listing.style.removeProperty("--row-height");
        // A listing that scrolls takes the focus, so that keys scroll it too.
        listing.toggleAttribute("tabindex", isOwn);
        if (isOwn) {
          listing.tabIndex = 0;
          root.setAttribute("data-own", "");
          box = make("div");
          box.id = "OwnMemory";
        } else {
          root.removeAttribute("data-own");
        }
      },
      variable: function (name, dimensions, low0, high0, low1, high1, first) {
        var count = dimensions === 2 ? (high0 - low0 + 1) * (high1 - low1 + 1)
            : dimensions === 1 ? high0 - low0 + 1 : 1;
        variables.push({ name: name, dimensions: dimensions, low: [low0, low1],
                         high: [high0, high1], first: first, count: count });
      },
      memoryDone: function () {
        if (box) {
          variables.forEach(function (v) {
            box.appendChild(section(v));
          });
          memory.insertBefore(box, screenPanel);
        }
        fit();
      },
      arrange: function (scale) {
        if (!shown || firstPage.hidden) {
          return;
        }
        fitRows(layout === "window" ? scale : parseFloat(listing.style.zoom) || 1);
        arrangeMemory(scale);
      },
      reveal: function (row) {
        if (shown) {
          // Up or down only: a listing scrolled sideways to a long line stays there.
          var left = listing.scrollLeft;
          row.scrollIntoView({ block: "nearest", inline: "nearest" });
          listing.scrollLeft = left;
        }
      },
    };
  })();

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


  // The third page: the learner's own program. The box is the learner's: nothing here
  // changes it but a ready program chosen from the list or a program opened by a link.
  var ownPage = (function () {
    var PREFIX = "#program=";
    // A link's fragment may take up to twelve characters for each of the program's (four
    // bytes of UTF-8, each as %XX); anything longer is refused before it is decoded.
    var LINK_MOST = ArrayLoopsFacts.maxChars * 12;
    var edit = document.getElementById("ProgramEdit");
    var list = document.getElementById("ReadyList");
    var message = document.getElementById("ErrorText");
    var linkField = document.getElementById("LinkEdit");
    var ownTab = document.getElementById("TabSheet3Tab");
    var waiting = null;  // a text to show once the core has started

    // A message under the box, in an alert of its own that readers say at once; none is
    // there while there is nothing to say.
    // Just after the page has loaded (a link opened), a screen reader is still presenting
    // the new document and drops an alert that comes that early: the message stands there
    // at once, and becomes an alert a moment later.
    var SETTLED = 2500;  // ms after the page's start
    var pending = 0;
    function say(text) {
      clearTimeout(pending);
      message.textContent = "";
      if (!text) {
        return;
      }
      var alert = document.createElement("div");
      alert.textContent = text;
      message.appendChild(alert);
      var early = SETTLED - performance.now();
      if (early <= 0) {
        alert.setAttribute("role", "alert");
        return;
      }
      pending = setTimeout(function () {
        // As a new element: a reader says an alert as it appears.
        var later = alert.cloneNode(true);
        later.setAttribute("role", "alert");
        message.replaceChild(later, alert);
      }, early);
    }

    // The offset in the box (UTF-16 units) of a 1-based line and column counted in code
    // points; the box's value has bare line feeds whatever it was given.
    function offsetOf(text, line, column) {
      var at = 0;
      for (var l = 1; l < line; ++l) {
        var end = text.indexOf("\n", at);
        if (end < 0) {
          return text.length;
        }
        at = end + 1;
      }
      for (var c = 1; c < column && at < text.length && text[at] !== "\n"; ++c) {
        var unit = text.charCodeAt(at);
        at += unit >= 0xd800 && unit < 0xdc00 && at + 1 < text.length ? 2 : 1;
      }
      return at;
    }

    function address(text) {
      var base = location.href.split("#")[0];
      return text === null ? base : base + PREFIX + encodeURIComponent(text);
    }
    function keep(text) {
      try {
        history.replaceState(history.state, "", address(text));
      } catch (error) {
        // A page whose address cannot change (a sandboxed frame) still shows the program.
      }
    }

    function showDemonstration() {
      showPage(tabs[0], false);
      buttons[0].focus();
    }

    // Shows the box's text; true where it had no error. The core tells an error through
    // textError() before this returns.
    function show() {
      if (!ready) {
        waiting = edit.value;
        return false;
      }
      say("");
      linkField.hidden = true;
      var text = edit.value;
      var bytes = new TextEncoder().encode(text);
      var at = core._page_text_buffer(bytes.length);
      core.HEAPU8.set(bytes, at);
      // The first page in front before the core lays the program out: a hidden page measures
      // nothing.
      var was = tabs.filter(function (tab) { return tab.getAttribute("aria-selected") === "true"; })[0];
      showPage(tabs[0], false);
      if (core._page_show_program() !== 0) {
        if (was !== tabs[0]) {
          showPage(was, false);
        }
        return false;
      }
      keep(text);
      showDemonstration();
      return true;
    }

    function fromAddress() {
      var hash = location.hash;
      if (hash.indexOf(PREFIX) !== 0) {
        return;
      }
      var encoded = hash.slice(PREFIX.length);
      var text;
      if (encoded.length > LINK_MOST) {
        failed("Ссылка слишком длинная: в ней может быть программа не длиннее "
               + ArrayLoopsFacts.maxChars + " символов.");
        return;
      }
      try {
        text = decodeURIComponent(encoded);
      } catch (error) {
        failed("Ссылка повреждена: текст программы в ней не читается. Попросите ссылку ещё раз.");
        return;
      }
      if (Array.from(text).length > ArrayLoopsFacts.maxChars) {
        failed("Программа в ссылке длиннее " + ArrayLoopsFacts.maxChars + " символов.");
        return;
      }
      edit.value = text;
      show();
    }
    function failed(text) {
      showPage(ownTab, false);
      say(text);
      edit.focus();
    }

    document.getElementById("bbShow").addEventListener("click", show);
    document.getElementById("bbSample").addEventListener("click", function () {
      if (!ready) {
        return;
      }
      say("");
      linkField.hidden = true;
      showPage(tabs[0], false);
      core._page_show_sample();
      keep(null);
      showDemonstration();
    });
    document.getElementById("bbLink").addEventListener("click", function () {
      var link = address(edit.value);
      keep(edit.value);
      function refused() {
        linkField.value = link;
        linkField.hidden = false;
        linkField.focus();
        linkField.select();
        say("Ссылка на программу в поле ниже и в адресной строке: скопируйте её (Ctrl+C).");
      }
      linkField.hidden = true;
      if (!navigator.clipboard || !navigator.clipboard.writeText) {
        refused();
        return;
      }
      navigator.clipboard.writeText(link).then(function () {
        say("Ссылка на программу скопирована в буфер обмена и стоит в адресной строке.");
      }, refused);
    });

    // A ready program chosen from the list goes into the box and is shown. Arrows on the
    // closed list only move the choice, which Enter then takes: otherwise each arrow would
    // replace the box and leave the page.
    var moved = false;
    list.addEventListener("keydown", function (event) {
      if (event.key === "Enter" && list.value !== "") {
        event.preventDefault();
        take();
      } else if (/^(Arrow|Page|Home|End)/.test(event.key)) {
        moved = true;
      }
    });
    list.addEventListener("pointerdown", function () {
      moved = false;
    });
    list.addEventListener("change", function () {
      if (!moved) {
        take();
      }
      moved = false;
    });
    function take() {
      var text = ArrayLoopsFacts.ready[Number(list.value)];
      if (text === undefined) {
        return;
      }
      edit.value = text;
      list.value = "";
      show();
    }

    // Tab leaves the box, as everywhere on the page; Ctrl+Tab types a tab, and Ctrl+Enter
    // is «Показать», as in the desktop programs.
    edit.addEventListener("keydown", function (event) {
      if (!event.ctrlKey || event.altKey || event.metaKey) {
        return;
      }
      if (event.key === "Tab") {
        event.preventDefault();
        edit.setRangeText("\t", edit.selectionStart, edit.selectionEnd, "end");
        edit.dispatchEvent(new Event("input", { bubbles: true }));
      } else if (event.key === "Enter" && !event.shiftKey) {
        event.preventDefault();
        show();
      }
    });

    window.addEventListener("hashchange", fromAddress);

    return {
      // The core found an error in the text: its message under the box, the caret at its
      // place.
      textError: function (line, column, text) {
        showPage(ownTab, false);
        say(text);
        var at = offsetOf(edit.value, line, column);
        edit.focus();
        edit.setSelectionRange(at, at);
      },
      started: function () {
        if (waiting !== null) {
          waiting = null;
          show();
        } else {
          fromAddress();
        }
      },
    };
  })();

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

  // The compiled core is inside this file, twice: as WebAssembly and as JavaScript, packed
  // in a data block. It is read from there: fetching it, even from a data: address, would be
  // a request, and the page's policy refuses every request. The markup already shows the
  // idle window, so the core starts only once the browser has painted that first frame; a
  // page opened behind another tab paints nothing and gets no frames, and starts at once.
  // Where the browser has no WebAssembly, or refuses to compile it, the JavaScript build
  // runs instead, as a script the policy names by its hash.
  // Raw DEFLATE (RFC 1951), for the core the page carries packed: its bytes unpacked.
  function inflate(data) {
    var out = new Uint8Array(data.length * 5), size = 0, at = 0, bit = 0;
    function room(n) {
      if (size + n > out.length) {
        var bigger = new Uint8Array(Math.max(out.length * 2, size + n));
        bigger.set(out);
        out = bigger;
      }
    }
    function bits(n) {
      var value = 0;
      for (var k = 0; k < n; ++k) {
        value |= (data[at] >> bit & 1) << k;
        if (++bit === 8) {
          bit = 0;
          ++at;
        }
      }
      return value;
    }
    // A code table from code lengths: the count of codes of each length, then the symbols
    // in code order.
    function table(lengths) {
      var counts = new Uint16Array(16), offsets = new Uint16Array(16);
      var symbols = new Uint16Array(lengths.length);
      lengths.forEach(function (length) {
        counts[length] += 1;
      });
      counts[0] = 0;
      for (var k = 1; k < 16; ++k) {
        offsets[k] = offsets[k - 1] + counts[k - 1];
      }
      lengths.forEach(function (length, symbol) {
        if (length) {
          symbols[offsets[length]++] = symbol;
        }
      });
      return { counts: counts, symbols: symbols };
    }
    function decode(t) {
      var code = 0, first = 0, index = 0;
      for (var length = 1; length < 16; ++length) {
        code |= bits(1);
        var count = t.counts[length];
        if (code - first < count) {
          return t.symbols[index + code - first];
        }
        index += count;
        first = (first + count) << 1;
        code <<= 1;
      }
      throw new Error("bad code");
    }
    var LENGTH_BASE = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59,
                       67, 83, 99, 115, 131, 163, 195, 227, 258];
    var LENGTH_EXTRA = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4,
                        5, 5, 5, 5, 0];
    var DISTANCE_BASE = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385,
                         513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
    var DISTANCE_EXTRA = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10,
                          10, 11, 11, 12, 12, 13, 13];
    var ORDER = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];
    var last;
    do {
      last = bits(1);
      var type = bits(2);
      if (type === 0) {
        if (bit) {
          bit = 0;
          ++at;
        }
        var n = data[at] | data[at + 1] << 8;
        at += 4;
        room(n);
        out.set(data.subarray(at, at + n), size);
        size += n;
        at += n;
        continue;
      }
      var lengths, distances, k;
      if (type === 1) {
        var fixed = [];
        for (k = 0; k < 288; ++k) {
          fixed.push(k < 144 ? 8 : k < 256 ? 9 : k < 280 ? 7 : 8);
        }
        lengths = table(fixed);
        distances = table(new Array(30).fill(5));
      } else {
        var literals = bits(5) + 257, codes = bits(5) + 1, lengthCodes = bits(4) + 4;
        var codeLengths = new Array(19).fill(0);
        for (k = 0; k < lengthCodes; ++k) {
          codeLengths[ORDER[k]] = bits(3);
        }
        var lengthTable = table(codeLengths), all = [];
        while (all.length < literals + codes) {
          var symbol = decode(lengthTable), repeat = 0, value = 0;
          if (symbol < 16) {
            all.push(symbol);
            continue;
          }
          if (symbol === 16) {
            value = all[all.length - 1];
            repeat = 3 + bits(2);
          } else {
            repeat = symbol === 17 ? 3 + bits(3) : 11 + bits(7);
          }
          while (repeat--) {
            all.push(value);
          }
        }
        lengths = table(all.slice(0, literals));
        distances = table(all.slice(literals));
      }
      for (;;) {
        var s = decode(lengths);
        if (s < 256) {
          room(1);
          out[size++] = s;
        } else if (s === 256) {
          break;
        } else {
          s -= 257;
          var length = LENGTH_BASE[s] + bits(LENGTH_EXTRA[s]);
          var d = decode(distances);
          var distance = DISTANCE_BASE[d] + bits(DISTANCE_EXTRA[d]);
          room(length);
          for (k = 0; k < length; ++k, ++size) {
            out[size] = out[size - distance];
          }
        }
      }
    } while (!last);
    return out.subarray(0, size);
  }

  function unpacked(k) {
    var text = atob(document.getElementById("PackedCore").textContent.trim().split(" ")[k]);
    var packed = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) {
      packed[i] = text.charCodeAt(i);
    }
    return inflate(packed);
  }
  function startCore() {
    function asJavaScript() {
      coreKind = "js";
      core = {};
      var build = document.createElement("script");
      build.textContent = new TextDecoder().decode(unpacked(1));
      document.head.appendChild(build);
      ArrayLoopsCoreJs(core);
    }
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
      asJavaScript();
      return;
    }
    coreKind = "wasm";
    core = {
      instantiateWasm: function (imports, done) {
        var compiled;
        try {
          compiled = WebAssembly.instantiate(unpacked(0), imports);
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
      ownPage.started();
    },
    textError: function (line, column, text) {
      ownPage.textError(line, column, text);
    },
    listing: function (lines) {
      own.listing(lines);
    },
    task: function (text) {
      own.task(text);
    },
    memory: function (isOwn) {
      own.memory(isOwn);
    },
    variable: function (name, dimensions, low0, high0, low1, high1, first) {
      own.variable(name, dimensions, low0, high0, low1, high1, first);
    },
    memoryDone: function () {
      own.memoryDone();
    },
    reveal: function (row) {
      own.reveal(row);
    },
    stepped: function () {
      stepCount += 1;
    },
  };
})();
