#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "facts.h"
#include "scene.h"

class QLabel;
class QScrollArea;
class QWidget;
namespace demo {
struct OwnProgram;
}

// The code listing: one row per line of the program, a code-line label on the code panel
// and a right-justified line-number label in the gutter beside it. Each panel stacks its
// rows in a layout that keeps them as wide as the panel. A learner's program gets rows of
// its own, in a scrolled area over the sample's panels, which it hides while it is shown.
class CodeListing {
 public:
  // lines are the program's lines (SampleProgramLines()); rows are created on codePanel and
  // nPanel, which own them, in bold Tahoma of codePixels (less where the window is scaled
  // down to fit a small screen).
  CodeListing(QStringList lines, QWidget* codePanel, QWidget* nPanel,
              int codePixels = demo::kCodePixels);

  // Builds the rows, once, before the window is shown.
  void BuildListing();

  // The current line and the active block of the scene; a scene of another program than the
  // one shown builds its rows first, and the current line is scrolled into view.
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
  // The rows of the program shown: the sample's, or a learner's.
  const QList<QLabel*>& Rows() const { return own_ ? ownRows_ : ACodeString_; }
  // A learner's program: the area of its rows; none while the sample is shown.
  QScrollArea* OwnArea() const { return area_; }

 private:
  // The row's colours by its marks, in the window's look or the desktop's high contrast.
  void ColourRow(qsizetype k);
  void ColourNumbers(const QList<QLabel*>& numbers);
  void BuildOwn(const std::shared_ptr<const demo::OwnProgram>& shown);
  void DropOwn();

  QStringList lines_;
  QWidget* codePanel_;
  QWidget* nPanel_;
  int codePixels_;
  QList<QLabel*> ACodeString_;
  QList<QLabel*> numbers_;  // the gutter's labels, element k-1 for line k
  // A learner's program shown, its rows and gutter, and the area they stand in (owned by
  // the panels' parent).
  std::shared_ptr<const demo::OwnProgram> own_;
  QScrollArea* area_ = nullptr;
  QWidget* ownCode_ = nullptr;
  QWidget* ownNumbers_ = nullptr;
  QWidget* ownGap_ = nullptr;
  QList<QLabel*> ownRows_;
  QList<QLabel*> ownNumberRows_;
};
