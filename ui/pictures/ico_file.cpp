/*
 * Builds an icon file as a byte array in memory. IcoFile first encodes every image, through Bitmap
 * or Png depending on its width, because the directory ahead of the pixel data must state each
 * payload's length and offset. It then writes the header, the directory and the payloads, keeping
 * the order of the list throughout, so entry and payload match by position.
 */
#include "ico_file.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>

namespace drawing {
namespace {

constexpr int kLargestBitmapSide = 48;
constexpr int kDirectoryHeaderSize = 6;
constexpr int kDirectoryEntrySize = 16;
constexpr int kBitmapHeaderSize = 40;

// A bottom-up 32-bit DIB followed by the 1-bit AND mask; the header states twice the height
// because the mask counts as the second half of the image.
QByteArray Bitmap(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_ARGB32);
  const int width = image.width();
  const int height = image.height();
  // Mask rows are padded to whole 32-bit words: a width of 24 gives (24 + 31) / 32 = 1 word, so 4
  // bytes, and a width of 48 gives 2 words, so 8 bytes.
  const int mask_stride = ((width + 31) / 32) * 4;

  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly);
  // QDataStream writes big-endian unless told otherwise.
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint32(kBitmapHeaderSize) << qint32(width) << qint32(2 * height) << quint16(1)
      << quint16(32) << quint32(0) << quint32(width * height * 4 + mask_stride * height)
      << qint32(0) << qint32(0) << quint32(0) << quint32(0);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = image.pixel(x, y);
      out << quint8(qBlue(pixel)) << quint8(qGreen(pixel)) << quint8(qRed(pixel))
          << quint8(qAlpha(pixel));
    }
  }
  for (int y = height - 1; y >= 0; --y) {
    QByteArray row(mask_stride, '\0');
    for (int x = 0; x < width; ++x) {
      if (qAlpha(image.pixel(x, y)) == 0) {
        // The leftmost pixel is the highest bit of its byte: x = 10 sets 0x80 >> 2 = 0x20 in byte
        // 1. Partly transparent pixels keep a 0 here and rely on their alpha byte.
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
      }
    }
    // Raw, because streaming a QByteArray with << would put its length in front.
    out.writeRawData(row.constData(), static_cast<int>(row.size()));
  }
  return data;
}

QByteArray Png(const QImage& image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
  return data;
}

}  // namespace

QByteArray IcoFile(const QList<QImage>& images) {
  QList<QByteArray> payloads;
  for (const QImage& image : images) {
    payloads.append(image.width() <= kLargestBitmapSide ? Bitmap(image) : Png(image));
  }

  QByteArray file;
  QDataStream out(&file, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out << quint16(0) << quint16(1) << quint16(images.size());
  // The first payload starts right after the directory: with five images at 6 + 16 * 5 = 86.
  quint32 offset = kDirectoryHeaderSize + kDirectoryEntrySize * images.size();
  for (qsizetype i = 0; i < images.size(); ++i) {
    // A side of 256 does not fit the byte and is written as 0.
    const auto side = [](int pixels) { return quint8(pixels >= 256 ? 0 : pixels); };
    out << side(images[i].width()) << side(images[i].height()) << quint8(0) << quint8(0)
        << quint16(1) << quint16(32) << quint32(payloads[i].size()) << offset;
    offset += payloads[i].size();
  }
  for (const QByteArray& payload : payloads) {
    out.writeRawData(payload.constData(), static_cast<int>(payload.size()));
  }
  return file;
}

}  // namespace drawing
