#include "accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

#include "cell_panel.h"

namespace a11y {

namespace {

constexpr char kRowLine[] = "a11yListingLine";
constexpr char kRowCurrent[] = "a11yCurrentLine";
constexpr char kRowActive[] = "a11yActiveBlock";
constexpr char kNotice[] = "a11yNotice";
constexpr char kStatusBar[] = "a11yStatusBar";
constexpr char kForTheEye[] = "a11yForTheEye";

// The cell's variable: "i", "A[3]", a learner's "B[2,3]"; nothing for a cell the memory view
// has not bound.
QString VariableOf(const CellPanel* cell) {
  if (const std::optional<demo::Cell> shown = cell->cell()) {
    return QString::fromStdString(demo::VariableName(*shown));
  }
  return cell->variable();
}

// The words a cell reads as, once each and side by side: its variable, its caption and its
// mark ("A[0] -1 запись"), where a braille reader's review of the window finds them as one
// piece of text; a cell the memory view has not bound has only its caption.
QString WordsOf(const CellPanel* cell) {
  const QString variable = VariableOf(cell);
  if (variable.isEmpty()) {
    return cell->caption();
  }
  return QString::fromStdString(
      demo::CellSpeech(variable.toStdString(), cell->caption().toStdString(), cell->mark()));
}

// Where the caption stands in the cell's words.
int CaptionOffset(const CellPanel* cell) {
  const QString variable = VariableOf(cell);
  return variable.isEmpty() ? 0 : static_cast<int>(variable.size()) + 1;
}

// A memory cell: its caption is its value, its words are its text, so a reader can spell
// it, hears it change, and reviews it as one piece.
class CellInterface : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit CellInterface(CellPanel* cell) : QAccessibleWidget(cell, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) {
      return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        return Cell()->accessibleName().isEmpty() ? VariableOf(Cell()) : Cell()->accessibleName();
      case QAccessible::Value:
        return Cell()->caption();
      case QAccessible::Description:
        return Cell()->accessibleDescription().isEmpty()
                   ? QString::fromUtf8(demo::MarkWord(Cell()->mark()))
                   : Cell()->accessibleDescription();
      default:
        return QAccessibleWidget::text(kind);
    }
  }

  // The words can be read, never selected or edited.
  void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
  void removeSelection(int /*selectionIndex*/) override {}
  void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int /*position*/) override {}

  QString text(int startOffset, int endOffset) const override {
    const QString words = WordsOf(Cell());
    const int start = std::clamp(startOffset, 0, static_cast<int>(words.size()));
    const int end = endOffset < 0 ? static_cast<int>(words.size())
                                  : std::clamp(endOffset, start, static_cast<int>(words.size()));
    return words.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(WordsOf(Cell()).size()); }

  // The caption stands centred in the cell, on one line; the variable and the mark are not
  // drawn, and take no room.
  QRect characterRect(int offset) const override {
    const QString caption = Cell()->caption();
    const int at = offset - CaptionOffset(Cell());
    if (at < 0 || at >= caption.size()) {
      return {};
    }
    const QFontMetrics metrics(Cell()->font());
    const QRect area = Cell()->rect();
    const int left = area.left() + (area.width() - metrics.horizontalAdvance(caption)) / 2;
    const QPoint corner(left + metrics.horizontalAdvance(caption.left(at)),
                        area.top() + (area.height() - metrics.height()) / 2);
    return {Cell()->mapToGlobal(corner),
            QSize(metrics.horizontalAdvance(caption.at(at)), metrics.height())};
  }
  int offsetAtPoint(const QPoint& point) const override {
    for (int k = 0; k < characterCount(); ++k) {
      if (characterRect(k).contains(point)) {
        return k;
      }
    }
    return -1;
  }
  void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override {
    *startOffset = offset;
    *endOffset = offset;
    return {};
  }

 private:
  CellPanel* Cell() const { return static_cast<CellPanel*>(widget()); }
};

