#include "code_listing.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "accessibility.h"
#include "look.h"
#include "own_program.h"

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
  if (scene.program != own_) {
    DropOwn();
    if (scene.program) {
      BuildOwn(scene.program);
    }
  }
  SelectLine(scene.line);
  MarkCodeLines(scene.block);
  if (area_ != nullptr && scene.line >= 1 && scene.line <= ownRows_.size()) {
    // A row of the line above and below stays in view too, where there is one.
    const QLabel* row = ownRows_[scene.line - 1];
    area_->ensureVisible(0, row->y() + row->height() / 2, 0, row->height() * 3 / 2);
  }
}

void CodeListing::SelectLine(int line) {
  // Each row goes straight to its final state, so a row that stays the current line does
  // not tell a reader that it stopped being it and became it again.
  const QList<QLabel*>& rows = Rows();
  for (qsizetype k = 0; k < rows.size(); ++k) {
    if (a11y::SetRowMark(rows[k], a11y::RowMark::Current, k + 1 == line)) {
      ColourRow(k);
    }
  }
}

void CodeListing::MarkCodeLines(const demo::LineSet& lines) {
  const QList<QLabel*>& rows = Rows();
  for (qsizetype k = 0; k < rows.size(); ++k) {
    const bool active = demo::Contains(lines, static_cast<int>(k + 1));
    if (a11y::SetRowMark(rows[k], a11y::RowMark::Active, active)) {
      ColourRow(k);
    }
  }
}

void CodeListing::DropOwn() {
  own_.reset();
  ownRows_.clear();
  ownNumberRows_.clear();
  if (area_ != nullptr) {
    // At once: a program shown next finds its own rows and cells by the same names.
    delete area_;
    area_ = nullptr;
    ownCode_ = ownNumbers_ = ownGap_ = nullptr;
  }
  for (QWidget* panel : {codePanel_, nPanel_}) {
    panel->show();
  }
  if (QWidget* gap = codePanel_->parentWidget()->findChild<QWidget*>(QStringLiteral("Panel1"),
                                                                     Qt::FindDirectChildrenOnly)) {
    gap->show();
  }
}

void CodeListing::BuildOwn(const std::shared_ptr<const demo::OwnProgram>& shown) {
  const demo::OwnProgram& program = *shown;
  a11y::Install();
  QWidget* parent = codePanel_->parentWidget();
  QWidget* gap = parent->findChild<QWidget*>(QStringLiteral("Panel1"), Qt::FindDirectChildrenOnly);
  const QFont font = look::Tahoma(codePixels_, true);
  const QFontMetrics metrics(font);
  const RowMetrics row{look::LineHeight(font),
                       std::max(0, look::LineAscent(font) - metrics.ascent())};
  const auto count = static_cast<int>(program.layout.lines.size());

  // Over the sample's gutter, gap and code panel, as one scrolled piece.
  const QRect over = nPanel_->geometry().united(codePanel_->geometry());
  area_ = new QScrollArea(parent);
  area_->setObjectName(QStringLiteral("ownListing"));
  area_->setFrameShape(QFrame::NoFrame);
  area_->setFocusPolicy(Qt::NoFocus);
  area_->setGeometry(over);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* inside = new QWidget;
  inside->setObjectName(QStringLiteral("ownListingRows"));
  auto* across = new QHBoxLayout(inside);
  across->setContentsMargins(0, 0, 0, 0);
  across->setSpacing(0);
  ownNumbers_ = new QFrame(inside);
  ownGap_ = new QFrame(inside);
  ownCode_ = new QFrame(inside);
  for (QWidget* panel : {ownNumbers_, ownGap_, ownCode_}) {
    panel->setAutoFillBackground(true);
  }
  const int numbers =
      std::max(nPanel_->width(), metrics.horizontalAdvance(QString::number(count)) + 4);
  ownNumbers_->setFixedWidth(numbers);
  ownGap_->setFixedWidth(gap != nullptr ? gap->width() : 0);
  int widest = 0;
  for (const std::string& line : program.layout.lines) {
    widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(line)));
  }
  ownCode_->setMinimumWidth(widest + 8);
  across->addWidget(ownNumbers_);
  across->addWidget(ownGap_);
  across->addWidget(ownCode_, 1);
  QVBoxLayout* codeRows = RowStack(ownCode_);
  QVBoxLayout* numberRows = RowStack(ownNumbers_);
  for (int k = 0; k < count; ++k) {
    const QString text = QString::fromStdString(program.layout.lines[static_cast<std::size_t>(k)]);
    ownRows_.append(MakeRow(codeRows, font, row, text, Qt::AlignLeft, look::clWindowText(), k + 1));
    ownNumberRows_.append(MakeRow(numberRows, font, row, QString::number(k + 1), Qt::AlignRight,
                                  look::Color(demo::Colour::LineNumber)));
  }
  // The area's own scroll bars take room from the rows, never the rows' height from them.
  const int scrollBar = area_->horizontalScrollBar()->sizeHint().height();
  const int rowsHeight = std::max(count * row.height, over.height() - scrollBar);
  inside->resize(std::max(over.width() - scrollBar, numbers + ownGap_->width() + widest + 8),
                 rowsHeight);
  area_->setWidget(inside);
  area_->setWidgetResizable(true);
  inside->setMinimumHeight(count * row.height);
  codeRows->activate();
  numberRows->activate();
  own_ = shown;
  Recolour();

  codePanel_->hide();
  nPanel_->hide();
  if (gap != nullptr) {
    gap->hide();
  }
  area_->show();
}

void CodeListing::ColourNumbers(const QList<QLabel*>& numbers) {
  for (QLabel* number : numbers) {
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

void CodeListing::Recolour() {
  for (qsizetype k = 0; k < Rows().size(); ++k) {
    ColourRow(k);
  }
  ColourNumbers(numbers_);
  ColourNumbers(ownNumberRows_);
  if (area_ != nullptr) {
    // The panels of a learner's rows stand where the sample's do, in their colours.
    ownCode_->setPalette(codePanel_->palette());
    ownNumbers_->setPalette(nPanel_->palette());
    if (const QWidget* gap = codePanel_->parentWidget()->findChild<QWidget*>(
            QStringLiteral("Panel1"), Qt::FindDirectChildrenOnly)) {
      ownGap_->setPalette(gap->palette());
    }
  }
}

void CodeListing::ColourRow(qsizetype k) {
  QLabel* row = Rows()[k];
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
