#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "facts.h"
#include "scene.h"

class QLabel;
class QWidget;

// The code listing: one row per line of the program, a code-line label on the code panel
// and a right-justified line-number label in the gutter beside it. Each panel stacks its
// rows in a layout that keeps them as wide as the panel.
class CodeListing {
 public:
  // lines are the program's lines (SampleProgramLines()); rows are created on codePanel and
  // nPanel, which own them, in bold Tahoma of codePixels (less where the window is scaled
  // down to fit a small screen).
  CodeListing(QStringList lines, QWidget* codePanel, QWidget* nPanel,
              int codePixels = demo::kCodePixels);

  // Builds the rows, once, before the window is shown.
  void BuildListing();

  // The current line and the active block of the scene.
  void Show(const demo::Scene& scene);
  // Line numbers are 1-based; anything outside the listing highlights no line.
  void SelectLine(int line);
  // Exactly the lines in the set become the active block.
  void MarkCodeLines(const demo::LineSet& lines);

  // Gives every row the colours of its state again: the look changed between the window's
  // own and the desktop's high-contrast colours, or the desktop's colours changed.
  void Recolour();

  // The code-line labels, element k-1 for line k.
  const QList<QLabel*>& ACodeString() const { return ACodeString_; }

 private:
  // The row's colours by its marks, in the window's look or the desktop's high contrast.
  void ColourRow(qsizetype k);

  QStringList lines_;
  QWidget* codePanel_;
  QWidget* nPanel_;
  int codePixels_;
  QList<QLabel*> ACodeString_;
  QList<QLabel*> numbers_;  // the gutter's labels, element k-1 for line k
};
