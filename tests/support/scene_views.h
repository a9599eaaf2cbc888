#pragma once

// The plainest front end and timer: the view keeps the scene it was last shown and, when
// asked, what a listener would hear of it; the timer is a flag. For the programs that only
// need the core to run.

#include <string>

#include "interfaces.h"
#include "narration.h"

namespace demo::testing {

class KeepingView : public SceneView {
 public:
  explicit KeepingView(bool narrate = false) : narrate_(narrate) {}
  void Show(const Scene& before, const Scene& after) override {
    scene = after;
    if (narrate_) {
      said = narrator.Tell(before, after);
    }
  }

  Scene scene;
  std::string said;
  Narrator narrator;

 private:
  bool narrate_;
};

class FlagTimer : public StepTimer {
 public:
  bool Enabled() const override { return armed; }
  void SetEnabled(bool enabled) override { armed = enabled; }
  bool armed = false;
};

}  // namespace demo::testing
