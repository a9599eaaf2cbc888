// The code listing: rows built from the program-text box, their captions, geometry and
// drawing, and the current line and active block that SelectLine and MarkCodeLines set.

#include "code_listing.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <QtTest>
#include <array>
#include <functional>
#include <memory>

#include "expected_program.h"
#include "ink.h"
#include "look.h"
#include "program_text.h"

namespace {

using expected::kProgram;

// Panel sizes are in pixels. Fifteen rows of kTahomaRow take 15 * 29 = 435 of the 507 pixels of
// height, so 72 stay empty under the last row, and drawing() checks that they are white.
constexpr int kCodeWidth = 340;
constexpr int kGutterWidth = 30;
constexpr int kPanelHeight = 507;
// Holds only when Tahoma itself is in use, so rowGeometry() is the one test that relies on it and
// skips otherwise. The other tests take heights from the font or from the labels.
constexpr int kTahomaRow = 29;

using ListingCalls = std::function<void(CodeListing&)>;

demo::LineSet Lines(std::initializer_list<int> lines) {
  return demo::MakeSet(lines);
}

// QFontInfo reports the font that was really matched, not the one asked for, so a substitute shows
// up here under its own family name.
bool HaveTahoma() {
  return QFontInfo(look::Tahoma(24, true)).family() == QLatin1String("Tahoma");
}

// The parent owns the panel. Filling has to be switched on because a child widget does not paint
// its own Window colour by default, and the pixel checks in drawing() need real white behind the
// rows.
QWidget* WhitePanel(QWidget* parent, int width) {
  auto* panel = new QWidget(parent);
  panel->resize(width, kPanelHeight);
  panel->setAutoFillBackground(true);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, look::Color(demo::Colour::White));
  panel->setPalette(palette);
  return panel;
}

}  // namespace

// Lets QTest::addColumn and QFETCH carry the callable through QVariant. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(ListingCalls)

class CodeListingTest : public QObject {
  Q_OBJECT

 private:
  // The panels and the text box as the window has them, and a listing built on them.
  struct Rig {
    // The order of the members matters: the host must exist before the panels that take it as
    // parent, and the panels before the listing that is given them. Destruction runs the other
    // way, so the listing goes first and the host then deletes the panels.
    QWidget host;
    QWidget* codePanel = WhitePanel(&host, kCodeWidth);
    QWidget* nPanel = WhitePanel(&host, kGutterWidth);
    CodeListing listing;

    // The rows are built here, so every test starts with a finished listing on which nothing is
    // selected or marked yet.
    explicit Rig(const QStringList& lines) : listing(lines, codePanel, nPanel) {
      listing.BuildListing();
    }
    // Children come back in the order of the panel's child list, so using index k as line k + 1
    // relies on the number labels being created from the top down.
    QList<QLabel*> Numbers() const {
      return nPanel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    }
    QList<QLabel*> Codes() const {
      return codePanel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    }
  };

