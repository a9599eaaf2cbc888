/*
 * Fits the window's layout to a small screen. FrameOn gives the room to leave for the frame,
 * FittingDpi turns that and the screen's free area into a scale, and ScaleGeometry applies a scale
 * to the widgets.
 */
#include "small_screen.h"

#include <QAbstractButton>
#include <QScreen>
#include <QString>
#include <QWidget>

#include "screen_fit.h"
#include "wayland_frame.h"

namespace small_screen {

Frame FrameOn(const QString& platform) {
  if (platform == QLatin1String("wayland")) {
    return Frame{0, WaylandFrame::kTitleHeight};
  }
  return Frame{2 * 4, 30 + 2 * 4};
}

int FittingDpi(const QScreen* screen, Frame frame) {
  if (screen == nullptr) {
    return 96;
  }
  const QRect area = screen->availableGeometry();
  return demo::FittingDpi(96, demo::Extent{area.width(), area.height()},
                          demo::Extent{frame.width, frame.height});
}

// Works from the current geometry, so a second call on the same widgets would scale them twice.
void ScaleGeometry(QWidget* root, int dpi) {
  if (dpi == 96) {
    return;
  }
  const auto scaled = [dpi](int pixels) { return demo::ScaledLength(pixels, dpi); };
  for (QWidget* widget : root->findChildren<QWidget*>()) {
    if (widget->isWindow()) {
      continue;
    }
    // Edge by edge, so that neighbours which touch still touch.
    const QRect r = widget->geometry();
    // QRect's right and bottom are the last pixels inside, hence the + 1 and - 1: widgets at
    // columns 0 to 9 and 10 to 19 both scale the shared edge 10.
    widget->setGeometry(QRect(QPoint(scaled(r.left()), scaled(r.top())),
                              QPoint(scaled(r.right() + 1) - 1, scaled(r.bottom() + 1) - 1)));
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
      const QSize side = button->iconSize();
      button->setIconSize(QSize(scaled(side.width()), scaled(side.height())));
    }
  }
}

}  // namespace small_screen
