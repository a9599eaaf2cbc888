#include "output_screen.h"

#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstddef>

#include "accessibility.h"

OutputScreen::OutputScreen(QPlainTextEdit* mOut) : mOut_(mOut) {
  mOut_->setAccessibleName(a11y::kScreen);
  // The program edits the text piece by piece and nobody undoes it; keep no history.
  mOut_->document()->setUndoRedoEnabled(false);
}

namespace {

QString RowsText(const demo::Scene& scene) {
  QString text;
  for (std::size_t k = 0; k < scene.screen.size(); ++k) {
    if (k > 0) {
      text += u'\n';
    }
    text += QString::fromStdString(scene.screen[k]);
  }
  return text;
}

}  // namespace

void OutputScreen::Show(const demo::Scene& before, const demo::Scene& after) {
  if (before.screen == after.screen) {
    return;
  }
  // One paragraph per row; the open row shows as an empty last paragraph. Only the part that
  // differs is replaced, so a screen reader hears the value just written, not the screen.
  const QString shown = RowsText(before);
  const QString wanted = RowsText(after);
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
