#pragma once

// A demonstration wired to the recording fakes, with the learner's ways of acting on it:
// pressing an enabled button or letting an armed timer tick.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "demonstration.h"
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

enum class Event { Start, Next, Stop, Auto, Pause, Tick };

inline const char* EventName(Event e) {
  switch (e) {
    case Event::Start:
      return "Start";
    case Event::Next:
      return "Next";
    case Event::Stop:
      return "Stop";
    case Event::Auto:
      return "Auto";
    case Event::Pause:
      return "Pause";
    case Event::Tick:
      return "tick";
  }
  return "?";
}

inline constexpr std::int32_t kNoI = -1000;  // "any i" where a step code alone is meant

struct Rig {
  OpLog log;
  RecordingListing listing{log};
  RecordingCells cells{log};
  RecordingScreen screen{log};
  RecordingButtons buttons{log};
  FakeTimer timer{log};
  Demonstration demo{listing, cells, screen, buttons, timer};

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

  bool Enabled(Button b) const { return buttons.IsEnabled(b); }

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
    if (!t.Auto && !timerOn && buttons.enabled == B{true, false, false, true, false} &&
        t.NextStep == 0) {
      return Situation::Idle;
    }
    if (!t.Auto && !timerOn && buttons.enabled == B{false, true, true, false, true}) {
      return Situation::Manual;
    }
    // Between two steps of automatic stepping the timer is always armed.
    if (t.Auto && timerOn && buttons.enabled == B{false, false, true, false, true}) {
      return Situation::Automatic;
    }
    return Situation::Other;
  }
};

// The Stop action, as the log records it.
inline std::vector<std::string> StopActionOps() {
  std::vector<std::string> ops = {
      "Timer(false)",
      "SelectLine(0)",
      "SetEnabled(Start,true)",
      "SetEnabled(Next,false)",
      "SetEnabled(Stop,false)",
      "SetEnabled(Auto,true)",
      "SetEnabled(PauseAuto,false)",
      "ShowCell(i,\"?!\",plain)",
      "MarkCellNeutral(i)",
      "MarkCodeLines([])",
      "ClearArrayMarks",
  };
  for (int k = 0; k < kCells; ++k) {
    ops.push_back("SetArrayCaption(" + std::to_string(k) + ",\"?!\")");
  }
  ops.emplace_back("AddScreenLine(\"Программа закончена...\")");
  return ops;
}

inline std::vector<std::string> Concat(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The cells as the Stop action leaves them: "?!" everywhere, no marks.
inline bool AllCellsReset(const RecordingCells& cells) {
  if (!(cells.i == CellLook{})) {
    return false;
  }
  for (const CellLook& look : cells.a) {
    if (!(look == CellLook{})) {
      return false;
    }
  }
  return true;
}

}  // namespace demo::testing
