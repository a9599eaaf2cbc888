#pragma once

#include <QRect>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "interfaces.h"
#include "own_program.h"

class CellPanel;
class QLabel;
class QScrollArea;
class QWidget;

// The memory view: the cell of i (z_i) and the cells of A[0..10] (za0 .. za10) for the
// sample; for a learner's program, cells laid out from its declarations in place of them.
class MemoryCells {
 public:
  // window is the widget under which the cells are found by their object names.
  MemoryCells(QWidget* window, CellPanel* z_i);
  ~MemoryCells();
  MemoryCells(const MemoryCells&) = delete;
  MemoryCells& operator=(const MemoryCells&) = delete;

  // Finds za0 .. za10 by name under the window; each cell learns the variable it shows.
  void BindArrayCells();

  // Gives every cell whose caption or mark differs between the scenes the one of after; a
  // scene of another program than the one shown lays its cells out first.
  void Show(const demo::Scene& before, const demo::Scene& after);

  CellPanel* z_i() const { return z_i_; }
  CellPanel* ZA(int k) const;

  // A learner's program: its cells, slot by slot, and the area they stand in; none while
  // the sample is shown.
  const std::vector<CellPanel*>& OwnCells() const { return own_; }
  QScrollArea* OwnArea() const { return area_; }

 private:
  CellPanel* Resolve(demo::Cell cell) const;
  void Lay(const std::shared_ptr<const demo::OwnProgram>& program);
  void ShowSample();
  void ShowOwn(const demo::Scene& before, const demo::Scene& after, bool whole);

  QWidget* window_;
  CellPanel* z_i_;
  std::array<CellPanel*, 11> ZA_{};
  std::shared_ptr<const demo::OwnProgram> shown_;  // null: the sample's cells
  QScrollArea* area_ = nullptr;                    // owned by the memory panel
  std::vector<CellPanel*> own_;
  std::vector<QWidget*> sampleParts_;  // the sample's cells and captions, hidden for a program
  QWidget* screenPanel_ = nullptr;     // the screen below the memory, which makes room for it
  QRect screenRect_;                   // where the definition puts it
};
