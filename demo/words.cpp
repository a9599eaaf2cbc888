/*
 * Composes the sentences a voice says of a listing row, a memory cell and its mark. The overloads
 * for the sample look up its line text or its cell's name and hand over to the general ones, so
 * both kinds of program are spoken alike.
 */
#include "words.h"

#include <cstddef>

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
  // A text of blanks alone leaves here: substr throws when it is given npos as its start.
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

std::string SpokenValue(const std::string& text) {
  return text.starts_with('-') ? phrase::kMinus + text.substr(1) : text;
}

std::string RowSpeech(int line, std::string_view text, bool current, bool active) {
  std::string speech = std::string(kLine) + ' ' + std::to_string(line);
  // A blank row is spoken without the colon: "Строка 3, текущая строка".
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

std::string CellSpeech(std::string_view name, std::string_view text, Mark mark) {
  std::string speech(name);
  speech += ' ';
  speech += text;
  speech += ' ';
  return speech + MarkWord(mark);
}

std::string CellSpeech(Cell cell, const std::string& text, Mark mark) {
  return CellSpeech(VariableName(cell), text, mark);
}

}  // namespace demo
