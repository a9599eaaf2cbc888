#include "screen_text.h"

#include <cstddef>
#include <cstdio>

namespace {

std::string Format3d(int value) {
  char buffer[16];
  const int length = std::snprintf(buffer, sizeof buffer, "%3d", value);
  return {buffer, static_cast<std::size_t>(length)};
}

}  // namespace

namespace demo {

void ScreenText::Clear() {
  rows_.assign(1, std::string());
}

void ScreenText::Write(int value) {
  // The last counted row; on the empty screen that is the single empty row.
  const int count = LineCount();
  const std::size_t target = count > 0 ? static_cast<std::size_t>(count - 1) : 0;
  rows_[target] += Format3d(value);
}

void ScreenText::AddLine(const std::string& text) {
  if (rows_.back().empty()) {
    // The open row takes the text and a new open row follows.
    rows_.back() = text;
    rows_.emplace_back();
    return;
  }
  rows_.push_back(text);
  if (text.empty()) {
    // An empty add after a filled row ends that row and leaves an open one below it, as a
    // text box adds a line break and then the empty line.
    rows_.emplace_back();
  }
}

void ScreenText::EndLine() {
  AddLine(std::string());
  AddLine(std::string());
}

int ScreenText::LineCount() const {
  const auto rows = static_cast<int>(rows_.size());
  return rows_.back().empty() ? rows - 1 : rows;
}

std::string ScreenText::Text(const std::string& lineBreak) const {
  std::string text;
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    if (k > 0) {
      text += lineBreak;
    }
    text += rows_[k];
  }
  return text;
}

}  // namespace demo