// A row of the code listing: what a sighted learner takes from its colours goes into words,
// from the marks the listing gave it.
class RowInterface : public QAccessibleWidget {
 public:
  explicit RowInterface(QLabel* row) : QAccessibleWidget(row, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name) {
      return QAccessibleWidget::text(kind);
    }
    const QLabel* row = Row();
    if (!row->accessibleName().isEmpty()) {
      return row->accessibleName();
    }
    return RowSpeech(row->property(kRowLine).toInt(), row->text(),
                     row->property(kRowCurrent).toBool(), row->property(kRowActive).toBool());
  }

 private:
  QLabel* Row() const { return static_cast<QLabel*>(widget()); }
};

// A label that a reader passes over: what it shows, its neighbours say.
class ForTheEyeInterface : public QAccessibleWidget {
 public:
  explicit ForTheEyeInterface(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = true;
    return state;
  }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) {
    return nullptr;
  }
  if (className == QLatin1String("CellPanel")) {
    return new CellInterface(static_cast<CellPanel*>(object));
  }
  if (className == QLatin1String("QLabel") && object->property(kRowLine).isValid()) {
    return new RowInterface(static_cast<QLabel*>(object));
  }
  if (className == QLatin1String("QLabel") && object->property(kForTheEye).toBool()) {
    return new ForTheEyeInterface(static_cast<QLabel*>(object));
  }
  // Qt reports a plain QFrame as a frame, the role of a window.
  if (className == QLatin1String("QFrame")) {
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
  }
  auto* widget = static_cast<QWidget*>(object);
  if (className == QLatin1String("QWidget") && widget->property(kNotice).toBool()) {
    return new QAccessibleWidget(widget, QAccessible::Notification);
  }
  if (className == QLatin1String("QWidget") && widget->property(kStatusBar).toBool()) {
    return new QAccessibleWidget(widget, QAccessible::StatusBar);
  }
  // Inside a tab widget: the pages, which the tab bar already names.
  if (className == QLatin1String("QStackedWidget")) {
    return new QAccessibleWidget(widget, QAccessible::Pane);
  }
  if (className == QLatin1String("QWidget") && widget->isWindow()) {
    return new QAccessibleWidget(widget, QAccessible::Window);
  }
  return nullptr;
}

void Send(QWidget* widget, QAccessible::Event type) {
  QAccessibleEvent event(widget, type);
  QAccessible::updateAccessibility(&event);
}

// A part of the window that only a screen reader knows of.
void Hide(QWidget* part) {
  part->setFocusPolicy(Qt::NoFocus);
  part->setAttribute(Qt::WA_TransparentForMouseEvents);
  part->setGeometry(0, 0, 0, 0);
  part->hide();
}

// The text of the text interface if there is one, otherwise the value.
QString ContentOf(QAccessibleInterface* iface) {
  if (QAccessibleTextInterface* text = iface->textInterface()) {
    return text->text(0, text->characterCount());
  }
  return iface->text(QAccessible::Value);
}

// The words that differ between two texts, where they stand: a cell whose caption changed
// tells of the caption alone, one whose mark changed of the mark alone.
struct Edit {
  int at = 0;
  QString removed;
  QString inserted;
};

Edit WordsChanged(const QString& was, const QString& now) {
  const int shorter = static_cast<int>(std::min(was.size(), now.size()));
  int head = 0;
  while (head < shorter && was[head] == now[head]) {
    ++head;
  }
  if (head < shorter || was.size() != now.size()) {
    head = static_cast<int>(was.left(head).lastIndexOf(u' ')) + 1;
  }
  int tail = 0;
  while (tail < shorter - head && was[was.size() - 1 - tail] == now[now.size() - 1 - tail]) {
    ++tail;
  }
  if (tail > 0) {
    const QString same = was.right(tail);
    const int space = static_cast<int>(same.indexOf(u' '));
    tail = space < 0 ? 0 : tail - space;
  }
  return {head, was.mid(head, was.size() - head - tail), now.mid(head, now.size() - head - tail)};
}

}  // namespace

