#include "code_listing.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "accessibility.h"
#include "look.h"

namespace {

void SetRole(QLabel* label, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(role, color);
  label->setPalette(palette);
}

// The rows of a panel, top down, one text line each, as wide as the panel.
QVBoxLayout* RowStack(QWidget* panel) {
  auto* stack = new QVBoxLayout(panel);
  stack->setContentsMargins(0, 0, 0, 0);
  stack->setSpacing(0);
  stack->addStretch();
  return stack;
}

// One opaque row label, one text line high. Qt puts the baseline one Qt ascent below the
// top; the top margin lowers it to one Windows ascent, where the layout's line counting
// puts it. A row given a line speaks as that line of the listing.
struct RowMetrics {
  int height;     // one text line
  int topMargin;  // the Windows ascent less Qt's
};

QLabel* MakeRow(QVBoxLayout* stack, const QFont& font, const RowMetrics& metrics,
                const QString& text, Qt::Alignment alignment, const QColor& textColor,
                int line = 0) {
  auto* label = new QLabel(stack->parentWidget());
  if (line > 0) {
    a11y::TagListingRow(label, line);
  } else {
    a11y::ForTheEye(label);  // the row says its number
  }
  label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment | Qt::AlignTop);
  label->setContentsMargins(0, metrics.topMargin, 0, 0);
  label->setAutoFillBackground(true);
  SetRole(label, QPalette::Window, look::Color(demo::Colour::White));
  SetRole(label, QPalette::WindowText, textColor);
  label->setText(text);
  label->setFixedHeight(metrics.height);
  // The panel's width decides, never the text's.
  label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  stack->insertWidget(stack->count() - 1, label);  // above the stretch
  return label;
}

}  // namespace

CodeListing::CodeListing(QStringList lines, QWidget* codePanel, QWidget* nPanel, int codePixels)
    : lines_(std::move(lines)), codePanel_(codePanel), nPanel_(nPanel), codePixels_(codePixels) {}

void CodeListing::BuildListing() {
  a11y::Install();
  const QFont font = look::Tahoma(codePixels_, true);
  const RowMetrics metrics{look::LineHeight(font),
                           std::max(0, look::LineAscent(font) - QFontMetrics(font).ascent())};
  QVBoxLayout* codeRows = RowStack(codePanel_);
  QVBoxLayout* numberRows = RowStack(nPanel_);

  ACodeString_.clear();
  ACodeString_.reserve(lines_.size());
  numbers_.clear();
  for (qsizetype k = 0; k < lines_.size(); ++k) {
    ACodeString_.append(MakeRow(codeRows, font, metrics, lines_[k], Qt::AlignLeft,
                                look::clWindowText(), static_cast<int>(k + 1)));
    numbers_.append(MakeRow(numberRows, font, metrics, QString::number(k + 1), Qt::AlignRight,
                            look::Color(demo::Colour::LineNumber)));
  }
  if (look::HighContrast()) {
    Recolour();
  }
  // The rows have their places before the window is first shown.
  codeRows->activate();
  numberRows->activate();
}

void CodeListing::Show(const demo::Scene& scene) {
  SelectLine(scene.line);
  MarkCodeLines(scene.block);
}

void CodeListing::SelectLine(int line) {
  // Each row goes straight to its final state, so a row that stays the current line does
  // not tell a reader that it stopped being it and became it again.
  for (qsizetype k = 0; k < ACodeString_.size(); ++k) {
    if (a11y::SetRowMark(ACodeString_[k], a11y::RowMark::Current, k + 1 == line)) {
      ColourRow(k);
    }
  }
}

void CodeListing::MarkCodeLines(const demo::LineSet& lines) {
  for (qsizetype k = 0; k < ACodeString_.size(); ++k) {
    const bool active = demo::Contains(lines, static_cast<int>(k + 1));
    if (a11y::SetRowMark(ACodeString_[k], a11y::RowMark::Active, active)) {
      ColourRow(k);
    }
  }
}

void CodeListing::Recolour() {
  for (qsizetype k = 0; k < ACodeString_.size(); ++k) {
    ColourRow(k);
  }
  for (QLabel* number : numbers_) {
    if (look::HighContrast()) {
      const auto& hc = demo::high_contrast::LookOf(demo::high_contrast::State::LineNumber);
      SetRole(number, QPalette::Window, look::SystemColour(hc.background));
      SetRole(number, QPalette::WindowText, look::SystemColour(hc.text));
    } else {
      SetRole(number, QPalette::Window, look::Color(demo::Colour::White));
      SetRole(number, QPalette::WindowText, look::Color(demo::Colour::LineNumber));
    }
  }
}

void CodeListing::ColourRow(qsizetype k) {
  QLabel* row = ACodeString_[k];
  // The row's marks are what it says to a reader; it is drawn by the same.
  const bool current = a11y::HasRowMark(row, a11y::RowMark::Current);
  const bool active = a11y::HasRowMark(row, a11y::RowMark::Active);
  bool underline = false;
  if (look::HighContrast()) {
    using demo::high_contrast::State;
    const auto& hc = demo::high_contrast::LookOf(current  ? State::CurrentLine
                                                 : active ? State::ActiveLine
                                                          : State::Line);
    const QColor text = look::SystemColour(hc.text);
    SetRole(row, QPalette::Window, look::SystemColour(hc.background));
    SetRole(row, QPalette::WindowText, text);
    // A desktop whose links are the colour of its text leaves the block no colour of its
    // own; a line under it tells the block apart instead.
    underline = active && !current &&
                text == look::SystemColour(demo::high_contrast::LookOf(State::Line).text);
  } else {
    SetRole(row, QPalette::Window,
            look::Color(current ? demo::Colour::Yellow : demo::Colour::White));
    SetRole(row, QPalette::WindowText,
            look::Color(active ? demo::Colour::Blue : demo::Colour::Black));
  }
  if (row->font().underline() != underline) {
    QFont font = row->font();
    font.setUnderline(underline);
    row->setFont(font);
  }
}
