#include <QApplication>
#include <cstdio>

#include "display_probe.h"
#include "look.h"
#include "pictures.h"
#include "tform1.h"

int main(int argc, char* argv[]) {
  // Qt aborts when it has no display; one plain line serves a user better.
  if (const std::string problem =
          display_probe::Problem(display_probe::FromProcess(), display_probe::SystemConnector());
      !problem.empty()) {
    std::fprintf(stderr, "array-loops: %s\n", problem.c_str());
    return 1;
  }

  QCoreApplication::setApplicationName(QStringLiteral("array-loops"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ARRAY_LOOPS_VERSION));
  // Ties the window to its desktop entry, and so to its icon, on Wayland.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.arrayloops.ArrayLoops"));
  QApplication app(argc, argv);
  // One style everywhere, so the window looks the same on every desktop.
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setWindowIcon(AppIcon());
  look::EnsureFonts();

  TForm1 Form1;
  Form1.show();
  return QApplication::exec();
}
