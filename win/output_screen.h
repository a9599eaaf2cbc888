#pragma once

// The output screen: the read-only text box mOut showing the screen's rows, and the Tab key
// of the window's text boxes.

#include <windows.h>

#include <string>

#include "scene.h"

class OutputScreen {
 public:
  void Bind(HWND mOut) { mOut_ = mOut; }
  // Replaces only the part of the text that differs, so a screen reader that reads the box
  // hears the value just written, not the whole screen; the caret at its end keeps the
  // newest row in view.
  void Show(const demo::Scene& before, const demo::Scene& after);
  HWND Handle() const { return mOut_; }

 private:
  HWND mOut_ = nullptr;
};

// The screen's rows as the text box holds them, CR LF between rows.
std::wstring ScreenText(const demo::Scene& scene);

// A multi-line text box keeps Tab for itself; in this window Tab moves the focus on from it,
// as it does everywhere else.
void TabMovesFocus(HWND textBox);
