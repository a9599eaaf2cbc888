// The floor of the Windows program's start-up: a window of the same size with the same
// controls and texts, made from the same component table, and nothing else: no core, no
// pictures, no accessible objects of its own, no step timer. What any Win32 window showing
// this program's parts must pay.

#include <windows.h>
// After windows.h.
#include <commctrl.h>

#include <iterator>
#include <string>
#include <vector>

#include "facts.h"
#include "form1_controls.h"
#include "sample_program.h"
#include "text.h"

namespace {

// The main window, pages, panels and cells all share this procedure, and each gets its own
// WM_DESTROY. The parent test lets only the top-level window end the message loop.
LRESULT CALLBACK Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && GetParent(hwnd) == nullptr) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The negative height asks for the character height rather than the cell height, so 11 pixels
// becomes -11. Each call makes a new font, and a control given one does not own it, so the handle
// must outlive that use.
HFONT Font(const controls::Font& font) {
  return CreateFontW(-font.pixels, 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH, font.family);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  const INITCOMMONCONTROLSEX common{sizeof common, ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&common);
  WNDCLASSEXW plain{};
  plain.cbSize = sizeof plain;
  plain.lpfnWndProc = Plain;
  plain.hInstance = instance;
  plain.lpszClassName = L"BareWindow";
  plain.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour can stand in for a brush only as its index plus one.
  plain.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  RegisterClassExW(&plain);
  // The constants give the client area. The call grows the rectangle by frame and caption, which
  // can make left and top negative, hence the subtractions below. Its styles must match those
  // passed to CreateWindowExW.
  RECT outer{0, 0, demo::kWindowWidth, demo::kWindowHeight};
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  AdjustWindowRectEx(&outer, style, FALSE, WS_EX_CONTROLPARENT);
  HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, L"BareWindow", controls::kWindowTitle, style,
                                CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                                outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
  // Handles stand at the same index as their table rows. A child looks up its parent here, so the
  // table must list parents before their children; a negative parent means the main window.
  std::vector<HWND> made(std::size(controls::kComponents));
  for (std::size_t k = 0; k < made.size(); ++k) {
    const controls::Component& c = controls::kComponents[k];
    HWND parent = c.parent < 0 ? window : made[static_cast<std::size_t>(c.parent)];
    RECT rect{c.rect.x, c.rect.y, c.rect.x + c.rect.width, c.rect.y + c.rect.height};
    const wchar_t* caption = c.caption != nullptr ? c.caption : L"";
    const wchar_t* kind = L"BareWindow";
    DWORD controlStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    switch (c.kind) {
      case controls::Kind::Tabs:
        kind = WC_TABCONTROLW;
        controlStyle |= WS_TABSTOP;
        break;
      // A page is two things: a tab label, appended at the current item count, and a window of its
      // own. The label needs the tab control as parent, so it goes in before parent is switched to
      // the main window.
      case controls::Kind::Page: {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(caption);
        TabCtrl_InsertItem(parent, TabCtrl_GetItemCount(parent), &item);
        parent = window;
        // Pages beyond index 1 start hidden, so they don't cover the first one.
        if (k > 1) {
          controlStyle &= ~WS_VISIBLE;
        }
        // The page now hangs on the main window, so its rectangle is shifted by the origin of
        // component 0 to land inside the tab control.
        OffsetRect(&rect, controls::kComponents[0].rect.x, controls::kComponents[0].rect.y);
        break;
      }
      case controls::Kind::Panel:
      case controls::Kind::Cell:
        caption = c.kind == controls::Kind::Cell ? L"?!" : caption;
        break;
      case controls::Kind::Label:
        kind = WC_STATICW;
        // Without this an ampersand in the text would be taken as a shortcut mark.
        controlStyle |= SS_NOPREFIX;
        break;
      case controls::Kind::Button:
        kind = WC_BUTTONW;
        controlStyle |= WS_TABSTOP;
        break;
      case controls::Kind::Screen:
        kind = WC_EDITW;
        controlStyle |= WS_TABSTOP | ES_MULTILINE | ES_READONLY | WS_VSCROLL;
        break;
    }
    made[k] =
        CreateWindowExW(0, kind, caption, controlStyle, rect.left, rect.top, rect.right - rect.left,
                        rect.bottom - rect.top, parent, nullptr, instance, nullptr);
    SendMessageW(made[k], WM_SETFONT, reinterpret_cast<WPARAM>(Font(c.font)), FALSE);
  }
  // The listing's rows and line numbers.
  HWND code = nullptr, numbers = nullptr;
  // Both names must be in the table: the rows below are WS_CHILD windows, which cannot be created
  // without a parent.
  for (std::size_t k = 0; k < made.size(); ++k) {
    const std::string name = controls::kComponents[k].name;
    code = name == "CodePanel" ? made[k] : code;
    numbers = name == "NPanel" ? made[k] : numbers;
  }
  // One font serves all rows and numbers.
  const HFONT codeFont = Font({controls::kWindowFont.family, demo::kCodePixels, true});
  int line = 0;
  for (const std::string_view text : demo::kProgramLines) {
    for (HWND parent : {code, numbers}) {
      // The third line has line = 2: its number reads 3 and both its windows start at y = 58.
      const std::wstring caption = parent == code ? Wide(text) : std::to_wstring(line + 1);
      HWND row = CreateWindowExW(0, WC_STATICW, caption.c_str(),
                                 WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, line * 29,
                                 parent == code ? 340 : 30, 29, parent, nullptr, instance, nullptr);
      SendMessageW(row, WM_SETFONT, reinterpret_cast<WPARAM>(codeFont), FALSE);
    }
    ++line;
  }
  ShowWindow(window, show);
  // Paints at once, before the message loop starts.
  UpdateWindow(window);
  MSG message;
  // Zero means WM_QUIT and -1 an error; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Handles Tab and other dialog keys. A message it has processed must not be dispatched again.
    if (!IsDialogMessageW(window, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
  return 0;
}
