#include "output_screen.h"

#include <QPlainTextEdit>
#include <QString>

OutputScreen::OutputScreen(QPlainTextEdit* mOut) : mOut_(mOut) {}

void OutputScreen::ClearScreen() {
  text_.Clear();
  Show();
}

void OutputScreen::WriteToScreen(int value) {
  text_.Write(value);
  Show();
}

void OutputScreen::EndScreenLine() {
  text_.EndLine();
  Show();
}

void OutputScreen::AddScreenLine(const std::string& text) {
  text_.AddLine(text);
  Show();
}

void OutputScreen::Show() {
  // One paragraph per row; the open row shows as an empty last paragraph.
  mOut_->setPlainText(QString::fromStdString(text_.Text("\n")));
}
