// The window as first shown, and a run driven by clicks on the real buttons.

#include <QApplication>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "window_reader.h"

using namespace window_reader;

class ManualRunTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window_reader::PrepareApplication(); }

  void init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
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
      const QRect face = RectIn(form, cell).adjusted(6, 6, -6, -6);
      QCOMPARE(Background(image, face), look::clInfoBk());
    }

    QCOMPARE(ScreenText(form), QString());
    QCOMPARE(Buttons(form), kIdle);
    QVERIFY(!form.Timer1().Enabled());
    QCOMPARE(form.Core().trace.NextStep, 0);
    QCOMPARE(form.Core().trace.Auto, false);
  }

  // The listing and the text box of the second page show one text.
  void listingShowsTheProgramText() {
    auto* pages = Find<QTabWidget>(*form_, "PageControl1");
    pages->setCurrentIndex(1);
    const QStringList memoLines = Find<QPlainTextEdit>(*form_, "Memo1")->toPlainText().split(u'\n');
    pages->setCurrentIndex(0);
    QStringList rowTexts;
    for (QLabel* row : CodeRows(*form_)) {
      rowTexts.append(row->text());
    }
    QCOMPARE(rowTexts, memoLines);
  }

  void runByClicks_data() {
    QTest::addColumn<int>("runsBefore");
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<QList<int>>("yellow");
    QTest::addColumn<QList<int>>("blue");
    QTest::addColumn<QString>("iCaption");
    QTest::addColumn<QChar>("iMark");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("buttons");

    const QStringList loop1 = Captions({"-1", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    const QStringList nines(11, QStringLiteral("9"));
    const QString row1 = kFirstOutputRow;

    QTest::newRow("step 0 from Start")
        << 0 << 0 << QList<int>{6} << QList<int>{6, 7} << "0" << QChar(u'W') << kUnknown << kNoMarks
        << QString() << kManual;
    QTest::newRow("first step 10 at i=0")
        << 0 << 1 << QList<int>{7} << QList<int>{6, 7} << "0" << QChar(u'R')
        << Captions({"-1", "?!", "?!", "?!", "?!", "?!", "?!", "?!", "?!", "?!", "?!"})
        << "WNNNNNNNNNN" << QString() << kManual;
    QTest::newRow("after loop 1 (i=11)")
        << 0 << 22 << QList<int>{6} << QList<int>{6, 7} << "11" << QChar(u'W') << loop1 << kNoMarks
        << QString() << kManual;
    QTest::newRow("first step 40 at i=0") << 0 << 24 << QList<int>{9} << QList<int>{8, 9} << "0"
                                          << QChar(u'N') << loop1 << "RNNNNNNNNNN"
                                          << " -1" << kManual;
    QTest::newRow("after loop 2 (i=11)") << 0 << 45 << QList<int>{8} << QList<int>{8, 9} << "11"
                                         << QChar(u'W') << loop1 << kNoMarks << row1 << kManual;
    QTest::newRow("step 60 (writeln)") << 0 << 46 << QList<int>{10} << QList<int>{} << "11"
                                       << QChar(u'N') << loop1 << kNoMarks << row1 + "\n\n\n"
                                       << kManual;
    QTest::newRow("first step 80 at i=10")
        << 0 << 48 << QList<int>{12} << QList<int>{11, 12} << "10" << QChar(u'N')
        << Captions({"-1", "0", "1", "2", "3", "4", "5", "6", "7", "9", "9"}) << "NNNNNNNNNWR"
        << row1 + "\n\n\n"
        << kManual;
    QTest::newRow("after loop 3 (i=0)") << 0 << 67 << QList<int>{11} << QList<int>{11, 12} << "0"
                                        << QChar(u'W') << nines << kNoMarks << row1 + "\n\n\n"
                                        << kManual;
    QTest::newRow("first step 110 at i=0")
        << 0 << 69 << QList<int>{14} << QList<int>{13, 14} << "0" << QChar(u'N') << nines
        << "RNNNNNNNNNN" << row1 + "\n\n  9\n"
        << kManual;
    QTest::newRow("after loop 4 (i=11)")
        << 0 << 90 << QList<int>{13} << QList<int>{13, 14} << "11" << QChar(u'W') << nines
        << kNoMarks << row1 + "\n\n" + kSecondOutputRow + "\n"
        << kManual;
    QTest::newRow("after step 170")
        << 0 << 91 << QList<int>{} << QList<int>{} << "?!" << QChar(u'N') << kUnknown << kNoMarks
        << row1 + "\n\n" + kSecondOutputRow + "\n" + kEndMessage + "\n"
        << kIdle;
    QTest::newRow("second run, first step 10 at i=0")
        << 1 << 1 << QList<int>{7} << QList<int>{6, 7} << "0" << QChar(u'R')
        << Captions({"-1", "?!", "?!", "?!", "?!", "?!", "?!", "?!", "?!", "?!", "?!"})
        << "WNNNNNNNNNN" << QString() << kManual;
    QTest::newRow("second run, after step 170")
        << 1 << 91 << QList<int>{} << QList<int>{} << "?!" << QChar(u'N') << kUnknown << kNoMarks
        << row1 + "\n\n" + kSecondOutputRow + "\n" + kEndMessage + "\n"
        << kIdle;
  }

  void runByClicks() {
    QFETCH(int, runsBefore);
    QFETCH(int, nextClicks);
    QFETCH(QList<int>, yellow);
    QFETCH(QList<int>, blue);
    QFETCH(QString, iCaption);
    QFETCH(QChar, iMark);
    QFETCH(QStringList, captions);
    QFETCH(QString, marks);
    QFETCH(QString, screen);
    QFETCH(QString, buttons);

    TForm1& form = *form_;
    auto* start = Find<QPushButton>(form, "bbStart");
    auto* next = Find<QPushButton>(form, "bbNext");
    for (int run = 0; run < runsBefore; ++run) {
      QTest::mouseClick(start, Qt::LeftButton);
      for (int k = 0; k < 91; ++k) {
        QTest::mouseClick(next, Qt::LeftButton);
      }
      QCOMPARE(Buttons(form), kIdle);
    }
    QTest::mouseClick(start, Qt::LeftButton);
    for (int k = 0; k < nextClicks; ++k) {
      QTest::mouseClick(next, Qt::LeftButton);
    }

    const Listing listing = ReadListing(form);
    QCOMPARE(listing.yellowRows, yellow);
    QCOMPARE(listing.otherBackground, QList<int>());
    QCOMPARE(listing.blueRows, blue);
    QCOMPARE(listing.blackRows.size() + listing.blueRows.size(), 15);
    QCOMPARE(Find<CellPanel>(form, "z_i")->caption(), iCaption);
    QCOMPARE(MarkOf(Find<CellPanel>(form, "z_i")), iMark);
    QCOMPARE(ArrayCaptions(form), captions);
    QCOMPARE(ArrayMarks(form), marks);
    QCOMPARE(ScreenText(form), screen);
    QCOMPARE(Buttons(form), buttons);
    QVERIFY(!form.Timer1().Enabled());
  }

  // Stop in the middle of a loop resets the views as the last step does, below the output.
  void stopDuringManualStepping() {
    TForm1& form = *form_;
    QTest::mouseClick(Find<QPushButton>(form, "bbStart"), Qt::LeftButton);
    for (int k = 0; k < 31; ++k) {  // four writes of the first print loop
      QTest::mouseClick(Find<QPushButton>(form, "bbNext"), Qt::LeftButton);
    }
    QTest::mouseClick(Find<QPushButton>(form, "bbStop"), Qt::LeftButton);

    const Listing listing = ReadListing(form);
    QCOMPARE(listing.yellowRows, QList<int>());
    QCOMPARE(listing.blueRows, QList<int>());
    QCOMPARE(ArrayCaptions(form), kUnknown);
    QCOMPARE(ArrayMarks(form), kNoMarks);
    QCOMPARE(Find<CellPanel>(form, "z_i")->caption(), QStringLiteral("?!"));
    QCOMPARE(ScreenText(form), QStringLiteral(" -1  0  1  2\n") + kEndMessage);
    QCOMPARE(Buttons(form), kIdle);
    QCOMPARE(form.Core().trace.NextStep, 0);
  }

  // A disabled button takes no click: pressing Next and Stop while idle changes nothing.
  void disabledButtonsDoNothing() {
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

QTEST_MAIN(ManualRunTest)
#include "manual_run_test.moc"