  // Reads the palette, not pixels. The colour reaches the screen only if the label also fills its
  // background, which rowLook() checks.
  static QColor Background(const QLabel* label) { return label->palette().color(QPalette::Window); }
  static QColor Text(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

 private slots:
  void initTestCase() { look::EnsureFonts(); }

  void sampleProgramIsTheOneText() {
    QCOMPARE(SampleProgramLines(), kProgram);
    QCOMPARE(SampleProgramText(), kProgram.join(u'\n'));
    QCOMPARE(kProgram[9].size(), 12);
  }

  // One row per line, blank lines and blank-only lines included.
  void rowsFollowTheLines_data() {
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("sample program") << kProgram;
    QTest::newRow("no lines") << QStringList();
    QTest::newRow("blank line in the middle counts") << QStringList{"a", "", "b"};
    QTest::newRow("an empty last line counts") << QStringList{"a", ""};
  }
  // With no lines both lists must be empty and the loop never runs, so the size checks carry that
  // case alone.
  void rowsFollowTheLines() {
    QFETCH(QStringList, captions);
    Rig rig(captions);

    const QList<QLabel*>& codes = rig.listing.ACodeString();
    QCOMPARE(codes.size(), captions.size());
    // Compares pointers: the labels on the panel must be the very ones the listing hands out, in
    // the same order, with no extra label left on the panel.
    QCOMPARE(rig.Codes(), codes);
    const QList<QLabel*> numbers = rig.Numbers();
    QCOMPARE(numbers.size(), captions.size());
    for (int k = 0; k < captions.size(); ++k) {
      QCOMPARE(codes[k]->text(), captions[k]);
      QCOMPARE(numbers[k]->text(), QString::number(k + 1));
      // The number of line k stands level with its code.
      QCOMPARE(numbers[k]->y(), codes[k]->y());
      // The first row has no predecessor. For the others a strictly larger y means that even an
      // empty caption takes up height and does not collapse onto its neighbour.
      QVERIFY(k == 0 || codes[k]->y() > codes[k - 1]->y());
    }
  }

  void rowGeometry() {
    if (!HaveTahoma()) {
      QSKIP("row heights are given for Tahoma");
    }
    Rig rig(SampleProgramLines());
    const QList<QLabel*>& codes = rig.listing.ACodeString();
    const QList<QLabel*> numbers = rig.Numbers();
    for (int k = 0; k < codes.size(); ++k) {
      QCOMPARE(codes[k]->geometry(), QRect(0, kTahomaRow * k, kCodeWidth, kTahomaRow));
      QCOMPARE(numbers[k]->geometry(), QRect(0, kTahomaRow * k, kGutterWidth, kTahomaRow));
    }
    // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1: the last row
    // covers 406 to 434, which gives 435.
    QCOMPARE(codes.constLast()->geometry().bottom() + 1, 435);

    // Rows span their panel whatever its width.
    rig.host.show();
    // The host is shown first because Qt holds back the resize event of a hidden widget until it
    // appears. Once visible, the panels get the event during resize(), before the widths are
    // compared.
    rig.codePanel->resize(300, kPanelHeight);
    rig.nPanel->resize(40, kPanelHeight);
    QCOMPARE(codes[6]->width(), 300);
    QCOMPARE(numbers[6]->width(), 40);
  }

  // In high contrast each row takes the desktop's roles by its state; where the link colour
  // is the text colour the block is underlined instead. Back to the own look, the rows are
  // as before.
  void highContrastRows_data() {
    QTest::addColumn<QColor>("link");
    QTest::addColumn<bool>("underlined");
    // The second case uses the same RGB as the Text role set in highContrastRows(), so colour
    // alone could not tell the block from other rows.
    QTest::newRow("a link colour of its own") << QColor(1, 2, 250) << false;
    QTest::newRow("links in the text colour") << QColor(13, 14, 15) << true;
  }
  void highContrastRows() {
    QFETCH(QColor, link);
    QFETCH(bool, underlined);
    const QPalette saved = QGuiApplication::palette();
    QPalette desktop = saved;
    // Each role gets a different colour, so a row that takes its colour from the wrong role fails
    // the comparison.
    desktop.setColor(QPalette::Base, QColor(10, 11, 12));
    desktop.setColor(QPalette::Text, QColor(13, 14, 15));
    desktop.setColor(QPalette::Highlight, QColor(20, 21, 22));
    desktop.setColor(QPalette::HighlightedText, QColor(23, 24, 25));
    desktop.setColor(QPalette::Link, link);
    QApplication::setPalette(desktop);
    Rig rig(SampleProgramLines());
    rig.listing.SelectLine(12);
    rig.listing.MarkCodeLines(Lines({11, 12}));
    look::SetHighContrast(true);
    rig.listing.Recolour();
    struct Row {
      int line;
      QColor background, text;
      bool underline;
    };
    const std::array<Row, 3> rows = {{
        {12, QColor(20, 21, 22), QColor(23, 24, 25), false},  // current, in the block
        {11, QColor(10, 11, 12), link, underlined},           // the block
        {3, QColor(10, 11, 12), QColor(13, 14, 15), false},   // outside it
    }};
    const QList<QLabel*>& codes = rig.listing.ACodeString();
    for (const Row& row : rows) {
      const QLabel* label = codes[row.line - 1];
      QCOMPARE(Background(label), row.background);
      QCOMPARE(Text(label), row.text);
      QCOMPARE(label->font().underline(), row.underline);
    }
    QCOMPARE(Background(rig.Numbers()[0]), QColor(10, 11, 12));
    QCOMPARE(Text(rig.Numbers()[0]), QColor(13, 14, 15));

    look::SetHighContrast(false);
    rig.listing.Recolour();
    QApplication::setPalette(saved);
    QCOMPARE(Background(codes[11]), look::Color(demo::Colour::Yellow));
    QCOMPARE(Text(codes[10]), look::Color(demo::Colour::Blue));
    QVERIFY(!codes[10]->font().underline());
    QCOMPARE(Text(rig.Numbers()[0]), look::Color(demo::Colour::LineNumber));
  }

  void rowLook() {
    Rig rig(SampleProgramLines());
    const QList<QLabel*> numbers = rig.Numbers();
    for (int k = 0; k < numbers.size(); ++k) {
      const QLabel* code = rig.listing.ACodeString()[k];
      const QLabel* number = numbers[k];
      const QFontInfo face(code->font());
      QCOMPARE(face.pixelSize(), 24);
      QVERIFY(face.bold());
      QCOMPARE(number->font(), code->font());
      // The expected height comes from the label's own font, so this check also holds where Tahoma
      // is replaced.
      QCOMPARE(code->height(), look::LineHeight(code->font()));
      QVERIFY(code->autoFillBackground());
      QVERIFY(number->autoFillBackground());
      QCOMPARE(Background(code), look::Color(demo::Colour::White));
      QCOMPARE(Background(number), look::Color(demo::Colour::White));
      QCOMPARE(Text(number), look::Color(demo::Colour::LineNumber));
      // Only the horizontal flag is tested; the vertical alignment may be anything.
      QVERIFY(number->alignment() & Qt::AlignRight);
      QVERIFY(code->alignment() & Qt::AlignLeft);
      QVERIFY(!code->wordWrap());
      // QLabel guesses the format by default and would render text that looks like markup as rich
      // text. Plain text keeps program lines literal, with their blanks.
      QCOMPARE(code->textFormat(), Qt::PlainText);
    }
  }

  // Each case is a short script of calls for a fresh listing, with the state expected at its end:
  // the one yellow line, counted from 1 with 0 for none, and the lines with blue text.
  void marks_data() {
    QTest::addColumn<ListingCalls>("calls");
    QTest::addColumn<int>("yellow");
    QTest::addColumn<QList<int>>("blue");

    const auto creation = [](CodeListing& l) { l.MarkCodeLines(Lines({4, 6, 7, 11, 12})); };
    QTest::newRow("after creation") << ListingCalls(creation) << 0 << QList<int>{4, 6, 7, 11, 12};
    QTest::newRow("select 6") << ListingCalls([&](CodeListing& l) {
      creation(l);
      l.SelectLine(6);
    }) << 6 << QList<int>{4, 6, 7, 11, 12};
    // Selecting a second line must turn the first one white again, so only 6 may stay yellow.
    QTest::newRow("select 6 after 9") << ListingCalls([](CodeListing& l) {
      l.MarkCodeLines({});
      l.SelectLine(9);
      l.SelectLine(6);
    }) << 6 << QList<int>{};
    QTest::newRow("select first row") << ListingCalls([](CodeListing& l) {
      l.MarkCodeLines({});
      l.SelectLine(1);
    }) << 1 << QList<int>{};
    QTest::newRow("select last row") << ListingCalls([](CodeListing& l) {
      l.MarkCodeLines({});
      l.SelectLine(15);
    }) << 15 << QList<int>{};
    for (const int outside : {0, -1, 16, 256, 1000}) {
      QTest::addRow("select %d only clears", outside) << ListingCalls([outside](CodeListing& l) {
        l.MarkCodeLines({});
        l.SelectLine(7);
        l.SelectLine(outside);
      }) << 0 << QList<int>{};
    }
    // A new set replaces the old one and is not added to it: 11 and 12 must go back to black.
    QTest::newRow("13,14 replaces 11,12") << ListingCalls([](CodeListing& l) {
      l.MarkCodeLines(Lines({11, 12}));
      l.MarkCodeLines(Lines({13, 14}));
    }) << 0 << QList<int>{13, 14};
    QTest::newRow("empty set turns every row black") << ListingCalls([&](CodeListing& l) {
      creation(l);
      l.MarkCodeLines({});
    }) << 0 << QList<int>{};
    QTest::newRow("members without rows are ignored") << ListingCalls([](CodeListing& l) {
      l.MarkCodeLines(Lines({0, 15, 16, 200, 255}));
    }) << 0 << QList<int>{15};
    // This case and the next make the same two calls in opposite order and expect the same result,
    // since current line and block are independent of each other.
    QTest::newRow("select keeps the text colours") << ListingCalls([](CodeListing& l) {
      l.MarkCodeLines(Lines({8, 9}));
      l.SelectLine(9);
    }) << 9 << QList<int>{8, 9};
    QTest::newRow("mark keeps the yellow row") << ListingCalls([](CodeListing& l) {
      l.SelectLine(9);
      l.MarkCodeLines(Lines({8, 9}));
    }) << 9 << QList<int>{8, 9};
    QTest::newRow("step 0 after Start") << ListingCalls([&](CodeListing& l) {
      creation(l);
      l.SelectLine(0);
      l.SelectLine(6);
      l.MarkCodeLines(Lines({6, 7}));
    }) << 6 << QList<int>{6, 7};
    // The current line may lie outside the block: 10 stays yellow after the block has been
    // emptied.
    QTest::newRow("step 60") << ListingCalls([](CodeListing& l) {
      l.MarkCodeLines(Lines({8, 9}));
      l.SelectLine(8);
      l.SelectLine(10);
      l.MarkCodeLines({});
    }) << 10 << QList<int>{};
    QTest::newRow("Stop in loop 3") << ListingCalls([](CodeListing& l) {
      l.MarkCodeLines(Lines({11, 12}));
      l.SelectLine(12);
      l.SelectLine(0);
      l.MarkCodeLines({});
    }) << 0 << QList<int>{};
  }
  void marks() {
    QFETCH(ListingCalls, calls);
    QFETCH(int, yellow);
    QFETCH(QList<int>, blue);
    Rig rig(SampleProgramLines());
    calls(rig.listing);

    const QList<QLabel*>& codes = rig.listing.ACodeString();
    const QList<QLabel*> numbers = rig.Numbers();
    // All rows are checked, not just those a case names, so a colour left behind on some other row
    // fails too. The gutter and the captions must not change whatever the calls were.
    for (int line = 1; line <= codes.size(); ++line) {
      const QLabel* code = codes[line - 1];
      QCOMPARE(Background(code), line == yellow ? look::Color(demo::Colour::Yellow)
                                                : look::Color(demo::Colour::White));
      QCOMPARE(Text(code), blue.contains(line) ? look::Color(demo::Colour::Blue)
                                               : look::Color(demo::Colour::Black));
      QCOMPARE(Background(numbers[line - 1]), look::Color(demo::Colour::White));
      QCOMPARE(Text(numbers[line - 1]), look::Color(demo::Colour::LineNumber));
      QCOMPARE(code->text(), kProgram[line - 1]);
    }
  }

  // What the rows look like once drawn: colours, indentation, nothing after the last
  // visible character, the baseline, and the right-justified numbers.
  void drawing() {
    Rig rig(SampleProgramLines());
    rig.listing.MarkCodeLines(Lines({6, 7}));
    rig.listing.SelectLine(6);
    const QList<QLabel*>& codes = rig.listing.ACodeString();
    // grab() renders the panel without showing it. The image starts at the panel's top left
    // corner, so label geometries can be used directly as areas in it.
    const QImage image = rig.codePanel->grab().toImage();
    const auto row = [&](int line) { return codes[line - 1]->geometry(); };
    const auto background = [&](int line) {
      return line == 6 ? look::Color(demo::Colour::Yellow) : look::Color(demo::Colour::White);
    };
    const auto inkOf = [&](int line) { return ink::Box(image, row(line), background(line)); };

    // The yellow reaches the right edge of the panel, the next row stays white.
    QCOMPARE(image.pixelColor(kCodeWidth - 1, row(6).top()), look::Color(demo::Colour::Yellow));
    QCOMPARE(image.pixelColor(kCodeWidth - 1, row(7).bottom()), look::Color(demo::Colour::White));
    QVERIFY(ink::Count(image, row(6), ink::Bluish) > 20);
    QVERIFY(ink::Count(image, row(7), ink::Bluish) > 20);
    QCOMPARE(ink::Count(image, row(4), ink::Bluish), 0);
    QVERIFY(ink::Count(image, row(4), ink::Dark) > 20);

    // Below the last row the panel's white shows.
    const int below = row(15).bottom() + 1;
    QVERIFY(ink::Box(image, QRect(0, below, kCodeWidth, kPanelHeight - below),
                     look::Color(demo::Colour::White))
                .isEmpty());

    // Leading blanks keep their width: two blanks on line 6, four on line 7.
    const QFontMetrics metrics(codes[0]->font());
    const int blank = metrics.horizontalAdvance(u' ');
    QVERIFY(inkOf(5).left() <= 2);
    // Compares where the ink starts on neighbouring lines, each step being two blanks wide. The
    // two pixels of slack allow for first letters that sit at different distances from their
    // origin.
    QVERIFY(qAbs(inkOf(6).left() - inkOf(5).left() - 2 * blank) <= 2);
    QVERIFY(qAbs(inkOf(7).left() - inkOf(6).left() - 2 * blank) <= 2);

    // Trailing blanks and the tab draw as empty space.
    for (const int line : {2, 10}) {
      QString shown = kProgram[line - 1];
      // back() needs a non-empty string, so the lines picked for this loop must hold at least one
      // visible character.
      while (shown.back().isSpace()) {
        shown.chop(1);
      }
      // Leading blanks are still in the string, so its advance is also the x where visible text
      // ends, counted from the panel's left edge.
      const int visible = metrics.horizontalAdvance(shown);
      const QRect box = inkOf(line);
      QVERIFY2(box.right() <= visible + 1,
               qPrintable(QStringLiteral("line %1 ink to x=%2").arg(line).arg(box.right())));
    }

    // The baseline stands one Windows ascent below the row's top; "end." has no descender.
    const QRect last = inkOf(15);
    const int baseline = row(15).top() + look::LineAscent(codes[0]->font());
    QVERIFY2(qAbs(last.bottom() + 1 - baseline) <= 1, qPrintable(QString::number(last.bottom())));
    QVERIFY(last.top() > row(15).top());

    // Numbers stand against the right edge of the gutter, light grey on white.
    const QImage gutter = rig.nPanel->grab().toImage();
    const QList<QLabel*> numbers = rig.Numbers();
    // Covers one-digit and two-digit numbers, which must both end at the right: the ink has to
    // reach at least x = 26 in a gutter whose last column is 29.
    for (const int line : {1, 9, 15}) {
      const QRect area = numbers[line - 1]->geometry();
      const QRect digits = ink::Box(gutter, area, look::Color(demo::Colour::White), 0);
      QVERIFY2(!digits.isEmpty(), qPrintable(QString::number(line)));
      QVERIFY2(digits.right() >= kGutterWidth - 4, qPrintable(QString::number(digits.right())));
      // A single channel below 0xE0 is enough to count a pixel, so the digits must be light in
      // red, green and blue alike.
      const int darker = ink::Count(gutter, area, [](const QColor& c) {
        return c.red() < 0xE0 || c.green() < 0xE0 || c.blue() < 0xE0;
      });
      QCOMPARE(darker, 0);
    }
  }
};

// Provides main() with the application object that fonts and widgets need. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CodeListingTest)
#include "code_listing_test.moc"
