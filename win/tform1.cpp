#include "tform1.h"

#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <optional>
#include <string_view>

#include "control_ids.h"
#include "facts.h"
#include "form1_controls.h"
#include "own_program.h"
#include "ready_programs.h"
#include "sample_program.h"
#include "words.h"
#include "work_area.h"

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kPanelClass[] = L"ArrayLoopsPanel";

// Windows 10's DPI functions, looked up so that the program also starts where they are
// missing; there the desktop's one dpi holds for every monitor.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
template <typename Fn>
Fn User32(const char* name) {
  return reinterpret_cast<Fn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

int WindowDpi(HWND hwnd) {
  static const auto forWindow = User32<GetDpiForWindowFn>("GetDpiForWindow");
  if (forWindow != nullptr && hwnd != nullptr) {
    return static_cast<int>(forWindow(hwnd));
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;

RECT OuterRect(int width, int height, int dpi) {
  static const auto adjust = User32<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  RECT rect{0, 0, width, height};
  if (adjust != nullptr) {
    adjust(&rect, kFormStyle, FALSE, kFormExStyle, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&rect, kFormStyle, FALSE, kFormExStyle);
  }
  return rect;
}

// The rect of a component at 96 dpi.
RECT DefinedRect(const controls::Component& c) {
  return RECT{c.rect.x, c.rect.y, c.rect.x + c.rect.width, c.rect.y + c.rect.height};
}

}  // namespace

TForm1::TForm1(HINSTANCE instance) : instance_(instance), Timer1_([this] { Timer1Timer(); }) {
  core_ = std::make_unique<demo::Demonstration>(*this, Timer1_);
}

TForm1::~TForm1() {
  Timer1_.SetEnabled(false);
  if (hwnd_ != nullptr) {
    DestroyWindow(hwnd_);
  }
}

bool TForm1::Create() {
  // The tab control and the themed buttons of the common controls, version 6 (manifest).
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                      ICC_TAB_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW formClass{};
  formClass.cbSize = sizeof formClass;
  formClass.lpfnWndProc = FormProc;
  formClass.hInstance = instance_;
  formClass.lpszClassName = kFormClass;
  formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  formClass.hIcon = static_cast<HICON>(
      LoadImageW(instance_, L"IDI_APP_ICON", IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
  formClass.hIconSm = static_cast<HICON>(LoadImageW(instance_, L"IDI_APP_ICON", IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON),
                                                    GetSystemMetrics(SM_CYSMICON), LR_SHARED));
  RegisterClassExW(&formClass);

  WNDCLASSEXW panelClass{};
  panelClass.cbSize = sizeof panelClass;
  panelClass.lpfnWndProc = PanelProc;
  panelClass.hInstance = instance_;
  panelClass.lpszClassName = kPanelClass;
  panelClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassExW(&panelClass);

  const RECT outer = OuterRect(demo::kWindowWidth, demo::kWindowHeight, WindowDpi(nullptr));
  hwnd_ = CreateWindowExW(kFormExStyle, kFormClass, controls::kWindowTitle, kFormStyle,
                          CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                          outer.bottom - outer.top, nullptr, nullptr, instance_, this);
  if (hwnd_ == nullptr) {
    return false;
  }
  // The window's own dpi is known once it exists; its client area scales with it, and down
  // from it on a screen too small for the window, which then stands centred on the work area.
  const int dpi = WindowDpi(hwnd_);
  const WindowPlace place = PlaceOnWorkArea(MonitorFromWindow(hwnd_, MONITOR_DEFAULTTOPRIMARY), dpi,
                                            OuterRect(0, 0, dpi));
  dpi_ = place.dpi;
  SetWindowPos(hwnd_, nullptr, place.outer.left, place.outer.top,
               place.outer.right - place.outer.left, place.outer.bottom - place.outer.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
  CreateComponents();
  FormCreate();
  Layout();
  // The learner's first key press starts a run.
  focusOnLeave_ = buttons_.Button(demo::Button::Start);
  return true;
}

void TForm1::CreateComponents() {
  const std::size_t count = std::size(controls::kComponents);
  windows_.assign(count, nullptr);
  fonts_.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    const controls::Component& c = controls::kComponents[k];
    HWND parent = c.parent < 0 ? hwnd_ : windows_[static_cast<std::size_t>(c.parent)];
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kComponent + k));
    const wchar_t* caption = c.caption != nullptr ? c.caption : L"";
    HWND made = nullptr;
    switch (c.kind) {
      case controls::Kind::Tabs:
        // A tab stop of its own, where Tab comes after the controls of the page.
        made = CreateWindowExW(0, WC_TABCONTROLW, L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                               parent, id, instance_, nullptr);
        tabs_ = made;
        break;
      case controls::Kind::Page: {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(caption);
        TabCtrl_InsertItem(parent, static_cast<int>(pages_.size()), &item);
        // The pages lie over the tab control, beside it rather than in it, so that the tab
        // control can take the focus itself.
        made = CreateWindowExW(
            WS_EX_CONTROLPARENT, kPanelClass, caption,
            WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (pages_.empty() ? WS_VISIBLE : 0), 0, 0,
            0, 0, GetParent(parent), id, instance_, this);
        pages_.push_back(made);
        break;
      }
      case controls::Kind::Panel:
        made = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, caption,
                               WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0,
                               0, parent, id, instance_, this);
        break;
      case controls::Kind::Cell:
        // A cell starts with the caption the core starts every cell with.
        made =
            CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, Wide(demo::kUnknownCaption).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                            parent, id, instance_, this);
        break;
      case controls::Kind::Label: {
        const DWORD align = c.align == controls::Align::Center  ? SS_CENTER
                            : c.align == controls::Align::Right ? SS_RIGHT
                                                                : SS_LEFTNOWORDWRAP;
        made = CreateWindowExW(0, WC_STATICW, caption,
                               WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_NOPREFIX | align, 0, 0,
                               0, 0, parent, id, instance_, nullptr);
        break;
      }
      case controls::Kind::Button:
        made = CreateWindowExW(0, WC_BUTTONW, caption,
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | BS_OWNERDRAW,
                               0, 0, 0, 0, parent, id, instance_, nullptr);
        break;
      case controls::Kind::Screen:
        if (c.accessibleName != nullptr) {
          // The system names a text box by the caption before it; this one has no caption
          // to be seen, so it gets one that is not.
          CreateWindowExW(0, WC_STATICW, c.accessibleName, WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0,
                          parent, nullptr, instance_, nullptr);
        }
        made = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_MULTILINE |
                                   ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY |
                                   (c.scrollX ? WS_HSCROLL : 0) | (c.scrollY ? WS_VSCROLL : 0),
                               0, 0, 0, 0, parent, id, instance_, nullptr);
        TabMovesFocus(made);
        break;
    }
    windows_[k] = made;
  }
  // The third tab, and the panel a learner's program's cells stand on, over the sample's
  // cells and read just after the memory's caption.
  ownPage_.Create(instance_, hwnd_, tabs_, kPanelClass, this);
  pages_.push_back(ownPage_.Page());
  InReadingOrder();
  if (HWND memory = Component("Panel2")) {
    HWND own = CreateWindowExW(
        0, kPanelClass, L"", WS_CHILD | WS_VSCROLL | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0,
        memory, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids::kOwnMemory)), instance_, this);
    SetWindowPos(own, Component("Label3"), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    cells_.BindOwnMemory(own, [this](HWND parent, int id) {
      return CreateWindowExW(0, kPanelClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0,
                             0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             instance_, this);
    });
  }
  // A window made later lies beneath those made before it; the tab control goes beneath
  // the pages it holds, and so last in the order of Tab too.
  SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  const auto find = [this](const char* name) { return Component(name); };
  buttons_.Bind(find);
  screen_.Bind(Component("mOut"));
  memo1_ = Component("Memo1");
  // The credit line is followed by the program's version.
  for (std::size_t k = 0; k < count; ++k) {
    const controls::Component& c = controls::kComponents[k];
    if (c.sizing == controls::Sizing::Credit) {
      SetWindowTextW(windows_[k],
                     (std::wstring(c.caption) + L" " + Wide(ARRAY_LOOPS_VERSION)).c_str());
    }
  }
}

