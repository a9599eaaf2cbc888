#pragma once

// Recording stand-ins for the views, the buttons and the timer. Every call goes into one
// ordered log as a readable string, and each fake also keeps the state a learner would see,
// so a test can compare both the exact operations and their outcome.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interfaces.h"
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

// Counts every index that names no cell of A, so a test can insist the core never makes one.
class IndexGuard {
 public:
  void Check(int k) {
    if (k < 0 || k >= kCells) {
      ++bad_;
    }
  }
  void Check(const SmallSet& set) {
    for (std::size_t m = kCells; m < set.size(); ++m) {
      if (set.test(m)) {
        ++bad_;
      }
    }
  }
  int bad() const { return bad_; }

 private:
  int bad_ = 0;
};

class RecordingListing : public ListingView {
 public:
  explicit RecordingListing(OpLog& log) : log_(log) {}

  void SelectLine(int line) override {
    log_.Add("SelectLine(" + std::to_string(line) + ")");
    selected = line;
  }
  void MarkCodeLines(const LineSet& lines) override {
    log_.Add("MarkCodeLines(" + SetText(lines) + ")");
    block = lines;
  }

  int selected = 0;
  LineSet block;

 private:
  OpLog& log_;
};

enum class Mark { None, Read, Written };

struct CellLook {
  std::string text = "?!";
  Mark mark = Mark::None;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

class RecordingCells : public CellsView {
 public:
  explicit RecordingCells(OpLog& log) : log_(log) {}

  void ShowCell(Cell cell, const std::string& text, bool markWritten) override {
    log_.Add("ShowCell(" + CellName(cell) + ",\"" + text + "\"," +
             (markWritten ? "written" : "plain") + ")");
    if (CellLook* look = Find(cell)) {
      look->text = text;
      if (markWritten) {
        look->mark = Mark::Written;
      }
    }
  }
  void MarkCellRead(Cell cell) override {
    log_.Add("MarkCellRead(" + CellName(cell) + ")");
    if (CellLook* look = Find(cell)) {
      look->mark = Mark::Read;
    }
  }
  void MarkCellNeutral(Cell cell) override {
    log_.Add("MarkCellNeutral(" + CellName(cell) + ")");
    if (CellLook* look = Find(cell)) {
      look->mark = Mark::None;
    }
  }
  void ClearArrayMarks() override {
    log_.Add("ClearArrayMarks");
    for (CellLook& look : a) {
      look.mark = Mark::None;
    }
  }
  void MarkArrayRead(const IndexSet& indexes) override {
    log_.Add("MarkArrayRead(" + SetText(indexes) + ")");
    MarkArray(indexes, Mark::Read);
  }
  void MarkArrayWritten(const IndexSet& indexes) override {
    log_.Add("MarkArrayWritten(" + SetText(indexes) + ")");
    MarkArray(indexes, Mark::Written);
  }
  void SetArrayCaption(int k, const std::string& text) override {
    log_.Add("SetArrayCaption(" + std::to_string(k) + ",\"" + text + "\")");
    guard.Check(k);
    if (k >= 0 && k < kCells) {
      a[static_cast<std::size_t>(k)].text = text;
    }
  }

  CellLook i;
  std::array<CellLook, kCells> a;
  IndexGuard guard;

 private:
  CellLook* Find(Cell cell) {
    if (cell.IsI()) {
      return &i;
    }
    guard.Check(cell.element);
    if (cell.element < 0 || cell.element >= kCells) {
      return nullptr;
    }
    return &a[static_cast<std::size_t>(cell.element)];
  }
  void MarkArray(const IndexSet& indexes, Mark mark) {
    guard.Check(indexes);
    for (int k = 0; k < kCells; ++k) {
      if (Contains(indexes, k)) {
        a[static_cast<std::size_t>(k)].mark = mark;
      }
    }
  }

  OpLog& log_;
};

// The screen as a text with '\n' between rows, following the rules of the memo it stands
// for: the line count leaves out an empty last row, and adding to a filled last row opens a
// new one (two when the text is empty).
class RecordingScreen : public ScreenView {
 public:
  explicit RecordingScreen(OpLog& log) : log_(log) {}

  void ClearScreen() override {
    log_.Add("ClearScreen");
    text.clear();
  }
  void WriteToScreen(int value) override {
    log_.Add("WriteToScreen(" + std::to_string(value) + ")");
    std::string field = std::to_string(value);
    if (field.size() < 3) {
      field.insert(0, 3 - field.size(), ' ');
    }
    if (!text.empty() && text.back() == '\n') {
      text.insert(text.size() - 1, field);
    } else {
      text += field;
    }
  }
  void EndScreenLine() override {
    log_.Add("EndScreenLine");
    Add("");
    Add("");
  }
  void AddScreenLine(const std::string& line) override {
    log_.Add("AddScreenLine(\"" + line + "\")");
    Add(line);
  }

  // All rows, the open empty last row included.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows(1);
    for (char c : text) {
      if (c == '\n') {
        rows.emplace_back();
      } else {
        rows.back() += c;
      }
    }
    return rows;
  }
  int LineCount() const {
    const auto rows = Rows();
    return static_cast<int>(rows.size()) - (rows.back().empty() ? 1 : 0);
  }

  std::string text;

 private:
  void Add(const std::string& line) {
    if (text.empty() || text.back() == '\n') {
      text += line + '\n';
    } else {
      text += '\n' + line + (line.empty() ? "\n" : "");
    }
  }

  OpLog& log_;
};

class RecordingButtons : public ButtonBar {
 public:
  explicit RecordingButtons(OpLog& log) : log_(log) {}

  void SetButtonEnabled(Button button, bool enabled) override {
    log_.Add(std::string("SetEnabled(") + ButtonName(button) + "," + (enabled ? "true" : "false") +
             ")");
    this->enabled[static_cast<std::size_t>(button)] = enabled;
  }
  bool IsEnabled(Button button) const { return enabled[static_cast<std::size_t>(button)]; }

  // The window defines all five buttons enabled.
  std::array<bool, 5> enabled = {true, true, true, true, true};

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
