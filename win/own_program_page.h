#pragma once

// The third tab, «Своя программа»: the box the learner types a program in (the sample's text
// at first), the ready programs, «Показать» and «Пример», and the message under the box where
// a text goes wrong. Its controls are the system's, made from the table ui/form_reader.py
// writes from ui/own_program_page.ui (own_page_controls.h); the link of the web page has no
// place here. The window decides what a press does; this room makes the controls, lays them
// out, reads and fills the box and puts the caret where an error stands.
//
// Keys in the box: Tab moves on, as everywhere in the window; Ctrl+Tab types a tab; Ctrl+Enter
// is «Показать».

#include <windows.h>

#include <string>
#include <vector>

#include "gdi.h"
#include "look.h"

class OwnProgramPage {
 public:
  enum class Action { None, Show, Sample, Ready };

  // The page as a panel of the window's (panelClass, made with param) and its tab after the
  // others. Its controls wait for Realize: a learner who never opens the tab pays nothing
  // for them at start-up.
  void Create(HINSTANCE instance, HWND form, HWND tabs, const wchar_t* panelClass, void* param);
  // The controls on the page, made once, when the tab is first shown.
  void Realize();
  bool Realized() const { return !controls_.empty(); }
  // At the window's dpi, the page where the others stand (in the window's client area).
  void Layout(const RECT& page, int dpi);

  HWND Page() const { return page_; }
  HWND Box() const { return Control("ProgramEdit"); }
  HWND List() const { return Control("ReadyList"); }
  HWND ShowButton() const { return Control("bbShow"); }
  HWND SampleButton() const { return Control("bbSample"); }
  HWND Message() const { return Control("ErrorText"); }
  HWND Control(const char* name) const;
  bool Owns(HWND control) const;

  // What a command of one of its controls asks for.
  Action OnCommand(HWND control, int code);
  // The ready program chosen in the list, or -1.
  int Chosen() const;
  // The ready program the box now holds as it was put there.
  void Applied(int ready) { applied_ = ready; }

  // The box's text, line breaks as the box keeps them (CR LF).
  std::wstring Text() const;
  void SetText(const std::wstring& text);
  // The message under the box, and the caret at the line and column (in characters, as the
  // language counts them: a character beyond the 16-bit range is two units of the box's).
  void ShowError(const std::wstring& message, int line, int column);
  void ClearError();

  // The colours of its captions (WM_CTLCOLORSTATIC); nullptr for the system's own.
  HBRUSH Colours(HWND control, HDC dc, look::Brushes& brushes) const;

 private:
  void LayoutControls();

  HINSTANCE instance_ = nullptr;
  HWND page_ = nullptr;
  RECT place_{};
  int dpi_ = 96;
  std::wstring text_;           // the box's text while it is not made yet
  std::vector<HWND> controls_;  // one per row of the page's table, or null where left out
  std::vector<gdi::Font> fonts_;
  int applied_ = -1;
};
