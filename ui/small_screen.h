#pragma once

// A screen smaller than the window (a projector at 1024 x 768, a netbook): the scale, as dots
// per inch of the window's definition (96: as defined), at which the window with its frame
// fits the screen's available geometry, by the rule both desktop programs share
// (demo/screen_fit.h). TForm1 lays itself out at that scale, edge by edge, as the Windows
// program does.

class QScreen;
class QString;
class QWidget;

namespace small_screen {

// The frame round the window, in pixels, that the fit leaves room for. On Wayland it is the
// program's own title bar. Under X11 the window manager's frame is only known once the
// window is on the screen, so room is left for a usual one: a title bar of 30 pixels and
// borders of 4; so too on every other platform.
struct Frame {
  int width;
  int height;
};
Frame FrameOn(const QString& platform);

// The scale for the window on `screen` with `frame` round it; 96 where it fits.
int FittingDpi(const QScreen* screen, Frame frame);

// Places every widget below `root` at its edges scaled to `dpi`, inside its parent, and
// every button's picture at its scaled size; the fonts are the caller's.
void ScaleGeometry(QWidget* root, int dpi);

}  // namespace small_screen
