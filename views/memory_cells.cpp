/*
 * Carries scene changes to the cell panels. BindArrayCells must run once the array panels exist
 * under the window; until then Show reaches only the cell of i. Show compares two scenes and never
 * asks the panels, so before must be what they display now.
 */
#include "memory_cells.h"

#include <QLabel>
#include <QString>
#include <QWidget>
#include <cstddef>

#include "accessibility.h"
#include "cell_panel.h"

MemoryCells::MemoryCells(QWidget* window, CellPanel* z_i) : window_(window), z_i_(z_i) {
  // Dereferenced at once, so z_i must not be null.
  z_i_->setCell(demo::z_i);
}

void MemoryCells::BindArrayCells() {
  for (int j = 0; j < static_cast<int>(ZA_.size()); ++j) {
    CellPanel* panel = window_->findChild<CellPanel*>(QStringLiteral("za") + QString::number(j));
    ZA_[static_cast<std::size_t>(j)] = panel;
    if (panel != nullptr) {
      panel->setCell(demo::za(j));
    }
  }
  // The indexes under the cells are for the eye: each cell's name says its index.
  if (ZA_[0] == nullptr) {
    return;
  }
  for (QLabel* label : ZA_[0]->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    bool number = false;
    label->text().toInt(&number);
    // A caption that parses as an integer, such as "10", counts as an index; one such as "A" is
    // left alone.
    if (number) {
      a11y::ForTheEye(label);
    }
  }
}

CellPanel* MemoryCells::ZA(int k) const {
  // The last valid index is 10; -1 or 11 gives null.
  if (k < 0 || k >= static_cast<int>(ZA_.size())) {
    return nullptr;
  }
  return ZA_[static_cast<std::size_t>(k)];
}

CellPanel* MemoryCells::Resolve(demo::Cell cell) const {
  return cell.IsI() ? z_i_ : ZA(cell.element);
}

void MemoryCells::Show(const demo::Scene& before, const demo::Scene& after) {
  for (int slot = 0; slot < demo::Scene::kCells; ++slot) {
    const demo::CellScene& was = before.cells[static_cast<std::size_t>(slot)];
    const demo::CellScene& now = after.cells[static_cast<std::size_t>(slot)];
    CellPanel* panel = Resolve(demo::CellAt(slot));
    // A panel not found by name stays null; its slot is skipped and the rest still update.
    if (panel == nullptr) {
      continue;
    }
    if (now.text != was.text) {
      panel->setCaption(QString::fromStdString(now.text));
    }
    if (now.mark != was.mark) {
      panel->setMark(now.mark);
    }
  }
}
