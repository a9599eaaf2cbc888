#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

#include "scene.h"

// One memory cell: a caption centred on a face filled with the cell's mark colour, inside
// a single sunken border and a one-pixel raised bevel. A screen reader hears the mark
// itself, never the colour it is painted in.
class CellPanel : public QFrame {
  Q_OBJECT
  Q_PROPERTY(QString caption READ caption WRITE setCaption)
  Q_PROPERTY(QColor color READ color WRITE setColor)

 public:
  explicit CellPanel(QWidget* parent = nullptr);

  QString caption() const { return caption_; }
  void setCaption(const QString& caption);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  demo::Mark mark() const { return mark_; }
  // The mark, and the face in its colour.
  void setMark(demo::Mark mark);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
  QColor color_;
  demo::Mark mark_ = demo::Mark::None;
};
