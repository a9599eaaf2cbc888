#pragma once

// Says the words of a press or tick to a screen reader as a UI Automation notification,
// which NVDA and Narrator speak. UiaRaiseNotificationEvent is there from Windows 10 1709;
// it is looked up when the program starts, so the program still runs where it is missing,
// only silently.

#include <windows.h>

#include <string>

class Notifier {
 public:
  Notifier();
  ~Notifier();
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  // Whether the system can raise the notification at all.
  bool Available() const { return raise_ != nullptr && hostProvider_ != nullptr; }
  // Raised on the window; a newer notification replaces one not yet spoken.
  void Say(HWND window, const std::wstring& words);

 private:
  using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IUnknown**);
  using RaiseNotificationEvent = HRESULT(WINAPI*)(IUnknown*, int, int, BSTR, BSTR);
  HMODULE library_ = nullptr;
  HostProviderFromHwnd hostProvider_ = nullptr;
  RaiseNotificationEvent raise_ = nullptr;
};
