// Pacing of automatic stepping: the gap from the end of one step to the start of the next,
// against the one-second interval, over a number of ticks. The start of a step is the
// event of the step timer's countdown (a timer or a socket event) reaching it; its end is
// when the tick's handlers have returned. It also counts how often the window's thread
// slept, and so was woken up, in each gap.
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_window.h"

namespace {

using Clock = std::chrono::steady_clock;

class StepStartWatch : public QObject {
 public:
  explicit StepStartWatch(QObject* timerOwner) : owner_(timerOwner) {}
  Clock::time_point last;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Timer || type == QEvent::SockAct) && watched->parent() == owner_) {
      last = Clock::now();
    }
    return false;
  }

 private:
  QObject* owner_;
};

// How often the calling thread has gone to sleep and so had to be woken up again.
long Sleeps() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  return usage.ru_nvcsw;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  PrepareApplication();
  const int ticks = argc > 1 ? std::max(2, std::atoi(argv[1])) : 25;

  TForm1 form;
  form.show();
  Settle();

  StepStartWatch watch(&form.Timer1());
  QApplication::instance()->installEventFilter(&watch);

  std::vector<double> deviations;
  std::vector<long> sleepsPerGap;
  long sleptBefore = Sleeps();
  Clock::time_point stepEnd;
  bool haveEnd = false;
  // Connected after the window's own handler, so it runs when the step is done.
  QObject::connect(&form.Timer1(), &QtStepTimer::Tick, &app, [&] {
    const auto now = Clock::now();
    if (haveEnd) {
      const double gap = std::chrono::duration<double, std::milli>(watch.last - stepEnd).count();
      deviations.push_back(gap - form.Timer1().interval());
      sleepsPerGap.push_back(Sleeps() - sleptBefore);
    }
    sleptBefore = Sleeps();
    stepEnd = now;
    haveEnd = true;
    if (static_cast<int>(deviations.size()) >= ticks) {
      QApplication::quit();
    }
  });

  Button(form, "bbAuto")->click();
  // Step 0 comes at once with the click; its end starts the first gap.
  stepEnd = Clock::now();
  haveEnd = true;
  sleptBefore = Sleeps();
  QApplication::exec();

  std::vector<double> sorted = deviations;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  double worst = 0;
  for (double d : deviations) {
    worst = std::max(worst, std::abs(d));
  }
  std::printf("pacing, %zu gaps (ms off 1000): median %+.3f  worst %.3f  (min %+.3f, max %+.3f)\n",
              deviations.size(), median, worst, sorted.front(), sorted.back());
  std::sort(sleepsPerGap.begin(), sleepsPerGap.end());
  std::printf("pacing, wake-ups of the window's thread per gap: median %ld  most %ld\n",
              sleepsPerGap[sleepsPerGap.size() / 2], sleepsPerGap.back());
  return 0;
}
