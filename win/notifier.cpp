/*
 * Looks up two UI Automation functions at construction and calls them in Say, which does nothing
 * if either is missing. The library stays loaded until destruction because the function pointers
 * point into it.
 */
#include "notifier.h"

namespace {
// The values of NotificationKind_ActionCompleted and NotificationProcessing_MostRecent.
constexpr int kActionCompleted = 2;
constexpr int kMostRecent = 3;
}  // namespace

Notifier::Notifier() {
  library_ = LoadLibraryExW(L"uiautomationcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library_ == nullptr) {
    return;
  }
  // Through void*, as GetProcAddress gives every function the one type.
  hostProvider_ = reinterpret_cast<HostProviderFromHwnd>(
      reinterpret_cast<void*>(GetProcAddress(library_, "UiaHostProviderFromHwnd")));
  raise_ = reinterpret_cast<RaiseNotificationEvent>(
      reinterpret_cast<void*>(GetProcAddress(library_, "UiaRaiseNotificationEvent")));
}

Notifier::~Notifier() {
  if (library_ != nullptr) {
    FreeLibrary(library_);
  }
}

void Notifier::Say(HWND window, const std::wstring& words) {
  if (!Available() || words.empty()) {
    return;
  }
  IUnknown* provider = nullptr;
  if (FAILED(hostProvider_(window, &provider)) || provider == nullptr) {
    return;
  }
  // Both strings remain ours after the call and are freed here, as is the provider reference that
  // hostProvider_ handed out.
  BSTR text = SysAllocString(words.c_str());
  BSTR activity = SysAllocString(L"array-loops.step");
  raise_(provider, kActionCompleted, kMostRecent, text, activity);
  SysFreeString(activity);
  SysFreeString(text);
  provider->Release();
}
