// Built with the bare compiler and no Qt on the include or link path: if the core ever
// reached for Qt, this would no longer compile or link. It also plays one run through.

#include <cstdio>

#include "rig.h"

int main() {
  demo::testing::Rig rig;
  rig.CompleteRun(true);
  const bool ok = rig.timer.ticks == 91 && rig.demo.trace.x_i == 11 &&
                  rig.situation() == demo::testing::Situation::Idle;
  std::puts(ok ? "complete run without Qt" : "the run went wrong");
  return ok ? 0 : 1;
}
