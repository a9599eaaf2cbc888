#pragma once

// The web page's front end and step timer: the same interfaces as the Qt window's, each a
// few DOM calls. The page keeps no copy of what it shows: it writes what differs between the
// scene before a press or tick and the scene after it.

#include "interfaces.h"
#include "narration.h"

namespace page {

// The rows of #CodePanel, the cells #z_i and #za0 ... #za10 (or #own0 ... of a learner's
// program, made when it is shown), the task, the screen #mOut, the five buttons and the live
// region #Announcer.
class Page : public demo::SceneView {
 public:
  void Show(const demo::Scene& before, const demo::Scene& after) override;

  // From now on every press and tick is shown and told through the live region. Before,
  // the markup already shows the idle window as the core sets it up (it was written from
  // the core at build time), so the core's creation steps change nothing on the page.
  void TakeOver() { live_ = true; }

 private:
  bool live_ = false;
  demo::Narrator narrator_;  // paces what the live region is given
};

// One countdown at a time in the page's script; a tick calls the core's tick handler.
class Timer : public demo::StepTimer {
 public:
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override;

 private:
  bool enabled_ = false;
};

}  // namespace page
