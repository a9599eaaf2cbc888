#include "a11y_cell.h"

#include "own_program.h"
#include "text.h"
#include "words.h"

namespace a11y {

std::wstring Cell::Words(int slot, const demo::Scene& scene) {
  if (slot < 0 || slot >= demo::CellCount(scene)) {
    return {};  // a cell of a program no longer shown
  }
  return Wide(demo::CellSpeechOf(scene, slot));
}

}  // namespace a11y
