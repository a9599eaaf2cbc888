#include "page_views.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "demonstration.h"
#include "page_speech.h"
#include "page_words.h"
#include "sample_program.h"

namespace page {

namespace {

// The DOM calls, all of them.
// clang-format off
EM_JS(int, DomRowFlags, (int index), {
  var row = document.getElementById("CodePanel").children[index];
  return (row.hasAttribute("data-current") ? 1 : 0) | (row.hasAttribute("data-active") ? 2 : 0);
});
EM_JS(char*, DomCellShown, (const char* id), {
  var cell = document.getElementById(UTF8ToString(id));
  var text = cell.textContent + "\n" + cell.getAttribute("data-mark");
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(int, DomIsDisabled, (const char* id), {
  return document.getElementById(UTF8ToString(id)).disabled ? 1 : 0;
});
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
  if (text && cell.firstChild) {
    cell.firstChild.data = UTF8ToString(text);
  } else if (text) {
    cell.textContent = UTF8ToString(text);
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
EM_JS(int, DomFocusIsFree, (), {
  var focused = document.activeElement;
  return !focused || focused === document.body || focused.disabled ? 1 : 0;
});
EM_JS(void, DomFocus, (const char* id), {
  document.getElementById(UTF8ToString(id)).focus();
});
EM_JS(void, PageArm, (int milliseconds), { ArrayLoopsPage.arm(milliseconds); });
EM_JS(void, PageDisarm, (), { ArrayLoopsPage.disarm(); });
// clang-format on

constexpr int kLines = static_cast<int>(demo::kProgramLines.size());
constexpr std::array<const char*, 5> kButtonIds = {"bbStart", "bbNext", "bbStop", "bbAuto",
                                                   "bbPauseAuto"};

int SlotOf(demo::Cell cell) {
  if (cell.IsI()) {
    return 0;
  }
  return cell.element >= 0 && cell.element < demo::kElements ? 1 + cell.element : -1;
}

}  // namespace

Listing::Listing() {
  for (int line = 1; line <= kLines; ++line) {
    const int flags = DomRowFlags(line - 1);
    if ((flags & 1) != 0) {
      current_ = line;
    }
    if ((flags & 2) != 0) {
      active_.set(static_cast<std::size_t>(line));
    }
  }
}

void Listing::Show(int line) {
  const bool current = line == current_;
  const bool active = demo::Contains(active_, line);
  DomRow(line - 1, current ? 1 : 0, active ? 1 : 0, RowSpeech(line, current, active).c_str());
}

void Listing::SelectLine(int line) {
  const int before = current_;
  current_ = line >= 1 && line <= kLines ? line : 0;
  if (before == current_) {
    return;
  }
  if (before != 0) {
    Show(before);
  }
  if (current_ != 0) {
    Show(current_);
  }
}

void Listing::MarkCodeLines(const demo::LineSet& lines) {
  const demo::LineSet before = active_;
  active_ = lines;
  for (int line = 1; line <= kLines; ++line) {
    if (demo::Contains(before, line) != demo::Contains(active_, line)) {
      Show(line);
    }
  }
}

Cells::Cells() {
  for (int slot = 0; slot < kCells; ++slot) {
    const demo::Cell cell = slot == 0 ? demo::z_i : demo::za(slot - 1);
    char* shown = DomCellShown(CellId(cell).c_str());
    const std::string_view both(shown);
    const auto split = both.find('\n');
    Shown& mine = shown_[static_cast<std::size_t>(slot)];
    mine.text = std::string(both.substr(0, split));
    const std::string_view mark = split == std::string_view::npos ? "" : both.substr(split + 1);
    mine.mark = mark == MarkName(demo::Mark::Read)      ? demo::Mark::Read
                : mark == MarkName(demo::Mark::Written) ? demo::Mark::Written
                                                        : demo::Mark::None;
    std::free(shown);
  }
}

void Cells::Show(demo::Cell cell, bool text, bool mark) {
  const Shown& shown = shown_[static_cast<std::size_t>(SlotOf(cell))];
  DomCell(CellId(cell).c_str(), text ? shown.text.c_str() : nullptr,
          mark ? MarkName(shown.mark) : nullptr, CellSpeech(cell, shown.text, shown.mark).c_str());
}

void Cells::Set(demo::Cell cell, const std::string* text, const demo::Mark* mark) {
  const int slot = SlotOf(cell);
  if (slot < 0) {
    return;
  }
  Shown& shown = shown_[static_cast<std::size_t>(slot)];
  const Shown before = shown;
  if (text != nullptr) {
    shown.text = *text;
  }
  if (mark != nullptr) {
    shown.mark = *mark;
  }
  if (shown.text != before.text || shown.mark != before.mark) {
    Show(cell, shown.text != before.text, shown.mark != before.mark);
  }
}

void Cells::ShowCell(demo::Cell cell, const std::string& text, bool markWritten) {
  Set(cell, &text, nullptr);
  if (markWritten) {
    const demo::Mark written = demo::Mark::Written;
    Set(cell, nullptr, &written);
  }
}

void Cells::MarkCellRead(demo::Cell cell) {
  const demo::Mark read = demo::Mark::Read;
  Set(cell, nullptr, &read);
}

void Cells::MarkCellNeutral(demo::Cell cell) {
  const demo::Mark none = demo::Mark::None;
  Set(cell, nullptr, &none);
}

void Cells::ClearArrayMarks() {
  MarkArray(demo::IndexSet().set(), demo::Mark::None);
}

void Cells::MarkArrayRead(const demo::IndexSet& indexes) {
  MarkArray(indexes, demo::Mark::Read);
}

void Cells::MarkArrayWritten(const demo::IndexSet& indexes) {
  MarkArray(indexes, demo::Mark::Written);
}

void Cells::MarkArray(const demo::IndexSet& indexes, demo::Mark mark) {
  for (int k = 0; k < demo::kElements; ++k) {
    if (demo::Contains(indexes, k)) {
      Set(demo::za(k), nullptr, &mark);
    }
  }
}

void Cells::SetArrayCaption(int k, const std::string& text) {
  Set(demo::za(k), &text, nullptr);
}

void Screen::ClearScreen() {
  text_.Clear();
  Show();
}

void Screen::WriteToScreen(int value) {
  text_.Write(value);
  Show();
}

void Screen::EndScreenLine() {
  text_.EndLine();
  Show();
}

void Screen::AddScreenLine(const std::string& text) {
  text_.AddLine(text);
  Show();
}

void Screen::Show() {
  DomValue("mOut", text_.Text("\n").c_str());
}

Buttons::Buttons() {
  for (std::size_t k = 0; k < enabled_.size(); ++k) {
    enabled_[k] = DomIsDisabled(kButtonIds[k]) == 0;
  }
}

void Buttons::SetButtonEnabled(demo::Button button, bool enabled) {
  const auto k = static_cast<std::size_t>(button);
  if (k >= enabled_.size() || enabled_[k] == enabled) {
    return;
  }
  if (!enabled && DomHasFocus(kButtonIds[k]) != 0) {
    orphan_ = static_cast<int>(k);
  }
  enabled_[k] = enabled;
  DomDisabled(kButtonIds[k], enabled ? 0 : 1);
}

// A run that has just ended, by its last step or by Stop, gives the focus to Start, so the
// learner's next key press starts a new run; otherwise it goes on, as Tab would, to the next
// of the five that can be pressed now.
void Buttons::HandOnFocus() {
  const int orphan = orphan_;
  orphan_ = -1;
  if (orphan < 0 || DomFocusIsFree() == 0) {
    return;
  }
  const auto start = static_cast<std::size_t>(demo::Button::Start);
  if (enabled_[start]) {
    DomFocus(kButtonIds[start]);
    return;
  }
  for (int k = 1; k <= kButtons; ++k) {
    const auto next = static_cast<std::size_t>((orphan + k) % kButtons);
    if (enabled_[next]) {
      DomFocus(kButtonIds[next]);
      return;
    }
  }
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) {
    return;
  }
  enabled_ = enabled;
  if (enabled) {
    PageArm(page_words::kStepInterval);
  } else {
    PageDisarm();
  }
}

}  // namespace page
