/*
 * Turns marks, cells, slots and buttons into the strings the markup knows them by.
 */
#include "markup_ids.h"

#include <cstddef>

#include "facts.h"

namespace page {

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

std::string OwnCellId(int slot) {
  return "own" + std::to_string(slot);
}

const char* ButtonId(demo::Button button) {
  // The enum's value is the index, so both must keep the same order.
  return demo::kButtonNames[static_cast<std::size_t>(button)];
}

}  // namespace page
