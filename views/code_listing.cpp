#include "code_listing.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "accessibility.h"
#include "look.h"

namespace {

using demo::kCodePixels;

// Keeps the rows of a panel as wide as the panel, as top-aligned rows are.
class FullWidthRows : public QObject {
 public:
  explicit FullWidthRows(QWidget* panel) : QObject(panel), panel_(panel) {
    panel->installEventFilter(this);
  }

  void Add(QLabel* row) { rows_.append(row); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == panel_ && event->type() == QEvent::Resize) {
      for (QLabel* row : std::as_const(rows_)) {
        row->resize(panel_->width(), row->height());
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* panel_;
  QList<QLabel*> rows_;
};

void SetRole(QLabel* label, QPalette::ColorRole role, const QColor& color) {
  QPalette palette = label->palette();
  palette.setColor(role, color);
  label->setPalette(palette);
}

// Recolours a row, and tells a listening reader when that changed what the row says.
void Recolor(QLabel* row, QPalette::ColorRole role, const QColor& color) {
  if (row->palette().color(role) == color) {
    return;
  }
  const a11y::Watch watch(row);
  SetRole(row, role, color);
}

// The text's lines as a list of strings sees them: any line break ends a line, and a break
// at the very end opens no further line. (Split by hand: a regular expression would bring
// in its engine and its compiler before the first frame.)
QStringList LinesOf(const QString& text) {
  QStringList lines;
  qsizetype begin = 0;
  for (qsizetype k = 0; k < text.size(); ++k) {
    const QChar c = text[k];
    if (c == u'\r' || c == u'\n' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
      lines.append(text.mid(begin, k - begin));
      if (c == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n') {
        ++k;
      }
      begin = k + 1;
    }
  }
  if (begin < text.size()) {
    lines.append(text.mid(begin));
  }
  return lines;
}

// One opaque row label, one text line high, with its text's baseline where the original
// layout put it. A row given a line speaks as that line of the listing.
struct RowMetrics {
  int height;     // one text line
  int topMargin;  // lowers Qt's baseline onto the original one
};

QLabel* MakeRow(QWidget* panel, const QFont& font, const RowMetrics& metrics, const QString& text,
                Qt::Alignment alignment, const QColor& textColor, int top, int line = 0) {
  auto* label = new QLabel(panel);
  if (line > 0) {
    a11y::TagListingRow(label, line);
  }
  label->setFont(font);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment | Qt::AlignTop);
  label->setContentsMargins(0, metrics.topMargin, 0, 0);
  label->setAutoFillBackground(true);
  SetRole(label, QPalette::Window, look::clWhite);
  SetRole(label, QPalette::WindowText, textColor);
  label->setText(text);
  label->setGeometry(0, top, panel->width(), metrics.height);
  label->show();
  return label;
}

}  // namespace

CodeListing::CodeListing(QString text, QWidget* codePanel, QWidget* nPanel)
    : text_(std::move(text)), codePanel_(codePanel), nPanel_(nPanel) {}

void CodeListing::BuildListing() {
  a11y::Install();
  const QStringList lines = LinesOf(text_);
  const QFont font = look::Tahoma(kCodePixels, true);
  const RowMetrics metrics{look::LineHeight(font),
                           std::max(0, look::LineAscent(font) - QFontMetrics(font).ascent())};
  const int rowHeight = metrics.height;
  auto* codeRows = new FullWidthRows(codePanel_);
  auto* numberRows = new FullWidthRows(nPanel_);

  ACodeString_.clear();
  ACodeString_.reserve(lines.size());
  for (qsizetype k = 0; k < lines.size(); ++k) {
    const int top = static_cast<int>(k) * rowHeight;
    QLabel* code = MakeRow(codePanel_, font, metrics, lines[k], Qt::AlignLeft, look::clWindowText(),
                           top, static_cast<int>(k + 1));
    codeRows->Add(code);
    ACodeString_.append(code);
    numberRows->Add(MakeRow(nPanel_, font, metrics, QString::number(k + 1), Qt::AlignRight,
                            look::LineNumberColor, top));
  }
}

void CodeListing::Show(const demo::Scene& scene) {
  SelectLine(scene.line);
  MarkCodeLines(scene.block);
}

void CodeListing::SelectLine(int line) {
  // Each row goes straight to its final colour, so a row that stays the current line does
  // not tell a reader that it stopped being it and became it again.
  for (qsizetype k = 0; k < ACodeString_.size(); ++k) {
    Recolor(ACodeString_[k], QPalette::Window, k + 1 == line ? look::clYellow : look::clWhite);
  }
}

void CodeListing::MarkCodeLines(const demo::LineSet& lines) {
  for (qsizetype k = 0; k < ACodeString_.size(); ++k) {
    const bool active = demo::Contains(lines, static_cast<int>(k + 1));
    Recolor(ACodeString_[k], QPalette::WindowText, active ? look::clBlue : look::clBlack);
  }
}
