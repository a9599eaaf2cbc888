#pragma once

// The only doors out of the demonstration core: what it asks of the three views, of the
// button bar and of the step timer. The Qt widgets implement these; the tests record them.

#include <string>

#include "sets.h"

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

// The code listing: one highlighted current line and a block of lines drawn as active.
class ListingView {
 public:
  virtual ~ListingView() = default;
  // Line numbers are 1-based; anything outside the listing highlights no line.
  virtual void SelectLine(int line) = 0;
  // Exactly the lines in the set become the active block.
  virtual void MarkCodeLines(const LineSet& lines) = 0;
};

// The memory cells of i and A[0..10], each showing a text and a mark (none, read, written).
class CellsView {
 public:
  virtual ~CellsView() = default;
  // Shows the text; marks the cell written afterwards when asked to.
  virtual void ShowCell(Cell cell, const std::string& text, bool markWritten) = 0;
  virtual void MarkCellRead(Cell cell) = 0;
  virtual void MarkCellNeutral(Cell cell) = 0;
  // All eleven cells of A lose their marks; the cell of i keeps its own.
  virtual void ClearArrayMarks() = 0;
  // The cells of A whose indexes are in the set get the mark, the others keep theirs.
  virtual void MarkArrayRead(const IndexSet& indexes) = 0;
  virtual void MarkArrayWritten(const IndexSet& indexes) = 0;
  // The caption of the cell of A[k] alone; its mark stays as it is.
  virtual void SetArrayCaption(int k, const std::string& text) = 0;
};

// The output screen of the sample program.
class ScreenView {
 public:
  virtual ~ScreenView() = default;
  virtual void ClearScreen() = 0;
  // Appends the value as "%3d" to the current output row.
  virtual void WriteToScreen(int value) = 0;
  // Closes the current row; the next write starts a new row with one blank row between.
  virtual void EndScreenLine() = 0;
  // Adds the text as a row of its own below what the screen holds.
  virtual void AddScreenLine(const std::string& text) = 0;
};

enum class Button { Start, Next, Stop, Auto, PauseAuto };

// The five buttons; a disabled button cannot be pressed, which is what keeps every
// handler out of situations where it makes no sense.
class ButtonBar {
 public:
  virtual ~ButtonBar() = default;
  virtual void SetButtonEnabled(Button button, bool enabled) = 0;
};

// The timer of automatic stepping. Its contract:
// - SetEnabled(true) on a disarmed timer starts a fresh countdown of one interval, after
//   which the tick handler runs on the UI thread;
// - setting the value it already has changes nothing: re-arming never restarts a countdown;
// - SetEnabled(false) cancels the countdown, and a disarmed timer never ticks.
// The timer's interval in milliseconds: one step per second.
inline constexpr int kStepInterval = 1000;

class StepTimer {
 public:
  virtual ~StepTimer() = default;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
};

}  // namespace demo
