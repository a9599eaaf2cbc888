#include "narration.h"

#include <algorithm>
#include <cstddef>

#include "sample_program.h"

namespace demo {

namespace {

constexpr int kSlotI = 0;
constexpr int kFirstElement = 1;

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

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

Narrator::Narrator(ListingView& listing, CellsView& cells, ScreenView& screen)
    : listing_(listing), cells_(cells), screen_(screen) {}

int Narrator::SlotOf(Cell cell) {
  if (cell.IsI()) {
    return kSlotI;
  }
  if (cell.element < 0 || cell.element >= kCellCount - kFirstElement) {
    return -1;
  }
  return kFirstElement + cell.element;
}

void Narrator::Touched(Topic topic, int cell) {
  const bool known = std::any_of(touched_.begin(), touched_.end(), [&](const Touch& t) {
    return t.topic == topic && t.cell == cell;
  });
  if (known) {
    return;
  }
  touched_.push_back({topic, cell});
  switch (topic) {
    case Topic::Line:
      lineBefore_ = line_;
      break;
    case Topic::Block:
      blockBefore_ = block_;
      break;
    case Topic::Cell:
      cellsBefore_[static_cast<std::size_t>(cell)] = cellStates_[static_cast<std::size_t>(cell)];
      break;
    case Topic::Screen:
      break;
  }
}

void Narrator::TouchCell(int slot) {
  Touched(Topic::Cell, slot);
}

bool Narrator::Differs(const Touch& touch) const {
  switch (touch.topic) {
    case Topic::Line:
      return line_ != lineBefore_;
    case Topic::Block:
      return block_ != blockBefore_;
    case Topic::Cell:
      return cellStates_[static_cast<std::size_t>(touch.cell)] !=
             cellsBefore_[static_cast<std::size_t>(touch.cell)];
    case Topic::Screen:
      return !screenNews_.empty();
  }
  return false;
}

void Narrator::Changed(Topic topic, int cell) {
  const Touch touch{topic, cell};
  const bool known = std::any_of(order_.begin(), order_.end(), [&](const Touch& t) {
    return t.topic == topic && t.cell == cell;
  });
  if (!known && Differs(touch)) {
    order_.push_back(touch);
  }
}

void Narrator::SetMark(int slot, Mark mark) {
  if (slot < 0) {
    return;
  }
  TouchCell(slot);
  cellStates_[static_cast<std::size_t>(slot)].mark = mark;
  Changed(Topic::Cell, slot);
}

void Narrator::MarkArray(const IndexSet& indexes, Mark mark) {
  for (int k = 0; k < kCellCount - kFirstElement; ++k) {
    if (Contains(indexes, k)) {
      SetMark(kFirstElement + k, mark);
    }
  }
}

void Narrator::SelectLine(int line) {
  listing_.SelectLine(line);
  Touched(Topic::Line);
  line_ = line >= 1 && line <= static_cast<int>(kProgramLines.size()) ? line : 0;
  Changed(Topic::Line);
}

void Narrator::MarkCodeLines(const LineSet& lines) {
  listing_.MarkCodeLines(lines);
  Touched(Topic::Block);
  block_.reset();
  for (std::size_t k = 1; k <= kProgramLines.size(); ++k) {
    block_.set(k, lines.test(k));
  }
  Changed(Topic::Block);
}

void Narrator::ShowCell(Cell cell, const std::string& text, bool markWritten) {
  cells_.ShowCell(cell, text, markWritten);
  const int slot = SlotOf(cell);
  if (slot < 0) {
    return;
  }
  TouchCell(slot);
  cellStates_[static_cast<std::size_t>(slot)].text = text;
  if (markWritten) {
    cellStates_[static_cast<std::size_t>(slot)].mark = Mark::Written;
  }
  Changed(Topic::Cell, slot);
}

void Narrator::MarkCellRead(Cell cell) {
  cells_.MarkCellRead(cell);
  SetMark(SlotOf(cell), Mark::Read);
}

void Narrator::MarkCellNeutral(Cell cell) {
  cells_.MarkCellNeutral(cell);
  SetMark(SlotOf(cell), Mark::None);
}

void Narrator::ClearArrayMarks() {
  cells_.ClearArrayMarks();
  for (int slot = kFirstElement; slot < kCellCount; ++slot) {
    SetMark(slot, Mark::None);
  }
}

void Narrator::MarkArrayRead(const IndexSet& indexes) {
  cells_.MarkArrayRead(indexes);
  MarkArray(indexes, Mark::Read);
}

void Narrator::MarkArrayWritten(const IndexSet& indexes) {
  cells_.MarkArrayWritten(indexes);
  MarkArray(indexes, Mark::Written);
}

void Narrator::SetArrayCaption(int k, const std::string& text) {
  cells_.SetArrayCaption(k, text);
  const int slot = SlotOf(Cell{k});
  if (slot < 0) {
    return;
  }
  TouchCell(slot);
  cellStates_[static_cast<std::size_t>(slot)].text = text;
  Changed(Topic::Cell, slot);
}

void Narrator::ClearScreen() {
  screen_.ClearScreen();
  if (!screenEmpty_) {
    Touched(Topic::Screen);
    screenNews_.emplace_back("очищен");
    Changed(Topic::Screen);
  }
  screenEmpty_ = true;
}

void Narrator::WriteToScreen(int value) {
  screen_.WriteToScreen(value);
  Touched(Topic::Screen);
  screenNews_.push_back(std::to_string(value));
  screenEmpty_ = false;
  Changed(Topic::Screen);
}

void Narrator::EndScreenLine() {
  screen_.EndScreenLine();
  Touched(Topic::Screen);
  screenNews_.emplace_back("новая строка");
  screenEmpty_ = false;
  Changed(Topic::Screen);
}

void Narrator::AddScreenLine(const std::string& text) {
  screen_.AddScreenLine(text);
  endMessages_.push_back(text);
  screenEmpty_ = false;
}

std::string Narrator::TakeAnnouncement() {
  std::string out;
  if (!endMessages_.empty()) {
    for (const std::string& message : endMessages_) {
      Sentence(out, message);
    }
  } else {
    for (const Touch& touch : order_) {
      switch (touch.topic) {
        case Topic::Line:
          if (line_ != lineBefore_ && line_ != 0) {
            Sentence(out, "Строка " + std::to_string(line_) + ": " +
                              Trimmed(kProgramLines[static_cast<std::size_t>(line_ - 1)]));
          }
          break;
        case Topic::Block:
          if (block_ != blockBefore_) {
            Sentence(out, block_.none() ? std::string("Активного блока нет")
                                        : "Активный блок: " + LinesText(block_));
          }
          break;
        case Topic::Cell: {
          const auto slot = static_cast<std::size_t>(touch.cell);
          const CellState& now = cellStates_[slot];
          const CellState& before = cellsBefore_[slot];
          const std::string name =
              VariableName(slot == kSlotI ? z_i : za(static_cast<int>(slot) - kFirstElement));
          if (now.text != before.text) {
            Sentence(out, name + " равно " + now.text +
                              (now.mark != before.mark ? std::string(", ") + MarkWord(now.mark)
                                                       : std::string()));
          } else if (now.mark != before.mark) {
            Sentence(out, name + ": " + MarkWord(now.mark));
          }
          break;
        }
        case Topic::Screen: {
          std::string news;
          for (const std::string& piece : screenNews_) {
            news += (news.empty() ? "" : ", ") + piece;
          }
          Sentence(out, "Экран: " + news);
          break;
        }
      }
    }
  }
  touched_.clear();
  order_.clear();
  screenNews_.clear();
  endMessages_.clear();
  return out;
}

}  // namespace demo
