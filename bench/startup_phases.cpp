// Where start-up time goes: the program's start-up sequence with a clock after each phase.
// The first frame is taken as the end of the first paint of the window.
#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <cstdio>

#include "look.h"
#include "tform1.h"

namespace {

QElapsedTimer clock_;
qint64 last_ = 0;

void Phase(const char* name) {
  const qint64 now = clock_.nsecsElapsed();
  std::printf("  %-28s %7.2f ms  (at %7.2f ms)\n", name, (now - last_) / 1e6, now / 1e6);
  last_ = now;
}

class FirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !done_) {
      watched->removeEventFilter(this);
      done_ = true;
      QMetaObject::invokeMethod(
          this,
          [] {
            Phase("first paint done");
            QApplication::quit();
          },
          Qt::QueuedConnection);
    }
    return false;
  }

 private:
  bool done_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
  clock_.start();
  QApplication app(argc, argv);
  Phase("QApplication");
  QApplication::setStyle(QStringLiteral("Fusion"));
  Phase("style");
  look::EnsureFonts();
  Phase("fonts");
  TForm1 form;
  Phase("TForm1");
  FirstPaint paint;
  form.installEventFilter(&paint);
  form.show();
  Phase("show");
  QApplication::exec();
  return 0;
}
