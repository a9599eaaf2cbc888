#include "page_views.h"

#include <emscripten.h>

#include <cstddef>
#include <string_view>

#include "demonstration.h"
#include "page_words.h"
#include "sample_program.h"

namespace page {

namespace {

// The DOM calls, all of them.
// clang-format off
EM_JS(void, DomBuildListing, (), {
  document.getElementById("CodePanel").setAttribute("role", "list");
  // The row names say their numbers; the gutter is for the eye.
  document.getElementById("NPanel").setAttribute("aria-hidden", "true");
});
EM_JS(void, DomAddRows, (const char* code, const char* number), {
  var row = document.createElement("div");
  row.setAttribute("role", "listitem");
  row.textContent = UTF8ToString(code);
  document.getElementById("CodePanel").appendChild(row);
  var gutter = document.createElement("div");
  gutter.textContent = UTF8ToString(number);
  document.getElementById("NPanel").appendChild(gutter);
});
EM_JS(void, DomRow, (int index, int current, int active, const char* speech), {
  var row = document.getElementById("CodePanel").children[index];
  row.toggleAttribute("data-current", current !== 0);
  row.toggleAttribute("data-active", active !== 0);
  row.setAttribute("aria-label", UTF8ToString(speech));
});
EM_JS(void, DomCell, (const char* id, const char* text, const char* mark, const char* speech), {
  var cell = document.getElementById(UTF8ToString(id));
  cell.textContent = UTF8ToString(text);
  cell.setAttribute("data-mark", UTF8ToString(mark));
  cell.setAttribute("aria-label", UTF8ToString(speech));
});
EM_JS(void, DomValue, (const char* id, const char* text), {
  document.getElementById(UTF8ToString(id)).value = UTF8ToString(text);
});
EM_JS(void, DomName, (const char* id, const char* name), {
  document.getElementById(UTF8ToString(id)).setAttribute("aria-label", UTF8ToString(name));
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

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// "Строка 6: for i := 0 to 10 do, текущая строка, активный блок", as the desktop says it.
std::string RowSpeech(int line, bool current, bool active) {
  std::string speech = std::string(page_words::kLine) + ' ' + std::to_string(line);
  if (const std::string text = Trimmed(demo::kProgramLines[static_cast<std::size_t>(line - 1)]);
      !text.empty()) {
    speech += ": " + text;
  }
  if (current) {
    speech += std::string(", ") + page_words::kCurrentLine;
  }
  if (active) {
    speech += std::string(", ") + page_words::kActiveBlock;
  }
  return speech;
}

const char* MarkName(demo::Mark mark) {
  switch (mark) {
    case demo::Mark::Read:
      return "read";
    case demo::Mark::Written:
      return "written";
    case demo::Mark::None:
      break;
  }
  return "none";
}

int SlotOf(demo::Cell cell) {
  if (cell.IsI()) {
    return 0;
  }
  return cell.element >= 0 && cell.element < demo::kElements ? 1 + cell.element : -1;
}

std::string CellId(demo::Cell cell) {
  return cell.IsI() ? "z_i" : "za" + std::to_string(cell.element);
}

}  // namespace

void Listing::BuildListing() {
  DomBuildListing();
  std::string memo;
  for (int line = 1; line <= kLines; ++line) {
    const std::string text(demo::kProgramLines[static_cast<std::size_t>(line - 1)]);
    DomAddRows(text.c_str(), std::to_string(line).c_str());
    memo += (line > 1 ? "\n" : "") + text;
    Show(line);
  }
  DomValue("Memo1", memo.c_str());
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
  Show(demo::z_i);
  for (int k = 0; k < demo::kElements; ++k) {
    Show(demo::za(k));
  }
}

void Cells::Show(demo::Cell cell) {
  const Shown& shown = shown_[static_cast<std::size_t>(SlotOf(cell))];
  const std::string speech =
      demo::VariableName(cell) + ' ' + shown.text + ' ' + demo::MarkWord(shown.mark);
  DomCell(CellId(cell).c_str(), shown.text.c_str(), MarkName(shown.mark), speech.c_str());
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
    Show(cell);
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

Screen::Screen() {
  DomName("mOut", page_words::kScreen);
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

// On to the next of the five, in Tab order, that can be pressed now.
void Buttons::HandOnFocus() {
  const int orphan = orphan_;
  orphan_ = -1;
  if (orphan < 0 || DomFocusIsFree() == 0) {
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