void TForm1::InReadingOrder() {
  // The parts of a panel stand in the order they are read, top line first and left to right
  // in a line: the order of a screen reader's walk and of the system's own navigation, and a
  // text box comes just after its caption, which the system names it by. Where two parts
  // overlap, the one read first lies above; a caption below a line of cells, beneath them.
  for (std::size_t panel = 0; panel < std::size(controls::kComponents); ++panel) {
    if (controls::kComponents[panel].kind != controls::Kind::Panel) {
      continue;
    }
    std::vector<std::size_t> parts;
    for (std::size_t k = 0; k < std::size(controls::kComponents); ++k) {
      if (controls::kComponents[k].parent == static_cast<int>(panel)) {
        parts.push_back(k);
      }
    }
    const auto rect = [](std::size_t k) { return controls::kComponents[k].rect; };
    std::stable_sort(parts.begin(), parts.end(),
                     [&](std::size_t a, std::size_t b) { return rect(a).y < rect(b).y; });
    // Lines: a part belongs to the line whose first part holds its middle, or whose middle
    // it holds.
    std::vector<std::vector<std::size_t>> lines;
    for (std::size_t k : parts) {
      const controls::Rect r = rect(k);
      if (!lines.empty()) {
        const controls::Rect first = rect(lines.back().front());
        const int middle = r.y + r.height / 2, firstMiddle = first.y + first.height / 2;
        if ((middle >= first.y && middle < first.y + first.height) ||
            (firstMiddle >= r.y && firstMiddle < r.y + r.height)) {
          lines.back().push_back(k);
          continue;
        }
      }
      lines.push_back({k});
    }
    HWND after = HWND_TOP;
    for (std::vector<std::size_t>& line : lines) {
      std::stable_sort(line.begin(), line.end(),
                       [&](std::size_t a, std::size_t b) { return rect(a).x < rect(b).x; });
      for (std::size_t k : line) {
        SetWindowPos(windows_[k], after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        after = windows_[k];
      }
    }
  }
}

void TForm1::FormCreate() {
  listing_.BuildListing(instance_, Component("CodePanel"), Component("NPanel"), core_->scene());
  std::wstring program;
  for (std::size_t k = 0; k < demo::kProgramLines.size(); ++k) {
    program += (k > 0 ? L"\r\n" : L"") + Wide(demo::kProgramLines[k]);
  }
  if (memo1_ != nullptr) {
    SetWindowTextW(memo1_, program.c_str());
  }
  ownPage_.SetText(program);
  cells_.BindArrayCells([this](const char* name) { return Component(name); });
  core_->Prepare();
  AttachAccessibility();
  created_ = true;
}

void TForm1::AttachAccessibility() {
  a11y::Parts parts;
  parts.window = hwnd_;
  parts.components = windows_;
  parts.rows = listing_.Rows();
  parts.cells = cells_.Cells();
  parts.ownPage = ownPage_.Page();
  parts.ownMemory = cells_.OwnMemory();
  a11y_.Attach(instance_, parts, core_->scene());
}

void TForm1::Layout() {
  // The fonts the controls hold now stay alive until every control has its new one.
  std::vector<gdi::Font> retired = std::move(fonts_);
  retired.push_back(std::move(windowFont_));
  retired.push_back(std::move(codeFont_));
  fonts_.resize(std::size(controls::kComponents));
  windowFont_ = look::MakeFont(controls::kWindowFont.family, controls::kWindowFont.pixels,
                               controls::kWindowFont.bold, dpi_);
  codeFont_ = look::MakeFont(controls::kWindowFont.family, demo::kCodePixels, true, dpi_);
  const std::size_t count = std::size(controls::kComponents);
  for (std::size_t k = 0; k < count; ++k) {
    const controls::Component& c = controls::kComponents[k];
    fonts_[k] = look::MakeFont(c.font.family, c.font.pixels, c.font.bold, dpi_);
    SendMessageW(windows_[k], WM_SETFONT, reinterpret_cast<WPARAM>(fonts_[k].get()), FALSE);
  }
  // Places, in the table's order, so every parent has its size before its children.
  std::vector<RECT> placed(count);
  for (std::size_t k = 0; k < count; ++k) {
    const controls::Component& c = controls::kComponents[k];
    RECT rect = DefinedRect(c);
    if (c.kind == controls::Kind::Page) {
      // In the tab control's place, in the window.
      const controls::Rect& tabs = controls::kComponents[static_cast<std::size_t>(c.parent)].rect;
      rect = RECT{tabs.x + c.rect.x, tabs.y + c.rect.y, tabs.x + c.rect.x + c.rect.width,
                  tabs.y + c.rect.y + c.rect.height};
    }
    RECT scaled{Scale(rect.left), Scale(rect.top), Scale(rect.right), Scale(rect.bottom)};
    if (c.kind == controls::Kind::Label && c.sizing != controls::Sizing::Fixed) {
      wchar_t text[256] = {};
      GetWindowTextW(windows_[k], text, static_cast<int>(std::size(text)));
      const SIZE extent = look::LabelExtent(fonts_[k].get(), text);
      scaled.bottom = scaled.top + extent.cy;
      if (c.sizing != controls::Sizing::TextHeight) {
        scaled.right = scaled.left + extent.cx;
      }
      if (c.sizing == controls::Sizing::Credit && c.parent >= 0) {
        // Anchored to its parent's bottom right corner.
        const int right = Scale(c.anchorRight);
        const int bottom = Scale(c.anchorBottom);
        const RECT& box = placed[static_cast<std::size_t>(c.parent)];
        scaled = RECT{box.right - box.left - right - extent.cx,
                      box.bottom - box.top - bottom - extent.cy, box.right - box.left - right,
                      box.bottom - box.top - bottom};
      }
    }
    placed[k] = scaled;
    SetWindowPos(windows_[k], nullptr, scaled.left, scaled.top, scaled.right - scaled.left,
                 scaled.bottom - scaled.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  listing_.Place(codeFont_.get());
  cells_.Place(dpi_);
  if (HWND memory = cells_.OwnMemory()) {
    // Over the sample's cells, from below the memory's caption to the screen's panel.
    const RECT panel = placed[static_cast<std::size_t>(IndexOf("Panel2"))];
    const RECT screen = placed[static_cast<std::size_t>(IndexOf("Panel5"))];
    const RECT caption = placed[static_cast<std::size_t>(IndexOf("Label3"))];
    SetWindowPos(memory, nullptr, Scale(2), caption.bottom + Scale(2),
                 panel.right - panel.left - Scale(4), screen.top - caption.bottom - Scale(4),
                 SWP_NOZORDER | SWP_NOACTIVATE);
    cells_.Place(dpi_);
  }
  // The third page where the other pages stand.
  ownPage_.Layout(placed[static_cast<std::size_t>(IndexOf("TabSheet2"))], dpi_);
  // The pictures: the 48-pixel set where the scale asks for more than 24 pixels can show.
  int side = 24;
  for (std::size_t k = 0; k < demo::kButtonNames.size(); ++k) {
    side = controls::kComponents[static_cast<std::size_t>(IndexOf(demo::kButtonNames[k]))].picture;
  }
  buttons_.MakePictures(Scale(side), side);
  if (tabs_ != nullptr) {
    SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_.get()), FALSE);
    // The live region stands on the free end of the tab strip.
    RECT last{};
    if (TabCtrl_GetItemRect(tabs_, TabCtrl_GetItemCount(tabs_) - 1, &last)) {
      RECT strip{};
      GetClientRect(tabs_, &strip);
      RECT place{last.right + Scale(8), last.top, strip.right - Scale(4), last.bottom};
      MapWindowPoints(tabs_, hwnd_, reinterpret_cast<POINT*>(&place), 2);
      a11y_.PlaceLiveRegion(place);
    }
  }
  InvalidateRect(hwnd_, nullptr, TRUE);
}

HWND TForm1::Component(const char* name) const {
  const int index = IndexOf(name);
  return index >= 0 ? windows_[static_cast<std::size_t>(index)] : nullptr;
}

int TForm1::IndexOf(const char* name) const {
  for (std::size_t k = 0; k < std::size(controls::kComponents) && k < windows_.size(); ++k) {
    if (std::strcmp(controls::kComponents[k].name, name) == 0) {
      return static_cast<int>(k);
    }
  }
  return -1;
}

int TForm1::IndexOf(HWND hwnd) const {
  const int index = GetDlgCtrlID(hwnd) - ids::kComponent;
  return index >= 0 && static_cast<std::size_t>(index) < windows_.size() &&
                 windows_[static_cast<std::size_t>(index)] == hwnd
             ? index
             : -1;
}

COLORREF TForm1::BackgroundOf(int index) const {
  if (brushes_.HighContrast()) {
    // What stands on a fixed colour of its own stands on the window colour; the rest on the
    // face of the panels.
    using demo::high_contrast::State;
    return look::ToColorRef(
        demo::high_contrast::LookOf(OnFixedColour(index) ? State::Screen : State::Caption)
            .background);
  }
  // A component without a colour of its own shows its parent's.
  while (index >= 0) {
    const controls::Component& c = controls::kComponents[static_cast<std::size_t>(index)];
    if (const auto colour = look::ToColorRef(c.background)) {
      return *colour;
    }
    index = c.parent;
  }
  return GetSysColor(COLOR_BTNFACE);
}

bool TForm1::OnFixedColour(int index) const {
  while (index >= 0) {
    const controls::Component& c = controls::kComponents[static_cast<std::size_t>(index)];
    if (c.background.set) {
      return c.background.system == controls::System::None ||
             c.background.system == controls::System::Window;
    }
    index = c.parent;
  }
  return false;
}

// ---- Painting --------------------------------------------------------------------------

void TForm1::PaintPanel(HWND hwnd, HDC dc) {
  const int index = IndexOf(hwnd);
  RECT area{};
  GetClientRect(hwnd, &area);
  if (cells_.SlotOf(hwnd) >= 0) {
    // A learner's program's cells are painted as the sample's, in their own face.
    const int sample = IndexOf("z_i");
    const controls::Component& c = controls::kComponents[static_cast<std::size_t>(sample)];
    cells_.PaintCell(
        hwnd, dc, core_->scene(),
        fonts_[static_cast<std::size_t>(index >= 0 ? index : sample)].get(),
        look::ToColorRef(c.foreground).value_or(look::ToColorRef(demo::Colour::Maroon)), brushes_);
    return;
  }
  if (cells_.PaintsMemory(hwnd)) {
    // Its names and indexes as the sample's captions of the memory are drawn.
    const int memory = IndexOf("Panel2");
    const int caption = IndexOf("Label2");
    const COLORREF background = BackgroundOf(memory);
    COLORREF text =
        look::ToColorRef(controls::kComponents[static_cast<std::size_t>(caption)].foreground)
            .value_or(GetSysColor(COLOR_WINDOWTEXT));
    if (brushes_.HighContrast()) {
      text =
          look::ToColorRef(demo::high_contrast::LookOf(demo::high_contrast::State::Caption).text);
    }
    cells_.PaintMemory(dc, text, background, brushes_);
    return;
  }
  if (index < 0) {
    FillRect(dc, &area, brushes_.Of(GetSysColor(COLOR_BTNFACE)));
    return;
  }
  const controls::Component& c = controls::kComponents[static_cast<std::size_t>(index)];
  FillRect(dc, &area, brushes_.Of(BackgroundOf(index)));
  if (c.frame != controls::Frame::None) {
    DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
  }
}

HBRUSH TForm1::StaticColours(HWND control, HDC dc) {
  if (HBRUSH row = listing_.Colours(control, dc, core_->scene(), brushes_)) {
    return row;
  }
  if (HBRUSH own = ownPage_.Colours(control, dc, brushes_)) {
    return own;
  }
  const int index = IndexOf(control);
  if (index < 0) {
    return nullptr;
  }
  const controls::Component& c = controls::kComponents[static_cast<std::size_t>(index)];
  if (brushes_.HighContrast()) {
    using demo::high_contrast::State;
    const auto& look = demo::high_contrast::LookOf(
        c.kind == controls::Kind::Screen || OnFixedColour(index) ? State::Screen : State::Caption);
    SetTextColor(dc, look::ToColorRef(look.text));
    SetBkColor(dc, look::ToColorRef(look.background));
    return brushes_.Of(look::ToColorRef(look.background));
  }
  SetTextColor(dc, look::ToColorRef(c.foreground).value_or(GetSysColor(COLOR_WINDOWTEXT)));
  // A text box without a colour of its own has the system's window colour, read-only or not.
  const COLORREF background = c.kind == controls::Kind::Screen && !c.background.set
                                  ? GetSysColor(COLOR_WINDOW)
                                  : BackgroundOf(index);
  SetBkColor(dc, background);
  return brushes_.Of(background);
}

// ---- What the core hands over ------------------------------------------------------------

void TForm1::Show(const demo::Scene& before, const demo::Scene& after) {
  if (hwnd_ == nullptr) {
    return;
  }
  const bool newRows = listing_.Show(before, after);
  const bool newCells = cells_.Show(before, after);
  if (newRows || newCells) {
    a11y_.Rebind(listing_.Rows(), cells_.Cells());
  }
  if (before.program != after.program) {
    ShowTask(after);
  }
  screen_.Show(before, after);
  buttons_.Show(before, after, focusOnLeave_);
  a11y_.Show(before, after);
  if (created_) {
    lastNews_ = Wide(narrator_.Tell(before, after));
    a11y_.Announce(lastNews_);
  }
  if (shown_) {
    shown_();
  }
}

// ---- Messages ------------------------------------------------------------------------------

void TForm1::ShowTask(const demo::Scene& scene) {
  const int index = IndexOf("Label4");
  if (index < 0) {
    return;
  }
  const std::wstring task =
      scene.program && !scene.program->layout.task.empty()
          ? Wide(scene.program->layout.task)
          : std::wstring(controls::kComponents[static_cast<std::size_t>(index)].caption);
  SetWindowTextW(windows_[static_cast<std::size_t>(index)], task.c_str());
}

int TForm1::Tab() const {
  return TabCtrl_GetCurSel(tabs_);
}

void TForm1::SelectTab(int tab) {
  TabCtrl_SetCurSel(tabs_, tab);
  OnTabChanged();
}

void TForm1::bbShowClick() {
  // The box's text as the language reads it: its lines end in LF.
  std::wstring typed = ownPage_.Text();
  std::wstring text;
  text.reserve(typed.size());
  for (std::size_t k = 0; k < typed.size(); ++k) {
    if (typed[k] == L'\r' && k + 1 < typed.size() && typed[k + 1] == L'\n') {
      continue;
    }
    text += typed[k];
  }
  demo::Showing shown = demo::ShowProgram(Narrow(text));
  if (!shown.program) {
    const lang::Error error = shown.error.value_or(lang::Error{});
    lastNews_ = Wide(error.message);
    ownPage_.ShowError(lastNews_, error.at.line, error.at.column);
    // Said once, as a step is: the box keeps the focus, at the place the message names.
    a11y_.Announce(lastNews_);
    if (shown_) {
      shown_();
    }
    return;
  }
  ownPage_.ClearError();
  core_->Load(std::move(shown.program));
  SelectTab(0);
  // Ready for Start, as the first press of a learner who steps with Space.
  if (HWND start = buttons_.Button(demo::Button::Start); IsWindowEnabled(start)) {
    SetFocus(start);
  }
}

void TForm1::bbSampleClick() {
  // The box keeps what was typed: the sample comes back on the first tab only.
  ownPage_.ClearError();
  core_->Load(nullptr);
  SelectTab(0);
  if (HWND start = buttons_.Button(demo::Button::Start); IsWindowEnabled(start)) {
    SetFocus(start);
  }
}

void TForm1::ReadyChosen(int ready) {
  const auto programs = lang::ReadyPrograms();
  if (ready < 0 || static_cast<std::size_t>(ready) >= programs.size()) {
    return;
  }
  std::wstring text;
  for (const wchar_t c : Wide(programs[static_cast<std::size_t>(ready)].text)) {
    text += c == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, c);
  }
  ownPage_.SetText(text);
  ownPage_.Applied(ready);
  bbShowClick();
}

