#pragma once

#include <QPlainTextEdit>

// The box a learner types a program into: monospaced, with the line numbers in a gutter on
// its left, as an editor shows them, so a message's line can be found at a glance. Tab moves
// on to the next control, as everywhere in the window; Ctrl+Tab types a tab. Ctrl+Enter
// asks for the program to be shown.
class ProgramEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ProgramEditor(QWidget* parent = nullptr);

  // Puts the caret at a 1-based line and column, the column counted in characters (code
  // points), as the language's messages count it; a place past the text goes to its end.
  void PlaceCaret(int line, int column);

  // The gutter's width for the present number of lines.
  int GutterWidth() const;

 signals:
  void ShowRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  friend class LineGutter;
  void PaintGutter(QPaintEvent* event);
  void UpdateGutterWidth();
  void UpdateGutter(const QRect& rect, int dy);

  QWidget* gutter_;
};
