// The five button pictures as the program ships them: the committed PNGs compiled into the
// resources, and the icons ButtonPicture() makes of them.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing.h"
#include "picture_files.h"
#include "pictures.h"

// Measures the button pictures pixel by pixel and follows them into the icons made from them.
// geometry() checks outline, symbol and shading of the resource images that Shipped() loads; the
// other tests check that the 48-pixel picture has detail of its own, that ButtonPicture() keeps
// the pixels and pales them when disabled, and that the committed PNGs match
// drawing::DrawButton(). Positions are given on a 24-pixel grid and multiplied up for the larger
// side. The button enum is registered as a metatype because test columns carry it as a value.
Q_DECLARE_METATYPE(demo::Button)

namespace {

// Light enough to be the white symbol; the rim stays below this.
constexpr int kWhiteLevel = 224;

// The darkest channel decides, so a bright yellow of 255, 255, 0 is not white. Alpha plays no
// part.
bool IsWhite(QRgb pixel) {
  return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= kWhiteLevel;
}

// Only neighbouring channels are compared, so red and blue may end up 4 apart: 100, 102, 104 still
// passes.
bool IsNeutralGrey(QRgb pixel) {
  return std::abs(qRed(pixel) - qGreen(pixel)) <= 2 && std::abs(qGreen(pixel) - qBlue(pixel)) <= 2;
}

// Columns and rows on the 24-pixel grid, grown to the picture's scale.
QRect Scaled(const QRect& grid, int scale) {
  // Scales position and size, not the inclusive right and bottom edges. Columns 10 to 16 are 7
  // wide and become 20 to 33 at scale 2; doubling the right edge itself would stop at 32 and lose
  // a column.
  return {grid.left() * scale, grid.top() * scale, grid.width() * scale, grid.height() * scale};
}

// Takes a plain function pointer, so a lambda passed here must not capture anything. Without a
// matching pixel the result is an empty rectangle.
QRect BoundingBox(const QImage& image, bool (*belongs)(QRgb)) {
  QRect box;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (belongs(image.pixel(x, y))) {
        // Uniting with a null rectangle yields the other one, so the first match sets the box
        // without drawing in the origin.
        box |= QRect(x, y, 1, 1);
      }
    }
  }
  return box;
}

// QRect's bottom() and right() are the last row and column inside it, hence the inclusive loops.
// The area must not be empty, as its pixel count is the divisor, and it must lie inside the image.
double MeanGrey(const QImage& image, const QRect& area) {
  double sum = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      sum += qGray(image.pixel(x, y));
    }
  }
  return sum / (area.width() * area.height());
}

// Reads the picture from the compiled resources rather than the source folder. If the resource is
// absent the image is null and the size comparison in geometry() fails.
QImage Shipped(demo::Button button, int side) {
  return QImage(QLatin1String(picture_files::kResourceFolder) +
                picture_files::ButtonFileName(button, side));
}

// Tells 24 from everything else, so a further side in kButtonSides needs a label of its own here.
QString SideName(int side) {
  return side == 24 ? QStringLiteral("24 px") : QStringLiteral("48 px");
}

// Grey levels of the opaque pixels, darkest to lightest.
std::pair<int, int> GreyRange(const QImage& image) {
  // The limits start crossed so that the first opaque pixel sets both. An image without opaque
  // pixels returns 255 and 0.
  int low = 255;
  int high = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (qAlpha(pixel) == 255) {
        low = std::min(low, qGray(pixel));
        high = std::max(high, qGray(pixel));
      }
    }
  }
  return {low, high};
}

// A new button must be added here to reach the tests that loop over this list; geometry_data() has
// its own table, because each button needs its own measurements there.
const demo::Button kButtons[] = {demo::Button::Start, demo::Button::Next, demo::Button::Stop,
                                 demo::Button::Auto, demo::Button::PauseAuto};

}  // namespace

class ButtonPicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The program runs in Fusion, so its greyed pictures are Fusion's.
    QApplication::setStyle(QStringLiteral("Fusion"));
  }

  void geometry_data() {
    QTest::addColumn<demo::Button>("button");
    QTest::addColumn<int>("side");
    QTest::addColumn<QRect>("symbol");   // columns and rows on the 24-pixel grid
    QTest::addColumn<QPoint>("solid");   // a pixel the symbol covers
    QTest::addColumn<QPoint>("hollow");  // a pixel inside the symbol's extent it leaves dark
    QTest::addColumn<bool>("shaded");

    struct Row {
      const char* name;
      demo::Button button;
      QRect symbol;
      QPoint solid;
      QPoint hollow;
      bool shaded;
    };
    // Symbol rectangles are built from their first and last cell, both included: the play triangle
    // covers columns 10 to 16 and rows 5 to 16. Its hollow point, 16,5, is the corner of that box
    // beyond the slanted edge.
    const Row rows[] = {
        {"Start: play triangle", demo::Button::Start, QRect(QPoint(10, 5), QPoint(16, 16)),
         QPoint(12, 11), QPoint(16, 5), true},
        {"Next: chevron", demo::Button::Next, QRect(QPoint(9, 5), QPoint(15, 16)), QPoint(10, 5),
         QPoint(9, 11), true},
        {"Stop: square with soft corners", demo::Button::Stop, QRect(QPoint(7, 6), QPoint(16, 15)),
         QPoint(11, 10), QPoint(7, 6), true},
        {"Auto: clock hands", demo::Button::Auto, QRect(QPoint(10, 4), QPoint(17, 12)),
         QPoint(10, 4), QPoint(15, 7), false},
        {"Pause: two bars", demo::Button::PauseAuto, QRect(QPoint(8, 5), QPoint(15, 16)),
         QPoint(9, 10), QPoint(11, 10), true},
    };
    for (const Row& row : rows) {
      for (const int side : picture_files::kButtonSides) {
        QTest::addRow("%s at %s", row.name, qPrintable(SideName(side)))
            << row.button << side << row.symbol << row.solid << row.hollow << row.shaded;
      }
    }
  }

  void geometry() {
    QFETCH(demo::Button, button);
    QFETCH(int, side);
    QFETCH(QRect, symbol);
    QFETCH(QPoint, solid);
    QFETCH(QPoint, hollow);
    QFETCH(bool, shaded);
    // Whole-number division: 24 gives 1 and 48 gives 2. A side that is no multiple of 24 would not
    // fit the grid measurements.
    const int scale = side / 24;
    const QImage image = Shipped(button, side);
    QCOMPARE(image.size(), QSize(side, side));
    QVERIFY2(image.hasAlphaChannel(), "a picture on a transparent background");
    QCOMPARE(qAlpha(image.pixel(0, side - 1)), 0);

    // The disc: columns 1 to 22 and rows 0 to 21, round and without holes.
    const QRect disc = BoundingBox(image, [](QRgb pixel) { return qAlpha(pixel) != 0; });
    // At scale 2 the disc must span columns 2 to 45 and rows 0 to 43.
    QCOMPARE(disc, Scaled(QRect(QPoint(1, 0), QPoint(22, 21)), scale));
    int disc_pixels = 0;
    for (int y = 0; y < side; ++y) {
      // A first of -1 means that the row has shown no disc pixel yet.
      int first = -1;
      int last = -1;
      int in_row = 0;
      for (int x = 0; x < side; ++x) {
        const QRgb pixel = image.pixel(x, y);
        if (qAlpha(pixel) == 0) {
          continue;
        }
        QVERIFY2(IsNeutralGrey(pixel) && qAlpha(pixel) == 255,
                 qPrintable(QStringLiteral("tinted or half transparent pixel at %1,%2 would show "
                                           "its background")
                                .arg(x)
                                .arg(y)));
        first = first < 0 ? x : first;
        last = x;
        ++in_row;
      }
      // A row without holes has as many pixels as its span: first 3 and last 8 need 6, and 5 would
      // mean a gap. Empty rows pass, since the bounding box already fixed which rows the disc
      // reaches.
      QVERIFY2(in_row == 0 || in_row == last - first + 1,
               qPrintable(QStringLiteral("background shows through row %1").arg(y)));
      disc_pixels += in_row;
    }
    // The box alone would also accept a square, so the area is compared with a circle of radius 11
    // grid cells. At 24 pixels that is about 380, and 369 to 391 pass; a full 22 by 22 square has
    // 484.
    const double circle = std::numbers::pi * std::pow(11.0 * scale, 2);
    QVERIFY2(
        std::abs(disc_pixels - circle) < 0.03 * circle,
        qPrintable(QStringLiteral("%1 disc pixels, a circle has %2").arg(disc_pixels).arg(circle)));

    // The white symbol fills exactly its extent.
    QCOMPARE(BoundingBox(image, IsWhite), Scaled(symbol, scale));
    // Scaling a grid point gives the top left pixel of its cell: 12,11 becomes 24,22 at scale 2.
    QVERIFY(IsWhite(image.pixel(solid * scale)));
    QVERIFY(!IsWhite(image.pixel(hollow * scale)));

    // Shading, measured on the disc above and below every symbol.
    const double top = MeanGrey(image, Scaled(QRect(10, 2, 4, 1), scale));
    const double bottom = MeanGrey(image, Scaled(QRect(10, 19, 4, 1), scale));
    if (shaded) {
      QVERIFY2(top - bottom >= 80,
               qPrintable(QStringLiteral("top %1, bottom %2").arg(top).arg(bottom)));
      QVERIFY2(bottom <= 48,
               qPrintable(QStringLiteral("bottom %1 is not almost black").arg(bottom)));
      QVERIFY2(top >= 96 && top <= 176,
               qPrintable(QStringLiteral("top %1 is not mid grey").arg(top)));
    } else {
      QVERIFY2(std::abs(top - bottom) <= 32,
               qPrintable(QStringLiteral("top %1, bottom %2").arg(top).arg(bottom)));
      // One bound on each strip is enough, because the check above already holds the two within 32
      // of each other.
      QVERIFY2(bottom >= 96 && top <= 176,
               qPrintable(QStringLiteral("top %1, bottom %2: not mid grey").arg(top).arg(bottom)));
    }

    // The rim is lighter than the disc just inside it, at the top and at the bottom.
    const int centre = 12 * scale;
    QVERIFY(qGray(image.pixel(centre, 0)) > qGray(image.pixel(centre, 3 * scale)));
    // The disc's last row is 22 * scale - 1, so 21 at scale 1 and 43 at scale 2, compared with a
    // row inside the rim.
    QVERIFY(qGray(image.pixel(centre, 22 * scale - 1)) > qGray(image.pixel(centre, 19 * scale)));
    QVERIFY(!IsWhite(image.pixel(centre, 0)));
  }

  void doubleSizeIsDrawnNotEnlarged_data() {
    QTest::addColumn<demo::Button>("button");
    for (const demo::Button button : kButtons) {
      QTest::newRow(picture_files::ButtonStem(button).latin1()) << button;
    }
  }

  // An enlarged 24-pixel picture would be made of uniform 2 x 2 blocks.
  void doubleSizeIsDrawnNotEnlarged() {
    QFETCH(demo::Button, button);
    const QImage large = Shipped(button, 48);
    int uneven_blocks = 0;
    for (int y = 0; y < 48; y += 2) {
      for (int x = 0; x < 48; x += 2) {
        const QRgb corner = large.pixel(x, y);
        if (large.pixel(x + 1, y) != corner || large.pixel(x, y + 1) != corner ||
            large.pixel(x + 1, y + 1) != corner) {
          ++uneven_blocks;
        }
      }
    }
    // Pixel doubling would leave 0 of the 576 blocks uneven. The limit stays low because flat
    // parts of a properly drawn picture also give uniform blocks.
    QVERIFY2(uneven_blocks >= 24,
             qPrintable(QStringLiteral("%1 uneven blocks").arg(uneven_blocks)));
  }

  void icon_data() {
    QTest::addColumn<demo::Button>("button");
    QTest::addColumn<int>("side");
    for (const demo::Button button : kButtons) {
      for (const int side : picture_files::kButtonSides) {
        QTest::addRow("%s at %s", picture_files::ButtonStem(button).latin1(),
                      qPrintable(SideName(side)))
            << button << side;
      }
    }
  }

  // The icon holds both sizes as drawn, the background transparent.
  void icon() {
    QFETCH(demo::Button, button);
    QFETCH(int, side);
    const QIcon icon = ButtonPicture(button);
    QVERIFY(icon.availableSizes().contains(QSize(side, side)));
    const QImage shown =
        icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage drawn = Shipped(button, side);
    QCOMPARE(shown.size(), drawn.size());
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const QRgb pixel = drawn.pixel(x, y);
        // A transparent pixel may lose its colour on the way through the pixmap, so only its alpha
        // is compared. Opaque pixels must come back unchanged.
        if (qAlpha(pixel) == 0) {
          QCOMPARE(qAlpha(shown.pixel(x, y)), 0);
        } else {
          QCOMPARE(shown.pixel(x, y), pixel);
        }
      }
    }
    QCOMPARE(qAlpha(shown.pixel(0, side - 1)), 0);
  }

  void disabledIsGreyed_data() {
    QTest::addColumn<demo::Button>("button");
    for (const demo::Button button : kButtons) {
      QTest::newRow(picture_files::ButtonStem(button).latin1()) << button;
    }
  }

  // A disabled button shows its picture paler, with less contrast, and keeps its outline.
  void disabledIsGreyed() {
    QFETCH(demo::Button, button);
    const QIcon icon = ButtonPicture(button);
    // Both images come from the same icon at the same size, so only the mode can make them differ.
    const QImage normal =
        icon.pixmap(24, QIcon::Normal).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage disabled =
        icon.pixmap(24, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(disabled.size(), normal.size());
    QVERIFY(disabled != normal);
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 24; ++x) {
        // Compares transparent or not rather than the alpha values: greying may change opacity,
        // but no pixel may appear or vanish.
        QCOMPARE(qAlpha(disabled.pixel(x, y)) == 0, qAlpha(normal.pixel(x, y)) == 0);
      }
    }
    const auto [normal_low, normal_high] = GreyRange(normal);
    const auto [disabled_low, disabled_high] = GreyRange(disabled);
    // Contrast is the distance between the lightest and darkest opaque grey: a normal range of 20
    // to 250 spans 230, and the disabled one must span less.
    QVERIFY2(disabled_high - disabled_low < normal_high - normal_low,
             qPrintable(QStringLiteral("normal %1..%2, disabled %3..%4")
                            .arg(normal_low)
                            .arg(normal_high)
                            .arg(disabled_low)
                            .arg(disabled_high)));
  }

  void committedPicturesAreTheDrawnOnes_data() {
    QTest::addColumn<demo::Button>("button");
    QTest::addColumn<int>("side");
    for (const demo::Button button : kButtons) {
      for (const int side : picture_files::kButtonSides) {
        QTest::newRow(qPrintable(picture_files::ButtonFileName(button, side))) << button << side;
      }
    }
  }

  // The PNGs are generated; a change to the drawing code needs them drawn again.
  void committedPicturesAreTheDrawnOnes() {
    QFETCH(demo::Button, button);
    QFETCH(int, side);
    const QImage committed(QStringLiteral(ARRAY_LOOPS_PICTURES_DIR "/") +
                           picture_files::ButtonFileName(button, side));
    QVERIFY2(!committed.isNull(), "missing in ui/pictures/png");
    // DrawButton() is given a scale, not a side in pixels, hence the division.
    const QImage drawn = drawing::DrawButton(button, side / drawing::kButtonSide);
    QCOMPARE(committed.size(), drawn.size());
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const QRgb a = committed.pixel(x, y);
        const QRgb b = drawn.pixel(x, y);
        // Rasterisers may differ in the last bit of an edge; anything more is a change.
        QVERIFY2(
            std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
                std::abs(qBlue(a) - qBlue(b)) <= 2,
            qPrintable(QStringLiteral("pixel %1,%2 differs: run the regenerate-pictures target")
                           .arg(x)
                           .arg(y)));
      }
    }
  }
};

QTEST_MAIN(ButtonPicturesTest)
#include "button_pictures_test.moc"
