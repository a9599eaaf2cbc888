#pragma once

// A cell's mark as the tests read it from the colour its face is drawn in.

#include <QChar>
#include <QColor>

#include "cell_panel.h"
#include "look.h"

namespace cell_marks {

// N neutral, R read, W written, ? anything else.
inline QChar MarkOf(const CellPanel* cell) {
  const QColor c = cell->color();
  if (c == look::clInfoBk()) {
    return u'N';
  }
  if (c == look::Color(demo::Colour::Read)) {
    return u'R';
  }
  return c == look::Color(demo::Colour::Yellow) ? u'W' : u'?';
}

}  // namespace cell_marks
