/*
 * Turns colour roles into COLORREFs, measures text for layout and caches brushes. System roles are
 * looked up through GetSysColor at each call, while brushes are kept by the resulting COLORREF
 * until Refresh empties the cache. Measuring takes two steps: TextExtent adds up advances and
 * takes the line height, then DrawnInk paints the text into an off-screen bitmap sized from that
 * and scans it for painted pixels. LabelExtent keeps the larger of the two in each direction.
 */
#include "look.h"

#include <algorithm>
#include <cstdint>

namespace look {

COLORREF ToColorRef(demo::Rgb rgb) {
  return RGB(rgb.red, rgb.green, rgb.blue);
}

COLORREF ToColorRef(demo::Colour colour) {
  return ToColorRef(demo::RgbOf(colour));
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
  // Reached for System::None: red, green and blue count only when no system role is named.
  return RGB(colour.red, colour.green, colour.blue);
}

COLORREF MarkColour(demo::Mark mark) {
  switch (mark) {
    case demo::Mark::Read:
      return ToColorRef(demo::Colour::Read);
    case demo::Mark::Written:
      return ToColorRef(demo::Colour::Yellow);
    case demo::Mark::None:
      break;
  }
  return GetSysColor(COLOR_INFOBK);
}

// The negative height asks for the character height, where a positive one would mean the whole
// cell with its internal leading. MulDiv rounds to nearest: 10 pixels at 120 dpi is 12.5 and gives
// -13.
gdi::Font MakeFont(const wchar_t* family, int pixels, bool bold, int dpi) {
  return gdi::Font(CreateFontW(-MulDiv(pixels, dpi, 96), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                               FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                               CLEARTYPE_QUALITY, DEFAULT_PITCH, family));
}

SIZE TextExtent(HFONT font, const std::wstring& text) {
  HDC dc = GetDC(nullptr);
  SIZE size{};
  {
    // The inner scope puts the DC's old font back before the DC is released.
    gdi::Selection selected(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    size.cy = metrics.tmHeight;
  }
  ReleaseDC(nullptr, dc);
  return size;
}

namespace {

// The box of what DrawText paints of `text` from the top left corner of a bitmap with room
// around it, as a static control of the left aligned kinds draws it; empty for no ink.
RECT DrawnInk(HFONT font, const std::wstring& text, SIZE extent) {
  // Room for ink beyond the extent: a text of 50 by 13 gets a bitmap of 134 by 34.
  const int width = 2 * extent.cx + 2 * extent.cy + 8;
  const int height = 2 * extent.cy + 8;
  BITMAPINFO info = gdi::TopDownInfo(width, height);
  // Starts inside out, so the first inked pixel sets all four sides and a blank bitmap stays
  // recognisable at the end.
  RECT ink{width, height, 0, 0};
  const gdi::MemoryDc dc(CreateCompatibleDC(nullptr));
  void* bits = nullptr;
  const gdi::Bitmap bitmap(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  // An empty box makes LabelExtent fall back to the plain extent.
  if (!dc || !bitmap || bits == nullptr) {
    return RECT{};
  }
  {
    gdi::Selection selectedBitmap(dc.get(), bitmap.get());
    gdi::Selection selectedFont(dc.get(), font);
    RECT all{0, 0, width, height};
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc.get(), RGB(0, 0, 0));
    SetBkMode(dc.get(), TRANSPARENT);
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &all,
              DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
    // GDI may batch its drawing; without the flush the loop could read pixels not yet painted.
    GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The top byte is masked off as it carries no colour; a faint ClearType fringe already
        // counts as ink.
        if ((pixels[y * width + x] & 0xFFFFFF) != 0xFFFFFF) {
          ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
                     std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
        }
      }
    }
  }
  return ink.right > ink.left ? ink : RECT{};
}

}  // namespace

SIZE LabelExtent(HFONT font, const std::wstring& text) {
  SIZE size = TextExtent(font, text);
  // Glyphs may reach past the advances the extent adds up: a ClearType fringe, an overhang,
  // or a small size whose glyphs are placed wider apart than the widths reported for them
  // (Wine's Tahoma at 10 px, 2 px over the credit line). The label holds what is painted.
  const RECT ink = DrawnInk(font, text, size);
  size.cx = std::max(size.cx, ink.right);
  size.cy = std::max(size.cy, ink.bottom);
  return size;
}

COLORREF ToColorRef(demo::high_contrast::System system) {
  using demo::high_contrast::System;
  switch (system) {
    case System::Window:
      return GetSysColor(COLOR_WINDOW);
    case System::WindowText:
      return GetSysColor(COLOR_WINDOWTEXT);
    case System::Highlight:
      return GetSysColor(COLOR_HIGHLIGHT);
    case System::HighlightText:
      return GetSysColor(COLOR_HIGHLIGHTTEXT);
    case System::HotTrack:
      return GetSysColor(COLOR_HOTLIGHT);
    case System::GrayText:
      return GetSysColor(COLOR_GRAYTEXT);
    case System::ButtonFace:
      return GetSysColor(COLOR_BTNFACE);
    case System::ButtonText:
      return GetSysColor(COLOR_BTNTEXT);
  }
  return GetSysColor(COLOR_WINDOWTEXT);
}

// Clearing deletes the brushes, so a handle got from Of before this call must not be used after
// it.
void Brushes::Refresh() {
  brushes_.clear();
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  highContrast_ = SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
                  (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

// The map keeps ownership, so callers must not delete the handle. If creation fails the entry
// stays empty and the next call tries again.
HBRUSH Brushes::Of(COLORREF colour) {
  auto& brush = brushes_[colour];
  if (!brush) {
    brush.reset(CreateSolidBrush(colour));
  }
  return brush.get();
}

}  // namespace look
