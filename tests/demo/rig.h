#pragma once

// A demonstration wired to the recording fakes, with the learner's ways of acting on it:
// pressing an enabled button or letting an armed timer tick.

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "demonstration.h"
#include "learner_events.h"
#include "recording_fakes.h"

namespace demo::testing {

enum class Situation { Idle, Manual, Automatic, Other };

inline const char* SituationName(Situation s) {
  switch (s) {
    case Situation::Idle:
      return "idle";
    case Situation::Manual:
      return "manual stepping";
    case Situation::Automatic:
      return "automatic stepping";
    case Situation::Other:
      return "no situation of the run controls";
  }
  return "?";
}

inline std::ostream& operator<<(std::ostream& os, Situation s) {
  return os << SituationName(s);
}

using learner::Event;
using learner::EventName;

inline constexpr std::int32_t kNoI = -1000;  // "any i" where a step code alone is meant

struct Rig {
  OpLog log;
  RecordingView view{log};
  FakeTimer timer{log};
  Demonstration demo{view, timer};

  // By default the window as it stands after its creation, with the creation's own
  // operations left out of the log.
  explicit Rig(bool prepared = true) {
    timer.on_tick = [this] { demo.Timer1Timer(); };
    if (prepared) {
      demo.Prepare();
      log.Clear();
    }
  }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  bool Enabled(Button b) const { return view.IsEnabled(b); }

  // What the learner sees.
  const Scene& scene() const { return view.scene; }
  const CellScene& I() const { return view.scene.cells[0]; }
  const CellScene& A(int k) const { return view.scene.cells[static_cast<std::size_t>(k + 1)]; }
  const std::vector<std::string>& Rows() const { return view.scene.screen; }
  // The rows the screen counts: an empty last row is not one.
  int LineCount() const {
    const auto rows = static_cast<int>(Rows().size());
    return Rows().back().empty() ? rows - 1 : rows;
  }

  // What a learner can do: press an enabled button, or wait for an armed timer.
  bool CanHappen(Event e) const {
    switch (e) {
      case Event::Start:
        return Enabled(Button::Start);
      case Event::Next:
        return Enabled(Button::Next);
      case Event::Stop:
        return Enabled(Button::Stop);
      case Event::Auto:
        return Enabled(Button::Auto);
      case Event::Pause:
        return Enabled(Button::PauseAuto);
      case Event::Tick:
        return timer.Enabled();
      case Event::OtherPage:  // the core has no pages
        return false;
    }
    return false;
  }

  // Returns false, doing nothing, when the event cannot happen now.
  bool Do(Event e) {
    if (!CanHappen(e)) {
      return false;
    }
    switch (e) {
      case Event::Start:
        demo.bbStartClick();
        break;
      case Event::Next:
        demo.bbNextClick();
        break;
      case Event::Stop:
        demo.bbStopClick();
        break;
      case Event::Auto:
        demo.bbAutoClick();
        break;
      case Event::Pause:
        demo.bbPauseAutoClick();
        break;
      case Event::Tick:
        timer.Tick();
        break;
      case Event::OtherPage:
        break;
    }
    return true;
  }

  // One step of the running run, by Next or by waiting for the tick.
  bool Step() { return Do(Event::Next) || Do(Event::Tick); }

  // Begins a run (Start, or Auto when automatic) and steps it until step `code` is due with
  // x_i == i (any i for kNoI), the first time. Returns false if the run never gets there.
  bool RunUntil(bool automatic, std::int32_t code, std::int32_t i = kNoI) {
    return Do(automatic ? Event::Auto : Event::Start) && StepUntil(code, i);
  }

  // The same within the run under way.
  bool StepUntil(std::int32_t code, std::int32_t i = kNoI) {
    for (int steps = 0; steps < kStepLimit; ++steps) {
      if (demo.trace.NextStep == code && (i == kNoI || demo.trace.x_i == i)) {
        return true;
      }
      if (!Step()) {
        return false;
      }
    }
    return false;
  }

  // A run is 92 steps; a core that stalls must fail a test, not hang it.
  static constexpr int kStepLimit = 200;

  // Plays a whole run through from the press that begins it.
  void CompleteRun(bool automatic) {
    Do(automatic ? Event::Auto : Event::Start);
    for (int steps = 0; steps < kStepLimit && Step(); ++steps) {
    }
  }

  Situation situation() const {
    const auto& t = demo.trace;
    const bool timerOn = timer.Enabled();
    using B = std::array<bool, 5>;  // Start, Next, Stop, Auto, PauseAuto
    if (!t.Auto && !timerOn && view.scene.enabled == B{true, false, false, true, false} &&
        t.NextStep == 0) {
      return Situation::Idle;
    }
    if (!t.Auto && !timerOn && view.scene.enabled == B{false, true, true, false, true}) {
      return Situation::Manual;
    }
    // Between two steps of automatic stepping the timer is always armed.
    if (t.Auto && timerOn && view.scene.enabled == B{false, false, true, false, true}) {
      return Situation::Automatic;
    }
    return Situation::Other;
  }
};

// The timer calls among the logged entries.
inline std::vector<std::string> TimerOps(const std::vector<std::string>& ops) {
  std::vector<std::string> timer;
  for (const std::string& op : ops) {
    if (op.rfind("Timer(", 0) == 0) {
      timer.push_back(op);
    }
  }
  return timer;
}

inline std::vector<std::string> Concat(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The cells as the Stop action leaves them: "?!" everywhere, no marks.
inline bool AllCellsReset(const Scene& scene) {
  return scene.cells == Scene().cells;
}

// What the Stop action leaves: no line, no block, the cells reset, the idle buttons and the
// end message as the screen's last row.
inline bool ShowsStopped(const Scene& scene) {
  const auto& rows = scene.screen;
  return scene.line == 0 && scene.block.none() && AllCellsReset(scene) &&
         scene.enabled == std::array<bool, 5>{true, false, false, true, false} &&
         std::find_if(rows.rbegin(), rows.rend(), [](const std::string& row) {
           return !row.empty();
         }) == std::find(rows.rbegin(), rows.rend(), "Программа закончена...");
}

}  // namespace demo::testing
