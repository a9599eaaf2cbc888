#pragma once

// What the learner sees of the window at one moment, as one plain value: the current line,
// the active block, the twelve memory cells, the screen's rows and which buttons can be
// pressed. Front ends show it, or what changed between two of them; the words for screen
// readers are made from the same two values.

#include <array>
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

struct Scene {
  static constexpr int kCells = 12;   // i, then A[0..10]
  static constexpr int kButtons = 5;  // in the order of demo::Button

  int line = 0;   // the current line, 1-based; 0 for none
  LineSet block;  // the active block
  std::array<CellScene, kCells> cells{};
  std::vector<std::string> screen{std::string()};  // the rows, the open row included
  std::array<bool, kButtons> enabled{};

  friend bool operator==(const Scene&, const Scene&) = default;
};

}  // namespace demo
