#pragma once

// What the page's listing rows and cells say to a screen reader, and how their marks are
// named in the markup: shared by the page's views and by the program that writes the idle
// window into the page at build time, so that both say the same.

#include <string>

#include "interfaces.h"
#include "narration.h"

namespace page {

// "Строка 6: for i := 0 to 10 do, текущая строка, активный блок", as the desktop says it.
std::string RowSpeech(int line, bool current, bool active);

// The variable, the caption and the mark: "A[3] 2 запись".
std::string CellSpeech(demo::Cell cell, const std::string& text, demo::Mark mark);

// The cell's data-mark in the markup: "none", "read" or "written".
const char* MarkName(demo::Mark mark);

std::string CellId(demo::Cell cell);

}  // namespace page
