// Closing the window while the timer steps the run, the way the program's own event loop
// sees it: the window is shown, automatic stepping runs with a short interval, the window
// is closed at a chosen moment and QApplication::exec() must return 0. After the close no
// step may come, however long events are processed.

#include <QApplication>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "window_reader.h"

using namespace window_reader;

namespace {

// Short enough for a run of 91 ticks to take moments; a close half-way through a countdown
// gets a longer one, so the close always comes well before the next tick.
constexpr int kShort = 20;
constexpr int kLong = 200;
constexpr int kWatchdog = 30000;  // exec() that never returns ends with this code instead
constexpr int kNoReturn = 99;

enum class Begin { Auto, PauseAfterStart };
enum class Close {
  QueuedAfterTick,  // posted from the tick, handled before anything else
  InsideTick,       // from the tick itself, right after its step re-armed the timer
  MidCountdown,     // half an interval after the tick, with the next countdown running
};

}  // namespace

Q_DECLARE_METATYPE(Begin)
Q_DECLARE_METATYPE(Close)

class CloseWhileSteppingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    window_reader::PrepareApplication();
    QVERIFY(QApplication::quitOnLastWindowClosed());
  }

  void closeEndsTheProgram_data() {
    QTest::addColumn<Begin>("begin");
    QTest::addColumn<int>("afterTick");  // 0: before the first tick
    QTest::addColumn<Close>("close");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("interval");

    QTest::newRow("right after Auto, before the first tick")
        << Begin::Auto << 0 << Close::QueuedAfterTick << 0 << kShort;
    QTest::newRow("right after tick 1")
        << Begin::Auto << 1 << Close::QueuedAfterTick << 0 << kShort;
    QTest::newRow("inside tick 5, after its step")
        << Begin::Auto << 5 << Close::InsideTick << 0 << kShort;
    QTest::newRow("half-way through the countdown after tick 3")
        << Begin::Auto << 3 << Close::MidCountdown << 0 << kLong;
    QTest::newRow("right after tick 30, second page in front")
        << Begin::Auto << 30 << Close::QueuedAfterTick << 1 << kShort;
    QTest::newRow("inside tick 60, second page in front")
        << Begin::Auto << 60 << Close::InsideTick << 1 << kShort;
    QTest::newRow("right after Pause handed a manual run to the timer")
        << Begin::PauseAfterStart << 0 << Close::QueuedAfterTick << 0 << kShort;
    QTest::newRow("right after tick 3 of a run resumed by Pause")
        << Begin::PauseAfterStart << 3 << Close::QueuedAfterTick << 0 << kShort;
    QTest::newRow("right after tick 91, which ended the run")
        << Begin::Auto << 91 << Close::QueuedAfterTick << 0 << kShort;
  }

  void closeEndsTheProgram() {
    QFETCH(Begin, begin);
    QFETCH(int, afterTick);
    QFETCH(Close, close);
    QFETCH(int, page);
    QFETCH(int, interval);

    auto form = std::make_unique<TForm1>();
    form->Timer1().setInterval(interval);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QSignalSpy ticks(&form->Timer1(), &QtStepTimer::Tick);

    // Connected after the window's own handler, so it runs once the tick's step is done.
    TForm1* window = form.get();
    const auto closeNow = [window, close, interval] {
      switch (close) {
        case Close::QueuedAfterTick:
          QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
          break;
        case Close::InsideTick:
          window->close();
          break;
        case Close::MidCountdown:
          QTimer::singleShot(interval / 2, Qt::PreciseTimer, window, &QWidget::close);
          break;
      }
    };
    connect(&form->Timer1(), &QtStepTimer::Tick, form.get(), [&ticks, afterTick, closeNow] {
      if (ticks.count() == afterTick) {
        closeNow();
      }
    });

    const auto click = [&form](const char* name) {
      QTest::mouseClick(Find<QPushButton>(*form, name), Qt::LeftButton);
    };
    if (begin == Begin::Auto) {
      click("bbAuto");
    } else {
      click("bbStart");
      click("bbNext");
      click("bbPauseAuto");
    }
    QCOMPARE(Buttons(*form), kAutomatic);
    QVERIFY(form->Timer1().Enabled());
    if (page == 1) {
      QTabBar* tabs = Find<QTabWidget>(*form, "PageControl1")->tabBar();
      QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
      QCOMPARE(Find<QTabWidget>(*form, "PageControl1")->currentIndex(), 1);
    }
    if (afterTick == 0) {
      closeNow();
    }

    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(kNoReturn); });
    watchdog.start(kWatchdog);
    const int exitCode = QApplication::exec();
    watchdog.stop();

    QCOMPARE(exitCode, 0);
    QVERIFY(!form->isVisible());
    QVERIFY(!form->Timer1().Enabled());
    QCOMPARE(static_cast<int>(ticks.count()), afterTick);
    const demo::TraceState closed = form->Core().trace;
    const QString screen = ScreenText(*form);
    const QString cell = Find<CellPanel>(*form, "z_i")->caption();

    QTest::qWait(5 * interval);  // several ticks would have come by now
    QCOMPARE(static_cast<int>(ticks.count()), afterTick);
    QVERIFY(!form->Timer1().Enabled());
    QCOMPARE(form->Core().trace.NextStep, closed.NextStep);
    QCOMPARE(form->Core().trace.x_i, closed.x_i);
    QCOMPARE(form->Core().trace.A, closed.A);
    QCOMPARE(ScreenText(*form), screen);
    QCOMPARE(Find<CellPanel>(*form, "z_i")->caption(), cell);
    if (afterTick == 91) {
      QCOMPARE(screen, kFirstOutputRow + "\n\n" + kSecondOutputRow + "\n" + kEndMessage + "\n");
    }
  }
};

QTEST_MAIN(CloseWhileSteppingTest)
#include "close_while_stepping_test.moc"
