#pragma once

// A memory cell: a static text whose name is the core's line for it (demo::CellSpeechOf: the
// variable, its value and its mark), said once; it has no value or description that would
// repeat them.

#include "a11y_listing.h"

namespace a11y {

class Cell final : public Object {
 public:
  Cell(HWND hwnd, int slot, SceneOf scene) : Object(hwnd), slot_(slot), scene_(std::move(scene)) {}
  // The words of the cell in slot (for the sample 0 for i, 1 + k for A[k]) in a scene.
  static std::wstring Words(int slot, const demo::Scene& scene);

 protected:
  long Role() const override { return ROLE_SYSTEM_STATICTEXT; }
  long States() const override { return STATE_SYSTEM_READONLY; }
  std::wstring Name() const override { return Words(slot_, scene_()); }

 private:
  int slot_;
  SceneOf scene_;
};

}  // namespace a11y
