#pragma once

// The system DLLs the window can start without, loaded the first time they are needed rather
// than imported: ole32, oleacc and oleaut32, which only a screen reader's objects use (a
// reader's first WM_GETOBJECT, the first step said while one listens), and uxtheme, which the
// buttons draw with. A window nobody reads with a screen reader so starts as a bare window does.
// A DLL that cannot be loaded leaves the window without what it gives, never broken: no objects
// of our own for readers (the system's stand in), buttons drawn in the classic style.
//
// Everything runs on the window's one thread; the DLLs, once loaded, stay for the process.

#include <windows.h>
// After windows.h.
#include <oleacc.h>
#include <uxtheme.h>

namespace deferred {

// What the accessible objects call of COM, MSAA and OLE Automation.
struct Com {
  decltype(&::CoInitializeEx) CoInitializeEx = nullptr;
  decltype(&::CoUninitialize) CoUninitialize = nullptr;
  decltype(&::CoCreateInstance) CoCreateInstance = nullptr;
  decltype(&::CoDisconnectObject) CoDisconnectObject = nullptr;
  decltype(&::LresultFromObject) LresultFromObject = nullptr;
  decltype(&::AccessibleObjectFromWindow) AccessibleObjectFromWindow = nullptr;
  decltype(&::SysAllocString) SysAllocString = nullptr;
  decltype(&::VariantInit) VariantInit = nullptr;
};

// ole32, oleacc and oleaut32, loaded on the first call; nullptr, then and on every later
// call, if one of them or one of the functions is missing.
const Com* LoadCom();
// What LoadCom gave, for the code that only runs once it has: the accessible objects.
const Com& com();

// What the buttons draw with of the visual style.
struct Theme {
  decltype(&::OpenThemeData) OpenThemeData = nullptr;
  decltype(&::CloseThemeData) CloseThemeData = nullptr;
  decltype(&::DrawThemeBackground) DrawThemeBackground = nullptr;
  decltype(&::GetThemeBackgroundContentRect) GetThemeBackgroundContentRect = nullptr;
};

// uxtheme, loaded on the first call; nullptr as LoadCom.
const Theme* LoadTheme();

}  // namespace deferred
