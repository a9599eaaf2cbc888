#pragma once

// A learner's own program as the demonstration shows it: its listing and cells, laid out
// from its declarations, and its run, traced once when it is shown, as the steps the step
// machine walks in place of the sample's fixed path. The scenes carry it, so every front end
// and the words for readers find its lines and cells' names where they find the sample's.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language.h"
#include "scene.h"

namespace demo {

struct OwnProgram {
  std::string text;  // as it was typed
  lang::Layout layout;
  lang::Trace trace;
  int scalars = 0;  // the cells before the first element of an array
  // What the cells show before a run and after one: a declared starting value, or "?!".
  std::vector<CellScene> idle_cells;
};

struct Showing {
  std::shared_ptr<const OwnProgram> program;  // null where the text has an error
  std::optional<lang::Error> error;
};

// Reads, checks and traces the text; the error, if any, is the first one.
Showing ShowProgram(std::string_view text);

// What a scene's listing and memory hold, for the sample and a learner's program alike.
int LineCount(const Scene& scene);
std::string_view LineText(const Scene& scene, int line);  // 1-based
int CellCount(const Scene& scene);
std::string CellName(const Scene& scene, int slot);  // "i", "A[3]", "B[2,3]"
int FirstElementSlot(const Scene& scene);            // the slot of the first array element

// A listing row and a cell as a reader says them, from the scene they stand in.
std::string RowSpeechOf(const Scene& scene, int line);
std::string CellSpeechOf(const Scene& scene, int slot);

// The words of a step beyond what the views show: "A[3] > A[4]: да", "i < 10: нет, цикл
// окончен"; empty for an assignment or a write.
std::string StepNote(const lang::Trace& trace, const lang::Step& step);

}  // namespace demo
