#include "look.h"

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

gdi::Font MakeFont(const wchar_t* family, int pixels, bool bold, int dpi) {
  return gdi::Font(CreateFontW(-MulDiv(pixels, dpi, 96), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                               FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                               CLEARTYPE_QUALITY, DEFAULT_PITCH, family));
}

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

HBRUSH Brushes::Of(COLORREF colour) {
  auto& brush = brushes_[colour];
  if (!brush) {
    brush.reset(CreateSolidBrush(colour));
  }
  return brush.get();
}

}  // namespace look
