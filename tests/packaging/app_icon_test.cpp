// The program icon: the sizes AppIcon() offers, the Windows icon file and its writer.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <QtTest>
#include <algorithm>
#include <cstring>

#include "drawing.h"
#include "ico_file.h"
#include "picture_files.h"
#include "pictures.h"

namespace {

// Tests the program icon on three routes: AppIcon() against the committed PNGs, those PNGs against
// a fresh drawing::DrawIcon(), and the Windows icon file, both as committed and as
// drawing::IcoFile() writes it from patterns. Difference() returns an empty string for a match, so
// a failed comparison names the first wrong pixel. Qt's reader decodes the icon files, while
// Word() and Dword() read the directory fields from the raw bytes. Each slot ending in _data feeds
// its rows to the slot it is named after.
int OpaquePixels(const QImage& image) {
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      opaque += qAlpha(image.pixel(x, y)) == 255 ? 1 : 0;
    }
  }
  return opaque;
}

// Every image in an icon file, decoded by Qt's own reader rather than by our writer's logic.
QList<QImage> ReadIco(const QByteArray& file) {
  // The reader keeps a pointer to this buffer, so the buffer is declared first and destroyed last.
  QBuffer buffer;
  buffer.setData(file);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  QList<QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i) {
    reader.jumpToImage(i);
    images.append(reader.read().convertToFormat(QImage::Format_ARGB32));
  }
  return images;
}

// Compares colours only where the pixel shows: fully transparent pixels have no colour, and
// half transparent ones lose a little to premultiplication on the way.
QString Difference(const QImage& actual, const QImage& expected) {
  // Sizes come first because pixel() needs coordinates inside the image. A picture that failed to
  // load is null and is reported here as 0x0.
  if (actual.size() != expected.size()) {
    return QStringLiteral("size %1x%2").arg(actual.width()).arg(actual.height());
  }
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const QRgb a = actual.pixel(x, y);
      const QRgb e = expected.pixel(x, y);
      // Opaque colours must match exactly. At alpha 128 a channel of 101 premultiplies to 50.7, is
      // kept as 51 and turns back into 101.6, so it may return one off.
      const int tolerance = qAlpha(e) == 255 ? 0 : 2;
      const auto near = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
      if (qAlpha(a) != qAlpha(e) ||
          (qAlpha(e) != 0 &&
           !(near(qRed(a), qRed(e)) && near(qGreen(a), qGreen(e)) && near(qBlue(a), qBlue(e))))) {
        return QStringLiteral("pixel %1,%2 is %3, not %4")
            .arg(x)
            .arg(y)
            .arg(a, 8, 16, QLatin1Char('0'))
            .arg(e, 8, 16, QLatin1Char('0'));
      }
    }
  }
  return {};
}

// The folder is joined to the name from a build-time macro. A missing file gives a null image,
// which the callers' size comparisons catch.
QImage Committed(const QString& name) {
  return QImage(QStringLiteral(ARRAY_LOOPS_PICTURES_DIR "/") + name)
      .convertToFormat(QImage::Format_ARGB32);
}

// An image whose every pixel is different, with transparent and half-transparent parts.
QImage Pattern(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      // Mixes three kinds of pixel even in the smallest pattern: (0,0) is transparent, (1,0)
      // opaque and (1,1) has alpha 128.
      const int alpha = (x + y) % 3 == 0 ? 0 : ((x * y) % 2 == 0 ? 255 : 128);
      image.setPixel(x, y, qRgba((x * 7) % 256, (y * 11) % 256, (x + y) % 256, alpha));
    }
  }
  return image;
}

// Reads little-endian whatever the host's byte order or the alignment of the position. The caller
// must keep both bytes inside the data.
quint16 Word(const QByteArray& data, qsizetype at) {
  return qFromLittleEndian<quint16>(data.constData() + at);
}

quint32 Dword(const QByteArray& data, qsizetype at) {
  return qFromLittleEndian<quint32>(data.constData() + at);
}

}  // namespace

class AppIconTest : public QObject {
  Q_OBJECT

 private slots:
  void sizes_data() {
    QTest::addColumn<int>("side");
    for (const int side : picture_files::kWindowIconSides) {
      QTest::addRow("%d px", side) << side;
    }
  }

