#pragma once

// How the window meets a screen smaller than itself (a projector at 1024 x 768, a netbook):
// it scales down as a whole, by the one factor at which the client area and the frame fit
// the screen's work area, and stands centred on that area. Both desktop front ends take the
// rule from here; each supplies its screen's work area and its frame, in device pixels.

#include <algorithm>

#include "facts.h"

namespace demo {

struct Extent {
  int width;
  int height;
};

struct Area {
  int left;
  int top;
  int width;
  int height;
};

struct Point {
  int x;
  int y;
};

// A length of the window's definition (96 dots per inch) at `dpi`, rounded to the nearest
// pixel as Windows' MulDiv rounds it. The window scales edge by edge with it, so neighbours
// that touch at 96 dpi still touch.
constexpr int ScaledLength(int pixels, int dpi) {
  return (pixels * dpi + 48) / 96;
}

// Half size: below it the smallest texts (8 points) would no longer be readable, and a
// screen that small cannot show the window anyway.
inline constexpr int kSmallestFitDpi = 48;

// The scale, as dots per inch, the window is laid out at: `dpi`, the screen's own, wherever
// the client area at that scale with `frame` around it fits `area`; otherwise the largest
// scale below it at which it does, though never below kSmallestFitDpi.
constexpr int FittingDpi(int dpi, Extent area, Extent frame) {
  const auto fits = [&](int at) {
    return ScaledLength(kWindowWidth, at) + frame.width <= area.width &&
           ScaledLength(kWindowHeight, at) + frame.height <= area.height;
  };
  int at = dpi;
  while (at > std::min(dpi, kSmallestFitDpi) && !fits(at)) {
    --at;
  }
  return at;
}

// The top left corner of a window of `outer` size (frame included) centred on `area`; a
// window larger than the area keeps its top left corner, and so its title bar, inside it.
constexpr Point CentredIn(Area area, Extent outer) {
  return Point{area.left + std::max(0, (area.width - outer.width) / 2),
               area.top + std::max(0, (area.height - outer.height) / 2)};
}

}  // namespace demo
