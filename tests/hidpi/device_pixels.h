#pragma once

// Reading rendered widgets in device pixels, for a window drawn at any scale factor: the
// ink of a text, the runs of colour along a line of pixels, and where a logical rectangle
// lands in a grabbed image.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>

namespace device_pixels {

inline int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

inline QRgb MostCommon(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      ++counts[image.pixel(x, y) | 0xFF000000u];
    }
  }
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// The box of the pixels that differ from the background by at least half of the strongest
// difference, so faint and strong text, smoothed or not, are measured alike.
inline QRect InkBox(const QImage& image) {
  const QRgb background = MostCommon(image);
  int strongest = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      strongest = std::max(strongest, Distance(image.pixel(x, y), background));
    }
  }
  if (strongest == 0) {
    return {};
  }
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (2 * Distance(image.pixel(x, y), background) >= strongest) {
        box |= QRect(x, y, 1, 1);
      }
    }
  }
  return box;
}

// The text drawn on its own, with room all round, at the given device pixel ratio.
inline QImage FreeText(const QString& text, const QFont& font, qreal ratio) {
  const QFontMetrics metrics(font);
  const QSize logical(metrics.horizontalAdvance(text) + 40, metrics.height() + 40);
  QImage image(QSize(static_cast<int>(std::ceil(logical.width() * ratio)),
                     static_cast<int>(std::ceil(logical.height() * ratio))),
               QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(20, 20 + metrics.ascent(), text);
  return image;
}

// One run of equal pixels along a walk.
struct Run {
  QRgb color;
  int length;
};

// The pixels from `from` taking `count` steps of (dx, dy), merged into runs of one colour.
inline QList<Run> Runs(const QImage& image, QPoint from, int dx, int dy, int count) {
  QList<Run> runs;
  QPoint p = from;
  for (int k = 0; k < count; ++k, p += QPoint(dx, dy)) {
    if (!image.rect().contains(p)) {
      break;
    }
    const QRgb c = image.pixel(p) | 0xFF000000u;
    if (!runs.isEmpty() && runs.back().color == c) {
      ++runs.back().length;
    } else {
      runs.append({c, 1});
    }
  }
  return runs;
}

inline QString Describe(const QList<Run>& runs) {
  QStringList parts;
  for (const Run& r : runs) {
    parts.append(QStringLiteral("%1x%2").arg(QColor(r.color).name()).arg(r.length));
  }
  return parts.join(QLatin1Char(' '));
}

// The device pixel whose centre a logical coordinate of the window falls on or after.
inline int DeviceOf(int logical, qreal ratio) {
  return static_cast<int>(std::lround(logical * ratio));
}

// Where a widget lies in a grab of the window, in device pixels.
inline QRect DeviceRect(const QWidget& window, const QWidget& widget, qreal ratio) {
  const QPoint topLeft = widget.mapTo(&window, QPoint(0, 0));
  const QPoint bottomRight = topLeft + QPoint(widget.width(), widget.height());
  return QRect(QPoint(DeviceOf(topLeft.x(), ratio), DeviceOf(topLeft.y(), ratio)),
               QPoint(DeviceOf(bottomRight.x(), ratio) - 1, DeviceOf(bottomRight.y(), ratio) - 1));
}

}  // namespace device_pixels
