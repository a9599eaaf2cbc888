/*
 * Turns a monitor's usable rectangle, the wanted dpi and the frame's thickness into a fitted dpi,
 * then builds the centred outer rectangle from that dpi.
 */
#include "work_area.h"

#include "screen_fit.h"

namespace {

RECT WorkArea(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // GetMonitorInfoW fails unless cbSize is set first; a null or failed monitor falls through to
  // the primary screen's work area, then its full size.
  if (monitor != nullptr && GetMonitorInfoW(monitor, &info)) {
    return info.rcWork;
  }
  RECT area{};
  if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) {
    return area;
  }
  return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

}  // namespace

WindowPlace PlaceOnWorkArea(HMONITOR monitor, int dpi, const RECT& frame) {
  const RECT work = WorkArea(monitor);
  const demo::Area area{work.left, work.top, work.right - work.left, work.bottom - work.top};
  // Subtracting negative edges adds both sides: {-8, -31, 8, 8} gives 16 by 39.
  const demo::Extent border{frame.right - frame.left, frame.bottom - frame.top};
  const int fitted = demo::FittingDpi(dpi, demo::Extent{area.width, area.height}, border);
  // Only the client size scales with the fitted dpi; the border keeps its given size.
  const demo::Extent outer{demo::ScaledLength(demo::kWindowWidth, fitted) + border.width,
                           demo::ScaledLength(demo::kWindowHeight, fitted) + border.height};
  const demo::Point at = demo::CentredIn(area, outer);
  return WindowPlace{fitted, RECT{at.x, at.y, at.x + outer.width, at.y + outer.height}};
}
