// The step timer's contract, told by the order and number of ticks, never by the clock.

#include "step_timer.h"

#include <QSignalSpy>
#include <QThread>
#include <QtTest>

class StepTimerTest : public QObject {
  Q_OBJECT

 private slots:
  void startsDisarmedWithOneSecondInterval() {
    QtStepTimer timer;
    QVERIFY(!timer.Enabled());
    QCOMPARE(timer.interval(), 1000);
  }

  void enabledFollowsArming_data() {
    QTest::addColumn<QList<bool>>("settings");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("armed") << QList<bool>{true} << true;
    QTest::newRow("armed twice") << QList<bool>{true, true} << true;
    QTest::newRow("armed then disarmed") << QList<bool>{true, false} << false;
    QTest::newRow("disarmed while disarmed") << QList<bool>{false} << false;
    QTest::newRow("disarmed then armed") << QList<bool>{true, false, true} << true;
  }
  void enabledFollowsArming() {
    QFETCH(QList<bool>, settings);
    QFETCH(bool, enabled);
    QtStepTimer timer;
    for (bool s : settings) {
      timer.SetEnabled(s);
    }
    QCOMPARE(timer.Enabled(), enabled);
  }

  // Arming again, faster than the interval, must not keep pushing the tick away.
  void armingWhileArmedDoesNotRestart() {
    QtStepTimer timer;
    timer.setInterval(100);
    QSignalSpy ticks(&timer, &QtStepTimer::Tick);
    QTimer rearm;
    rearm.setTimerType(Qt::PreciseTimer);
    rearm.setInterval(10);
    connect(&rearm, &QTimer::timeout, &timer, [&timer] { timer.SetEnabled(true); });
    timer.SetEnabled(true);
    rearm.start();
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 1, 10000);
  }

  void disarmingCancelsTheCountdown() {
    QtStepTimer timer;
    timer.setInterval(5);
    QSignalSpy ticks(&timer, &QtStepTimer::Tick);
    timer.SetEnabled(true);
    timer.SetEnabled(false);
    QTest::qWait(100);
    QCOMPARE(ticks.count(), 0);
  }

  // The countdown has run out but the event loop has not seen it yet: disarming still wins.
  void disarmedAfterItsTimeNeverTicks() {
    QtStepTimer timer;
    timer.setInterval(5);
    QSignalSpy ticks(&timer, &QtStepTimer::Tick);
    timer.SetEnabled(true);
    QThread::msleep(50);
    timer.SetEnabled(false);
    QTest::qWait(50);
    QCOMPARE(ticks.count(), 0);
  }

  void neverArmedNeverTicks() {
    QtStepTimer timer;
    timer.setInterval(5);
    QSignalSpy ticks(&timer, &QtStepTimer::Tick);
    QTest::qWait(100);
    QCOMPARE(ticks.count(), 0);
  }

  // The automatic-stepping pattern: the handler disarms, works, and re-arms as its last act.
  void oneTickPerArmingWhenTheHandlerDisarms_data() {
    QTest::addColumn<int>("armings");
    QTest::newRow("one arming") << 1;
    QTest::newRow("a chain of 25") << 25;
  }
  void oneTickPerArmingWhenTheHandlerDisarms() {
    QFETCH(int, armings);
    QtStepTimer timer;
    timer.setInterval(2);
    int handled = 0;
    QList<bool> armedDuringHandler;
    connect(&timer, &QtStepTimer::Tick, &timer, [&] {
      timer.SetEnabled(false);
      armedDuringHandler.append(timer.Enabled());
      if (++handled < armings) {
        timer.SetEnabled(true);
      }
    });
    timer.SetEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(handled, armings, 20000);
    QTest::qWait(50);
    QCOMPARE(handled, armings);
    QVERIFY(!timer.Enabled());
    QCOMPARE(armedDuringHandler, QList<bool>(armings, false));
  }

  // Without the handler's disarming the timer goes on: once per interval, again and again.
  void keepsTickingWhileArmed() {
    QtStepTimer timer;
    timer.setInterval(2);
    QSignalSpy ticks(&timer, &QtStepTimer::Tick);
    timer.SetEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(ticks.count() >= 3, 10000);
    QVERIFY(timer.Enabled());
    timer.SetEnabled(false);
  }
};

QTEST_GUILESS_MAIN(StepTimerTest)
#include "step_timer_test.moc"
