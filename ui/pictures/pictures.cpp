#include "pictures.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#include "picture_files.h"

namespace {

QString Resource(const QString& file_name) {
  return QLatin1String(picture_files::kResourceFolder) + file_name;
}

// Bitmap buttons treat the colour of the bottom-left pixel as transparent.
QPixmap Keyed(const QString& resource) {
  QImage image = QImage(resource).convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) {
    return {};
  }
  const QRgb key = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] == key) {
        line[x] = qRgba(0, 0, 0, 0);
      }
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace

QIcon ButtonPicture(demo::Button button) {
  QIcon icon;
  for (const int side : picture_files::kButtonSides) {
    icon.addPixmap(Keyed(Resource(picture_files::ButtonFileName(button, side))));
  }
  return icon;
}

QIcon AppIcon() {
  QIcon icon;
  for (const int side : picture_files::kWindowIconSides) {
    icon.addFile(Resource(picture_files::IconFileName(side)), QSize(side, side));
  }
  return icon;
}
