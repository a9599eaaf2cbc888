#pragma once

// What a screen reader hears of the demonstration, through Qt's accessibility bridge.
//
// A cell says its variable as its name ("i", "A[3]"), the caption it shows as its value, its
// mark as its description ("не используется", "чтение", "запись"), and the three side by
// side as its text ("A[3] 2 запись"), which is what a review of the window reads.
// A listing row says its line number, its text and its marks in its name. Everything is read
// from the state the views were last given (a cell's caption, mark and variable, a row's
// marks), the same state they draw, never from the colours they draw it in. A Watch around a
// change tells a listening reader what changed, and costs one check when nobody listens.

#include <QString>
#include <array>

#include "words.h"

class QLabel;
class QWidget;

namespace a11y {

// The words of the marks and the screen's name: the core's, so announcements and names agree.
inline const QString kNotUsed = QString::fromUtf8(demo::kMarkNone);
inline const QString kRead = QString::fromUtf8(demo::kMarkRead);
inline const QString kWritten = QString::fromUtf8(demo::kMarkWritten);
inline const QString kScreen = QString::fromUtf8(demo::kScreen);

// Gives the cells and the tagged listing rows their spoken texts, the window the role of a
// window and the plain panels the role of a pane: a screen reader takes every frame for a
// window of its own and ignores the focus inside one that is not active. Needs the
// application object; calling it again does nothing.
void Install();

// One listing row as it is spoken: "Строка 6: for i := 0 to 10 do, текущая строка,
// активный блок". White space around the text is not spoken; the caption keeps it.
QString RowSpeech(int line, const QString& caption, bool current, bool active);

// Makes a label speak as the listing row of the line; call it right after creating the
// label, before anything asks for its accessible interface.
void TagListingRow(QLabel* label, int line);

// Makes a label that repeats what its neighbours say (a line number of the gutter, the
// index under a cell) invisible to a screen reader, so a review reads each fact once; it
// is drawn as before.
void ForTheEye(QLabel* label);

// The marks a listing row says in its name, as the scene has them.
enum class RowMark { Current, Active };
// Gives the row the mark or takes it away, and tells a listening reader. Returns whether
// the row's mark changed; the first call on a row always counts as a change.
bool SetRowMark(QLabel* row, RowMark mark, bool on);
// Whether the row has the mark: what it is drawn by, too.
bool HasRowMark(const QLabel* row, RowMark mark);

// Remembers what a widget says while a reader listens: its name, its description and its
// content (the text of its text interface, or else its value). On destruction it tells the
// reader about each of them that has changed, and about nothing else.
class Watch {
 public:
  explicit Watch(QWidget* widget);
  ~Watch();
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

 private:
  QWidget* widget_;
  bool active_ = false;
  QString name_;
  QString description_;
  QString content_;
};

// Says what a step did as a notification on a status line: a screen reader speaks a
// notification when it shows, without naming its role when it stands in a status bar, and
// flashes it on a braille display. The words are the text of a label inside the
// notification, which has no name of its own. The status line, its notifications and their
// labels belong to the window but take no room, draw nothing and take no input.
class Announcer {
 public:
  explicit Announcer(QWidget* window);
  Announcer(const Announcer&) = delete;
  Announcer& operator=(const Announcer&) = delete;

  // An empty text says nothing.
  void Say(const QString& text);

 private:
  // A reader reads a notification's text when it comes to the event, which can be after
  // the next tick; each announcement takes the next notification, so a late reader still
  // reads the text that belongs to the event.
  static constexpr int kNotices = 4;

  QWidget* bar_;                            // owned by the window
  std::array<QWidget*, kNotices> notices_;  // owned by the bar
  int next_ = 0;
};

}  // namespace a11y
