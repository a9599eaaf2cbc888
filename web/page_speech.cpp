/*
 * Builds the spoken label of a listing row or a cell, and gives the markup's names for marks and
 * cells.
 */
#include "page_speech.h"

#include <cstddef>
#include <string_view>

#include "page_words.h"
#include "sample_program.h"

namespace page {

namespace {

// Strips blanks and tabs at both ends; a text of nothing else gives an empty string, as there is
// no first character to cut from.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) {
    return {};
  }
  return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

}  // namespace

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

std::string CellSpeech(demo::Cell cell, const std::string& text, demo::Mark mark) {
  return demo::VariableName(cell) + ' ' + text + ' ' + demo::MarkWord(mark);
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

std::string CellId(demo::Cell cell) {
  return cell.IsI() ? "z_i" : "za" + std::to_string(cell.element);
}

}  // namespace page
