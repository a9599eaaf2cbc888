#pragma once

// The web page's views, button bar and step timer: the same interfaces as the Qt window's,
// each a few DOM calls. They keep what they show, so every change writes the page once and
// the accessible names (the words a screen reader speaks) follow the look at once.

#include <array>
#include <string>

#include "interfaces.h"
#include "narration.h"
#include "screen_text.h"
#include "sets.h"

namespace page {

// The rows of #CodePanel, one per program line, as the page's markup holds them.
class Listing : public demo::ListingView {
 public:
  // Takes over the rows with the marks they show.
  Listing();

  void SelectLine(int line) override;
  void MarkCodeLines(const demo::LineSet& lines) override;

 private:
  void Show(int line);

  int current_ = 0;
  demo::LineSet active_;
};

// The cells #z_i and #za0 ... #za10: a caption and a mark each.
class Cells : public demo::CellsView {
 public:
  // Takes over the cells with the captions and marks they show.
  Cells();

  void ShowCell(demo::Cell cell, const std::string& text, bool markWritten) override;
  void MarkCellRead(demo::Cell cell) override;
  void MarkCellNeutral(demo::Cell cell) override;
  void ClearArrayMarks() override;
  void MarkArrayRead(const demo::IndexSet& indexes) override;
  void MarkArrayWritten(const demo::IndexSet& indexes) override;
  void SetArrayCaption(int k, const std::string& text) override;

 private:
  static constexpr int kCells = 12;  // i, then A[0..10]
  struct Shown {
    std::string text;
    demo::Mark mark = demo::Mark::None;
  };

  void Set(demo::Cell cell, const std::string* text, const demo::Mark* mark);
  void Show(demo::Cell cell, bool text, bool mark);
  void MarkArray(const demo::IndexSet& indexes, demo::Mark mark);

  std::array<Shown, kCells> shown_{};
};

// The screen #mOut over the shared text model.
class Screen : public demo::ScreenView {
 public:
  void ClearScreen() override;
  void WriteToScreen(int value) override;
  void EndScreenLine() override;
  void AddScreenLine(const std::string& text) override;

 private:
  void Show();

  ScreenText text_;
};

// The five buttons. A button disabled while it has the keyboard focus hands the focus on,
// once the handler has set every button: to Start when the run has ended, otherwise to the
// next one that can be pressed.
class Buttons : public demo::ButtonBar {
 public:
  // Takes over the buttons enabled or disabled as the markup has them.
  Buttons();
  void SetButtonEnabled(demo::Button button, bool enabled) override;
  void HandOnFocus();

 private:
  static constexpr int kButtons = 5;
  std::array<bool, kButtons> enabled_{};
  int orphan_ = -1;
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
