// The yardstick for start-up: a bare Qt window of the program's size and style, with
// nothing in it. The start-up benchmark compares the program against it.
#include <QApplication>
#include <QStyleFactory>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QWidget window;
  window.setWindowTitle(QStringLiteral("bare"));
  window.setFixedSize(1056, 606);
  window.show();
  return QApplication::exec();
}
