// Automatic stepping through the real buttons and the real step timer, with the interval
// shortened so a run takes moments. Nothing here measures time: ticks are counted.

#include <sys/timerfd.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>
#include <string_view>

#include "window_reader.h"

using namespace window_reader;

namespace {

constexpr int kShortInterval = 5;
// Long enough for several ticks to have come, had the timer kept running.
constexpr int kQuietWait = 40 * kShortInterval;

// The timerfds this process holds.
QList<int> TimerFds() {
  QList<int> fds;
  const QStringList entries = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System);
  for (const QString& entry : entries) {
    char target[64] = {};
    const QByteArray path = ("/proc/self/fd/" + entry).toLatin1();
    const ssize_t length = ::readlink(path.constData(), target, sizeof target - 1);
    if (length > 0 &&
        std::string_view(target, static_cast<std::size_t>(length)) == "anon_inode:[timerfd]") {
      fds.append(entry.toInt());
    }
  }
  return fds;
}

}  // namespace

class AutoSteppingTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window_reader::PrepareApplication(); }

  void init() {
    form_ = window_reader::ShownWindow(kShortInterval);
    QVERIFY(form_ != nullptr);
    ticks_ = std::make_unique<QSignalSpy>(&form_->Timer1(), &QtStepTimer::Tick);
  }
  void cleanup() {
    ticks_.reset();
    form_.reset();
  }

  // What the system was told: the countdown that Auto arms in the program's own window,
  // read back from its timerfd at once. A countdown of one second has at most one second to
  // run, and comes again after exactly one.
  void programArmsOneSecond() {
    const QList<int> before = TimerFds();
    auto program = window_reader::ShownWindow();
    QVERIFY(program != nullptr);
    QList<int> fds = TimerFds();
    for (const int fd : before) {
      fds.removeAll(fd);
    }
    QCOMPARE(fds.size(), 1);
    QTest::mouseClick(Find<QPushButton>(*program, "bbAuto"), Qt::LeftButton);
    itimerspec countdown{};
    QCOMPARE(::timerfd_gettime(fds[0], &countdown), 0);
    const auto nanoseconds = [](const timespec& t) {
      return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
    };
    QCOMPARE(nanoseconds(countdown.it_interval), 1'000'000'000LL);
    QVERIFY2(
        nanoseconds(countdown.it_value) > 0 && nanoseconds(countdown.it_value) <= 1'000'000'000LL,
        qPrintable(QStringLiteral("%1 ns to the first tick").arg(nanoseconds(countdown.it_value))));
    QTest::mouseClick(Find<QPushButton>(*program, "bbStop"), Qt::LeftButton);
  }

  // Step 0 at once, then one step per tick: 91 ticks to the end message.
  void automaticRunReachesTheEnd() {
    TForm1& form = *form_;
    Click("bbAuto");
    QCOMPARE(ticks_->count(), 0);
    QCOMPARE(ReadListing(form).yellowRows, QList<int>{6});
    QCOMPARE(Find<CellPanel>(form, "z_i")->caption(), QStringLiteral("0"));
    QCOMPARE(Buttons(form), kAutomatic);
    QVERIFY(form.Timer1().Enabled());

    QTRY_COMPARE_WITH_TIMEOUT(Buttons(form), kIdle, 60000);
    QCOMPARE(ticks_->count(), 91);
    QCOMPARE(ScreenText(form),
             kFirstOutputRow + "\n\n" + kSecondOutputRow + "\n" + kEndMessage + "\n");
    QVERIFY(!form.Timer1().Enabled());
    QCOMPARE(form.Core().trace.Auto, false);
    QTest::qWait(kQuietWait);
    QCOMPARE(ticks_->count(), 91);
  }

  // Pause stops the chain between two steps; Next then performs the step the next tick
  // would have performed, and Pause again resumes with ticks.
  void pauseDuringAutomaticStepping() {
    TForm1& form = *form_;
    Click("bbAuto");
    QVERIFY(WaitForTicks(form.Timer1(), 30));  // step 40 with i = 3 is the last one done
    Click("bbPauseAuto");
    const int ticks = ticks_->count();
    const int nextStep = form.Core().trace.NextStep;
    const QString screen = ScreenText(form);
    QCOMPARE(Buttons(form), kManual);
    QVERIFY(!form.Timer1().Enabled());
    QCOMPARE(form.Core().trace.Auto, false);

    QTest::qWait(kQuietWait);
    QCOMPARE(ticks_->count(), ticks);
    QCOMPARE(form.Core().trace.NextStep, nextStep);
    QCOMPARE(ScreenText(form), screen);

    Click("bbNext");
    QCOMPARE(ReadListing(form).yellowRows, QList<int>{LineBefore(form.Core().trace.NextStep)});
    QCOMPARE(ticks_->count(), ticks);

    Click("bbPauseAuto");
    QCOMPARE(Buttons(form), kAutomatic);
    QVERIFY(form.Timer1().Enabled());
    QVERIFY(WaitForTicks(form.Timer1(), 3));
    QCOMPARE(Buttons(form), kAutomatic);
  }

  // Pause during manual stepping hands the run to the timer.
  void pauseDuringManualStepping() {
    TForm1& form = *form_;
    Click("bbStart");
    Click("bbNext");
    Click("bbPauseAuto");
    QCOMPARE(Buttons(form), kAutomatic);
    QCOMPARE(ticks_->count(), 0);
    QCOMPARE(form.Core().trace.NextStep, 20);  // Pause itself performs no step
    QVERIFY(WaitForTicks(form.Timer1(), 21));  // the rest of the first loop
    QCOMPARE(form.Core().trace.NextStep, 30);
    QCOMPARE(Find<CellPanel>(form, "z_i")->caption(), QStringLiteral("11"));
  }

  void stopDuringAutomaticStepping_data() {
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("screen");

    QTest::newRow("in loop 1, nothing written") << 5 << kEndMessage + "\n";
    QTest::newRow("in loop 2 after 4 writes")
        << 31 << QStringLiteral(" -1  0  1  2\n") + kEndMessage;
    QTest::newRow("after writeln") << 47 << kFirstOutputRow + "\n\n\n" + kEndMessage + "\n";
    QTest::newRow("in loop 4 after 1 write")
        << 70 << kFirstOutputRow + "\n\n  9\n" + kEndMessage + "\n";
  }

  void stopDuringAutomaticStepping() {
    QFETCH(int, ticks);
    QFETCH(QString, screen);
    TForm1& form = *form_;
    Click("bbAuto");
    QVERIFY(WaitForTicks(form.Timer1(), ticks));
    Click("bbStop");

    QCOMPARE(Buttons(form), kIdle);
    QVERIFY(!form.Timer1().Enabled());
    QCOMPARE(ScreenText(form), screen);
    QCOMPARE(ReadListing(form).yellowRows, QList<int>());
    QCOMPARE(ArrayMarks(form), QString(11, u'N'));
    QTest::qWait(kQuietWait);
    QCOMPARE(ticks_->count(), ticks);
    QCOMPARE(ScreenText(form), screen);
  }

  // Stepping goes on behind the second page; back on the first, its current state shows.
  void pageSwitchDuringAutomaticStepping() {
    TForm1& form = *form_;
    auto* pages = Find<QTabWidget>(form, "PageControl1");
    QTabBar* tabs = pages->tabBar();
    Click("bbAuto");
    QVERIFY(WaitForTicks(form.Timer1(), 2));

    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(pages->currentIndex(), 1);
    const int before = ticks_->count();
    QVERIFY(WaitForTicks(form.Timer1(), 20));
    QCOMPARE(pages->currentIndex(), 1);
    QVERIFY(ticks_->count() >= before + 20);

    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QCOMPARE(pages->currentIndex(), 0);
    Click("bbPauseAuto");
    const demo::TraceState& trace = form.Core().trace;
    QVERIFY(trace.NextStep != 0);
    QCOMPARE(ReadListing(form).yellowRows, QList<int>{LineBefore(trace.NextStep)});
    QCOMPARE(Find<CellPanel>(form, "z_i")->caption(), QString::number(trace.x_i));
  }

  // Closing the window ends automatic stepping: no step comes after the close.
  void closeDuringAutomaticStepping() {
    TForm1& form = *form_;
    Click("bbAuto");
    QVERIFY(WaitForTicks(form.Timer1(), 5));
    QVERIFY(form.close());
    const int ticks = ticks_->count();
    const demo::TraceState trace = form.Core().trace;
    const QString screen = ScreenText(form);

    QVERIFY(!form.isVisible());
    QVERIFY(!form.Timer1().Enabled());
    QTest::qWait(kQuietWait);
    QCOMPARE(ticks_->count(), ticks);
    QCOMPARE(form.Core().trace.NextStep, trace.NextStep);
    QCOMPARE(form.Core().trace.x_i, trace.x_i);
    QCOMPARE(ScreenText(form), screen);
  }

 private:
  void Click(const char* button) {
    QTest::mouseClick(Find<QPushButton>(*form_, button), Qt::LeftButton);
  }

  std::unique_ptr<TForm1> form_;
  std::unique_ptr<QSignalSpy> ticks_;
};

QTEST_MAIN(AutoSteppingTest)
#include "auto_stepping_test.moc"
