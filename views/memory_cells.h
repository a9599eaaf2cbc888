#pragma once

#include <QColor>
#include <array>

#include "interfaces.h"

class CellPanel;
class QWidget;

// The memory view: the cell of i (z_i) and the cells of A[0..10] (za0 .. za10).
class MemoryCells : public demo::CellsView {
 public:
  // Mark modes of SetCellMark.
  static constexpr int kRead = -1;
  static constexpr int kNeutral = 0;
  static constexpr int kWritten = 1;

  // window is the widget under which the cells are found by their object names.
  MemoryCells(QWidget* window, CellPanel* z_i);

  // Finds za0 .. za10 by name under the window.
  void BindArrayCells();

  void ShowCell(demo::Cell cell, const std::string& text, bool markWritten) override;
  void MarkCellRead(demo::Cell cell) override;
  void MarkCellNeutral(demo::Cell cell) override;
  void ClearArrayMarks() override;
  void MarkArrayRead(const demo::IndexSet& indexes) override;
  void MarkArrayWritten(const demo::IndexSet& indexes) override;
  void SetArrayCaption(int k, const std::string& text) override;

  void SetCellMark(demo::Cell cell, int mode);
  void MarkCellWritten(demo::Cell cell);
  void ColorArrayCells(const demo::IndexSet& indexes, const QColor& color);

  CellPanel* z_i() const { return z_i_; }
  CellPanel* ZA(int k) const;

 private:
  CellPanel* Resolve(demo::Cell cell) const;

  QWidget* window_;
  CellPanel* z_i_;
  std::array<CellPanel*, 11> ZA_{};
};
