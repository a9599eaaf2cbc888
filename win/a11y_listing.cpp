#include "a11y_listing.h"

#include "text.h"
#include "words.h"

namespace a11y {

std::wstring Row::Words(int line, const demo::Scene& scene) {
  return Wide(demo::RowSpeech(line, line == scene.line, demo::Contains(scene.block, line)));
}

}  // namespace a11y
