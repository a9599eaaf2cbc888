// Cost of one step through the real window: the click on Start or Next, the step, and the
// repaint it causes, for complete runs of 92 steps. Prints the median, the 99th percentile
// and the worst step in milliseconds.
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_window.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  const auto at = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[at];
}

// Counts the paint events, to show that the measured time includes the repaint.
class PaintCounter : public QObject {
 public:
  long paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
    }
    return false;
  }
};

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  PrepareApplication();
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

  TForm1 form;
  form.show();
  Settle();
  QPushButton* start = Button(form, "bbStart");
  QPushButton* next = Button(form, "bbNext");

  PaintCounter counter;
  QApplication::instance()->installEventFilter(&counter);

  std::vector<double> steps;
  steps.reserve(static_cast<std::size_t>(runs) * 92);
  for (int run = 0; run < runs; ++run) {
    auto t0 = Clock::now();
    start->click();
    Settle();
    steps.push_back(Ms(Clock::now() - t0));
    while (next->isEnabled()) {
      t0 = Clock::now();
      next->click();
      Settle();
      steps.push_back(Ms(Clock::now() - t0));
    }
  }
  std::printf(
      "step cost, %d runs, %zu steps (ms): median %.3f  p99 %.3f  worst %.3f  "
      "(%.1f widget paints per step)\n",
      runs, steps.size(), Percentile(steps, 0.5), Percentile(steps, 0.99),
      *std::max_element(steps.begin(), steps.end()),
      static_cast<double>(counter.paints) / static_cast<double>(steps.size()));
  return steps.size() == static_cast<std::size_t>(runs) * 92 ? 0 : 1;
}
