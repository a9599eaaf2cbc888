#include "cell_panel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include "look.h"

namespace {

constexpr int kCaptionPixels = 40;
constexpr int kSunkenBorder = 2;  // the single border, drawn as a two-line sunken edge
constexpr int kBevel = 1;         // the raised bevel just inside it
constexpr int kBorderWidth = 1;   // face-coloured space between the bevel and the caption

// A frame of one-pixel lines: top and left in one colour, bottom and right in the other.
void DrawEdge(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  painter.setPen(topLeft);
  painter.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  painter.drawLine(r.left(), r.top(), r.left(), r.bottom() - 1);
  painter.setPen(bottomRight);
  painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

}  // namespace

CellPanel::CellPanel(QWidget* parent)
    : QFrame(parent), caption_(QStringLiteral("?!")), color_(look::clInfoBk()) {
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFont(look::Tahoma(kCaptionPixels, true));
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, look::clMaroon);
  setPalette(palette);
}

void CellPanel::setCaption(const QString& caption) {
  if (caption == caption_) {
    return;
  }
  caption_ = caption;
  update();
}

void CellPanel::setColor(const QColor& color) {
  if (color == color_) {
    return;
  }
  color_ = color;
  update();
}

void CellPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QPalette& pal = palette();

  QRect r = rect();
  // The sunken border, as the classic desktop draws a client edge.
  DrawEdge(painter, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
  r.adjust(1, 1, -1, -1);
  DrawEdge(painter, r, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
  r.adjust(kSunkenBorder - 1, kSunkenBorder - 1, 1 - kSunkenBorder, 1 - kSunkenBorder);

  painter.fillRect(r, color_);
  DrawEdge(painter, r, pal.color(QPalette::Light), pal.color(QPalette::Dark));
  const int inset = kBevel + kBorderWidth;
  const QRect face = r.adjusted(inset, inset, -inset, -inset);

  // One line centred both ways, with its baseline where the original line box puts it.
  const QFont& captionFont = font();
  const QFontMetrics metrics(captionFont);
  const int x = face.left() + (face.width() - metrics.horizontalAdvance(caption_)) / 2;
  const int top = face.top() + (face.height() - look::LineHeight(captionFont)) / 2;
  painter.setClipRect(face);
  painter.setFont(captionFont);
  painter.setPen(pal.color(QPalette::WindowText));
  painter.drawText(x, top + look::LineAscent(captionFont), caption_);
}
