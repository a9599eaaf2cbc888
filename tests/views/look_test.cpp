// Colours and faces: the core's fixed colours as they are drawn, the system colours from
// the palette, Tahoma and its line metrics, and the monospaced screen face.

#include "look.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QtTest>
#include <array>
#include <utility>

namespace {

// Checks the look functions by using them as a window would: colours are painted or read back, and
// fonts are resolved and measured. Qt Test runs initTestCase first, so the fonts are registered
// before any slot asks for them, and each slot ending in _data supplies the rows its namesake
// fetches. The palette test alters state shared by the whole process, the application palette and
// the contrast flag, and puts both back. Tests tied to one installed face skip when that face is
// absent, while the general face checks also run on a substitute.
bool HaveTahoma() {
  // QFontInfo reports the face the system resolved, not the one requested, so a substitute gives a
  // different family and false here.
  return QFontInfo(look::Tahoma(24, true)).family() == QLatin1String("Tahoma");
}

}  // namespace

class LookTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { look::EnsureFonts(); }

  // Every colour of the core's palette comes out of a painter as the core states it.
  void fixedColours_data() {
    QTest::addColumn<int>("colour");
    for (const demo::NamedColour& entry : demo::palette::kAll) {
      // The colour travels as an int because the column is one, and fixedColours uses it as an
      // index into kAll, so the table has to stay in the order of the enum's values, starting at
      // 0.
      QTest::newRow(entry.name) << static_cast<int>(entry.colour);
    }
  }
  void fixedColours() {
    QFETCH(int, colour);
    const auto& entry = demo::palette::kAll[static_cast<std::size_t>(colour)];
    QImage image(2, 2, QImage::Format_RGB32);
    // A known starting colour: if the fill painted nothing, the pixel would read magenta instead
    // of uninitialised memory.
    image.fill(Qt::magenta);
    QPainter painter(&image);
    painter.fillRect(image.rect(), look::Color(entry.colour));
    painter.end();
    QCOMPARE(image.pixelColor(1, 1), QColor(entry.rgb.red, entry.rgb.green, entry.rgb.blue));
  }

  // The window's look is its style's light palette whatever the desktop hands the
  // application; in high contrast its colours are the desktop's, by the table's roles.
  void systemColoursAreTheWindowsOwnUntilHighContrast() {
    const QPalette saved = QGuiApplication::palette();
    const QPalette light = QApplication::style()->standardPalette();
    QPalette desktop = saved;
    // Each role gets its own triple, so a mixed-up role shows in the failure by its numbers.
    desktop.setColor(QPalette::ToolTipBase, QColor(1, 2, 3));
    desktop.setColor(QPalette::Button, QColor(4, 5, 6));
    desktop.setColor(QPalette::ButtonText, QColor(7, 8, 9));
    desktop.setColor(QPalette::Base, QColor(10, 11, 12));
    desktop.setColor(QPalette::Text, QColor(13, 14, 15));
    desktop.setColor(QPalette::Link, QColor(16, 17, 18));
    // Must follow the plain ButtonText call, which sets the role in every colour group and would
    // overwrite this disabled entry with (7, 8, 9).
    desktop.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(19, 20, 21));
    QApplication::setPalette(desktop);
    // Read while the altered palette is installed: a tooltip colour taken from the application
    // would come out as (1, 2, 3) here instead of the style's own.
    const QColor infoBk = look::clInfoBk();
    const QColor btnFace = look::clBtnFace();
    const QColor windowText = look::clWindowText();
    const QPalette own = look::WindowPalette();
    look::SetHighContrast(true);
    const QPalette high = look::WindowPalette();
    using demo::high_contrast::System;
    // The table's Window and WindowText pair with the palette's Base and Text, not with the
    // palette roles of the same names.
    const std::array<std::pair<System, QColor>, 5> roles = {{
        {System::ButtonFace, QColor(4, 5, 6)},
        {System::ButtonText, QColor(7, 8, 9)},
        {System::Window, QColor(10, 11, 12)},
        {System::WindowText, QColor(13, 14, 15)},
        {System::HotTrack, QColor(16, 17, 18)},
    }};
    for (const auto& [system, colour] : roles) {
      QCOMPARE(look::SystemColour(system), colour);
    }
    QCOMPARE(look::SystemColour(System::GrayText), QColor(19, 20, 21));
    look::SetHighContrast(false);
    QApplication::setPalette(saved);

    // Compared only now because a failing QCOMPARE returns from the slot at once; by this point
    // the palette and the contrast flag are already restored.
    QCOMPARE(infoBk, light.color(QPalette::ToolTipBase));
    QCOMPARE(btnFace, light.color(QPalette::Button));
    QCOMPARE(windowText, light.color(QPalette::WindowText));
    QCOMPARE(own.color(QPalette::Window), light.color(QPalette::Window));
    QCOMPARE(own.color(QPalette::Base), light.color(QPalette::Base));
    // In high contrast the panels are the face of the buttons and a greyed text the
    // desktop's disabled one.
    QCOMPARE(high.color(QPalette::Window), QColor(4, 5, 6));
    // Panel text follows the button text, (7, 8, 9), although SystemColour(WindowText) gave (13,
    // 14, 15) above.
    QCOMPARE(high.color(QPalette::WindowText), QColor(7, 8, 9));
    QCOMPARE(high.color(QPalette::Base), QColor(10, 11, 12));
    QCOMPARE(high.color(QPalette::Disabled, QPalette::ButtonText), QColor(19, 20, 21));
    QCOMPARE(high.color(QPalette::Disabled, QPalette::WindowText), QColor(19, 20, 21));
  }

  void tahomaIsRegisteredFromWine() {
    if (!QFile::exists(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"))) {
      QSKIP("fonts-wine is not installed");
    }
    // Repeats the call from initTestCase, so EnsureFonts has to tolerate being called more than
    // once.
    look::EnsureFonts();
    QVERIFY(QFontDatabase::families().contains(QStringLiteral("Tahoma")));
    const QStringList styles = QFontDatabase::styles(QStringLiteral("Tahoma"));
    QVERIFY2(styles.contains(QStringLiteral("Bold")), qPrintable(styles.join(u',')));
  }

  void faces_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("window font -11") << 11 << false;
    QTest::newRow("captions -19") << 19 << false;
    // 18 pt at 96 dots per inch is 18 * 96 / 72 = 24 pixels.
    QTest::newRow("listing 18 pt bold") << 24 << true;
    QTest::newRow("cells -40 bold") << 40 << true;
  }
  void faces() {
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    const QFont font = look::Tahoma(pixels, bold);
    const QFontInfo info(font);
    QCOMPARE(font.pixelSize(), pixels);
    // The font holds the requested size and the info the resolved one; both must match, so a face
    // that exists only in other sizes fails.
    QCOMPARE(info.pixelSize(), pixels);
    QCOMPARE(info.bold(), bold);
    QVERIFY2(!info.fixedPitch(), qPrintable(info.family()));
    // Whatever stands in for Tahoma must write the Russian captions.
    QVERIFY(QFontMetrics(font).inFontUcs4(U'Ж'));
  }

  void tahomaLineMetrics_data() {
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("ascent");
    // In these rows the ascent equals the pixel size and the remainder lies below it: 24 px gives
    // 29 - 24 = 5. Bold at 24 px expects the same line as regular.
    QTest::newRow("11 px regular") << 11 << false << 13 << 11;
    QTest::newRow("19 px regular") << 19 << false << 23 << 19;
    QTest::newRow("24 px regular") << 24 << false << 29 << 24;
    QTest::newRow("24 px bold") << 24 << true << 29 << 24;
    QTest::newRow("40 px bold") << 40 << true << 48 << 40;
  }
  void tahomaLineMetrics() {
    // The expected numbers belong to Tahoma itself, so a substitute's metrics would prove nothing.
    if (!HaveTahoma()) {
      QSKIP("no Tahoma on this system");
    }
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(int, height);
    QFETCH(int, ascent);
    const QFont font = look::Tahoma(pixels, bold);
    QCOMPARE(look::LineHeight(font), height);
    QCOMPARE(look::LineAscent(font), ascent);
  }

  void otherFacesUseTheirOwnMetrics_data() {
    QTest::addColumn<QString>("family");
    QTest::newRow("DejaVu Sans") << QStringLiteral("DejaVu Sans");
    QTest::newRow("Liberation Mono") << QStringLiteral("Liberation Mono");
  }
  void otherFacesUseTheirOwnMetrics() {
    QFETCH(QString, family);
    QFont font(family);
    font.setPixelSize(24);
    font.setBold(true);
    // Without this check a missing family would be measured through its substitute under the wrong
    // row name.
    if (QFontInfo(font).family() != family) {
      QSKIP("face not installed");
    }
    const QFontMetrics metrics(font);
    QCOMPARE(look::LineHeight(font), metrics.height());
    QCOMPARE(look::LineAscent(font), metrics.ascent());
  }

  void screenFace() {
    const QFont font = look::CourierNew(27, true);
    const QFontInfo info(font);
    QCOMPARE(info.pixelSize(), 27);
    QVERIFY(info.bold());
    QVERIFY2(info.fixedPitch(), qPrintable(info.family()));
    const QFontMetrics metrics(font);
    for (const char32_t c : U"Программа закончена...") {
      // Iterating over the literal also visits its terminating zero, which needs no glyph.
      if (c != 0) {
        QVERIFY2(metrics.inFontUcs4(c), qPrintable(info.family()));
      }
    }
    // Every value takes three columns, so the two output rows line up.
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral(" -1")),
             metrics.horizontalAdvance(QStringLiteral("  9")));
  }
};

// The generated main creates the application object before running the slots; the style, palette
// and font calls depend on it.
QTEST_MAIN(LookTest)
#include "look_test.moc"
