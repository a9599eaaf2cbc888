/*
 * Runs the tab page on which a learner types a program or picks a ready one. Create makes just the
 * tab and an empty page; Realize builds the controls from the component table when they are first
 * needed, and until then the program text waits in text_. Layout remembers the dpi, so it may come
 * before or after Realize. controls_ runs parallel to kOwnComponents, with null for rows that get
 * no control, and the other methods rely on that shared index. OnCommand turns notifications into
 * an Action and leaves carrying it out to the caller.
 */
#include "own_program_page.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <iterator>

#include "control_ids.h"
#include "facts.h"
#include "own_page_controls.h"
#include "ready_programs.h"
#include "text.h"

namespace {

// What the list's Enter asks for, beside the combo box's own notifications.
constexpr int kChoose = 0x7F01;

// The high bit says the key is down, as of the message now being handled rather than at this very
// moment.
bool Ctrl() {
  return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

// Subclass procedure of the program box. Its reference data is the handle of the Show button,
// which Ctrl+Enter presses.
LRESULT CALLBACK BoxKeys(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                         DWORD_PTR showButton) {
  switch (message) {
    case WM_GETDLGCODE: {
      LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      // The dialog keyboard code passes the key's message when it asks about one key, and null
      // when it asks in general; both are answered.
      if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
        // Tab leaves the box as it leaves every control; Ctrl+Tab stays to type a tab.
        return Ctrl() ? code | DLGC_WANTTAB | DLGC_WANTMESSAGE
                      : code & ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
      }
      return Ctrl() ? code : code & ~DLGC_WANTTAB;
    }
    case WM_KEYDOWN:
      if (wParam == VK_TAB && Ctrl()) {
        // TRUE lets the typed tab be undone like other typing.
        SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
        return 0;
      }
      if (wParam == VK_RETURN && Ctrl()) {
        const auto button = reinterpret_cast<HWND>(showButton);
        // Posted rather than sent, so the press is handled after this key message has returned.
        // The page's parent code sees the same WM_COMMAND as for a mouse click.
        PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                     reinterpret_cast<LPARAM>(button));
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters Ctrl+Enter and Ctrl+Tab would type besides.
      if ((wParam == L'\n' || wParam == L'\t') && Ctrl()) {
        return 0;
      }
      break;
    default:
      break;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Subclass procedure of the list of ready programs. Enter on a closed list is reported to the page
// as kChoose; on an open list it goes to the combo box, which closes and sends its own
// notification.
LRESULT CALLBACK ListKeys(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
  if (message == WM_GETDLGCODE) {
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN) {
      // Without this flag the dialog keyboard code would take Enter for the default button and the
      // list would never see it.
      return DefSubclassProc(hwnd, message, wParam, lParam) | DLGC_WANTMESSAGE;
    }
  }
  if (message == WM_KEYDOWN && wParam == VK_RETURN &&
      SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0) == FALSE) {
    SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), kChoose),
                 reinterpret_cast<LPARAM>(hwnd));
    return 0;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

// Appends the tab after those already there. The page starts hidden and with no size; Layout
// places it later.
void OwnProgramPage::Create(HINSTANCE instance, HWND form, HWND tabs, const wchar_t* panelClass,
                            void* param) {
  TCITEMW item{};
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<wchar_t*>(controls::kOwnPageTitle);
  TabCtrl_InsertItem(tabs, TabCtrl_GetItemCount(tabs), &item);
  page_ = CreateWindowExW(WS_EX_CONTROLPARENT, panelClass, controls::kOwnPageTitle,
                          WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, form,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kOwnPage)), instance,
                          param);
  instance_ = instance;
}

