#include "tform1.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vsstyle.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

#include "button_pictures.h"
#include "focus.h"
#include "form1_controls.h"
#include "sample_program.h"
#include "words.h"
#include "work_area.h"

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kPanelClass[] = L"ArrayLoopsPanel";
// Control ids: a component's is its row in the table plus this; the listing's rows follow.
constexpr int kComponentId = 100;
constexpr int kRowId = 1000;
constexpr int kNumberId = 1100;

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

COLORREF ToColorRef(demo::Rgb rgb) {
  return RGB(rgb.red, rgb.green, rgb.blue);
}

std::optional<COLORREF> ToColorRef(const controls::Colour& colour) {
  if (!colour.set) {
    return std::nullopt;
  }
  switch (colour.system) {
    case controls::System::BtnFace:
      return GetSysColor(COLOR_BTNFACE);
    case controls::System::InfoBk:
      return GetSysColor(COLOR_INFOBK);
    case controls::System::Window:
      return GetSysColor(COLOR_WINDOW);
    case controls::System::WindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
    case controls::System::None:
      break;
  }
  return RGB(colour.red, colour.green, colour.blue);
}

COLORREF MarkColour(demo::Mark mark) {
  switch (mark) {
    case demo::Mark::Read:
      return ToColorRef(demo::RgbOf(demo::Colour::Read));
    case demo::Mark::Written:
      return ToColorRef(demo::RgbOf(demo::Colour::Yellow));
    case demo::Mark::None:
      break;
  }
  return GetSysColor(COLOR_INFOBK);  // neutral: the tooltip background, as the system has it
}

gdi::Font MakeFont(const wchar_t* family, int pixels, bool bold, int dpi) {
  return gdi::Font(CreateFontW(-MulDiv(pixels, dpi, 96), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                               FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                               CLEARTYPE_QUALITY, DEFAULT_PITCH, family));
}

// A line of text in this font: the height Windows gives a label, and the width of a text.
SIZE TextExtent(HFONT font, const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  SIZE size{};
  {
    gdi::Selection selected(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    size.cy = metrics.tmHeight;
  }
  ReleaseDC(nullptr, dc);
  return size;
}

// A 32-bit top-down DIB section with these premultiplied pixels, or a greyed copy of them.
gdi::Bitmap PictureBitmap(const std::uint32_t* pixels, int side, bool greyed) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = side;
  info.bmiHeader.biHeight = -side;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  gdi::Bitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || bits == nullptr) {
    return bitmap;
  }
  auto* out = static_cast<std::uint32_t*>(bits);
  for (int k = 0; k < side * side; ++k) {
    std::uint32_t pixel = pixels[k];
    if (greyed) {
      // The disabled look: grey, lighter, and half transparent over the button's face.
      const std::uint32_t alpha = pixel >> 24;
      const std::uint32_t red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff,
                          blue = pixel & 0xff;
      const std::uint32_t grey = (red * 30 + green * 59 + blue * 11) / 100;
      const std::uint32_t light = (grey + alpha) / 2;  // halfway to white, premultiplied
      const std::uint32_t a = alpha / 2, g = light / 2;
      pixel = (a << 24) | (g << 16) | (g << 8) | g;
    }
    out[k] = pixel;
  }
  return bitmap;
}

// A text box whose Tab key moves the focus on, as it does everywhere else in the window:
// a multi-line edit control would keep Tab for itself.
LRESULT CALLBACK TabChangesFocus(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR) {
  if (message == WM_GETDLGCODE) {
    LRESULT code = DefSubclassProc(hwnd, message, wParam, lParam);
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_TAB) {
      code &= ~DLGC_WANTALLKEYS;
    }
    return code & ~DLGC_WANTTAB;
  }
  return DefSubclassProc(hwnd, message, wParam, lParam);
}

// The rect of a component at 96 dpi.
RECT DefinedRect(const controls::Component& c) {
  return RECT{c.rect.x, c.rect.y, c.rect.x + c.rect.width, c.rect.y + c.rect.height};
}

}  // namespace

std::wstring Wide(std::string_view text) {
  if (text.empty()) {
    return {};
  }
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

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
  focusOnLeave_ = buttons_[static_cast<std::size_t>(demo::Button::Start)];
  return true;
}

