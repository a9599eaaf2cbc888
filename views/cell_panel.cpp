#include "cell_panel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QTransform>
#include <algorithm>

#include "accessibility.h"
#include "look.h"

namespace {

constexpr int kSunkenBorder = 2;  // the single border, drawn as a two-line sunken edge
constexpr int kBevel = 1;         // the raised bevel just inside it
constexpr int kBorderWidth = 1;   // face-coloured space between the bevel and the caption

// Where logical positions of the widget land in whole device pixels. At a fractional scale a
// one-pixel line is one or two device pixels wide, but never blends into its neighbour.
class DeviceGrid {
 public:
  explicit DeviceGrid(const QTransform& toDevice) : toDevice_(toDevice) {}
  int X(int x) const { return qRound(toDevice_.map(QPointF(x, 0)).x()); }
  int Y(int y) const { return qRound(toDevice_.map(QPointF(0, y)).y()); }

 private:
  QTransform toDevice_;
};

// The ring of one-pixel lines at the given inset, top and left in one colour, bottom and
// right in the other; the second colour takes the top-right and bottom-left corners.
void DrawRing(QPainter& devicePainter, const DeviceGrid& grid, const QSize& size, int inset,
              const QColor& topLeft, const QColor& bottomRight) {
  const int l0 = grid.X(inset);
  const int l1 = grid.X(inset + 1);
  const int r1 = grid.X(size.width() - inset - 1);
  const int r0 = grid.X(size.width() - inset);
  const int t0 = grid.Y(inset);
  const int t1 = grid.Y(inset + 1);
  const int b1 = grid.Y(size.height() - inset - 1);
  const int b0 = grid.Y(size.height() - inset);
  devicePainter.fillRect(QRect(QPoint(l0, t0), QPoint(r1 - 1, t1 - 1)), topLeft);
  devicePainter.fillRect(QRect(QPoint(l0, t0), QPoint(l1 - 1, b1 - 1)), topLeft);
  devicePainter.fillRect(QRect(QPoint(l0, b1), QPoint(r0 - 1, b0 - 1)), bottomRight);
  devicePainter.fillRect(QRect(QPoint(r1, t0), QPoint(r0 - 1, b0 - 1)), bottomRight);
}

}  // namespace

CellPanel::CellPanel(QWidget* parent)
    : QFrame(parent), caption_(QString::fromUtf8(demo::kUnknownCaption)) {
  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setAttribute(Qt::WA_OpaquePaintEvent);
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, look::Color(demo::Colour::Maroon));
  setPalette(palette);
  a11y::Install();
}

void CellPanel::setCaption(const QString& caption) {
  if (caption == caption_) {
    return;
  }
  const a11y::Watch watch(this);
  caption_ = caption;
  update();
}

void CellPanel::setMark(demo::Mark mark) {
  if (mark == mark_) {
    return;
  }
  const a11y::Watch watch(this);
  mark_ = mark;
  update();
}

QColor CellPanel::color() const {
  return look::HighContrast() ? look::SystemColour(HighContrastLook().background)
                              : look::MarkColor(mark_);
}

const demo::high_contrast::Look& CellPanel::HighContrastLook() const {
  using demo::high_contrast::State;
  return demo::high_contrast::LookOf(mark_ == demo::Mark::Read      ? State::ReadCell
                                     : mark_ == demo::Mark::Written ? State::WrittenCell
                                                                    : State::Cell);
}

void CellPanel::PaintInHighContrast(QPainter& painter) {
  using demo::high_contrast::Frame;
  const auto& hc = HighContrastLook();
  painter.fillRect(rect(), color());
  // The frame tells the marks apart where colours alone might not: thin, dashed or thick.
  const int width = hc.frame == Frame::Thin ? 1 : std::max(2, height() / 14);
  if (hc.frame != Frame::None) {
    QPen pen(look::SystemColour(hc.frameColour), width,
             hc.frame == Frame::Dashed ? Qt::DashLine : Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal inset = width / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
  }
  const QRect face = rect().adjusted(width, width, -width, -width);
  painter.setClipRect(face);
  painter.setFont(font());
  painter.setPen(look::SystemColour(hc.text));
  painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, caption_);
}

void CellPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (look::HighContrast()) {
    PaintInHighContrast(painter);
    return;
  }
  const QPalette& pal = palette();
  const QSize size = this->size();

  // The frame is laid in device pixels, the caption in logical ones.
  const DeviceGrid grid(painter.deviceTransform());
  painter.save();
  painter.setWorldTransform(painter.deviceTransform().inverted());
  painter.fillRect(QRect(QPoint(grid.X(kSunkenBorder), grid.Y(kSunkenBorder)),
                         QPoint(grid.X(size.width() - kSunkenBorder) - 1,
                                grid.Y(size.height() - kSunkenBorder) - 1)),
                   color());
  // The single border as the classic desktop draws a sunken client edge, then the bevel.
  DrawRing(painter, grid, size, 0, pal.color(QPalette::Dark), pal.color(QPalette::Light));
  DrawRing(painter, grid, size, 1, pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
  DrawRing(painter, grid, size, kSunkenBorder, pal.color(QPalette::Light),
           pal.color(QPalette::Dark));
  painter.restore();

  const int inset = kSunkenBorder + kBevel + kBorderWidth;
  const QRect face = rect().adjusted(inset, inset, -inset, -inset);

  // One line centred both ways, its baseline one Windows ascent below the top of the line,
  // where Windows puts the baseline of a line of text.
  const QFont& captionFont = font();
  const QFontMetrics metrics(captionFont);
  const int x = face.left() + (face.width() - metrics.horizontalAdvance(caption_)) / 2;
  const int top = face.top() + (face.height() - look::LineHeight(captionFont)) / 2;
  painter.setClipRect(face);
  painter.setFont(captionFont);
  painter.setPen(pal.color(QPalette::WindowText));
  painter.drawText(x, top + look::LineAscent(captionFont), caption_);
}
