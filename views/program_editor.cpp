/*
 * Paints line numbers in a strip beside the text and handles a few keys itself. The strip is a
 * child widget that hands its paint event back to the editor, which knows where its text blocks
 * lie. Room for it is a left viewport margin, set again when the number of lines changes, while
 * scrolls and repaints of the text are passed on to the strip.
 */
#include "program_editor.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <algorithm>

class LineGutter : public QWidget {
 public:
  explicit LineGutter(ProgramEditor* editor) : QWidget(editor), editor_(editor) {
    setObjectName(QStringLiteral("ProgramEditGutter"));
  }
  QSize sizeHint() const override { return {editor_->GutterWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->PaintGutter(event); }

 private:
  ProgramEditor* editor_;
};

ProgramEditor::ProgramEditor(QWidget* parent)
    : QPlainTextEdit(parent), gutter_(new LineGutter(this)) {
  setTabChangesFocus(true);
  setLineWrapMode(QPlainTextEdit::NoWrap);
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateGutterWidth(); });
  connect(this, &QPlainTextEdit::updateRequest, this, &ProgramEditor::UpdateGutter);
  // The signal reports only later changes, so the margin for the first, empty document is set by
  // hand.
  UpdateGutterWidth();
}

int ProgramEditor::GutterWidth() const {
  int digits = 1;
  // Each pass adds a digit to the first one: 1000 goes through 1000, 100 and 10, which makes 4.
  for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10) {
    ++digits;
  }
  // Never narrower than three digits, so the text does not jump while lines are added.
  return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * std::max(digits, 3);
}

void ProgramEditor::UpdateGutterWidth() {
  setViewportMargins(GutterWidth(), 0, 0, 0);
}

void ProgramEditor::UpdateGutter(const QRect& rect, int dy) {
  if (dy != 0) {
    gutter_->scroll(0, dy);
  } else {
    gutter_->update(0, rect.y(), gutter_->width(), rect.height());
  }
  // A request for the whole viewport can follow a new font, which alters the digit width but not
  // the line count.
  if (rect.contains(viewport()->rect())) {
    UpdateGutterWidth();
  }
}

void ProgramEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  const QRect inside = contentsRect();
  // No layout manages the strip, so it is placed by hand over the margin, inside the frame.
  gutter_->setGeometry(QRect(inside.left(), inside.top(), GutterWidth(), inside.height()));
}

void ProgramEditor::PaintGutter(QPaintEvent* event) {
  QPainter painter(gutter_);
  const QPalette& colours = palette();
  // The gutter stands apart from the text as the face of a button does from a text box.
  painter.fillRect(event->rect(), colours.color(QPalette::Button));
  painter.setPen(colours.color(QPalette::ButtonText));
  painter.setFont(font());
  QTextBlock block = firstVisibleBlock();
  int number = block.blockNumber();
  // The viewport's top margin is 0, so a height in the viewport is the same height in the strip.
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  int bottom = top + qRound(blockBoundingRect(block).height());
  while (block.isValid() && top <= event->rect().bottom()) {
    if (block.isVisible() && bottom >= event->rect().top()) {
      painter.drawText(0, top, gutter_->width() - 4, fontMetrics().height(), Qt::AlignRight,
                       QString::number(number + 1));
    }
    block = block.next();
    top = bottom;
    bottom = top + qRound(blockBoundingRect(block).height());
    ++number;
  }
}

void ProgramEditor::keyPressEvent(QKeyEvent* event) {
  const bool control = event->modifiers() & Qt::ControlModifier;
  if (control && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    emit ShowRequested();
    event->accept();
    return;
  }
  if (control && event->key() == Qt::Key_Tab) {
    insertPlainText(QStringLiteral("\t"));
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void ProgramEditor::PlaceCaret(int line, int column) {
  QTextCursor cursor(document());
  const QTextBlock block = document()->findBlockByNumber(std::max(line, 1) - 1);
  if (!block.isValid()) {
    cursor.movePosition(QTextCursor::End);
  } else {
    // The block's text is UTF-16: a character beyond the first plane takes two units.
    const QString text = block.text();
    int at = 0;
    // Column 3 of "a", an emoji and "b": at goes 0, 1, 3, so the caret lands before the "b". A
    // high surrogate that ends the text counts as one unit, which keeps the caret inside the
    // block.
    for (int k = 1; k < column && at < text.size(); ++k) {
      at += text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    }
    cursor.setPosition(block.position() + at);
  }
  setTextCursor(cursor);
  ensureCursorVisible();
}
