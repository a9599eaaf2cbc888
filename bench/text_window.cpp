// The second yardstick for start-up: the least a window with this program's text must pay.
// A window of the program's size and style that registers the program's fonts and shows
// one caption in Tahoma and one text box in the monospaced face (Liberation Mono).
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QWidget>

#include "look.h"
#include "program_text.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  look::EnsureFonts();
  QWidget window;
  window.setWindowTitle(QStringLiteral("text"));
  window.setFixedSize(1056, 606);
  window.setFont(look::Tahoma(11, false));
  QLabel caption(QStringLiteral("Задание: определить чему окажутся равны элементы этого массива."),
                 &window);
  caption.setGeometry(0, 0, 1056, 27);
  caption.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QPlainTextEdit box(&window);
  box.setFont(look::CourierNew(27, true));
  box.setReadOnly(true);
  box.setPlainText(SampleProgramLines().constFirst());
  box.setGeometry(388, 296, 659, 241);
  window.show();
  return QApplication::exec();
}
