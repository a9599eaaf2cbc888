// Built with the bare compiler and no Qt on the include or link path: if the core or the
// language ever reached for Qt, this would no longer compile or link. It also plays one run
// of the sample through, and one of each ready program.

#include <algorithm>
#include <cstdio>

#include "own_program.h"
#include "ready_programs.h"
#include "rig.h"

int main() {
  demo::testing::Rig rig;
  rig.CompleteRun(true);
  bool ok = rig.timer.ticks == 91 && rig.demo.trace.x_i == 11 &&
            rig.situation() == demo::testing::Situation::Idle;
  for (const lang::ReadyProgram& ready : lang::ReadyPrograms()) {
    const demo::Showing shown = demo::ShowProgram(ready.text);
    ok = ok && shown.program && shown.program->trace.ending == lang::Ending::Complete;
    if (shown.program) {
      rig.demo.Load(shown.program);
      rig.demo.bbStartClick();
      while (rig.view.IsEnabled(demo::Button::Next)) {
        rig.demo.bbNextClick();
      }
      const auto& rows = rig.view.scene.screen;
      ok = ok && std::find(rows.begin(), rows.end(), demo::kEndMessage) != rows.end();
    }
  }
  std::puts(ok ? "complete runs without Qt" : "a run went wrong");
  return ok ? 0 : 1;
}
