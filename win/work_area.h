#pragma once

// Where the window stands on the screen it opens on, and the scale it is laid out at there:
// the screen's own dpi, or less where the work area (the desktop less the task bar) is
// smaller than the window with its frame; centred on the work area either way.

#include <windows.h>

struct WindowPlace {
  int dpi;     // the scale of the client area and of everything in it
  RECT outer;  // the window, frame included, in screen coordinates
};

// `frame`: the rect AdjustWindowRectEx gives an empty client area at `dpi` (its left and top
// negative), the frame the system draws round the window on that screen.
WindowPlace PlaceOnWorkArea(HMONITOR monitor, int dpi, const RECT& frame);
