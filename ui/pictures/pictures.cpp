#include "pictures.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include "picture_files.h"

namespace {

QString Resource(const QString& file_name) {
  return QLatin1String(picture_files::kResourceFolder) + file_name;
}

// Every picture is a PNG, which Qt reads itself. Left to guess, Qt would first load every
// image plugin it has, to ask each whether it reads the file better.
QImage Png(const QString& resource) {
  QImageReader reader(resource, "PNG");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

QIcon ButtonPicture(demo::Button button) {
  QIcon icon;
  for (const int side : picture_files::kButtonSides) {
    icon.addPixmap(QPixmap::fromImage(Png(Resource(picture_files::ButtonFileName(button, side)))));
  }
  return icon;
}

QIcon AppIcon() {
  QIcon icon;
  for (const int side : picture_files::kWindowIconSides) {
    icon.addPixmap(QPixmap::fromImage(Png(Resource(picture_files::IconFileName(side)))));
  }
  return icon;
}
