#include "narration.h"

#include <cstddef>

#include "announcement.h"
#include "sample_program.h"

namespace demo {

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

std::string Narrator::Tell(const Scene& before, const Scene& after) {
  std::string text = Announcement(before, after);
  if (!text.empty() && text == told_) {
    const auto space = text.find(' ');
    text = space == std::string::npos ? text + ' ' + kAgain
                                      : text.insert(space + 1, std::string(kAgain) + ' ');
  }
  if (MustBeSaid(before, after)) {
    if (!text.empty()) {
      pace_.Pressed(text);
    }
  } else if (!pace_.Ticked(text, Minor(before, after))) {
    text.clear();
  }
  if (!text.empty()) {
    told_ = text;
  }
  return text;
}

}  // namespace demo
