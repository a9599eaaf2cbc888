#pragma once

#include <QList>
#include <QString>

#include "scene.h"

class QLabel;
class QWidget;

// The code listing: one row per line of the program text, a code-line label on the code
// panel and a right-justified line-number label in the gutter beside it.
class CodeListing {
 public:
  // text is the program text, as the program-text box holds it; rows are created on
  // codePanel and nPanel, which own them.
  CodeListing(QString text, QWidget* codePanel, QWidget* nPanel);

  // Builds the rows from the lines of the text, once, before the window is shown.
  void BuildListing();

  // The current line and the active block of the scene.
  void Show(const demo::Scene& scene);
  // Line numbers are 1-based; anything outside the listing highlights no line.
  void SelectLine(int line);
  // Exactly the lines in the set become the active block.
  void MarkCodeLines(const demo::LineSet& lines);

  // The code-line labels, element k-1 for line k.
  const QList<QLabel*>& ACodeString() const { return ACodeString_; }

 private:
  QString text_;
  QWidget* codePanel_;
  QWidget* nPanel_;
  QList<QLabel*> ACodeString_;
};
