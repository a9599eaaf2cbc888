#pragma once

// What the learner sees of the window at one moment, as one plain value: the program shown,
// the current line, the active block, the memory cells, the screen's rows and which buttons
// can be pressed. Front ends show it, or what changed between two of them; the words for
// screen readers are made from the same two values.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "sets.h"

namespace demo {

enum class Mark { None, Read, Written };

// What a cell shows while its value is not known.
inline constexpr char kUnknownCaption[] = "?!";

struct CellScene {
  std::string text = kUnknownCaption;
  Mark mark = Mark::None;
  friend bool operator==(const CellScene&, const CellScene&) = default;
};

struct OwnProgram;  // own_program.h

struct Scene {
  static constexpr int kCells = 12;   // the sample's: i, then A[0..10]
  static constexpr int kButtons = 5;  // in the order of demo::Button

  // The learner's own program whose lines and cells this scene shows; null for the sample.
  std::shared_ptr<const OwnProgram> program;
  int line = 0;   // the current line, 1-based; 0 for none
  LineSet block;  // the active block
  // The sample's twelve cells, or one per scalar and element of the program shown.
  std::vector<CellScene> cells = std::vector<CellScene>(kCells);
  std::vector<std::string> screen{std::string()};  // the rows, the open row included
  std::array<bool, kButtons> enabled{};
  // Of a learner's program only: how many of its steps this run has shown, and what the
  // last one said beyond what the views show (a test and its outcome, the end of a loop, a
  // run-time error, the step limit).
  int step = 0;
  std::string note;

  friend bool operator==(const Scene&, const Scene&) = default;
};

}  // namespace demo
