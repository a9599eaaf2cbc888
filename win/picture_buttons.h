#pragma once

// The five picture buttons of the bar: owner-drawn push buttons with the picture left of
// the caption, both centred; which of them can be pressed, and where the keyboard focus
// goes when the button that has it is disabled (demo::FocusHandedOn).

#include <windows.h>

#include <array>
#include <functional>

#include "gdi.h"
#include "interfaces.h"
#include "scene.h"

class PictureButtons {
 public:
  // find gives the window's component of a name.
  void Bind(const std::function<HWND(const char*)>& find);
  // The pictures for a side of this many pixels: the 48-pixel set where the scale asks for
  // more than the 24-pixel one can show.
  void MakePictures(int side, int definedSide);
  // WM_DRAWITEM of one of the buttons: false for another control. gap is the scaled space
  // between the picture and the caption.
  // In high contrast the caption takes its colour from demo::high_contrast.
  bool Draw(const DRAWITEMSTRUCT& item, HBRUSH background, int gap, bool highContrast) const;
  // Enables and disables the buttons as the scene after has them, and hands on the focus.
  // focusOnLeave is the button a window in the background gives the focus back to.
  void Show(const demo::Scene& before, const demo::Scene& after, HWND& focusOnLeave);

  HWND Button(demo::Button button) const { return buttons_[static_cast<std::size_t>(button)]; }
  // The button of this window, if it is one.
  bool Find(HWND hwnd, demo::Button& button) const;
  int PictureSide() const { return pictureSide_; }
  int PictureSet() const { return pictureSet_; }

 private:
  std::array<HWND, demo::Scene::kButtons> buttons_{};          // in the order of demo::Button
  std::array<gdi::Bitmap, demo::Scene::kButtons> pictures_{};  // at the current dpi
  std::array<gdi::Bitmap, demo::Scene::kButtons> greyed_{};    // the same, disabled
  int pictureSide_ = 24;
  int pictureSet_ = 24;
};
