#pragma once

// How the page's markup names the cells, their marks and the buttons: shared by the page's
// views and by the program that writes the idle window into the page at build time.

#include <string>

#include "interfaces.h"

namespace page {

// The cell's data-mark in the markup: "none", "read" or "written".
const char* MarkName(demo::Mark mark);

std::string CellId(demo::Cell cell);

// A cell of a learner's program, by its slot: "own0", "own1", ...
std::string OwnCellId(int slot);

const char* ButtonId(demo::Button button);

}  // namespace page
