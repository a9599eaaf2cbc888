/*
 * Carries the difference between two scenes into the page. Page::Show compares before with after
 * through one helper each for rows, cells, screen and buttons, and these write through the small
 * script functions at the top, which receive text as UTF-8 pointers. When the program itself has
 * changed, its rows and cells are made first, since the helpers look them up by index or id. The
 * announcement comes last, and the timer separately starts or stops the script's countdown.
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
#include "own_program.h"

namespace page {

namespace {

// The DOM calls, all of them.
// clang-format off
EM_JS(void, DomRow, (int index, int current, int active, const char* speech), {
  var row = document.getElementById("CodePanel").children[index];
  row.toggleAttribute("data-current", current !== 0);
  row.toggleAttribute("data-active", active !== 0);
  row.setAttribute("aria-label", UTF8ToString(speech));
  if (current !== 0) {
    ArrayLoopsPage.reveal(row);
  }
});
// A new program's listing, memory and task: the page makes the rows and cells, each text
// only ever as text.
EM_JS(void, DomListing, (int lines), { ArrayLoopsPage.listing(lines); });
// Only the row's first child gets the text, so DomListing must have made the row before this runs.
EM_JS(void, DomRowText, (int index, const char* text), {
  document.getElementById("CodePanel").children[index].firstChild.textContent = UTF8ToString(text);
});
EM_JS(void, DomTask, (const char* text), { ArrayLoopsPage.task(text ? UTF8ToString(text) : ""); });
EM_JS(void, DomMemory, (int own), { ArrayLoopsPage.memory(own !== 0); });
EM_JS(void, DomVariable, (const char* name, int dimensions, int low0, int high0, int low1,
                          int high1, int first), {
  ArrayLoopsPage.variable(UTF8ToString(name), dimensions, low0, high0, low1, high1, first);
});
EM_JS(void, DomMemoryDone, (), { ArrayLoopsPage.memoryDone(); });
// Only what changed is written (a null text or mark is left as it is): rewriting an
// unchanged caption would cost the browser its layout and paint all the same.
EM_JS(void, DomCell, (const char* id, const char* text, const char* mark, const char* speech), {
  var cell = document.getElementById(UTF8ToString(id));
  var caption = cell.firstElementChild;
  if (text && caption.firstChild) {
    // What is tested is the pointer, so an empty string still counts as given and clears the
    // caption; only null skips it.
    caption.firstChild.data = UTF8ToString(text);
  } else if (text) {
    // A caption that has held no text has no text node to write into; this makes one.
    caption.textContent = UTF8ToString(text);
  }
  if (mark) {
    cell.setAttribute("data-mark", UTF8ToString(mark));
  }
  if (text && cell.hasAttribute("data-own")) {
    // A caption of one character still gets a length of 2, one of five gets 5.
    cell.style.setProperty("--len", Math.max(2, caption.textContent.length));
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
// A disabled control that still counts as focused is of no use to the keyboard, so it is treated
// like no focus at all.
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

// The listing, the memory and the task of the program the scene shows, made anew; every row
// and cell is then written in full.
void ShowProgram(const demo::Scene& after) {
  const int lines = demo::LineCount(after);
  DomListing(lines);
  // Lines count from 1 and the page's rows from 0, hence the line - 1 here and in ShowRows.
  for (int line = 1; line <= lines; ++line) {
    DomRowText(line - 1, std::string(demo::LineText(after, line)).c_str());
  }
  DomTask(after.program && !after.program->layout.task.empty() ? after.program->layout.task.c_str()
                                                               : nullptr);
  DomMemory(after.program ? 1 : 0);
  // The sample has no program object, so no variables are sent for it. Those of a learner's
  // program must go between DomMemory and DomMemoryDone.
  if (after.program) {
    for (const lang::Variable& v : after.program->layout.variables) {
      DomVariable(v.name.c_str(), v.dimensions, v.low[0], v.high[0], v.low[1], v.high[1],
                  v.first_cell);
    }
  }
  DomMemoryDone();
}

void ShowRows(const demo::Scene& before, const demo::Scene& after, bool all) {
  const int lines = demo::LineCount(after);
  for (int line = 1; line <= lines; ++line) {
    const bool current = line == after.line;
    const bool active = demo::Contains(after.block, line);
    // When the line moves from 5 to 6 within the same block, only these two rows are written: 5
    // loses its mark and 6 gains it. After a new listing, all is true, because the old marks say
    // nothing about the new rows.
    if (all || current != (line == before.line) || active != demo::Contains(before.block, line)) {
      DomRow(line - 1, current ? 1 : 0, active ? 1 : 0, demo::RowSpeechOf(after, line).c_str());
    }
  }
}

void ShowCells(const demo::Scene& before, const demo::Scene& after, bool all) {
  for (std::size_t slot = 0; slot < after.cells.size(); ++slot) {
    const demo::CellScene& now = after.cells[slot];
    // A null was means the cell has nothing to compare with and is written in full; the size check
    // also keeps the index inside the older scene.
    const demo::CellScene* was = all || slot >= before.cells.size() ? nullptr : &before.cells[slot];
    if (was && *was == now) {
      continue;
    }
    const int at = static_cast<int>(slot);
    const std::string id = after.program ? OwnCellId(at) : CellId(demo::CellAt(at));
    // The spoken label holds both value and mark, so it is written even if only one of them
    // changed.
    DomCell(id.c_str(), !was || now.text != was->text ? now.text.c_str() : nullptr,
            !was || now.mark != was->mark ? MarkName(now.mark) : nullptr,
            demo::CellSpeechOf(after, at).c_str());
  }
}

void ShowScreen(const demo::Scene& before, const demo::Scene& after) {
  if (before.screen == after.screen) {
    return;
  }
  std::string text;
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
    // The focus is asked for before the button is disabled, as disabling it may make the browser
    // drop the focus.
    if (DomHasFocus(id) != 0) {
      heir = demo::FocusHandedOn(before, after, static_cast<demo::Button>(k));
    }
    DomDisabled(id, after.enabled[k] ? 0 : 1);
  }
  // The move waits until each button has its new state, since a disabled one cannot take the
  // focus, and it leaves alone a focus that is still usable.
  if (heir && DomFocusIsFree() != 0) {
    DomFocus(ButtonId(*heir));
  }
}

}  // namespace

void Page::Show(const demo::Scene& before, const demo::Scene& after) {
  // Returning here also keeps the narrator from hearing of the steps before TakeOver.
  if (!live_) {
    return;
  }
  // This compares which program object is shown, not its text.
  const bool anew = before.program != after.program;
  if (anew) {
    ShowProgram(after);
  }
  ShowRows(before, after, anew);
  ShowCells(before, after, anew);
  ShowScreen(before, after);
  ShowButtons(before, after);
  // With nothing to say, the live region keeps its last words.
  if (const std::string news = narrator_.Tell(before, after); !news.empty()) {
    DomAnnounce(news.c_str());
  }
}

void Timer::SetEnabled(bool enabled) {
  // A repeated value must not reach the script, or it would be told to arm a second time.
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
