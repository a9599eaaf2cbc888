// The demonstration core driving the real listing, cells and screen through complete runs,
// checked at the points where a learner would stop and look.

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <QtTest>
#include <array>
#include <cstddef>
#include <map>

#include "cell_marks.h"
#include "cell_panel.h"
#include "code_listing.h"
#include "demonstration.h"
#include "look.h"
#include "memory_cells.h"
#include "output_screen.h"
#include "program_text.h"

namespace {

// The window's part of the front end: the scene goes to the three views; the buttons are
// only kept.
struct Views : demo::SceneView {
  Views(CodeListing& l, MemoryCells& c, OutputScreen& s) : listing(l), cells(c), screen(s) {}
  void Show(const demo::Scene& before, const demo::Scene& after) override {
    listing.Show(after);
    cells.Show(before, after);
    screen.Show(before, after);
    shown = after;
  }
  bool Enabled(demo::Button button) const {
    return shown.enabled[static_cast<std::size_t>(button)];
  }

  CodeListing& listing;
  MemoryCells& cells;
  OutputScreen& screen;
  demo::Scene shown;
};

class FakeTimer : public demo::StepTimer {
 public:
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }

 private:
  bool enabled_ = false;
};

// What the learner sees: the yellow row, the blue rows, the cell marks and captions (the cell
// of i first) and the rows of the screen.
struct Look {
  int yellow = 0;
  QList<int> blue;
  QString marks;
  QString captions;
  QStringList screen;

  friend bool operator==(const Look&, const Look&) = default;
};

const QString kRow1 = QStringLiteral(" -1  0  1  2  3  4  5  6  7  8  9");
const QString kRow2 = QStringLiteral("  9  9  9  9  9  9  9  9  9  9  9");
const QString kMessage = QStringLiteral("Программа закончена...");
const QString kUnknown = QStringLiteral("?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!");

// The window's parts that the views work on, without the window: the two listing panels,
// the twelve cells and the screen.
struct Rig {
  QWidget window;
  QWidget* CodePanel = new QWidget(&window);
  QWidget* NPanel = new QWidget(&window);
  CellPanel* z_i = new CellPanel(&window);
  QPlainTextEdit* mOut = new QPlainTextEdit(&window);
  CodeListing listing{SampleProgramLines(), CodePanel, NPanel};
  MemoryCells cells{&window, z_i};
  OutputScreen screen{mOut};
  Views views{listing, cells, screen};
  FakeTimer timer;
  demo::Demonstration core{views, timer};

  Rig() {
    window.resize(1056, 606);
    CodePanel->setGeometry(46, 1, 340, 507);
    NPanel->setGeometry(1, 1, 30, 507);
    z_i->setObjectName(QStringLiteral("z_i"));
    for (int k = 0; k <= 10; ++k) {
      auto* cell = new CellPanel(&window);
      cell->setObjectName(QStringLiteral("za%1").arg(k));
    }
    mOut->setReadOnly(true);
    // The window's creation sequence.
    listing.BuildListing();
    cells.BindArrayCells();
    core.Prepare();
  }

  Look Seen() const {
    Look seen;
    const QList<QLabel*>& rows = listing.ACodeString();
    for (int line = 1; line <= rows.size(); ++line) {
      const QPalette& palette = rows[line - 1]->palette();
      if (palette.color(QPalette::Window) == look::Color(demo::Colour::Yellow)) {
        seen.yellow = line;
      }
      if (palette.color(QPalette::WindowText) == look::Color(demo::Colour::Blue)) {
        seen.blue.append(line);
      }
    }
    QStringList captions{z_i->caption()};
    seen.marks = QString(cell_marks::MarkOf(z_i)) + u'|';
    for (int k = 0; k <= 10; ++k) {
      const CellPanel* cell = cells.ZA(k);
      captions.append(cell->caption());
      seen.marks.append(cell_marks::MarkOf(cell));
    }
    seen.captions = captions.join(u' ');
    seen.screen = mOut->toPlainText().split(u'\n');
    return seen;
  }
};

}  // namespace

class DemonstrationViewsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { look::EnsureFonts(); }

  void checkpoints_data() {
    QTest::addColumn<int>("code");        // the step just performed; -1 before Start
    QTest::addColumn<int>("occurrence");  // the how-manieth time that step was performed
    QTest::addColumn<int>("presses");     // presses of Next since Start
    QTest::addColumn<int>("nextCode");
    QTest::addColumn<int>("yellow");
    QTest::addColumn<QList<int>>("blue");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("captions");
    QTest::addColumn<QStringList>("screen");

    const QString filled = QStringLiteral("-1 0 1 2 3 4 5 6 7 8 9");
    const QString nines = QStringLiteral("9 9 9 9 9 9 9 9 9 9 9");
    const QStringList afterWriteln = {kRow1, "", "", ""};

    QTest::newRow("before the first run") << -1 << 0 << 0 << 0 << 0 << QList<int>{4, 6, 7, 11, 12}
                                          << "N|NNNNNNNNNNN" << kUnknown << QStringList{""};
    QTest::newRow("step 0 from Start")
        << 0 << 1 << 0 << 10 << 6 << QList<int>{6, 7} << "W|NNNNNNNNNNN"
        << "0 ?! ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!" << QStringList{""};
    QTest::newRow("first step 10 at i=0")
        << 10 << 1 << 1 << 20 << 7 << QList<int>{6, 7} << "R|WNNNNNNNNNN"
        << "0 -1 ?! ?! ?! ?! ?! ?! ?! ?! ?! ?!" << QStringList{""};
    QTest::newRow("after loop 1") << 20 << 11 << 22 << 30 << 6 << QList<int>{6, 7}
                                  << "W|NNNNNNNNNNN"
                                  << "11 " + filled << QStringList{""};
    QTest::newRow("first step 40 at i=0")
        << 40 << 1 << 24 << 50 << 9 << QList<int>{8, 9} << "N|RNNNNNNNNNN"
        << "0 " + filled << QStringList{" -1"};
    QTest::newRow("after loop 2") << 50 << 11 << 45 << 60 << 8 << QList<int>{8, 9}
                                  << "W|NNNNNNNNNNN"
                                  << "11 " + filled << QStringList{kRow1};
    QTest::newRow("step 60") << 60 << 1 << 46 << 70 << 10 << QList<int>{} << "N|NNNNNNNNNNN"
                             << "11 " + filled << afterWriteln;
    QTest::newRow("first step 80 at i=10")
        << 80 << 1 << 48 << 90 << 12 << QList<int>{11, 12} << "N|NNNNNNNNNWR"
        << "10 -1 0 1 2 3 4 5 6 7 9 9" << afterWriteln;
    QTest::newRow("after loop 3") << 90 << 10 << 67 << 100 << 11 << QList<int>{11, 12}
                                  << "W|NNNNNNNNNNN"
                                  << "0 " + nines << afterWriteln;
    QTest::newRow("first step 110 at i=0")
        << 110 << 1 << 69 << 120 << 14 << QList<int>{13, 14} << "N|RNNNNNNNNNN"
        << "0 " + nines << QStringList{kRow1, "", "  9", ""};
    QTest::newRow("after loop 4") << 120 << 11 << 90 << 170 << 13 << QList<int>{13, 14}
                                  << "W|NNNNNNNNNNN"
                                  << "11 " + nines << QStringList{kRow1, "", kRow2, ""};
    QTest::newRow("after step 170") << 170 << 1 << 91 << 0 << 0 << QList<int>{} << "N|NNNNNNNNNNN"
                                    << kUnknown << QStringList{kRow1, "", kRow2, kMessage, ""};
  }
  void checkpoints() {
    QFETCH(int, code);
    QFETCH(int, occurrence);
    QFETCH(int, presses);
    QFETCH(int, nextCode);
    QFETCH(int, yellow);
    QFETCH(QList<int>, blue);
    QFETCH(QString, marks);
    QFETCH(QString, captions);
    QFETCH(QStringList, screen);

    Rig rig;
    int pressed = 0;
    if (code >= 0) {
      rig.core.bbStartClick();
      std::map<int, int> performed{{0, 1}};
      while (performed[code] < occurrence) {
        QVERIFY2(pressed < 200, "the checkpoint never came");
        const int step = rig.core.trace.NextStep;
        rig.core.bbNextClick();
        ++pressed;
        ++performed[step];
      }
    }

    QCOMPARE(pressed, presses);
    QCOMPARE(rig.core.trace.NextStep, nextCode);
    const Look seen = rig.Seen();
    QCOMPARE(seen.yellow, yellow);
    QCOMPARE(seen.blue, blue);
    QCOMPARE(seen.marks, marks);
    QCOMPARE(seen.captions, captions);
    QCOMPARE(seen.screen, screen);
    if (code == 170) {
      QVERIFY(rig.views.Enabled(demo::Button::Start));
      QVERIFY(!rig.views.Enabled(demo::Button::Next));
      QVERIFY(!rig.timer.Enabled());
      QCOMPARE(rig.core.trace.x_i, 11);
    }
  }

  // Start after a complete run: the same 92 screens again, step by step.
  void secondRunLooksLikeTheFirst() {
    Rig rig;
    QList<Look> first;
    QList<Look> second;
    for (QList<Look>* run : {&first, &second}) {
      rig.core.bbStartClick();
      run->append(rig.Seen());
      while (rig.core.trace.NextStep != 0 && run->size() < 200) {
        rig.core.bbNextClick();
        run->append(rig.Seen());
      }
    }
    QCOMPARE(first.size(), 92);
    QCOMPARE(second.size(), first.size());
    for (int k = 0; k < first.size(); ++k) {
      QVERIFY2(second[k] == first[k], qPrintable(QStringLiteral("step %1 differs").arg(k + 1)));
    }
  }

  // Stop in the middle of loop 2, after four writes: the partial row and the message.
  void stopInTheFirstPrintLoop() {
    Rig rig;
    rig.core.bbStartClick();
    int writes = 0;
    while (writes < 4) {
      if (rig.core.trace.NextStep == demo::step::kLoop2Body) {
        ++writes;
      }
      rig.core.bbNextClick();
    }
    rig.core.bbStopClick();
    const Look seen = rig.Seen();
    QCOMPARE(seen.screen, (QStringList{" -1  0  1  2", kMessage}));
    QCOMPARE(seen.yellow, 0);
    QCOMPARE(seen.blue, QList<int>{});
    QCOMPARE(seen.marks, QStringLiteral("N|NNNNNNNNNNN"));
    QCOMPARE(seen.captions, kUnknown);
  }
};

QTEST_MAIN(DemonstrationViewsTest)
#include "demonstration_views_test.moc"
