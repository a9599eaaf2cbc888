#pragma once

#include <QLatin1String>
#include <QString>

#include "interfaces.h"

// Names of the committed pictures, shared by the program that loads them and the tool that
// draws them.
namespace picture_files {

// The icon sizes the program and the desktop get; the last one is for software centres.
inline constexpr int kIconSides[] = {16, 24, 32, 48, 256};
// The sizes the window itself carries: the 256 px one would only cost start-up time and
// travel to the display server with every start.
inline constexpr int kWindowIconSides[] = {16, 24, 32, 48};
// Button pictures come at 100 % and at 200 %.
inline constexpr int kButtonSides[] = {24, 48};
inline constexpr char kIcoFileName[] = "array-loops.ico";
// Where the program finds them among its resources.
inline constexpr char kResourceFolder[] = ":/pictures/";

inline QLatin1String ButtonStem(demo::Button button) {
  switch (button) {
    case demo::Button::Start:
      return QLatin1String("start");
    case demo::Button::Next:
      return QLatin1String("next");
    case demo::Button::Stop:
      return QLatin1String("stop");
    case demo::Button::Auto:
      return QLatin1String("auto");
    case demo::Button::PauseAuto:
      return QLatin1String("pause");
  }
  return {};
}

inline QString ButtonFileName(demo::Button button, int side) {
  return QStringLiteral("%1-%2.png").arg(ButtonStem(button)).arg(side);
}

inline QString IconFileName(int side) {
  return QStringLiteral("icon-%1.png").arg(side);
}

}  // namespace picture_files