// Does its work once; later calls return at the guard. Does nothing before Create has made the
// page.
void OwnProgramPage::Realize() {
  if (Realized() || page_ == nullptr) {
    return;
  }
  HINSTANCE instance = instance_;
  const std::size_t count = std::size(controls::kOwnComponents);
  // Filled with nulls first, so a row skipped below leaves a null in its place and the later rows
  // keep their index.
  controls_.assign(count, nullptr);
  for (std::size_t k = 0; k < count; ++k) {
    const controls::OwnComponent& c = controls::kOwnComponents[k];
    // The row at index 3 gets the id kOwnPage + 4; kOwnPage itself is the page's.
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kOwnPage + 1 + k));
    const wchar_t* caption = c.caption != nullptr ? c.caption : L"";
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    HWND made = nullptr;
    switch (c.kind) {
      case controls::OwnKind::Label:
        made = CreateWindowExW(0, WC_STATICW, caption,
                               child | SS_NOPREFIX | (c.wrap ? SS_LEFT : SS_LEFTNOWORDWRAP), 0, 0,
                               0, 0, page_, id, instance, nullptr);
        break;
      case controls::OwnKind::Edit:
        if (c.accessibleName != nullptr) {
          // The system names a text box by the caption before it: the one shown has a colon.
          CreateWindowExW(0, WC_STATICW, c.accessibleName, WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0,
                          page_, nullptr, instance, nullptr);
        }
        made = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                               child | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                                   ES_WANTRETURN | ES_NOHIDESEL | WS_VSCROLL | WS_HSCROLL,
                               0, 0, 0, 0, page_, id, instance, nullptr);
        // Room for the longest text the language takes, and the message of one longer.
        SendMessageW(made, EM_SETLIMITTEXT, 4 * 20000, 0);
        break;
      case controls::OwnKind::List:
        if (c.accessibleName != nullptr) {
          CreateWindowExW(0, WC_STATICW, c.accessibleName, WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0,
                          page_, nullptr, instance, nullptr);
        }
        made = CreateWindowExW(0, WC_COMBOBOXW, L"",
                               child | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 0, 0, 0,
                               page_, id, instance, nullptr);
        for (const lang::ReadyProgram& ready : lang::ReadyPrograms()) {
          SendMessageW(made, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(ready.title).c_str()));
        }
        // A combo box without an edit field takes the keys itself, so the subclass sits on the
        // combo window.
        SetWindowSubclass(made, ListKeys, 0, 0);
        break;
      case controls::OwnKind::Button:
        // A link has no place in a program that runs where it is: the page's own.
        if (std::strcmp(c.name, "bbLink") == 0) {
          continue;
        }
        made = CreateWindowExW(0, WC_BUTTONW, caption, child | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0,
                               0, page_, id, instance, nullptr);
        break;
      case controls::OwnKind::Line:
        continue;  // the link's text box
    }
    controls_[k] = made;
  }
  // Waits until the loop is over because the subclass needs the Show button's handle, whichever
  // row comes first in the table.
  if (HWND box = Box()) {
    SetWindowSubclass(box, BoxKeys, 0, reinterpret_cast<DWORD_PTR>(ShowButton()));
    // From here on the box holds the text, and Text and SetText no longer use text_.
    SetWindowTextW(box, text_.c_str());
    text_.clear();
  }
  LayoutControls();
}

// Place and dpi are stored even when there are no controls yet; Realize then lays them out with
// the stored dpi.
void OwnProgramPage::Layout(const RECT& page, int dpi) {
  place_ = page;
  dpi_ = dpi;
  SetWindowPos(page_, nullptr, page.left, page.top, page.right - page.left, page.bottom - page.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  LayoutControls();
}

void OwnProgramPage::LayoutControls() {
  if (!Realized()) {
    return;
  }
  const int dpi = dpi_;
  // The controls still use the old fonts until each has received WM_SETFONT, so these are kept
  // alive to the end of the method and deleted then.
  std::vector<gdi::Font> retired = std::move(fonts_);
  fonts_.clear();
  const auto scale = [dpi](int pixels) { return MulDiv(pixels, dpi, 96); };
  for (std::size_t k = 0; k < controls_.size(); ++k) {
    HWND control = controls_[k];
    if (control == nullptr) {
      continue;
    }
    const controls::OwnComponent& c = controls::kOwnComponents[k];
    fonts_.push_back(look::MakeFont(c.font.family, c.font.pixels, c.font.bold, dpi));
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.back().get()), FALSE);
    // Edges are scaled, not sizes, so controls that touch at 96 dpi still touch. At 120 dpi an x
    // of 2 with a width of 2 gives 3 to 5, while a width scaled by itself would come out as 3.
    RECT rect{scale(c.rect.x), scale(c.rect.y), scale(c.rect.x + c.rect.width),
              scale(c.rect.y + c.rect.height)};
    // A one-line caption takes the size its text really needs in this font. Wrapped labels and
    // those without a caption keep the defined rectangle.
    if (c.kind == controls::OwnKind::Label && c.caption != nullptr && !c.wrap) {
      const SIZE extent = look::LabelExtent(fonts_.back().get(), c.caption);
      rect.right = rect.left + extent.cx;
      rect.bottom = rect.top + extent.cy;
    }
    if (c.kind == controls::OwnKind::List) {
      // A combo box's height is its list's when dropped; the box itself takes its font's.
      rect.bottom = rect.top + scale(c.rect.height) * 10;
    }
    SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // The tab stops a text box puts in a line: four characters, as in the listing.
  if (HWND box = Box()) {
    // Counted in dialog units, a quarter of the average character width each: 16 / 4 = 4
    // characters. A single value sets the distance for all stops.
    const int stops = 16;
    SendMessageW(box, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stops));
  }
}

// Null before Realize, for an unknown name and for a row that was given no control, so callers
// have to be ready for it.
HWND OwnProgramPage::Control(const char* name) const {
  for (std::size_t k = 0; k < controls_.size(); ++k) {
    if (std::strcmp(controls::kOwnComponents[k].name, name) == 0) {
      return controls_[k];
    }
  }
  return nullptr;
}

bool OwnProgramPage::Owns(HWND control) const {
  for (HWND c : controls_) {
    // The null test matters because skipped rows are stored as null; without it a null handle
    // would count as owned.
    if (c != nullptr && c == control) {
      return true;
    }
  }
  return false;
}

