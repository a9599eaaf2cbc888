/*
 * Gives a memory cell's accessible name by widening the core's spoken line for that slot's text
 * and mark.
 */
#include "a11y_cell.h"

#include "interfaces.h"
#include "text.h"
#include "words.h"

namespace a11y {

std::wstring Cell::Words(int slot, const demo::Scene& scene) {
  const demo::CellScene& shown = scene.cells[static_cast<std::size_t>(slot)];
  return Wide(demo::CellSpeech(demo::CellAt(slot), shown.text, shown.mark));
}

}  // namespace a11y
