#include "memory_cells.h"

#include <QString>
#include <QWidget>

#include "cell_panel.h"
#include "look.h"

MemoryCells::MemoryCells(QWidget* window, CellPanel* z_i) : window_(window), z_i_(z_i) {}

void MemoryCells::BindArrayCells() {
  for (int j = 0; j < static_cast<int>(ZA_.size()); ++j) {
    ZA_[static_cast<std::size_t>(j)] =
        window_->findChild<CellPanel*>(QStringLiteral("za") + QString::number(j));
  }
}

CellPanel* MemoryCells::ZA(int k) const {
  if (k < 0 || k >= static_cast<int>(ZA_.size())) {
    return nullptr;
  }
  return ZA_[static_cast<std::size_t>(k)];
}

CellPanel* MemoryCells::Resolve(demo::Cell cell) const {
  return cell.IsI() ? z_i_ : ZA(cell.element);
}

void MemoryCells::ShowCell(demo::Cell cell, const std::string& text, bool markWritten) {
  if (CellPanel* panel = Resolve(cell)) {
    panel->setCaption(QString::fromStdString(text));
  }
  if (markWritten) {
    MarkCellWritten(cell);
  }
}

void MemoryCells::SetCellMark(demo::Cell cell, int mode) {
  CellPanel* panel = Resolve(cell);
  if (panel == nullptr) {
    return;
  }
  switch (mode) {
    case kRead:
      panel->setColor(look::ReadColor);
      break;
    case kNeutral:
      panel->setColor(look::clInfoBk());
      break;
    case kWritten:
      panel->setColor(look::clYellow);
      break;
    default:
      break;
  }
}

void MemoryCells::MarkCellRead(demo::Cell cell) {
  SetCellMark(cell, kRead);
}

void MemoryCells::MarkCellNeutral(demo::Cell cell) {
  SetCellMark(cell, kNeutral);
}

void MemoryCells::MarkCellWritten(demo::Cell cell) {
  SetCellMark(cell, kWritten);
}

void MemoryCells::ClearArrayMarks() {
  for (int j = 0; j < static_cast<int>(ZA_.size()); ++j) {
    MarkCellNeutral(demo::za(j));
  }
}

void MemoryCells::ColorArrayCells(const demo::IndexSet& indexes, const QColor& color) {
  for (int j = 0; j < static_cast<int>(ZA_.size()); ++j) {
    CellPanel* panel = ZA(j);
    if (panel != nullptr && demo::Contains(indexes, j)) {
      panel->setColor(color);
    }
  }
}

void MemoryCells::MarkArrayRead(const demo::IndexSet& indexes) {
  ColorArrayCells(indexes, look::ReadColor);
}

void MemoryCells::MarkArrayWritten(const demo::IndexSet& indexes) {
  ColorArrayCells(indexes, look::clYellow);
}

void MemoryCells::SetArrayCaption(int k, const std::string& text) {
  if (CellPanel* panel = ZA(k)) {
    panel->setCaption(QString::fromStdString(text));
  }
}
