#pragma once

// The code listing: one row per line of the sample program, a static control on the code
// panel, and its right-justified line number in the gutter beside it. A row's colours (the
// yellow current line, the blue active block) are painted from the core's scene, so the
// listing keeps no copy of its marks.

#include <windows.h>

#include <vector>

#include "look.h"
#include "scene.h"

class CodeListing {
 public:
  // Creates the rows, once, before the window is shown; they stack in source order.
  void BuildListing(HINSTANCE instance, HWND codePanel, HWND numberPanel);
  // Rows one text line of this font high, from the top of their panels.
  void Place(HFONT codeFont);
  // Repaints the rows whose current-line or active-block mark changed.
  void Show(const demo::Scene& before, const demo::Scene& after);
  // The colours of a row or line number (WM_CTLCOLORSTATIC); nullptr for another control.
  HBRUSH Colours(HWND control, HDC dc, const demo::Scene& scene, look::Brushes& brushes) const;

  int Lines() const { return static_cast<int>(rows_.size()); }
  HWND Row(int line) const { return rows_.at(static_cast<std::size_t>(line - 1)); }
  const std::vector<HWND>& Rows() const { return rows_; }

 private:
  std::vector<HWND> rows_;     // the code-line labels, line 1 first
  std::vector<HWND> numbers_;  // the line-number labels
};
