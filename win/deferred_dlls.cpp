#include "deferred_dlls.h"

#include <string>

namespace deferred {

namespace {

// From the system folder only, so a DLL of the same name laid beside the program is never
// taken for it.
HMODULE SystemDll(const wchar_t* name) {
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(path.data(), MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    return nullptr;
  }
  path.resize(length);
  path += L'\\';
  path += name;
  return LoadLibraryW(path.c_str());
}

template <typename Function>
bool Take(HMODULE dll, const char* name, Function& slot) {
  // By way of void*: the export has the type its header declares, not GetProcAddress's.
  slot = dll != nullptr
             ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(dll, name)))
             : nullptr;
  return slot != nullptr;
}

}  // namespace

const Com* LoadCom() {
  // Tried once: a DLL that is missing now is missing for the rest of the run. What did load
  // stays loaded; nothing of it is called.
  static const Com* const loaded = []() -> const Com* {
    static Com got;
    HMODULE ole32 = SystemDll(L"ole32.dll");
    HMODULE oleacc = SystemDll(L"oleacc.dll");
    HMODULE oleaut32 = SystemDll(L"oleaut32.dll");
    const bool all = Take(ole32, "CoInitializeEx", got.CoInitializeEx) &&
                     Take(ole32, "CoUninitialize", got.CoUninitialize) &&
                     Take(ole32, "CoCreateInstance", got.CoCreateInstance) &&
                     Take(ole32, "CoDisconnectObject", got.CoDisconnectObject) &&
                     Take(oleacc, "LresultFromObject", got.LresultFromObject) &&
                     Take(oleacc, "AccessibleObjectFromWindow", got.AccessibleObjectFromWindow) &&
                     Take(oleaut32, "SysAllocString", got.SysAllocString) &&
                     Take(oleaut32, "VariantInit", got.VariantInit);
    return all ? &got : nullptr;
  }();
  return loaded;
}

const Com& com() {
  return *LoadCom();
}

const Theme* LoadTheme() {
  static const Theme* const loaded = []() -> const Theme* {
    static Theme got;
    HMODULE uxtheme = SystemDll(L"uxtheme.dll");
    const bool all =
        Take(uxtheme, "OpenThemeData", got.OpenThemeData) &&
        Take(uxtheme, "CloseThemeData", got.CloseThemeData) &&
        Take(uxtheme, "DrawThemeBackground", got.DrawThemeBackground) &&
        Take(uxtheme, "GetThemeBackgroundContentRect", got.GetThemeBackgroundContentRect);
    return all ? &got : nullptr;
  }();
  return loaded;
}

}  // namespace deferred
