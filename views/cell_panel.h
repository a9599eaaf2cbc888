#pragma once

#include <QColor>
#include <QFrame>
#include <QString>
#include <optional>

#include "facts.h"
#include "interfaces.h"
#include "scene.h"

class QPainter;

// One memory cell: a caption centred on a face filled with the cell's mark colour, inside
// a single sunken border and a one-pixel raised bevel. A new cell shows the core's unknown
// caption on the neutral face in the palette's cell text colour; its font is the window
// definition's. A screen reader hears the cell's variable and its mark, never the colour
// the mark is painted in.
class CellPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption WRITE setCaption)

 public:
  explicit CellPanel(QWidget* parent = nullptr);

  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  demo::Mark mark() const { return mark_; }
  void setMark(demo::Mark mark);
  // The face: the colour of the mark.
  QColor color() const;

  // The variable the cell shows; none until the memory view binds the cell.
  std::optional<demo::Cell> cell() const { return cell_; }
  void setCell(demo::Cell cell) { cell_ = cell; }
  // A cell of a learner's program names its variable itself: "s", "B[2,3]".
  QString variable() const { return variable_; }
  void setVariable(const QString& name) { variable_ = name; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const demo::high_contrast::Look& HighContrastLook() const;
  void PaintInHighContrast(QPainter& painter);

  QString caption_;
  demo::Mark mark_ = demo::Mark::None;
  std::optional<demo::Cell> cell_;
  QString variable_;
};
