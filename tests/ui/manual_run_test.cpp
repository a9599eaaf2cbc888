// The window as first shown, and a run driven by clicks on the real buttons.

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
    form_ = window_reader::ShownWindow();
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

  // The moments and what they show come from the table that the page's run test reads too.
  void runByClicks_data() {
    QTest::addColumn<int>("runsBefore");
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<bool>("stopAfter");
    QTest::addColumn<QList<int>>("yellow");
    QTest::addColumn<QList<int>>("blue");
    QTest::addColumn<QString>("iCaption");
    QTest::addColumn<QChar>("iMark");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("buttons");

    QFile file(QStringLiteral(ARRAY_LOOPS_RUN_CHECKPOINTS));
    QVERIFY2(file.open(QIODevice::ReadOnly), ARRAY_LOOPS_RUN_CHECKPOINTS);
    const QJsonArray rows = QJsonDocument::fromJson(file.readAll())
                                .object()
                                .value(QStringLiteral("checkpoints"))
                                .toArray();
    QVERIFY2(!rows.isEmpty(), "no checkpoints in " ARRAY_LOOPS_RUN_CHECKPOINTS);
    const auto numbers = [](const QJsonValue& value) {
      QList<int> list;
      for (const QJsonValue& v : value.toArray()) {
        list.append(v.toInt());
      }
      return list;
    };
    for (const QJsonValue& value : rows) {
      const QJsonObject row = value.toObject();
      const auto text = [&row](const char* key) {
        return row.value(QLatin1String(key)).toString();
      };
      QStringList captions;
      for (const QJsonValue& v : row.value(QStringLiteral("captions")).toArray()) {
        captions.append(v.toString());
      }
      QTest::newRow(qPrintable(text("name")))
          << row.value(QStringLiteral("runsBefore")).toInt()
          << row.value(QStringLiteral("nextClicks")).toInt()
          << row.value(QStringLiteral("stopAfter")).toBool()
          << numbers(row.value(QStringLiteral("yellow")))
          << numbers(row.value(QStringLiteral("blue"))) << text("iCaption") << text("iMark").at(0)
          << captions << text("marks") << text("screen") << text("buttons");
    }
  }

  void runByClicks() {
    QFETCH(int, runsBefore);
    QFETCH(int, nextClicks);
    QFETCH(bool, stopAfter);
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
    if (stopAfter) {
      QTest::mouseClick(Find<QPushButton>(form, "bbStop"), Qt::LeftButton);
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
