#include "drawing.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace drawing {
namespace {

// Grey levels of the disc, from its top edge to its bottom edge.
struct DiscLook {
  double body_top;
  double body_bottom;
  double rim_top;
  double rim_bottom;
};

// Mid grey fading to almost black, like a lit button seen from above.
constexpr DiscLook kShadedDisc{150, 14, 200, 96};
// Auto is the odd one out: a flat mid grey.
constexpr DiscLook kFlatDisc{132, 108, 200, 168};

// The disc fills columns 1 to 22 and rows 0 to 21 of the 24-pixel grid.
constexpr double kDiscCentreX = 12.0;
constexpr double kDiscCentreY = 11.0;
constexpr double kDiscRadius = 11.0;
constexpr double kRimWidth = 1.25;
// Sub-samples per pixel side: smooths the rim without letting it bleed into the background.
constexpr int kSubSamples = 4;

// Where each symbol may paint, in 24-pixel units: the columns and rows it spans, as a
// rectangle whose right and bottom edges lie one past the last column and row.
QRectF SymbolBox(demo::Button button) {
  switch (button) {
    case demo::Button::Start:
      return {10, 5, 7, 12};
    case demo::Button::Next:
      return {9, 5, 7, 12};
    case demo::Button::Stop:
      return {7, 6, 10, 10};
    case demo::Button::Auto:
      return {10, 4, 8, 9};
    case demo::Button::PauseAuto:
      return {8, 5, 8, 12};
  }
  return {};
}

// The symbols, in 24-pixel units. Corners that end on the box are cut short so the outermost
// pixels are covered nearly whole and come out white rather than half grey.
QPainterPath Symbol(demo::Button button) {
  QPainterPath path;
  switch (button) {
    case demo::Button::Start:
      path.addPolygon(QPolygonF{{10, 5}, {10.9, 5}, {17, 10.3}, {17, 11.7}, {10.9, 17}, {10, 17}});
      break;
    case demo::Button::Next:
      // A stroke 3 pixels thick; the ends are cut square to the columns of the box.
      path.addPolygon(QPolygonF{
          {9, 5}, {12, 5}, {16, 10}, {16, 12}, {12, 17}, {9, 17}, {9, 16}, {13, 11}, {9, 6}});
      break;
    case demo::Button::Stop:
      path.addRoundedRect(QRectF(7, 6, 10, 10), 2, 2);
      break;
    case demo::Button::Auto:
      // The minute hand points at twelve, the hour hand at three; they meet at the hub.
      path.addRect(QRectF(10, 4, 2, 9));
      path.addRect(QRectF(10, 11, 8, 2));
      path.setFillRule(Qt::WindingFill);
      break;
    case demo::Button::PauseAuto:
      path.addRect(QRectF(8, 5, 3, 12));
      path.addRect(QRectF(13, 5, 3, 12));
      break;
  }
  return path;
}

double Mix(double top, double bottom, double t) {
  return top + (bottom - top) * t;
}

void PaintDisc(QImage& image, const DiscLook& look, int scale) {
  const double cx = kDiscCentreX * scale;
  const double cy = kDiscCentreY * scale;
  const double radius = kDiscRadius * scale;
  const double rim_inner = radius - kRimWidth * scale;
  const double disc_top = cy - radius;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // A pixel belongs to the disc when its centre does: a hard edge, so every pixel is
      // either transparent or opaque grey, and the picture stands on any background alike.
      if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) > radius) {
        continue;
      }
      double sum = 0;
      for (int sy = 0; sy < kSubSamples; ++sy) {
        for (int sx = 0; sx < kSubSamples; ++sx) {
          const double px = x + (sx + 0.5) / kSubSamples;
          const double py = y + (sy + 0.5) / kSubSamples;
          const double t = std::clamp((py - disc_top) / (2 * radius), 0.0, 1.0);
          const bool on_rim = std::hypot(px - cx, py - cy) > rim_inner;
          sum += on_rim ? Mix(look.rim_top, look.rim_bottom, t)
                        : Mix(look.body_top, look.body_bottom, t);
        }
      }
      const int grey = static_cast<int>(std::lround(sum / (kSubSamples * kSubSamples)));
      image.setPixel(x, y, qRgb(grey, grey, grey));
    }
  }
}

}  // namespace

