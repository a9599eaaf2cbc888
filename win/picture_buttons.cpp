#include "picture_buttons.h"

#include <vsstyle.h>

#include <cstdint>
#include <cwchar>
#include <iterator>

#include "button_pictures.h"
#include "deferred_dlls.h"
#include "facts.h"
#include "focus.h"
#include "look.h"

namespace {

// A 32-bit top-down DIB section with these premultiplied pixels, or a greyed copy of them.
gdi::Bitmap PictureBitmap(const std::uint32_t* pixels, int side, bool greyed) {
  BITMAPINFO info = gdi::TopDownInfo(side, side);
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

}  // namespace

void PictureButtons::Bind(const std::function<HWND(const char*)>& find) {
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    buttons_[k] = find(demo::kButtonNames[k]);
  }
}

bool PictureButtons::Find(HWND hwnd, demo::Button& button) const {
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    if (buttons_[k] == hwnd) {
      button = static_cast<demo::Button>(k);
      return true;
    }
  }
  return false;
}

void PictureButtons::MakePictures(int side, int definedSide) {
  pictureSide_ = side;
  const bool large = side >= definedSide * 3 / 2;
  pictureSet_ = large ? 48 : 24;
  for (std::size_t k = 0; k < pictures_.size(); ++k) {
    const std::uint32_t* pixels = large ? pictures::kButtons48[k] : pictures::kButtons24[k];
    pictures_[k] = PictureBitmap(pixels, pictureSet_, false);
    greyed_[k] = PictureBitmap(pixels, pictureSet_, true);
  }
}

bool PictureButtons::Draw(const DRAWITEMSTRUCT& item, HBRUSH background, int gap,
                          bool highContrast) const {
  demo::Button button{};
  if (!Find(item.hwndItem, button)) {
    return false;
  }
  const auto k = static_cast<std::size_t>(button);
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  FillRect(dc, &area, background);
  RECT content = area;
  const deferred::Theme* styles = deferred::LoadTheme();
  if (HTHEME theme =
          styles != nullptr ? styles->OpenThemeData(item.hwndItem, L"BUTTON") : nullptr) {
    const int state = disabled ? PBS_DISABLED : pressed ? PBS_PRESSED : PBS_NORMAL;
    styles->DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &area, nullptr);
    styles->GetThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, state, &area, &content);
    styles->CloseThemeData(theme);
  } else {
    DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    InflateRect(&content, -2, -2);
  }
  // The picture, the gap, then the caption, centred together.
  wchar_t caption[32] = {};
  GetWindowTextW(item.hwndItem, caption, static_cast<int>(std::size(caption)));
  gdi::Selection font(dc, reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  SIZE text{};
  GetTextExtentPoint32W(dc, caption, static_cast<int>(std::wcslen(caption)), &text);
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
    // gdi32's own: msimg32's AlphaBlend is only a way to it, and one DLL more to load.
    GdiAlphaBlend(dc, left, middle - side / 2, side, side, source.get(), 0, 0, picture.bmWidth,
                  picture.bmHeight, blend);
  }
  RECT textArea{left + side + gap, area.top, left + side + gap + text.cx, area.bottom};
  OffsetRect(&textArea, 0, pressed ? 1 : 0);
  SetBkMode(dc, TRANSPARENT);
  using demo::high_contrast::State;
  SetTextColor(
      dc,
      highContrast
          ? look::ToColorRef(
                demo::high_contrast::LookOf(disabled ? State::DisabledButton : State::Button).text)
          : GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  DrawTextW(dc, caption, -1, &textArea, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (focused && (item.itemState & ODS_NOFOCUSRECT) == 0) {
    RECT ring = content;
    DrawFocusRect(dc, &ring);
  }
  return true;
}

void PictureButtons::Show(const demo::Scene& before, const demo::Scene& after, HWND& focusOnLeave) {
  // Windows leaves the focus on a button being disabled; the core's rule says where it goes.
  HWND heir = nullptr;
  HWND focused = GetFocus();
  for (std::size_t k = 0; k < buttons_.size(); ++k) {
    if (buttons_[k] == focused) {
      if (const auto to = demo::FocusHandedOn(before, after, static_cast<demo::Button>(k))) {
        heir = buttons_[static_cast<std::size_t>(*to)];
      }
    }
    if (focusOnLeave == buttons_[k] && focused == nullptr) {
      // The window is in the background: the button it will give the focus back to.
      if (const auto to = demo::FocusHandedOn(before, after, static_cast<demo::Button>(k))) {
        focusOnLeave = buttons_[static_cast<std::size_t>(*to)];
      }
    }
  }
  // Windows raises the state change of a button that EnableWindow enables or disables by
  // itself; Wine does not, and the program adds none, which would double it on Windows. The
  // heir is enabled and given the focus before the focused button is disabled, so the focus
  // never falls to nothing (Wine then moves it silently, with no focus event).
  const auto enable = [&](bool on) {
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
      const bool now = IsWindowEnabled(buttons_[k]) != FALSE;
      if (after.enabled[k] == on && (before.enabled[k] != on || now != on)) {
        EnableWindow(buttons_[k], on ? TRUE : FALSE);
      }
    }
  };
  enable(true);
  if (heir != nullptr) {
    SetFocus(heir);
  }
  enable(false);
}
