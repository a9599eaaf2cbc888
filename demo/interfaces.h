#pragma once

// The only doors out of the demonstration core: the front end that shows what a press or
// tick changed, and the step timer. The Qt window and the page implement these; the tests
// record them.

#include "scene.h"

namespace demo {

// A memory cell: the cell of `i`, or the cell of A[k] for k in 0..10.
struct Cell {
  static constexpr int kI = -1;
  int element = kI;  // kI for the cell of i, otherwise the index into A

  constexpr bool IsI() const { return element == kI; }
  friend constexpr bool operator==(Cell, Cell) = default;
};

inline constexpr Cell z_i{Cell::kI};
constexpr Cell za(int k) {
  return Cell{k};
}

// The cell's place in Scene::cells; -1 for an index that names no cell.
constexpr int SlotOf(Cell cell) {
  if (cell.IsI()) {
    return 0;
  }
  return cell.element >= 0 && cell.element < Scene::kCells - 1 ? 1 + cell.element : -1;
}
constexpr Cell CellAt(int slot) {
  return slot == 0 ? z_i : za(slot - 1);
}

// The five buttons, in the order of the button bar (and of Tab).
enum class Button { Start, Next, Stop, Auto, PauseAuto };

// The front end. After every handler the core hands over what the learner saw before it and
// what they are to see now; the front end changes what differs.
class SceneView {
 public:
  virtual ~SceneView() = default;
  virtual void Show(const Scene& before, const Scene& after) = 0;
};

// The timer's interval in milliseconds: one step per second.
inline constexpr int kStepInterval = 1000;

// The timer of automatic stepping. Its contract:
// - SetEnabled(true) on a disarmed timer starts a fresh countdown of one interval, after
//   which the tick handler runs on the UI thread;
// - setting the value it already has changes nothing: re-arming never restarts a countdown;
// - SetEnabled(false) cancels the countdown, and a disarmed timer never ticks.
// The core disarms it at the start of a tick and arms it only after SceneView::Show has
// returned, so a front end that takes long to show a step never has a tick waiting.
class StepTimer {
 public:
  virtual ~StepTimer() = default;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

}  // namespace demo