  void sizes() {
    QFETCH(int, side);
    const QIcon icon = AppIcon();
    // Asked for a size it lacks, QIcon can shrink a larger picture, so the size must be listed
    // before the pixmap proves anything.
    QVERIFY(icon.availableSizes().contains(QSize(side, side)));
    const QImage image =
        icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(side, side));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(side - 1, 0)), 0);
    // Mostly drawn, but with room around the loop.
    const int opaque = OpaquePixels(image);
    // Integer bounds: at side 16, with 256 pixels, the count must lie from 86 to 229.
    QVERIFY2(opaque > side * side / 3 && opaque < side * side * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2 pixels opaque").arg(opaque).arg(side * side)));
    QCOMPARE(Difference(image, Committed(picture_files::IconFileName(side))), QString());
  }

  void committedIconsAreTheDrawnOnes_data() {
    QTest::addColumn<int>("side");
    for (const int side : picture_files::kIconSides) {
      QTest::addRow("%d px", side) << side;
    }
  }

  void committedIconsAreTheDrawnOnes() {
    QFETCH(int, side);
    const QImage committed = Committed(picture_files::IconFileName(side));
    const QImage drawn = drawing::DrawIcon(side);
    QCOMPARE(committed.size(), drawn.size());
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const QRgb a = committed.pixel(x, y);
        const QRgb b = drawn.pixel(x, y);
        // Unlike Difference(), this allows 2 levels in alpha and in opaque colours too. Colour is
        // ignored where the drawn pixel is fully transparent.
        QVERIFY2(
            std::abs(qAlpha(a) - qAlpha(b)) <= 2 &&
                (qAlpha(b) == 0 ||
                 (std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
                  std::abs(qBlue(a) - qBlue(b)) <= 2)),
            qPrintable(QStringLiteral("pixel %1,%2 differs: run the regenerate-pictures target")
                           .arg(x)
                           .arg(y)));
      }
    }
  }

  // The file Windows takes the program's icon from holds the PNGs, smallest first.
  void committedIcoFile() {
    QFile file(QStringLiteral(ARRAY_LOOPS_PICTURES_DIR "/") +
               QLatin1String(picture_files::kIcoFileName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    const QList<QImage> images = ReadIco(data);
    // The count must match before the loop uses the same index for both lists.
    QCOMPARE(images.size(), qsizetype(std::size(picture_files::kIconSides)));
    for (qsizetype i = 0; i < images.size(); ++i) {
      const int side = picture_files::kIconSides[i];
      QCOMPARE(Difference(images[i], Committed(picture_files::IconFileName(side))), QString());
      // Windows picks an entry by the directory alone: it must state 32 bits per pixel.
      const qsizetype entry = 6 + 16 * i;
      // The width field is a single byte, so 256 is stored as 0 while 48 stays 48. The cast keeps
      // bytes above 127 from turning negative.
      QCOMPARE(int(quint8(data[entry])), side % 256);
      QCOMPARE(Word(data, entry + 6), quint16(32));
    }
  }

  void writer_data() {
    QTest::addColumn<QList<int>>("sides");
    QTest::newRow("one 16 px bitmap") << QList<int>{16};
    QTest::newRow("odd side, mask rows padded") << QList<int>{5};
    // A mask row holds one bit per pixel in whole 32-bit words: 5 or 16 pixels take 4 bytes, 33
    // take 8.
    QTest::newRow("33 px, mask row over 32 bits") << QList<int>{33};
    QTest::newRow("48 px bitmap and 256 px PNG") << QList<int>{48, 256};
    QTest::newRow("program's sizes") << QList<int>{16, 24, 32, 48, 256};
  }

  void writer() {
    QFETCH(QList<int>, sides);
    QList<QImage> images;
    for (const int side : sides) {
      images.append(Pattern(side));
    }
    const QByteArray file = drawing::IcoFile(images);

    QCOMPARE(Word(file, 0), quint16(0));
    QCOMPARE(Word(file, 2), quint16(1));
    QCOMPARE(Word(file, 4), quint16(sides.size()));
    // Image data must start right after the directory and follow without gaps: with two images the
    // first begins at 6 + 32 = 38.
    qsizetype expected_offset = 6 + 16 * sides.size();
    for (qsizetype i = 0; i < sides.size(); ++i) {
      const qsizetype entry = 6 + 16 * i;
      const quint32 size = Dword(file, entry + 8);
      const quint32 offset = Dword(file, entry + 12);
      QCOMPARE(qsizetype(offset), expected_offset);
      expected_offset += size;
      const bool png = sides[i] > 48;
      QCOMPARE(std::memcmp(file.constData() + offset, "\x89PNG", 4) == 0, png);
      if (!png) {
        // The bitmap header counts the AND mask as a second image of the same height.
        QCOMPARE(qint32(Dword(file, offset + 8)), 2 * sides[i]);
        const int mask_stride = ((sides[i] + 31) / 32) * 4;
        // Header, four bytes per pixel, then the mask: side 5 gives 40 + 100 + 20 = 160 bytes.
        QCOMPARE(size, quint32(40 + sides[i] * sides[i] * 4 + mask_stride * sides[i]));
      }
    }
    // Nothing may follow the last image.
    QCOMPARE(file.size(), expected_offset);

    const QList<QImage> read = ReadIco(file);
    QCOMPARE(read.size(), images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
      QCOMPARE(Difference(read[i], images[i]), QString());
    }
  }
};

QTEST_MAIN(AppIconTest)
#include "app_icon_test.moc"
