// The window as first shown, and a run driven by clicks on the real buttons.

#include <QApplication>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "expected_program.h"
#include "run_checkpoints.h"
#include "window_reader.h"

using namespace window_reader;

// Drives the real window through its buttons and compares everything it shows with expected
// values: listing colours, cell captions and marks, screen text, button states and the timer. Qt
// Test calls init and cleanup around every test function and every data row, so each starts from a
// newly shown window and no clicks carry over. Expectations for the run come from the shared
// checkpoint table, and window_reader does the reading.
class ManualRunTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window_reader::PrepareApplication(); }

  void init() {
    form_ = window_reader::ShownWindow();
    // When this fails, Qt Test skips the test function, so the slots can dereference the window
    // without checking.
    QVERIFY(form_ != nullptr);
  }
  void cleanup() { form_.reset(); }

  void firstShownState() {
    TForm1& form = *form_;
    QCOMPARE(Find<QTabWidget>(form, "PageControl1")->currentWidget(),
             Find<QWidget>(form, "TabSheet1"));

    const Listing listing = ReadListing(form);
    QCOMPARE(CodeRows(form).size(), 15);
    QCOMPARE(listing.yellowRows, QList<int>());
    QCOMPARE(listing.otherBackground, QList<int>());
    // Five blue and ten black rows make up all 15, so no row is missing or has a third text
    // colour.
    QCOMPARE(listing.blueRows, QList<int>({4, 6, 7, 11, 12}));
    QCOMPARE(listing.blackRows, QList<int>({1, 2, 3, 5, 8, 9, 10, 13, 14, 15}));

    QCOMPARE(Find<CellPanel>(form, "z_i")->caption(), QStringLiteral("?!"));
    QCOMPARE(MarkOf(Find<CellPanel>(form, "z_i")), u'N');
    QCOMPARE(ArrayCaptions(form), kUnknown);
    QCOMPARE(ArrayMarks(form), kNoMarks);
    QCOMPARE(look::clInfoBk(), QApplication::palette().color(QPalette::ToolTipBase));

    // The cells are painted in the tooltip colour, not just told to be.
    const QImage image = form.grab().toImage();
    QList<CellPanel*> cells = {Find<CellPanel>(form, "z_i")};
    for (int k = 0; k <= 10; ++k) {
      cells.append(ArrayCell(form, k));
    }
    for (CellPanel* cell : cells) {
      // Trimming six pixels from every side keeps the cell's edges, and any neighbour overlapping
      // them slightly, out of the sample.
      const QRect face = RectIn(form, cell).adjusted(6, 6, -6, -6);
      QCOMPARE(Background(image, face), look::clInfoBk());
    }

    QCOMPARE(ScreenText(form), QString());
    QCOMPARE(Buttons(form), kIdle);
    QVERIFY(!form.Timer1().Enabled());
    QCOMPARE(form.Core().trace.NextStep, 0);
    QCOMPARE(form.Core().trace.Auto, false);
  }

  // The listing shows the program text, row by row.
  void listingShowsTheProgramText() {
    QStringList rowTexts;
    for (QLabel* row : CodeRows(*form_)) {
      rowTexts.append(row->text());
    }
    QCOMPARE(rowTexts, expected::kProgram);
  }

  // The moments and what they show come from the table that every front end's run test reads.
  void runByClicks_data() {
    QTest::addColumn<run_checkpoints::Checkpoint>("point");
    for (const run_checkpoints::Checkpoint& point : run_checkpoints::All()) {
      QTest::newRow(qPrintable(point.name)) << point;
    }
  }

  void runByClicks() {
    QFETCH(run_checkpoints::Checkpoint, point);

    TForm1& form = *form_;
    auto* start = Find<QPushButton>(form, "bbStart");
    auto* next = Find<QPushButton>(form, "bbNext");
    // Complete earlier runs show whether anything left over from them changes the next one. Each
    // is one Start and 91 Next clicks, after which the buttons must be idle again, or the Start
    // below would not begin a new run.
    for (int run = 0; run < point.runsBefore; ++run) {
      QTest::mouseClick(start, Qt::LeftButton);
      for (int k = 0; k < 91; ++k) {
        QTest::mouseClick(next, Qt::LeftButton);
      }
      QCOMPARE(Buttons(form), kIdle);
    }
    // This Start happens for every row, so a point with runsBefore 1 and nextClicks 0 shows the
    // window just after the second Start.
    QTest::mouseClick(start, Qt::LeftButton);
    for (int k = 0; k < point.nextClicks; ++k) {
      QTest::mouseClick(next, Qt::LeftButton);
    }
    if (point.stopAfter) {
      QTest::mouseClick(Find<QPushButton>(form, "bbStop"), Qt::LeftButton);
    }

    const Listing listing = ReadListing(form);
    QCOMPARE(listing.yellowRows, point.yellow);
    QCOMPARE(listing.otherBackground, QList<int>());
    QCOMPARE(listing.blueRows, point.blue);
    // Together with the blue rows compared above, this makes every remaining row black.
    QCOMPARE(listing.blackRows.size() + listing.blueRows.size(), 15);
    QCOMPARE(Find<CellPanel>(form, "z_i")->caption(), point.iCaption);
    QCOMPARE(MarkOf(Find<CellPanel>(form, "z_i")), point.iMark);
    QCOMPARE(ArrayCaptions(form), point.captions);
    QCOMPARE(ArrayMarks(form), point.marks);
    QCOMPARE(ScreenText(form), point.screen);
    QCOMPARE(Buttons(form), point.buttons);
    // Stepping by hand must leave the automatic timer disarmed at every point, including the
    // middle of a run.
    QVERIFY(!form.Timer1().Enabled());
    // A run that has ended, by its last step or by Stop, starts over at step 0.
    if (point.buttons == kIdle) {
      // Only idle points are checked, as in the middle of a run the next step depends on the
      // clicks made.
      QCOMPARE(form.Core().trace.NextStep, 0);
    }
  }

  // A disabled button takes no click: pressing Next and Stop while idle changes nothing.
  void disabledButtonsDoNothing() {
    // No Start is clicked first, so the values expected below are those of the window as first
    // shown.
    TForm1& form = *form_;
    QTest::mouseClick(Find<QPushButton>(form, "bbNext"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(form, "bbStop"), Qt::LeftButton);
    QTest::mouseClick(Find<QPushButton>(form, "bbPauseAuto"), Qt::LeftButton);
    QCOMPARE(ReadListing(form).yellowRows, QList<int>());
    QCOMPARE(ReadListing(form).blueRows, QList<int>({4, 6, 7, 11, 12}));
    QCOMPARE(ScreenText(form), QString());
    QCOMPARE(Buttons(form), kIdle);
    QVERIFY(!form.Timer1().Enabled());
  }

 private:
  std::unique_ptr<TForm1> form_;
};

// Widgets need a QApplication, which this macro creates before the test object runs.
QTEST_MAIN(ManualRunTest)
#include "manual_run_test.moc"
