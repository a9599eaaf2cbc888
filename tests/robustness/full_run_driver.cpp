// A whole session with the real window, for running under a memory checker: a complete
// manual run, automatic stepping with Pause, Next and a page switch, Stop, and a close
// right after a tick. It prints each check and exits non-zero when one fails.

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <cstdio>
#include <memory>

#include "window_reader.h"

using namespace window_reader;

namespace {

struct Checks {
  int passed = 0;
  int failed = 0;

  void Expect(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    std::fflush(stdout);
    ++(ok ? passed : failed);
  }
};

void Click(const TForm1& form, const char* button) {
  QTest::mouseClick(Find<QPushButton>(form, button), Qt::LeftButton);
}

void ShowPage(const TForm1& form, int page) {
  QTabBar* tabs = Find<QTabWidget>(form, "PageControl1")->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  window_reader::PrepareApplication();
  Checks checks;
  const QString completeScreen =
      kFirstOutputRow + "\n\n" + kSecondOutputRow + "\n" + kEndMessage + "\n";

  auto form = std::make_unique<TForm1>();
  form->Timer1().setInterval(1);
  form->show();
  checks.Expect(QTest::qWaitForWindowExposed(form.get()), "window shown");
  checks.Expect(Buttons(*form) == kIdle, "idle at start");

  Click(*form, "bbStart");
  for (int k = 0; k < 91; ++k) {
    Click(*form, "bbNext");
  }
  checks.Expect(Buttons(*form) == kIdle, "idle after 92 steps by hand");
  checks.Expect(ScreenText(*form) == completeScreen, "the screen of a complete run");

  Click(*form, "bbAuto");
  checks.Expect(WaitForTicks(form->Timer1(), 20), "20 ticks of automatic stepping");
  Click(*form, "bbPauseAuto");
  checks.Expect(Buttons(*form) == kManual, "Pause hands the run to Next");
  Click(*form, "bbNext");
  Click(*form, "bbNext");
  Click(*form, "bbPauseAuto");
  checks.Expect(Buttons(*form) == kAutomatic, "Pause hands the run back to the timer");
  checks.Expect(WaitForTicks(form->Timer1(), 5), "5 more ticks");
  ShowPage(*form, 1);
  checks.Expect(WaitForTicks(form->Timer1(), 5), "5 ticks behind the second page");
  ShowPage(*form, 0);
  Click(*form, "bbStop");
  checks.Expect(Buttons(*form) == kIdle && !form->Timer1().Enabled(), "Stop ends the run");
  checks.Expect(ScreenText(*form).endsWith(kEndMessage), "the end message after Stop");

  Click(*form, "bbAuto");
  int ticks = 0;
  QObject::connect(&form->Timer1(), &QtStepTimer::Tick, form.get(), [&ticks, &form] {
    if (++ticks == 3) {
      QMetaObject::invokeMethod(form.get(), &QWidget::close, Qt::QueuedConnection);
    }
  });
  const int exitCode = QApplication::exec();
  checks.Expect(exitCode == 0, "the event loop ends with 0 when the window closes");
  QTest::qWait(50);  // fifty intervals: time enough for a tick that should not come
  checks.Expect(ticks == 3 && !form->Timer1().Enabled(), "no tick after the close");
  form.reset();

  std::printf("%d passed, %d failed\n", checks.passed, checks.failed);
  return checks.failed == 0 ? 0 : 1;
}
