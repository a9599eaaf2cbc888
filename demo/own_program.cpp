/*
 * Builds the record of a learner's program and answers, for a scene, what its lines and cells
 * hold. ShowProgram reads the text, runs it once and stores listing, trace and idle cells
 * together. The lookups test scene.program, where null means the built-in sample, so callers need
 * not tell the two apart.
 */
#include "own_program.h"

#include <cstddef>

#include "sample_program.h"
#include "words.h"

namespace demo {

Showing ShowProgram(std::string_view text) {
  lang::Reading reading = lang::Read(text);
  if (!reading.program) {
    return Showing{nullptr, std::move(reading.error)};
  }
  auto program = std::make_shared<OwnProgram>();
  program->text = std::string(text);
  program->trace = lang::Run(*reading.program);
  program->layout = std::move(reading.layout);
  // The count serves as the slot of the first array element: with two plain variables, in slots 0
  // and 1, it is 2.
  for (const lang::Variable& variable : program->layout.variables) {
    if (variable.dimensions == 0) {
      ++program->scalars;
    }
  }
  program->idle_cells.reserve(program->layout.cells.size());
  for (const lang::Cell& cell : program->layout.cells) {
    CellScene shown;
    if (cell.start) {
      shown.text = std::to_string(*cell.start);
    }
    program->idle_cells.push_back(shown);
  }
  return Showing{std::move(program), std::nullopt};
}

int LineCount(const Scene& scene) {
  return scene.program ? static_cast<int>(scene.program->layout.lines.size())
                       : static_cast<int>(kProgramLines.size());
}

// A line out of range gives an empty view. For a learner's program the view points into its
// layout, so it must not outlive that program.
std::string_view LineText(const Scene& scene, int line) {
  if (line < 1 || line > LineCount(scene)) {
    return {};
  }
  const auto at = static_cast<std::size_t>(line - 1);
  return scene.program ? std::string_view(scene.program->layout.lines[at]) : kProgramLines[at];
}

int CellCount(const Scene& scene) {
  return static_cast<int>(scene.cells.size());
}

std::string CellName(const Scene& scene, int slot) {
  if (!scene.program) {
    return VariableName(CellAt(slot));
  }
  const auto& cells = scene.program->layout.cells;
  return slot >= 0 && slot < static_cast<int>(cells.size())
             ? cells[static_cast<std::size_t>(slot)].name
             : std::string();
}

int FirstElementSlot(const Scene& scene) {
  return scene.program ? scene.program->scalars : SlotOf(za(0));
}

std::string RowSpeechOf(const Scene& scene, int line) {
  return RowSpeech(line, LineText(scene, line), line == scene.line, Contains(scene.block, line));
}

// Indexes the cells directly, so slot must be from 0 to CellCount - 1, although CellName accepts
// others for a loaded program.
std::string CellSpeechOf(const Scene& scene, int slot) {
  const CellScene& cell = scene.cells[static_cast<std::size_t>(slot)];
  return CellSpeech(CellName(scene, slot), cell.text, cell.mark);
}

// The note joins the condition, its outcome and, where the step ends a loop, the words that it is
// over, in that order.
std::string StepNote(const lang::Trace& trace, const lang::Step& step) {
  const bool test = step.kind == lang::StepKind::Test || step.kind == lang::StepKind::If;
  const bool loop = step.kind == lang::StepKind::LoopEntry || step.kind == lang::StepKind::LoopStep;
  // A loop's head is news only when the loop is over: its counter's new value says the rest.
  if (!test && !(loop && step.loop_ends)) {
    return {};
  }
  std::string note(trace.ConditionOf(step));
  note += std::string(": ") + (step.held ? phrase::kHeld : phrase::kFailed);
  if (step.loop_ends) {
    note += std::string(", ") + phrase::kLoopOver;
  }
  return note;
}

}  // namespace demo
