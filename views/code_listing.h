#pragma once

#include <QList>

#include "interfaces.h"

class QLabel;
class QPlainTextEdit;
class QWidget;

// The code listing: one row per line of the program text, a code-line label on the code
// panel and a right-justified line-number label in the gutter beside it.
class CodeListing : public demo::ListingView {
 public:
  // memo holds the program text; rows are created on codePanel and nPanel, which own them.
  CodeListing(QPlainTextEdit* memo, QWidget* codePanel, QWidget* nPanel);

  // Builds the rows from the lines of the memo, once, before the window is shown.
  void BuildListing();

  void SelectLine(int line) override;
  void MarkCodeLines(const demo::LineSet& lines) override;

  // The code-line labels, element k-1 for line k.
  const QList<QLabel*>& ACodeString() const { return ACodeString_; }

 private:
  QPlainTextEdit* memo_;
  QWidget* codePanel_;
  QWidget* nPanel_;
  QList<QLabel*> ACodeString_;
};