void Install() {
  // Factories installed last are asked first, so this one speaks before Qt's own for labels.
  static const bool installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  Q_UNUSED(installed);
}

QString RowSpeech(int line, const QString& caption, bool current, bool active) {
  return QString::fromStdString(demo::RowSpeech(line, caption.toStdString(), current, active));
}

void TagListingRow(QLabel* label, int line) {
  label->setProperty(kRowLine, line);
}

void ForTheEye(QLabel* label) {
  label->setProperty(kForTheEye, true);
  // A caption's first text, set while a reader listened, made its interface already; the
  // next question makes it again, from the property.
  QAccessibleInterface* made = QAccessible::queryAccessibleInterface(label);
  if (made != nullptr && dynamic_cast<ForTheEyeInterface*>(made) == nullptr) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  }
}

namespace {
const char* RowMarkName(RowMark mark) {
  return mark == RowMark::Current ? kRowCurrent : kRowActive;
}
}  // namespace

bool HasRowMark(const QLabel* row, RowMark mark) {
  return row->property(RowMarkName(mark)).toBool();
}

bool SetRowMark(QLabel* row, RowMark mark, bool on) {
  const char* name = RowMarkName(mark);
  const QVariant was = row->property(name);
  if (was.isValid() && was.toBool() == on) {
    return false;
  }
  const Watch watch(row);
  row->setProperty(name, on);
  return true;
}

Watch::Watch(QWidget* widget) : widget_(widget) {
  if (!QAccessible::isActive()) {
    return;
  }
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget_);
  if (iface == nullptr) {
    return;
  }
  active_ = true;
  name_ = iface->text(QAccessible::Name);
  description_ = iface->text(QAccessible::Description);
  content_ = ContentOf(iface);
}

Watch::~Watch() {
  if (!active_) {
    return;
  }
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget_);
  if (iface == nullptr) {
    return;
  }
  if (iface->text(QAccessible::Name) != name_) {
    Send(widget_, QAccessible::NameChanged);
  }
  if (iface->text(QAccessible::Description) != description_) {
    Send(widget_, QAccessible::DescriptionChanged);
  }
  if (const QString content = ContentOf(iface); content != content_) {
    if (iface->textInterface() != nullptr) {
      const Edit edit = WordsChanged(content_, content);
      QAccessibleTextUpdateEvent event(widget_, edit.at, edit.removed, edit.inserted);
      QAccessible::updateAccessibility(&event);
    } else if (iface->valueInterface() != nullptr) {
      QAccessibleValueChangeEvent event(widget_, content);
      QAccessible::updateAccessibility(&event);
    }
  }
}

Announcer::Announcer(QWidget* window) : bar_(new QWidget(window)), notices_{} {
  bar_->setObjectName(QStringLiteral("announcements"));
  bar_->setProperty(kStatusBar, true);
  Hide(bar_);
  for (int k = 0; k < kNotices; ++k) {
    QWidget* notice = new QWidget(bar_);
    notice->setObjectName(QStringLiteral("announcement%1").arg(k));
    notice->setProperty(kNotice, true);
    Hide(notice);
    // A braille display flashes the labels inside a notification, and a reader speaks them
    // in place of the notification's name, which stays empty so the words are said once.
    auto* words = new QLabel(notice);
    words->setObjectName(QStringLiteral("announcementWords%1").arg(k));
    words->setTextFormat(Qt::PlainText);
    Hide(words);
    notices_[static_cast<std::size_t>(k)] = notice;
  }
}

void Announcer::Say(const QString& text) {
  if (text.isEmpty() || !QAccessible::isActive()) {
    return;
  }
  QWidget* notice = notices_[static_cast<std::size_t>(next_)];
  next_ = (next_ + 1) % kNotices;
  notice->findChild<QLabel*>()->setText(text);
  Send(notice, QAccessible::ObjectShow);
}

}  // namespace a11y
