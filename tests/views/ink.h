#pragma once

// Reading a grabbed widget: where something other than the background was drawn, and in
// which colour.

#include <QColor>
#include <QImage>
#include <QRect>
#include <cstdlib>
#include <functional>

namespace ink {

// Antialiased edges blend into the background; only clearly different pixels count.
inline bool Differs(const QColor& a, const QColor& b, int tolerance = 24) {
  return std::abs(a.red() - b.red()) > tolerance || std::abs(a.green() - b.green()) > tolerance ||
         std::abs(a.blue() - b.blue()) > tolerance;
}

// The bounding box of the pixels in the area that differ from the background; empty when
// nothing was drawn there.
inline QRect Box(const QImage& image, const QRect& area, const QColor& background,
                 int tolerance = 24) {
  QRect box;
  const QRect r = area & image.rect();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (Differs(image.pixelColor(x, y), background, tolerance)) {
        box |= QRect(x, y, 1, 1);
      }
    }
  }
  return box;
}

inline int Count(const QImage& image, const QRect& area,
                 const std::function<bool(const QColor&)>& wanted) {
  int count = 0;
  const QRect r = area & image.rect();
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (wanted(image.pixelColor(x, y))) {
        ++count;
      }
    }
  }
  return count;
}

// Strokes in a saturated colour: blue text, maroon captions.
inline bool Bluish(const QColor& c) {
  return c.blue() > 160 && c.red() < 100 && c.green() < 100;
}
inline bool Maroonish(const QColor& c) {
  return c.red() > 90 && c.red() < 170 && c.green() < 60 && c.blue() < 60;
}
inline bool Dark(const QColor& c) {
  return c.red() < 90 && c.green() < 90 && c.blue() < 90;
}

}  // namespace ink
