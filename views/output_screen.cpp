#include "output_screen.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "accessibility.h"

OutputScreen::OutputScreen(QPlainTextEdit* mOut) : mOut_(mOut) {
  mOut_->setAccessibleName(a11y::kScreen);
  // The program edits the text piece by piece and nobody undoes it; keep no history.
  mOut_->document()->setUndoRedoEnabled(false);
}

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
  // One paragraph per row; the open row shows as an empty last paragraph. Only the part that
  // differs is replaced, so a screen reader hears the value just written, not the screen.
  const QString shown = mOut_->toPlainText();
  const QString wanted = QString::fromStdString(text_.Text("\n"));
  const qsizetype common = std::min(shown.size(), wanted.size());
  qsizetype head = 0;
  while (head < common && shown[head] == wanted[head]) {
    ++head;
  }
  if (head == shown.size() && head == wanted.size()) {
    return;
  }
  qsizetype tail = 0;
  while (tail < common - head &&
         shown[shown.size() - 1 - tail] == wanted[wanted.size() - 1 - tail]) {
    ++tail;
  }
  QTextCursor cursor(mOut_->document());
  cursor.setPosition(static_cast<int>(head));
  cursor.setPosition(static_cast<int>(shown.size() - tail), QTextCursor::KeepAnchor);
  cursor.insertText(wanted.mid(head, wanted.size() - tail - head));
}
