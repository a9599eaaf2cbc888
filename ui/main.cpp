#include <QApplication>
#include <QList>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "look.h"
#include "small_screen.h"
#include "tform1.h"
#include "wayland_frame.h"

namespace {

// While the application object connects to the display, Qt's messages are held back:
// without a display, or with one that refuses the program (say, for want of an X cookie),
// Qt would end in a heap of warnings and an abort instead of one plain line. The Wayland
// plugin's own word on a missing socket comes without a category, so all are held back.
QtMessageHandler previousHandler = nullptr;
QList<std::pair<QtMsgType, QString>> heldBack;
QString lastPlatformMessage;

void HoldBackPlatformMessages(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
  if (type == QtFatalMsg) {
    const QString reason =
        lastPlatformMessage.isEmpty() ? message.section(u'\n', 0, 0) : lastPlatformMessage;
    std::fprintf(stderr, "array-loops: cannot show the window: %s\n", qPrintable(reason));
    std::_Exit(1);
  }
  if (context.category != nullptr &&
      QLatin1String(context.category).startsWith(QLatin1String("qt.qpa")) &&
      (type == QtWarningMsg || type == QtCriticalMsg)) {
    // The last warning names the platform that was tried last, usually X after Wayland.
    lastPlatformMessage = message.trimmed();
  }
  heldBack.append({type, message});
}

// Once the display is open, what was held back is passed on as usual, except the news of
// platform plugins that were tried and are not installed: on a Wayland desktop without
// Qt's Wayland plugin the window opens through XWayland, and that is no fault to report.
void ReleasePlatformMessages() {
  qInstallMessageHandler(previousHandler);
  for (const auto& [type, message] : heldBack) {
    if (!message.startsWith(QLatin1String("Could not find the Qt platform plugin"))) {
      previousHandler(type, QMessageLogContext(), message);
    }
  }
  heldBack.clear();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication::setApplicationName(QStringLiteral("array-loops"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ARRAY_LOOPS_VERSION));
  // Ties the window to its desktop entry, and so to its icon, on Wayland.
  QGuiApplication::setDesktopFileName(QStringLiteral("io.github.arrayloops.ArrayLoops"));
  previousHandler = qInstallMessageHandler(HoldBackPlatformMessages);
  QApplication app(argc, argv);
  ReleasePlatformMessages();
  // One style everywhere, so the window looks the same on every desktop.
  QApplication::setStyle(QStringLiteral("Fusion"));
  look::EnsureFonts();

  // On a screen smaller than the window, the whole window is laid out smaller.
  const small_screen::Frame around = small_screen::FrameOn(QGuiApplication::platformName());
  TForm1 Form1(nullptr, small_screen::FittingDpi(QGuiApplication::primaryScreen(), around));
  // Declared after the window, so it goes first and hands the window back.
  std::unique_ptr<WaylandFrame> frame;
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    frame = std::make_unique<WaylandFrame>(&Form1);
    frame->show();
  } else {
    Form1.show();
  }
  return QApplication::exec();
}
