/*
 * Writes the difference between two scenes into the page's DOM. Page::Show passes the same pair to
 * one helper each for rows, cells, screen text and buttons, then asks the narrator for words to
 * announce; until TakeOver has set live_ it does nothing. The helpers compare before with after
 * and skip what is equal, so before must be the scene the page is showing. Timer keeps its own
 * flag and calls the page's script when that flag changes.
 */
#include "page_views.h"

#include <emscripten.h>

#include <cstddef>
#include <optional>
#include <string>

#include "demonstration.h"
#include "focus.h"
#include "markup_ids.h"
#include "narration.h"
#include "sample_program.h"

namespace page {

namespace {

// The DOM calls, all of them.
// clang-format off
EM_JS(void, DomRow, (int index, int current, int active, const char* speech), {
  var row = document.getElementById("CodePanel").children[index];
  row.toggleAttribute("data-current", current !== 0);
  row.toggleAttribute("data-active", active !== 0);
  row.setAttribute("aria-label", UTF8ToString(speech));
});
// Only what changed is written (a null text or mark is left as it is): rewriting an
// unchanged caption would cost the browser its layout and paint all the same.
EM_JS(void, DomCell, (const char* id, const char* text, const char* mark, const char* speech), {
  var cell = document.getElementById(UTF8ToString(id));
  var caption = cell.firstElementChild;
  if (text && caption.firstChild) {
    // Changes the text node already there, where textContent would replace the node.
    caption.firstChild.data = UTF8ToString(text);
  } else if (text) {
    caption.textContent = UTF8ToString(text);
  }
  if (mark) {
    cell.setAttribute("data-mark", UTF8ToString(mark));
  }
  cell.setAttribute("aria-label", UTF8ToString(speech));
});
EM_JS(void, DomValue, (const char* id, const char* text), {
  document.getElementById(UTF8ToString(id)).value = UTF8ToString(text);
});
EM_JS(void, DomDisabled, (const char* id, int disabled), {
  document.getElementById(UTF8ToString(id)).disabled = disabled !== 0;
});
EM_JS(int, DomHasFocus, (const char* id), {
  return document.activeElement === document.getElementById(UTF8ToString(id)) ? 1 : 0;
});
// A browser may keep a just-disabled button as the active element, so that counts as free as well.
EM_JS(int, DomFocusIsFree, (), {
  var focused = document.activeElement;
  return !focused || focused === document.body || focused.disabled ? 1 : 0;
});
EM_JS(void, DomFocus, (const char* id), {
  document.getElementById(UTF8ToString(id)).focus();
});
EM_JS(void, DomAnnounce, (const char* text), {
  document.getElementById("Announcer").textContent = UTF8ToString(text);
});
EM_JS(void, PageArm, (int milliseconds), { ArrayLoopsPage.arm(milliseconds); });
EM_JS(void, PageDisarm, (), { ArrayLoopsPage.disarm(); });
// clang-format on

constexpr int kLines = static_cast<int>(demo::kProgramLines.size());

void ShowRows(const demo::Scene& before, const demo::Scene& after) {
  for (int line = 1; line <= kLines; ++line) {
    const bool current = line == after.line;
    const bool active = demo::Contains(after.block, line);
    if (current != (line == before.line) || active != demo::Contains(before.block, line)) {
      DomRow(line - 1, current ? 1 : 0, active ? 1 : 0,
             demo::RowSpeech(line, current, active).c_str());
    }
  }
}

void ShowCells(const demo::Scene& before, const demo::Scene& after) {
  for (int slot = 0; slot < demo::Scene::kCells; ++slot) {
    const demo::CellScene& was = before.cells[static_cast<std::size_t>(slot)];
    const demo::CellScene& now = after.cells[static_cast<std::size_t>(slot)];
    if (was == now) {
      continue;
    }
    const demo::Cell cell = demo::CellAt(slot);
    // A null pointer tells DomCell to leave that part alone; the spoken label holds both text and
    // mark, so it is written in either case.
    DomCell(CellId(cell).c_str(), now.text != was.text ? now.text.c_str() : nullptr,
            now.mark != was.mark ? MarkName(now.mark) : nullptr,
            demo::CellSpeech(cell, now.text, now.mark).c_str());
  }
}

void ShowScreen(const demo::Scene& before, const demo::Scene& after) {
  if (before.screen == after.screen) {
    return;
  }
  std::string text;
  // Breaks go between rows: two rows give one break, and no rows at all clear the box.
  for (std::size_t k = 0; k < after.screen.size(); ++k) {
    text += (k > 0 ? "\n" : "") + after.screen[k];
  }
  DomValue("mOut", text.c_str());
}

void ShowButtons(const demo::Scene& before, const demo::Scene& after) {
  std::optional<demo::Button> heir;
  for (std::size_t k = 0; k < after.enabled.size(); ++k) {
    const char* id = ButtonId(static_cast<demo::Button>(k));
    if (before.enabled[k] == after.enabled[k]) {
      continue;
    }
    // The focus has to be read before the button is disabled, because disabling it may drop the
    // focus.
    if (DomHasFocus(id) != 0) {
      heir = demo::FocusHandedOn(before, after, static_cast<demo::Button>(k));
    }
    DomDisabled(id, after.enabled[k] ? 0 : 1);
  }
  // Done after the loop, when the heir's own disabled state is up to date: a button still disabled
  // cannot take the focus.
  if (heir && DomFocusIsFree() != 0) {
    DomFocus(ButtonId(*heir));
  }
}

}  // namespace

void Page::Show(const demo::Scene& before, const demo::Scene& after) {
  if (!live_) {
    return;
  }
  ShowRows(before, after);
  ShowCells(before, after);
  ShowScreen(before, after);
  ShowButtons(before, after);
  if (const std::string news = narrator_.Tell(before, after); !news.empty()) {
    DomAnnounce(news.c_str());
  }
}

void Timer::SetEnabled(bool enabled) {
  // Setting the same state again ends here, so a second true does not arm the countdown anew.
  if (enabled == enabled_) {
    return;
  }
  enabled_ = enabled;
  if (enabled) {
    PageArm(demo::kStepInterval);
  } else {
    PageDisarm();
  }
}

}  // namespace page