QImage DrawButton(demo::Button button, int scale) {
  QImage image(kButtonSide * scale, kButtonSide * scale, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  PaintDisc(image, button == demo::Button::Auto ? kFlatDisc : kShadedDisc, scale);

  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale, scale);
  painter.setClipRect(SymbolBox(button));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawPath(Symbol(button));
  return image;
}

namespace {

// The icon: a row of memory cells with an arrow that comes out of the last cell and loops
// back over the row into the first one. The colours are those of the window's cells and of
// its active code. Each size has its own pixel grid, so the cell borders stay crisp.
struct IconGrid {
  int side;
  int cells;
  int border;      // cell border, in pixels
  int pitch;       // from one cell's left border to the next one's
  int row_height;  // borders included
  int margin;      // free pixels at the left, top and bottom
  double stroke;   // the loop's line width
  double loop_height;
  double head_half_width;
};

constexpr IconGrid kIconGrids[] = {
    {16, 3, 1, 5, 7, 0, 2.0, 3.0, 3.0},          {24, 3, 1, 7, 10, 1, 2.0, 4.6, 3.5},
    {32, 4, 2, 7, 13, 1, 3.0, 6.5, 4.5},         {48, 4, 2, 11, 19, 2, 5.0, 10.0, 7.0},
    {256, 4, 10, 60, 100, 10, 20.0, 56.0, 34.0},
};

const QColor kCellFill(0xFF, 0xFF, 0xE1);
const QColor kWrittenCellFill(0xFF, 0xE0, 0x30);
const QColor kCellBorder(0x80, 0x00, 0x00);
const QColor kLoopColour(0x1A, 0x5F, 0xC8);

IconGrid GridFor(int side) {
  for (const IconGrid& grid : kIconGrids) {
    if (grid.side >= side) {
      return grid;
    }
  }
  return kIconGrids[std::size(kIconGrids) - 1];
}

}  // namespace

QImage DrawIcon(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const IconGrid grid = GridFor(side);
  // Sizes without a grid of their own draw the next larger one scaled down.
  painter.scale(double(side) / grid.side, double(side) / grid.side);

  const int row_width = grid.cells * grid.pitch + grid.border;
  const int left = (grid.side - row_width) / 2;
  const int top = grid.side - grid.margin - grid.row_height;
  painter.fillRect(QRect(left, top, row_width, grid.row_height), kCellBorder);
  const int fill_height = grid.row_height - 2 * grid.border;
  for (int i = 0; i < grid.cells; ++i) {
    const QRect cell(left + i * grid.pitch + grid.border, top + grid.border,
                     grid.pitch - grid.border, fill_height);
    // The next-to-last cell has just been written.
    painter.fillRect(cell, i == grid.cells - 2 ? kWrittenCellFill : kCellFill);
  }

  const auto cell_centre = [&](int i) {
    return left + i * grid.pitch + (grid.pitch + grid.border) / 2.0;
  };
  const double first_x = cell_centre(0);
  const double last_x = cell_centre(grid.cells - 1);
  const double loop_width = (last_x - first_x) / 2;
  const double loop_y = grid.margin + grid.stroke / 2 + grid.loop_height;

  QPen loop(kLoopColour, grid.stroke);
  loop.setCapStyle(Qt::FlatCap);
  painter.setPen(loop);
  painter.setBrush(Qt::NoBrush);
  QPainterPath path(QPointF(last_x, top));
  path.lineTo(last_x, loop_y);
  path.arcTo(QRectF(first_x, loop_y - grid.loop_height, 2 * loop_width, 2 * grid.loop_height), 0,
             180);
  painter.drawPath(path);

  // The head points down into the first cell.
  painter.setPen(Qt::NoPen);
  painter.setBrush(kLoopColour);
  painter.drawPolygon(QPolygonF{{first_x - grid.head_half_width, loop_y - 0.5},
                                {first_x + grid.head_half_width, loop_y - 0.5},
                                {first_x, double(top + grid.border)}});
  painter.end();
  return image;
}

}  // namespace drawing
