/*
 * Gives the rows a window class copied from the system's static control, with a procedure of its
 * own in front. That procedure passes accessibility requests to the owner stored on the row, and
 * whatever the owner does not answer goes on to the static control's procedure.
 */
#include "a11y_listing.h"

#include "accessibility.h"
#include "own_program.h"
#include "text.h"
#include "words.h"

namespace a11y {

namespace {

constexpr wchar_t kRowClass[] = L"ArrayLoopsRow";
WNDPROC gStaticProc = nullptr;

LRESULT CALLBACK RowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETOBJECT) {
    LRESULT result = 0;
    auto* owner = reinterpret_cast<Accessibility*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // A request can come before BindRow has run; the owner is then null and the static control
    // answers.
    if (owner != nullptr && owner->Answer(hwnd, wParam, lParam, result)) {
      return result;
    }
  }
  return CallWindowProcW(gStaticProc, hwnd, message, wParam, lParam);
}

}  // namespace

const wchar_t* RowClass(HINSTANCE instance) {
  WNDCLASSEXW rowClass{};
  rowClass.cbSize = sizeof rowClass;
  // Only the first call registers the class; later ones find it and just return the name.
  if (!GetClassInfoExW(instance, kRowClass, &rowClass)) {
    WNDCLASSEXW staticClass{};
    staticClass.cbSize = sizeof staticClass;
    GetClassInfoExW(nullptr, L"Static", &staticClass);
    gStaticProc = staticClass.lpfnWndProc;
    rowClass = staticClass;
    rowClass.cbSize = sizeof rowClass;
    rowClass.hInstance = instance;
    rowClass.lpszClassName = kRowClass;
    rowClass.lpfnWndProc = RowProc;
    // The static control keeps nothing in GWLP_USERDATA; the owner's pointer goes there.
    RegisterClassExW(&rowClass);
  }
  return kRowClass;
}

void BindRow(HWND row, Accessibility* owner) {
  SetWindowLongPtrW(row, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
}

std::wstring Row::Words(int line, const demo::Scene& scene) {
  if (line < 1 || line > demo::LineCount(scene)) {
    return {};  // a row of a program no longer shown
  }
  return Wide(demo::RowSpeechOf(scene, line));
}

}  // namespace a11y
