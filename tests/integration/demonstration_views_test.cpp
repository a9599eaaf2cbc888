// The demonstration core driving the real listing, cells and screen through complete runs,
// checked at the points where a learner would stop and look.

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <QtTest>
#include <array>
#include <cstddef>

#include "cell_marks.h"
#include "cell_panel.h"
#include "code_listing.h"
#include "demonstration.h"
#include "look.h"
#include "memory_cells.h"
#include "output_screen.h"
#include "program_text.h"
#include "run_checkpoints.h"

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

  // Which of Start, Next, Stop, Auto, Pause can be pressed: 1 or 0 each.
  QString Buttons() const {
    QString can;
    for (int k = 0; k < demo::Scene::kButtons; ++k) {
      can.append(views.Enabled(static_cast<demo::Button>(k)) ? u'1' : u'0');
    }
    return can;
  }
};

}  // namespace

class DemonstrationViewsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { look::EnsureFonts(); }

  // Before the first run: the active blocks in blue, nothing marked, the screen empty.
  void beforeTheFirstRun() {
    Rig rig;
    const Look seen = rig.Seen();
    QCOMPARE(seen.yellow, 0);
    QCOMPARE(seen.blue, (QList<int>{4, 6, 7, 11, 12}));
    QCOMPARE(seen.marks, QStringLiteral("N|NNNNNNNNNNN"));
    QCOMPARE(seen.captions, kUnknown);
    QCOMPARE(seen.screen, QStringList{""});
    QCOMPARE(rig.Buttons(), QStringLiteral("10010"));
  }

  // The moments of the table that every front end's run test reads, reached by the core's
  // own button handlers.
  void checkpoints_data() {
    QTest::addColumn<run_checkpoints::Checkpoint>("point");
    for (const run_checkpoints::Checkpoint& point : run_checkpoints::All()) {
      QTest::newRow(qPrintable(point.name)) << point;
    }
  }
  void checkpoints() {
    QFETCH(run_checkpoints::Checkpoint, point);

    Rig rig;
    for (int run = 0; run < point.runsBefore; ++run) {
      rig.core.bbStartClick();
      for (int k = 0; k < 91; ++k) {
        rig.core.bbNextClick();
      }
    }
    rig.core.bbStartClick();
    for (int k = 0; k < point.nextClicks; ++k) {
      rig.core.bbNextClick();
    }
    if (point.stopAfter) {
      rig.core.bbStopClick();
    }

    const Look seen = rig.Seen();
    QVERIFY(point.yellow.size() <= 1);
    QCOMPARE(seen.yellow, point.yellow.value(0, 0));
    QCOMPARE(seen.blue, point.blue);
    QCOMPARE(seen.marks, point.iMark + QStringLiteral("|") + point.marks);
    QCOMPARE(seen.captions, (QStringList{point.iCaption} + point.captions).join(u' '));
    QCOMPARE(seen.screen.join(u'\n'), point.screen);
    QCOMPARE(rig.Buttons(), point.buttons);
    QVERIFY(!rig.timer.Enabled());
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
};

QTEST_MAIN(DemonstrationViewsTest)
#include "demonstration_views_test.moc"
