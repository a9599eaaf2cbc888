#include "narration.h"

#include <cstddef>

#include "announcement.h"
#include "sample_program.h"
#include "screen_text.h"

namespace demo {

namespace {

constexpr int kFirstElement = 1;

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

struct Narrator::ScreenRows : ScreenText {};

Narrator::Narrator(ListingView& listing, CellsView& cells, ScreenView& screen, ButtonBar& buttons)
    : listing_(listing),
      cells_(cells),
      screen_(screen),
      buttons_(buttons),
      screenText_(std::make_unique<ScreenRows>()) {
  scene_.screen = screenText_->Rows();
  told_ = scene_;
}

Narrator::~Narrator() = default;

CellScene* Narrator::CellOf(Cell cell) {
  if (cell.IsI()) {
    return &scene_.cells[0];
  }
  if (cell.element < 0 || cell.element >= Scene::kCells - kFirstElement) {
    return nullptr;
  }
  return &scene_.cells[static_cast<std::size_t>(kFirstElement + cell.element)];
}

void Narrator::MarkArray(const IndexSet& indexes, Mark mark) {
  for (int k = 0; k < Scene::kCells - kFirstElement; ++k) {
    if (Contains(indexes, k)) {
      CellOf(za(k))->mark = mark;
    }
  }
}

void Narrator::SelectLine(int line) {
  listing_.SelectLine(line);
  scene_.line = line >= 1 && line <= static_cast<int>(kProgramLines.size()) ? line : 0;
}

void Narrator::MarkCodeLines(const LineSet& lines) {
  listing_.MarkCodeLines(lines);
  scene_.block.reset();
  for (std::size_t k = 1; k <= kProgramLines.size(); ++k) {
    scene_.block.set(k, lines.test(k));
  }
}

void Narrator::ShowCell(Cell cell, const std::string& text, bool markWritten) {
  cells_.ShowCell(cell, text, markWritten);
  if (CellScene* shown = CellOf(cell)) {
    shown->text = text;
    if (markWritten) {
      shown->mark = Mark::Written;
    }
  }
}

void Narrator::MarkCellRead(Cell cell) {
  cells_.MarkCellRead(cell);
  if (CellScene* marked = CellOf(cell)) {
    marked->mark = Mark::Read;
  }
}

void Narrator::MarkCellNeutral(Cell cell) {
  cells_.MarkCellNeutral(cell);
  if (CellScene* marked = CellOf(cell)) {
    marked->mark = Mark::None;
  }
}

void Narrator::ClearArrayMarks() {
  cells_.ClearArrayMarks();
  for (int k = 0; k < Scene::kCells - kFirstElement; ++k) {
    CellOf(za(k))->mark = Mark::None;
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
  if (CellScene* shown = CellOf(za(k))) {
    shown->text = text;
  }
}

void Narrator::ClearScreen() {
  screen_.ClearScreen();
  screenText_->Clear();
  scene_.screen = screenText_->Rows();
}

void Narrator::WriteToScreen(int value) {
  screen_.WriteToScreen(value);
  screenText_->Write(value);
  scene_.screen = screenText_->Rows();
}

void Narrator::EndScreenLine() {
  screen_.EndScreenLine();
  screenText_->EndLine();
  scene_.screen = screenText_->Rows();
}

void Narrator::AddScreenLine(const std::string& text) {
  screen_.AddScreenLine(text);
  screenText_->AddLine(text);
  scene_.screen = screenText_->Rows();
}

void Narrator::SetButtonEnabled(Button button, bool enabled) {
  buttons_.SetButtonEnabled(button, enabled);
  const auto index = static_cast<std::size_t>(button);
  if (index < scene_.enabled.size()) {
    scene_.enabled[index] = enabled;
  }
}

std::string Narrator::TakeAnnouncement() {
  std::string text = Announcement(told_, scene_);
  if (MustBeSaid(told_, scene_)) {
    if (!text.empty()) {
      pace_.Pressed(text);
    }
  } else if (!pace_.Ticked(text, Minor(told_, scene_))) {
    text.clear();
  }
  told_ = scene_;
  return text;
}

}  // namespace demo
