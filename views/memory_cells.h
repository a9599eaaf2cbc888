#pragma once

#include <array>

#include "interfaces.h"

class CellPanel;
class QWidget;

// The memory view: the cell of i (z_i) and the cells of A[0..10] (za0 .. za10).
class MemoryCells {
 public:
  // window is the widget under which the cells are found by their object names.
  MemoryCells(QWidget* window, CellPanel* z_i);

  // Finds za0 .. za10 by name under the window; each cell learns the variable it shows.
  void BindArrayCells();

  // Gives every cell whose caption or mark differs between the scenes the one of after.
  void Show(const demo::Scene& before, const demo::Scene& after);

  CellPanel* z_i() const { return z_i_; }
  CellPanel* ZA(int k) const;

 private:
  CellPanel* Resolve(demo::Cell cell) const;

  QWidget* window_;
  CellPanel* z_i_;
  std::array<CellPanel*, 11> ZA_{};
};
