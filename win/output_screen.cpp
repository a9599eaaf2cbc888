/*
 * Updates the text box by the smallest single replacement between two scenes, and subclasses text
 * boxes to let Tab through. Show compares against the text of the scene before, not the box
 * itself, so the box must already hold that text.
 */
#include "output_screen.h"

#include <commctrl.h>

#include <algorithm>

#include "text.h"

namespace {

LRESULT CALLBACK TabChangesFocus(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
  if (message == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    // lParam is null when the query is not about a particular key. Other keys keep
    // DLGC_WANTALLKEYS.
    if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
      code &= ~DLGC_WANTALLKEYS;
    }
    return code & ~DLGC_WANTTAB;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

std::wstring ScreenText(const demo::Scene& scene) {
  std::wstring rows;
  for (std::size_t k = 0; k < scene.screen.size(); ++k) {
    rows += (k > 0 ? L"\r\n" : L"") + Wide(scene.screen[k]);
  }
  return rows;
}

void TabMovesFocus(HWND textBox) {
  SetWindowSubclass(textBox, TabChangesFocus, 0, 0);
}

void OutputScreen::Show(const demo::Scene& before, const demo::Scene& after) {
  if (before.screen == after.screen || mOut_ == nullptr) {
    return;
  }
  const std::wstring shown = ScreenText(before), wanted = ScreenText(after);
  const std::size_t common = std::min(shown.size(), wanted.size());
  std::size_t head = 0;
  while (head < common && shown[head] == wanted[head]) {
    ++head;
  }
  std::size_t tail = 0;
  // Stopping at common - head keeps head and tail from overlapping: from "11" to "111" head is 2
  // and tail 0, so one "1" is inserted at 2.
  while (tail < common - head &&
         shown[shown.size() - 1 - tail] == wanted[wanted.size() - 1 - tail]) {
    ++tail;
  }
  const std::wstring replacement = wanted.substr(head, wanted.size() - tail - head);
  SendMessageW(mOut_, EM_SETSEL, head, shown.size() - tail);
  SendMessageW(mOut_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(replacement.c_str()));
}