void TForm1::OnCommand(HWND control, int code) {
  if (ownPage_.Owns(control)) {
    switch (ownPage_.OnCommand(control, code)) {
      case OwnProgramPage::Action::Show:
        bbShowClick();
        break;
      case OwnProgramPage::Action::Sample:
        bbSampleClick();
        break;
      case OwnProgramPage::Action::Ready:
        ReadyChosen(ownPage_.Chosen());
        break;
      case OwnProgramPage::Action::None:
        break;
    }
    return;
  }
  if (code != BN_CLICKED) {
    return;
  }
  demo::Button button{};
  if (!buttons_.Find(control, button)) {
    return;
  }
  switch (button) {
    case demo::Button::Start:
      bbStartClick();
      break;
    case demo::Button::Next:
      bbNextClick();
      break;
    case demo::Button::Stop:
      bbStopClick();
      break;
    case demo::Button::Auto:
      bbAutoClick();
      break;
    case demo::Button::PauseAuto:
      bbPauseAutoClick();
      break;
  }
}

void TForm1::OnTabChanged() {
  const int selected = TabCtrl_GetCurSel(tabs_);
  if (selected >= 0 && static_cast<std::size_t>(selected) < pages_.size() &&
      pages_[static_cast<std::size_t>(selected)] == ownPage_.Page()) {
    ownPage_.Realize();
  }
  for (std::size_t k = 0; k < pages_.size(); ++k) {
    ShowWindow(pages_[k], static_cast<int>(k) == selected ? SW_SHOW : SW_HIDE);
  }
}