void TForm1::CreateComponents() {
  const std::size_t count = std::size(controls::kComponents);
  windows_.assign(count, nullptr);
  fonts_.resize(count);
  for (std::size_t k = 0; k < count; ++k) {
    const controls::Component& c = controls::kComponents[k];
    HWND parent = c.parent < 0 ? hwnd_ : windows_[static_cast<std::size_t>(c.parent)];
    const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComponentId + k));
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
        made = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPSIBLINGS | ES_MULTILINE |
                                   ES_AUTOVSCROLL | ES_NOHIDESEL | ES_READONLY |
                                   (c.scrollX ? WS_HSCROLL : 0) | (c.scrollY ? WS_VSCROLL : 0),
                               0, 0, 0, 0, parent, id, instance_, nullptr);
        SetWindowSubclass(made, TabChangesFocus, 0, 0);
        break;
    }
    windows_[k] = made;
    if (c.kind == controls::Kind::Cell) {
      // Where two cells overlap, the later one lies above.
      SetWindowPos(made, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    } else if (c.kind == controls::Kind::Label) {
      // A caption lies beneath the windows beside it, as a label drawn on its parent would.
      SetWindowPos(made, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
  // A window made later lies beneath those made before it; the tab control goes beneath
  // the pages it holds, and so last in the order of Tab too.
  SetWindowPos(tabs_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    buttons_[k] = Component(demo::kButtonNames[k]);
  }
  mOut_ = Component("mOut");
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

void TForm1::BuildListing() {
  HWND codePanel = Component("CodePanel");
  HWND numberPanel = Component("NPanel");
  std::wstring program;
  int line = 1;
  for (const std::string_view text : demo::kProgramLines) {
    const auto rowId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kRowId + line));
    const auto numberId = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kNumberId + line));
    // Tabs are expanded when a static control draws its text, as the listing needs.
    rows_.push_back(CreateWindowExW(0, WC_STATICW, Wide(text).c_str(),
                                    WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_LEFTNOWORDWRAP, 0, 0,
                                    0, 0, codePanel, rowId, instance_, nullptr));
    numbers_.push_back(CreateWindowExW(0, WC_STATICW, std::to_wstring(line).c_str(),
                                       WS_CHILD | WS_VISIBLE | SS_NOPREFIX | SS_RIGHT, 0, 0, 0, 0,
                                       numberPanel, numberId, instance_, nullptr));
    program += (line > 1 ? L"\r\n" : L"") + Wide(text);
    ++line;
  }
  if (memo1_ != nullptr) {
    SetWindowTextW(memo1_, program.c_str());
  }
}

void TForm1::BindArrayCells() {
  cells_[0] = Component("z_i");
  for (int k = 0; k < demo::kElements; ++k) {
    cells_[static_cast<std::size_t>(1 + k)] = Component(("za" + std::to_string(k)).c_str());
  }
}

void TForm1::FormCreate() {
  BuildListing();
  BindArrayCells();
  core_->Prepare();
  NameWhatChanged(core_->scene(), core_->scene(), true);
  names_.Name(mOut_, Wide(demo::kScreen));
  names_.Describe(hwnd_, Wide(demo::kOverview));
  for (std::size_t k = 0; k < std::size(controls::kComponents); ++k) {
    if (controls::kComponents[k].accessibleName != nullptr) {
      names_.Name(windows_[k], controls::kComponents[k].accessibleName);
    }
  }
  created_ = true;
}

void TForm1::NameWhatChanged(const demo::Scene& before, const demo::Scene& after, bool all) {
  if (!names_.Available()) {
    return;
  }
  for (int line = 1; line <= static_cast<int>(rows_.size()); ++line) {
    const bool current = line == after.line, active = demo::Contains(after.block, line);
    if (all || current != (line == before.line) || active != demo::Contains(before.block, line)) {
      names_.Name(Row(line), Wide(demo::RowSpeech(line, current, active)));
    }
  }
  for (std::size_t slot = 0; slot < cells_.size(); ++slot) {
    if (all || before.cells[slot] != after.cells[slot]) {
      const demo::CellScene& now = after.cells[slot];
      names_.Name(cells_[slot],
                  Wide(demo::CellSpeech(demo::CellAt(static_cast<int>(slot)), now.text, now.mark)));
    }
  }
}

