#pragma once

// Recording stand-ins for the front end and the timer. What each handler changed and every
// timer call go into one ordered log as readable strings, and the front end keeps the scene
// a learner would see, so a test can compare both the changes and their outcome.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interfaces.h"
#include "own_program.h"
#include "scene.h"
#include "sets.h"

namespace demo::testing {

class OpLog {
 public:
  void Add(std::string op) { ops_.push_back(std::move(op)); }
  const std::vector<std::string>& ops() const { return ops_; }
  std::vector<std::string> Take() { return std::exchange(ops_, {}); }
  void Clear() { ops_.clear(); }

 private:
  std::vector<std::string> ops_;
};

// "[6, 7]", "[]": members in order, the way the sets are written in the sample program.
inline std::string SetText(const SmallSet& set) {
  std::string text = "[";
  for (std::size_t m = 0; m < set.size(); ++m) {
    if (set.test(m)) {
      text += (text.size() > 1 ? ", " : "") + std::to_string(m);
    }
  }
  return text + "]";
}

inline std::string CellName(Cell cell) {
  return cell.IsI() ? "i" : "A[" + std::to_string(cell.element) + "]";
}

inline const char* ButtonName(Button button) {
  switch (button) {
    case Button::Start:
      return "Start";
    case Button::Next:
      return "Next";
    case Button::Stop:
      return "Stop";
    case Button::Auto:
      return "Auto";
    case Button::PauseAuto:
      return "PauseAuto";
  }
  return "?";
}

inline constexpr int kCells = 11;

using CellLook = CellScene;

inline std::string RowsText(const std::vector<std::string>& rows) {
  std::string text = "[";
  for (std::size_t k = 0; k < rows.size(); ++k) {
    text += (k > 0 ? ", \"" : "\"") + rows[k] + "\"";
  }
  return text + "]";
}

// What changed between two scenes, as readable strings in a fixed order: the line, the
// block, each changed cell as it is now (i first), the screen's rows, the buttons.
inline std::vector<std::string> Changes(const Scene& before, const Scene& after) {
  std::vector<std::string> out;
  if (after.line != before.line) {
    out.push_back("Line(" + std::to_string(after.line) + ")");
  }
  if (after.block != before.block) {
    out.push_back("Block(" + SetText(after.block) + ")");
  }
  for (std::size_t slot = 0; slot < after.cells.size(); ++slot) {
    const CellScene& now = after.cells[slot];
    if (slot >= before.cells.size() || before.program != after.program ||
        !(now == before.cells[slot])) {
      static constexpr const char* kMarks[] = {"none", "read", "written"};
      out.push_back("Cell(" + demo::CellName(after, static_cast<int>(slot)) + ",\"" + now.text +
                    "\"," + kMarks[static_cast<int>(now.mark)] + ")");
    }
  }
  if (after.screen != before.screen) {
    out.push_back("Screen(" + RowsText(after.screen) + ")");
  }
  for (std::size_t k = 0; k < after.enabled.size(); ++k) {
    if (after.enabled[k] != before.enabled[k]) {
      out.push_back(std::string("SetEnabled(") + ButtonName(static_cast<Button>(k)) + "," +
                    (after.enabled[k] ? "true" : "false") + ")");
    }
  }
  return out;
}

// The front end: logs what each handler changed and keeps the scene it was last shown. A
// core whose "before" is not what it last showed would let a front end drift; that is
// counted.
class RecordingView : public SceneView {
 public:
  explicit RecordingView(OpLog& log) : log_(log) { scene.enabled.fill(true); }

  void Show(const Scene& before, const Scene& after) override {
    if (!(before == scene)) {
      ++outOfStep;
    }
    for (std::string& change : Changes(before, after)) {
      log_.Add(std::move(change));
    }
    scene = after;
    ++shows;
  }
  bool IsEnabled(Button button) const { return scene.enabled[static_cast<std::size_t>(button)]; }

  // The window defines all five buttons enabled.
  Scene scene;
  int shows = 0;
  int outOfStep = 0;

 private:
  OpLog& log_;
};

// A timer on a fake clock. Arming a disarmed timer sets a deadline one interval ahead;
// arming an armed one keeps its deadline; disarming drops it. Tick() moves the clock to the
// deadline and runs the handler, and refuses when the timer is disarmed.
class FakeTimer : public StepTimer {
 public:
  static constexpr std::int64_t kInterval = 1000;  // ms

  explicit FakeTimer(OpLog& log) : log_(log) {}

  bool Enabled() const override { return due_.has_value(); }
  void SetEnabled(bool enabled) override {
    log_.Add(enabled ? "Timer(true)" : "Timer(false)");
    if (!enabled) {
      due_.reset();
    } else if (due_) {
      ++armed_while_armed;
    } else {
      due_ = now + kInterval;
      ++armings;
    }
  }

  // Returns whether a tick was delivered.
  bool Tick() {
    if (!due_) {
      return false;
    }
    now = *due_;
    due_ = now + kInterval;  // an enabled timer keeps ticking unless the handler disarms it
    ++ticks;
    if (on_tick) {
      on_tick();
    }
    return true;
  }
  // Lets time pass, delivering every tick whose deadline falls within it.
  void Advance(std::int64_t ms) {
    const std::int64_t until = now + ms;
    while (due_ && *due_ <= until) {
      Tick();
    }
    now = until;
  }
  std::optional<std::int64_t> due() const { return due_; }

  std::function<void()> on_tick;
  std::int64_t now = 0;
  int armings = 0;            // disarmed -> armed
  int armed_while_armed = 0;  // SetEnabled(true) that found the timer armed
  int ticks = 0;

 private:
  std::optional<std::int64_t> due_;
  OpLog& log_;
};

}  // namespace demo::testing
