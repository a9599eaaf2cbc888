#pragma once

// The names a screen reader gives the listing's rows, the cells and the text boxes, the same
// words the other front ends give them (demo::RowSpeech, demo::CellSpeech), and the window's
// description (demo::kOverview). The controls keep
// their own MSAA and UI Automation support; Dynamic Annotation (IAccPropServices) only
// replaces their names. Where it is not to be had, they keep the names of their texts.

#include <oleacc.h>
#include <windows.h>

#include <string>

class AccessibleNames {
 public:
  AccessibleNames();
  ~AccessibleNames();
  AccessibleNames(const AccessibleNames&) = delete;
  AccessibleNames& operator=(const AccessibleNames&) = delete;

  // Whether the system took the names (Wine has the object but not the annotations).
  bool Available() const { return services_ != nullptr && taken_; }
  void Name(HWND control, const std::wstring& name);
  void Describe(HWND control, const std::wstring& description);

 private:
  void Set(HWND control, const MSAAPROPID& property, const std::wstring& text);

  IAccPropServices* services_ = nullptr;
  bool comStarted_ = false;
  bool taken_ = true;
};
