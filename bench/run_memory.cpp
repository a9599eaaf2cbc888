// What the window keeps from one run to the next: its resident memory after 100 and after
// 1,000 complete runs by clicks on Start and Next, on the offscreen platform. A run leaves
// nothing behind when the second figure stays within 2 % of the first.
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench_window.h"

namespace {

// Resident memory in KB, from the second field of /proc/self/statm.
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  PrepareApplication();

  TForm1 form;
  form.show();
  Settle();
  QPushButton* start = Button(form, "bbStart");
  QPushButton* next = Button(form, "bbNext");

  long at100 = 0;
  for (int run = 1; run <= 1000; ++run) {
    start->click();
    while (next->isEnabled()) {
      next->click();
    }
    Settle();
    if (run == 100) {
      at100 = ResidentKb();
    }
  }
  const long at1000 = ResidentKb();
  const double growth = 100.0 * static_cast<double>(at1000 - at100) / static_cast<double>(at100);
  std::printf(
      "window resident memory: %ld KB after 100 runs, %ld KB after 1000 (%+.2f %%; goal: "
      "within 2 %%)\n",
      at100, at1000, growth);
  return 0;
}