void TForm1::Layout() {
  // The fonts the controls hold now stay alive until every control has its new one.
  std::vector<gdi::Font> retired = std::move(fonts_);
  retired.push_back(std::move(windowFont_));
  retired.push_back(std::move(codeFont_));
  fonts_.resize(std::size(controls::kComponents));
  windowFont_ = MakeFont(controls::kWindowFont.family, controls::kWindowFont.pixels,
                         controls::kWindowFont.bold, dpi_);
  codeFont_ = MakeFont(controls::kWindowFont.family, demo::kCodePixels, true, dpi_);
  const std::size_t count = std::size(controls::kComponents);
  for (std::size_t k = 0; k < count; ++k) {
    const controls::Component& c = controls::kComponents[k];
    fonts_[k] = MakeFont(c.font.family, c.font.pixels, c.font.bold, dpi_);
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
      const SIZE extent = TextExtent(fonts_[k].get(), text);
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
  // The listing: rows one text line high, stacked from the top in source order.
  const int rowHeight = TextExtent(codeFont_.get(), L"0").cy;
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    for (HWND row : {rows_[k], numbers_[k]}) {
      RECT panel{};
      GetClientRect(GetParent(row), &panel);
      SendMessageW(row, WM_SETFONT, reinterpret_cast<WPARAM>(codeFont_.get()), FALSE);
      SetWindowPos(row, nullptr, 0, static_cast<int>(k) * rowHeight, panel.right, rowHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  // The pictures: the 48-pixel set where the scale asks for more than 24 pixels can show.
  int side = 24;
  for (HWND button : buttons_) {
    side = controls::kComponents[static_cast<std::size_t>(IndexOf(button))].picture;
  }
  pictureSide_ = Scale(side);
  const bool large = pictureSide_ >= side * 3 / 2;
  pictureSet_ = large ? 48 : 24;
  for (std::size_t k = 0; k < pictures_.size(); ++k) {
    const std::uint32_t* pixels = large ? pictures::kButtons48[k] : pictures::kButtons24[k];
    pictures_[k] = PictureBitmap(pixels, large ? 48 : 24, false);
    greyed_[k] = PictureBitmap(pixels, large ? 48 : 24, true);
  }
  if (tabs_ != nullptr) {
    SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_.get()), FALSE);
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
  const int index = GetDlgCtrlID(hwnd) - kComponentId;
  return index >= 0 && static_cast<std::size_t>(index) < windows_.size() &&
                 windows_[static_cast<std::size_t>(index)] == hwnd
             ? index
             : -1;
}

COLORREF TForm1::BackgroundOf(int index) const {
  // A component without a colour of its own shows its parent's.
  while (index >= 0) {
    const controls::Component& c = controls::kComponents[static_cast<std::size_t>(index)];
    if (const auto colour = ToColorRef(c.background)) {
      return *colour;
    }
    index = c.parent;
  }
  return GetSysColor(COLOR_BTNFACE);
}

HBRUSH TForm1::Brush(COLORREF colour) {
  auto& brush = brushes_[colour];
  if (!brush) {
    brush.reset(CreateSolidBrush(colour));
  }
  return brush.get();
}

// ---- Painting --------------------------------------------------------------------------

void TForm1::PaintPanel(HWND hwnd, HDC dc) {
  const int index = IndexOf(hwnd);
  RECT area{};
  GetClientRect(hwnd, &area);
  if (index < 0) {
    FillRect(dc, &area, Brush(GetSysColor(COLOR_BTNFACE)));
    return;
  }
  for (std::size_t slot = 0; slot < cells_.size(); ++slot) {
    if (cells_[slot] == hwnd) {
      PaintCell(hwnd, dc, static_cast<int>(slot));
      return;
    }
  }
  FillRect(dc, &area, Brush(BackgroundOf(index)));
  if (controls::kComponents[static_cast<std::size_t>(index)].frame != controls::Frame::None) {
    DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
  }
}

void TForm1::PaintCell(HWND hwnd, HDC dc, int slot) {
  const int index = IndexOf(hwnd);
  const controls::Component& c = controls::kComponents[static_cast<std::size_t>(index)];
  RECT area{};
  GetClientRect(hwnd, &area);
  // A single border, then the raised bevel, then the face in the colour of the mark.
  FrameRect(dc, &area, Brush(GetSysColor(COLOR_WINDOWFRAME)));
  InflateRect(&area, -1, -1);
  DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  const demo::Mark mark = core_->scene().cells[static_cast<std::size_t>(slot)].mark;
  FillRect(dc, &area, Brush(MarkColour(mark)));
  wchar_t text[32] = {};
  GetWindowTextW(hwnd, text, static_cast<int>(std::size(text)));
  gdi::Selection font(dc, fonts_[static_cast<std::size_t>(index)].get());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc,
               ToColorRef(c.foreground).value_or(ToColorRef(demo::RgbOf(demo::Colour::Maroon))));
  DrawTextW(dc, text, -1, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TForm1::DrawButton(const DRAWITEMSTRUCT& item) {
  const auto at = std::find(buttons_.begin(), buttons_.end(), item.hwndItem);
  if (at == buttons_.end()) {
    return;
  }
  const auto k = static_cast<std::size_t>(at - buttons_.begin());
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  FillRect(dc, &area, Brush(BackgroundOf(IndexOf(GetParent(item.hwndItem)))));
  RECT content = area;
  if (HTHEME theme = OpenThemeData(item.hwndItem, L"BUTTON")) {
    const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : PBS_NORMAL;
    DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &area, nullptr);
    GetThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, state, &area, &content);
    CloseThemeData(theme);
  } else {
    DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    InflateRect(&content, -2, -2);
  }
  // The picture, 4 pixels, then the caption, centred together.
  wchar_t caption[32] = {};
  GetWindowTextW(item.hwndItem, caption, static_cast<int>(std::size(caption)));
  gdi::Selection font(dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  SIZE text{};
  GetTextExtentPoint32W(dc, caption, static_cast<int>(std::wcslen(caption)), &text);
  const int gap = Scale(4);
  const int side = pictureSide_;
  const int left = (area.left + area.right - (side + gap + text.cx)) / 2 + (pressed ? 1 : 0);
  const int middle = (area.top + area.bottom) / 2 + (pressed ? 1 : 0);
  gdi::MemoryDc source(CreateCompatibleDC(dc));
  BITMAP picture{};
  HBITMAP bitmap = disabled ? greyed_[k].get() : pictures_[k].get();
  GetObjectW(bitmap, sizeof picture, &picture);
  {
    gdi::Selection selected(source.get(), bitmap);
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(dc, left, middle - side / 2, side, side, source.get(), 0, 0, picture.bmWidth,
               picture.bmHeight, blend);
  }
  RECT textArea{left + side + gap, area.top, left + side + gap + text.cx, area.bottom};
  OffsetRect(&textArea, 0, pressed ? 1 : 0);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  DrawTextW(dc, caption, -1, &textArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (focused && (item.itemState & ODS_NOFOCUSRECT) == 0) {
    RECT ring = content;
    DrawFocusRect(dc, &ring);
  }
}

HBRUSH TForm1::StaticColours(HWND control, HDC dc) {
  const int id = GetDlgCtrlID(control);
  const demo::Scene& scene = core_->scene();
  if (id > kRowId && id <= kRowId + static_cast<int>(rows_.size())) {
    const int line = id - kRowId;
    const COLORREF background = ToColorRef(line == scene.line ? demo::RgbOf(demo::Colour::Yellow)
                                                              : demo::RgbOf(demo::Colour::White));
    SetTextColor(dc,
                 ToColorRef(demo::Contains(scene.block, line) ? demo::RgbOf(demo::Colour::Blue)
                                                              : demo::RgbOf(demo::Colour::Black)));
    SetBkColor(dc, background);
    return Brush(background);
  }
  if (id > kNumberId && id <= kNumberId + static_cast<int>(numbers_.size())) {
    SetTextColor(dc, ToColorRef(demo::RgbOf(demo::Colour::LineNumber)));
    SetBkColor(dc, ToColorRef(demo::RgbOf(demo::Colour::White)));
    return Brush(ToColorRef(demo::RgbOf(demo::Colour::White)));
  }
  const int index = IndexOf(control);
  if (index < 0) {
    return nullptr;
  }
  const controls::Component& c = controls::kComponents[static_cast<std::size_t>(index)];
  SetTextColor(dc, ToColorRef(c.foreground).value_or(GetSysColor(COLOR_WINDOWTEXT)));
  // A text box without a colour of its own has the system's window colour, read-only or not.
  const COLORREF background = c.kind == controls::Kind::Screen && !c.background.set
                                  ? GetSysColor(COLOR_WINDOW)
                                  : BackgroundOf(index);
  SetBkColor(dc, background);
  return Brush(background);
}

// ---- What the core hands over ------------------------------------------------------------

void TForm1::Show(const demo::Scene& before, const demo::Scene& after) {
  if (hwnd_ == nullptr) {
    return;
  }
  for (int line = 1; line <= static_cast<int>(rows_.size()); ++line) {
    const bool was = line == before.line, now = line == after.line;
    if (was != now || demo::Contains(before.block, line) != demo::Contains(after.block, line)) {
      InvalidateRect(Row(line), nullptr, TRUE);
    }
  }
  for (std::size_t slot = 0; slot < cells_.size(); ++slot) {
    const demo::CellScene& was = before.cells[slot];
    const demo::CellScene& now = after.cells[slot];
    if (was.text != now.text) {
      SetWindowTextW(cells_[slot], Wide(now.text).c_str());
    }
    if (was != now) {
      InvalidateRect(cells_[slot], nullptr, FALSE);
    }
  }
  ShowScreen(before, after);
  ShowButtons(before, after);
  NameWhatChanged(before, after, false);
  if (created_) {
    lastNews_ = Wide(narrator_.Tell(before, after));
    notifier_.Say(hwnd_, lastNews_);
  }
  if (shown_) {
    shown_();
  }
}

void TForm1::ShowScreen(const demo::Scene& before, const demo::Scene& after) {
  if (before.screen == after.screen || mOut_ == nullptr) {
    return;
  }
  const auto text = [](const demo::Scene& scene) {
    std::wstring rows;
    for (std::size_t k = 0; k < scene.screen.size(); ++k) {
      rows += (k > 0 ? L"\r\n" : L"") + Wide(scene.screen[k]);
    }
    return rows;
  };
  // Only the part that differs is replaced, so a screen reader hears the value just
  // written, not the whole screen; the caret at its end keeps the newest row in view.
  const std::wstring shown = text(before), wanted = text(after);
  const std::size_t common = std::min(shown.size(), wanted.size());
  std::size_t head = 0;
  while (head < common && shown[head] == wanted[head]) {
    ++head;
  }
  std::size_t tail = 0;
  while (tail < common - head &&
         shown[shown.size() - 1 - tail] == wanted[wanted.size() - 1 - tail]) {
    ++tail;
  }
  const std::wstring replacement = wanted.substr(head, wanted.size() - tail - head);
  SendMessageW(mOut_, EM_SETSEL, head, shown.size() - tail);
  SendMessageW(mOut_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(replacement.c_str()));
}

void TForm1::ShowButtons(const demo::Scene& before, const demo::Scene& after) {
  // Windows leaves the focus on a button being disabled; the core's rule says where it goes.
  HWND heir = nullptr;
  HWND focused = GetFocus();
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    if (buttons_[k] == focused) {
      if (const auto to = demo::FocusHandedOn(before, after, static_cast<demo::Button>(k))) {
        heir = buttons_[static_cast<std::size_t>(*to)];
      }
    }
    if (focusOnLeave_ == buttons_[k] && focused == nullptr) {
      // The window is in the background: the button it will give the focus back to.
      if (const auto to = demo::FocusHandedOn(before, after, static_cast<demo::Button>(k))) {
        focusOnLeave_ = buttons_[static_cast<std::size_t>(*to)];
      }
    }
  }
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    if (before.enabled[k] != after.enabled[k] ||
        (IsWindowEnabled(buttons_[k]) != FALSE) != after.enabled[k]) {
      EnableWindow(buttons_[k], after.enabled[k] ? TRUE : FALSE);
    }
  }
  if (heir != nullptr) {
    SetFocus(heir);
  }
}

// ---- Messages ------------------------------------------------------------------------------

void TForm1::OnCommand(HWND control, int code) {
  if (code != BN_CLICKED) {
    return;
  }
  const auto at = std::find(buttons_.begin(), buttons_.end(), control);
  if (at == buttons_.end()) {
    return;
  }
  switch (static_cast<demo::Button>(at - buttons_.begin())) {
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
    case WM_DRAWITEM:
      DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      result = TRUE;
      return true;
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
      brushes_.clear();
      InvalidateRect(hwnd, nullptr, TRUE);
      break;
    case WM_CLOSE:
      // A countdown left running would step a window nobody sees any more.
      Timer1_.SetEnabled(false);
      DestroyWindow(hwnd);
      return 0;
    case WM_DESTROY:
      Timer1_.SetEnabled(false);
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
