#pragma once

// The code listing: one row per line of the program shown (the sample's, or a learner's), a
// static control on the code panel, and its right-justified line number in the gutter beside
// it. A row's colours (the yellow current line, the blue active block) are painted from the
// core's scene, so the listing keeps no copy of its marks. A program longer than the panel
// scrolls so that its current line stays in view.

#include <windows.h>

#include <memory>
#include <vector>

#include "look.h"
#include "scene.h"

class CodeListing {
 public:
  // Creates the rows of the scene's program, once, before the window is shown; they stack in
  // source order.
  void BuildListing(HINSTANCE instance, HWND codePanel, HWND numberPanel, const demo::Scene& scene);
  // Rows one text line of this font high, from the top of their panels, or from the first
  // line in view.
  void Place(HFONT codeFont);
  // Repaints the rows whose current-line or active-block mark changed; a scene of another
  // program gets rows of its own (true then: the rows are new windows).
  bool Show(const demo::Scene& before, const demo::Scene& after);
  // The colours of a row or line number (WM_CTLCOLORSTATIC); nullptr for another control.
  HBRUSH Colours(HWND control, HDC dc, const demo::Scene& scene, look::Brushes& brushes) const;

  int Lines() const { return static_cast<int>(rows_.size()); }
  HWND Row(int line) const { return rows_.at(static_cast<std::size_t>(line - 1)); }
  const std::vector<HWND>& Rows() const { return rows_; }
  // The first line in view, 1 unless the program is longer than the panel.
  int FirstInView() const { return first_; }
  int LinesInView() const;

 private:
  void Make(const demo::Scene& scene);
  // Scrolls so the line stands in view, with a line or two of what follows where there is room.
  bool KeepInView(int line);

  HINSTANCE instance_ = nullptr;
  HWND codePanel_ = nullptr, numberPanel_ = nullptr;
  HFONT font_ = nullptr;
  int rowHeight_ = 1;
  int first_ = 1;
  std::shared_ptr<const demo::OwnProgram> program_;  // whose rows these are; null: the sample
  std::vector<HWND> rows_;                           // the code-line labels, line 1 first
  std::vector<HWND> numbers_;                        // the line-number labels
};
