#include "narration.h"

#include <algorithm>
#include <cstddef>

#include "demonstration.h"
#include "sample_program.h"

namespace demo {

namespace {

std::string LinesText(const LineSet& lines) {
  std::string text;
  int count = 0;
  for (std::size_t m = 0; m < lines.size(); ++m) {
    if (lines.test(m)) {
      text += (count++ > 0 ? ", " : "") + std::to_string(m);
    }
  }
  return (count == 1 ? "строка " : "строки ") + text;
}

void Sentence(std::string& out, const std::string& sentence) {
  if (!out.empty()) {
    out += ' ';
  }
  out += sentence;
  // A program line keeps its own closing semicolon or full stop.
  if (out.back() != '.' && out.back() != ';') {
    out += '.';
  }
}

void SayCell(std::string& out, int slot, const CellScene& before, const CellScene& now) {
  const std::string name = VariableName(CellAt(slot));
  if (now.text != before.text) {
    Sentence(out, name + " равно " + now.text +
                      (now.mark != before.mark ? std::string(", ") + MarkWord(now.mark)
                                               : std::string()));
  } else if (now.mark != before.mark) {
    Sentence(out, name + ": " + MarkWord(now.mark));
  }
}

bool IsCleared(const Scene& before, const Scene& after) {
  return after.screen == Scene().screen && before.screen != after.screen;
}

// What the screen gained: a new row, or the values written to the row that grew.
std::string ScreenNews(const Scene& before, const Scene& after) {
  if (after.screen.size() > before.screen.size()) {
    return "новая строка";
  }
  std::string news;
  for (std::size_t r = 0; r < after.screen.size() && r < before.screen.size(); ++r) {
    const std::string& was = before.screen[r];
    const std::string& now = after.screen[r];
    if (now.size() > was.size() && now.compare(0, was.size(), was) == 0) {
      news += (news.empty() ? "" : ", ") + Trimmed(std::string_view(now).substr(was.size()));
    }
  }
  return news;
}

}  // namespace

const char* MarkWord(Mark mark) {
  switch (mark) {
    case Mark::None:
      return kMarkNone;
    case Mark::Read:
      return kMarkRead;
    case Mark::Written:
      return kMarkWritten;
  }
  return "";
}

std::string VariableName(Cell cell) {
  return cell.IsI() ? "i" : "A[" + std::to_string(cell.element) + "]";
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::string RowSpeech(int line, std::string_view text, bool current, bool active) {
  std::string speech = std::string(kLine) + ' ' + std::to_string(line);
  if (const std::string trimmed = Trimmed(text); !trimmed.empty()) {
    speech += ": " + trimmed;
  }
  if (current) {
    speech += std::string(", ") + kCurrentLine;
  }
  if (active) {
    speech += std::string(", ") + kActiveBlock;
  }
  return speech;
}

std::string RowSpeech(int line, bool current, bool active) {
  return RowSpeech(line, kProgramLines[static_cast<std::size_t>(line - 1)], current, active);
}

std::string CellSpeech(Cell cell, const std::string& text, Mark mark) {
  return VariableName(cell) + ' ' + text + ' ' + MarkWord(mark);
}

// The order is the order in which the steps change things: the line first; a cleared
// screen before the cells; the cells, i last when its value changed (a loop step counts it
// after clearing the marks of A) and first otherwise; the active block; what the screen
// gained.
std::string Narrate(const Scene& before, const Scene& after) {
  std::string out;
  const auto ended = [](const Scene& scene) {
    return std::count(scene.screen.begin(), scene.screen.end(), std::string(kEndMessage));
  };
  if (ended(after) > ended(before)) {
    Sentence(out, kEndMessage);
    return out;
  }
  if (after.line != before.line && after.line != 0) {
    Sentence(out, std::string(kLine) + ' ' + std::to_string(after.line) + ": " +
                      Trimmed(kProgramLines[static_cast<std::size_t>(after.line - 1)]));
  }
  const bool cleared = IsCleared(before, after);
  if (cleared) {
    Sentence(out, std::string(kScreen) + ": очищен");
  }
  const bool iLast = after.cells[0].text != before.cells[0].text;
  if (!iLast) {
    SayCell(out, 0, before.cells[0], after.cells[0]);
  }
  for (int slot = 1; slot < Scene::kCells; ++slot) {
    const auto k = static_cast<std::size_t>(slot);
    SayCell(out, slot, before.cells[k], after.cells[k]);
  }
  if (iLast) {
    SayCell(out, 0, before.cells[0], after.cells[0]);
  }
  if (after.block != before.block) {
    Sentence(out, after.block.none() ? std::string("Активного блока нет")
                                     : "Активный блок: " + LinesText(after.block));
  }
  if (!cleared && after.screen != before.screen) {
    if (const std::string news = ScreenNews(before, after); !news.empty()) {
      Sentence(out, std::string(kScreen) + ": " + news);
    }
  }
  return out;
}

}  // namespace demo
