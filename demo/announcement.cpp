#include "announcement.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "interfaces.h"
#include "own_program.h"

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
  return (count == 1 ? phrase::kOneLine : phrase::kLines) + text;
}

// A loop that starts on the current line is told by where it ends.
std::string BlockWords(const LineSet& block, int line) {
  if (block.none()) {
    return phrase::kOutsideLoops;
  }
  const auto first = static_cast<std::size_t>(line);
  std::size_t last = first;
  while (last + 1 < block.size() && block.test(last + 1)) {
    ++last;
  }
  if (line > 0 && block.test(first) && last > first && block.count() == last - first + 1) {
    return phrase::kLoopUpTo + std::to_string(last);
  }
  return phrase::kLoopOf + LinesText(block);
}

// The cells the step wrote: a new value, or the written mark where there was none. The
// elements of the arrays come first, then the scalars: an element is the step's main news. Briefly,
// on a tick, "A[0] минус 1": the name and the value, no word between.
void Written(const Scene& before, const Scene& after, bool brief, std::vector<std::string>& parts) {
  const auto first = static_cast<std::size_t>(FirstElementSlot(after));
  for (std::size_t k = 0; k < after.cells.size(); ++k) {
    const std::size_t slot = (first + k) % after.cells.size();
    const CellScene& now = after.cells[slot];
    const CellScene& was = before.cells[slot];
    const bool newValue = now.text != was.text;
    const bool newMark = now.mark == Mark::Written && was.mark != Mark::Written;
    if ((newValue || newMark) && now.text != kUnknownCaption) {
      parts.push_back(CellName(after, static_cast<int>(slot)) + (brief ? " " : phrase::kIs) +
                      SpokenValue(now.text));
    }
  }
}

// What the screen gained: a value printed on its row, a new row, or nothing left on it.
void Printed(const Scene& before, const Scene& after, bool brief, std::vector<std::string>& parts) {
  const std::string screen = brief ? phrase::kScreenBrief : phrase::kScreenOf;
  const std::vector<std::string>& was = before.screen;
  const std::vector<std::string>& now = after.screen;
  if (now == was) {
    return;
  }
  const bool cleared = now.size() == 1 && now.front().empty();
  if (cleared) {
    parts.emplace_back(phrase::kScreenCleared);
    return;
  }
  // A write adds to one row; a new row adds empty rows below the ones there were.
  std::size_t same = 0;
  while (same < was.size() && same < now.size() && now[same] == was[same]) {
    ++same;
  }
  const bool oneRowGrew = now.size() == was.size() && now[same].starts_with(was[same]) &&
                          std::equal(now.begin() + static_cast<std::ptrdiff_t>(same) + 1, now.end(),
                                     was.begin() + static_cast<std::ptrdiff_t>(same) + 1);
  const bool rowsAdded =
      same == was.size() && std::all_of(now.begin() + static_cast<std::ptrdiff_t>(same), now.end(),
                                        [](const std::string& row) { return row.empty(); });
  if (oneRowGrew) {
    parts.push_back(screen +
                    SpokenValue(Trimmed(std::string_view(now[same]).substr(was[same].size()))));
  } else if (rowsAdded) {
    parts.push_back(screen + phrase::kNewRow);
  } else {
    for (auto row = now.rbegin(); row != now.rend(); ++row) {
      if (!row->empty()) {
        parts.push_back(screen + SpokenValue(Trimmed(*row)));
        break;
      }
    }
  }
}

// The first letter in capitals: the parts are written as they stand inside a sentence.
std::string Capitalised(std::string text) {
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD0 &&
      static_cast<unsigned char>(text[1]) >= 0xB0 && static_cast<unsigned char>(text[1]) <= 0xBF) {
    text[1] = static_cast<char>(static_cast<unsigned char>(text[1]) - 0x20);  // а..п
  } else if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xD1 &&
             static_cast<unsigned char>(text[1]) >= 0x80 &&
             static_cast<unsigned char>(text[1]) <= 0x8F) {
    text[0] = static_cast<char>(0xD0);  // р..я
    text[1] = static_cast<char>(static_cast<unsigned char>(text[1]) + 0x20);
  }
  return text;
}

std::string Sentence(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) {
    text += (text.empty() ? "" : ", ") + part;
  }
  return text.empty() ? text : Capitalised(text) + ".";
}

}  // namespace

Stepping SteppingOf(const Scene& scene) {
  const auto enabled = [&](Button button) {
    return scene.enabled[static_cast<std::size_t>(button)];
  };
  if (enabled(Button::Next)) {
    return Stepping::Manual;
  }
  return enabled(Button::Stop) ? Stepping::Automatic : Stepping::Idle;
}

bool EndsRun(const Scene& before, const Scene& after) {
  return SteppingOf(after) == Stepping::Idle && SteppingOf(before) != Stepping::Idle;
}

bool MustBeSaid(const Scene& before, const Scene& after) {
  return !(SteppingOf(before) == Stepping::Automatic && SteppingOf(after) == Stepping::Automatic);
}

bool Minor(const Scene& before, const Scene& after) {
  if (before.program != after.program || before.cells.size() != after.cells.size()) {
    return false;
  }
  for (auto slot = static_cast<std::size_t>(FirstElementSlot(after)); slot < after.cells.size();
       ++slot) {
    if (after.cells[slot].text != before.cells[slot].text) {
      return false;
    }
  }
  return after.screen == before.screen;
}

std::string Announcement(const Scene& before, const Scene& after) {
  if (before.program != after.program) {
    return Sentence({after.program ? phrase::kOwnReady : phrase::kSampleReady});
  }
  if (EndsRun(before, after)) {
    // A run that stopped before its end says why; any other says the end message.
    return after.note.empty() ? kEndMessage : after.note;
  }
  const Stepping was = SteppingOf(before);
  const Stepping now = SteppingOf(after);
  std::vector<std::string> parts;
  if (was == Stepping::Automatic && now == Stepping::Manual) {
    parts.emplace_back(phrase::kPaused);
  } else if (was == Stepping::Manual && now == Stepping::Automatic) {
    parts.emplace_back(phrase::kAutomatic);
  }
  // A tick says the step's main change alone, briefly, to keep up with a step a second.
  const bool tick = was == Stepping::Automatic && now == Stepping::Automatic;
  // A test's outcome is what its step did.
  if (after.step != before.step && !after.note.empty()) {
    parts.push_back(after.note);
  }
  Written(before, after, tick, parts);
  Printed(before, after, tick, parts);
  if (after.line != before.line && after.line != 0) {
    parts.push_back(phrase::kOneLine + std::to_string(after.line));
  }
  if (after.block != before.block) {
    parts.push_back(BlockWords(after.block, after.line));
  }
  if (tick && parts.size() > 1) {
    parts.resize(1);
  }
  return Sentence(parts);
}

}  // namespace demo