// Tells the caller what the user asked for. The one thing changed here is applied_, which typing
// in the box resets.
OwnProgramPage::Action OwnProgramPage::OnCommand(HWND control, int code) {
  if (control == ShowButton() && code == BN_CLICKED) {
    return Action::Show;
  }
  if (control == SampleButton() && code == BN_CLICKED) {
    return Action::Sample;
  }
  if (control == List()) {
    // A choice counts when the list closes on it, or by Enter: not while the arrows pass
    // over the titles of a closed list, which would replace the box at every key.
    if ((code == CBN_CLOSEUP && Chosen() >= 0 && Chosen() != applied_) || code == kChoose) {
      // With applied_ at 2, closing the list on 2 does nothing and closing it on 4 gives Ready.
      // Enter on 2 gives Ready again, since kChoose does not look at applied_.
      return Chosen() >= 0 ? Action::Ready : Action::None;
    }
    return Action::None;
  }
  if (control == Box() && code == EN_CHANGE) {
    applied_ = -1;  // typed into: choosing the same program again puts it back
  }
  return Action::None;
}

int OwnProgramPage::Chosen() const {
  if (List() == nullptr) {
    return -1;
  }
  // With nothing selected the message returns CB_ERR, which is -1, the same answer as for a list
  // not yet made.
  return static_cast<int>(SendMessageW(List(), CB_GETCURSEL, 0, 0));
}

std::wstring OwnProgramPage::Text() const {
  HWND box = Box();
  if (box == nullptr) {
    return text_;
  }
  const auto length = GetWindowTextLengthW(box);
  // One character more than the length, for the terminator GetWindowTextW writes; the resize takes
  // it off again. A text of 5 uses a buffer of 6.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(box, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

void OwnProgramPage::SetText(const std::wstring& text) {
  if (HWND box = Box()) {
    // A multi-line box sends no EN_CHANGE for text set this way, so applied_ is not reset as it is
    // by typing.
    SetWindowTextW(box, text.c_str());
  } else {
    text_ = text;
  }
}

// Puts the message under the box and the caret at the place meant. Line and column count from 1;
// the controls are made first if need be.
void OwnProgramPage::ShowError(const std::wstring& message, int line, int column) {
  Realize();
  SetWindowTextW(Message(), message.c_str());
  HWND box = Box();
  const std::wstring text = Text();
  // The box does not wrap, so its lines are the lines of the text. A line past the end gives -1,
  // and the caret then goes to the end of the text.
  LRESULT start = SendMessageW(box, EM_LINEINDEX, static_cast<WPARAM>(line > 0 ? line - 1 : 0), 0);
  std::size_t at = start < 0 ? text.size() : static_cast<std::size_t>(start);
  for (int k = 1; k < column && at < text.size() && text[at] != L'\r' && text[at] != L'\n'; ++k) {
    // A surrogate pair counts as one column but two units. On a line starting at 10 whose first
    // character is a pair, column 3 is at 10 + 2 + 1 = 13. The loop stops at the line's end if the
    // column lies beyond it.
    at += IS_HIGH_SURROGATE(text[at]) && at + 1 < text.size() && IS_LOW_SURROGATE(text[at + 1]) ? 2
                                                                                                : 1;
  }
  SetFocus(box);
  SendMessageW(box, EM_SETSEL, at, at);
  // Setting the selection does not scroll, so a place out of view has to be brought in separately.
  SendMessageW(box, EM_SCROLLCARET, 0, 0);
}

void OwnProgramPage::ClearError() {
  SetWindowTextW(Message(), L"");
}

// Null means the page has no colours for this control and the caller should use the default
// handling. A brush returned belongs to brushes and must not be deleted.
HBRUSH OwnProgramPage::Colours(HWND control, HDC dc, look::Brushes& brushes) const {
  const auto at = std::find(controls_.begin(), controls_.end(), control);
  // Skipped rows are null in controls_, so the search could find a null handle; it is turned away
  // here.
  if (control == nullptr || at == controls_.end()) {
    return nullptr;
  }
  const controls::OwnComponent& c =
      controls::kOwnComponents[static_cast<std::size_t>(at - controls_.begin())];
  if (c.kind != controls::OwnKind::Label) {
    return nullptr;  // the box, the list and the buttons keep the system's colours
  }
  using demo::high_contrast::State;
  if (brushes.HighContrast()) {
    // In high contrast all labels look alike, the message included, and the colour from the table
    // is not used.
    const auto& look = demo::high_contrast::LookOf(State::Caption);
    SetTextColor(dc, look::ToColorRef(look.text));
    SetBkColor(dc, look::ToColorRef(look.background));
    return brushes.Of(look::ToColorRef(look.background));
  }
  if (control == Message()) {
    // If the table gives the message no colour, it takes the system's window text colour.
    SetTextColor(dc, look::ToColorRef(c.foreground).value_or(GetSysColor(COLOR_WINDOWTEXT)));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return brushes.Of(GetSysColor(COLOR_BTNFACE));
  }
  return nullptr;
}