bool TForm1::OnChildMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      result = 0;
      return true;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      const HBRUSH face = brushes_.Of(BackgroundOf(IndexOf(GetParent(item.hwndItem))));
      result = buttons_.Draw(item, face, Scale(4), brushes_.HighContrast()) ? TRUE : FALSE;
      return true;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
      if (HBRUSH brush =
              StaticColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam))) {
        result = reinterpret_cast<LRESULT>(brush);
        return true;
      }
      return false;
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(lParam)->hwndFrom == tabs_ &&
          reinterpret_cast<const NMHDR*>(lParam)->code == TCN_SELCHANGE) {
        OnTabChanged();
      }
      result = 0;
      return true;
    default:
      return false;
  }
}

LRESULT TForm1::OnMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnChildMessage(message, wParam, lParam, result)) {
    return result;
  }
  switch (message) {
    case WM_GETOBJECT:
      if (a11y_.Answer(hwnd, wParam, lParam, result)) {
        return result;
      }
      break;
    case WM_ACTIVATE:
      // The focus leaves with the window and comes back to the same button.
      if (LOWORD(wParam) == WA_INACTIVE) {
        if (HWND focused = GetFocus(); focused != nullptr && IsChild(hwnd, focused)) {
          focusOnLeave_ = focused;
        }
      } else if (focusOnLeave_ != nullptr && IsWindowEnabled(focusOnLeave_)) {
        SetFocus(focusOnLeave_);
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      // Where the window fits the new screen, where Windows suggests; else fitted to it.
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      const int dpi = HIWORD(wParam);
      const WindowPlace place = PlaceOnWorkArea(
          MonitorFromRect(suggested, MONITOR_DEFAULTTONEAREST), dpi, OuterRect(0, 0, dpi));
      dpi_ = place.dpi;
      Layout();
      const RECT& to = place.dpi == dpi ? *suggested : place.outer;
      SetWindowPos(hwnd, nullptr, to.left, to.top, to.right - to.left, to.bottom - to.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      // The system's colours, or whether it asks for high contrast: everything again.
      brushes_.Refresh();
      RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      break;
    case WM_CLOSE:
      // A countdown left running would step a window nobody sees any more.
      Timer1_.SetEnabled(false);
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      Timer1_.SetEnabled(false);
      a11y_.Detach();
      PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      hwnd_ = nullptr;
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<TForm1*>(created->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  if (auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
    return self->OnMessage(hwnd, message, wParam, lParam);
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK TForm1::PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  LRESULT result = 0;
  if (self->OnChildMessage(message, wParam, lParam, result)) {
    return result;
  }
  switch (message) {
    case WM_GETOBJECT:
      if (self->a11y_.Answer(hwnd, wParam, lParam, result)) {
        return result;
      }
      break;
    case WM_VSCROLL:
    case WM_MOUSEWHEEL:
      if (self->cells_.PaintsMemory(hwnd)) {
        self->cells_.OnScroll(message, wParam);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd, &paint);
      self->PaintPanel(hwnd, dc);
      EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      self->PaintPanel(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SETTEXT: {
      const LRESULT set = DefWindowProcW(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, FALSE);
      return set;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}
