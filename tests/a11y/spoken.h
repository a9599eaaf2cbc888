#pragma once

// Reads the window the way a screen reader does: through the accessible interfaces Qt hands
// out, never through the widgets' own getters. Also drives a run by clicks, as the window
// tests do, so a row of a table can name its moment as "Start, then k clicks on Next".

#include <QAccessible>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QtTest>

#include "window_reader.h"

namespace spoken {

// The words every front end's tests expect, from tests/support/spoken_words.json.
inline const QJsonObject& SharedWords() {
  static const QJsonObject words = [] {
    QFile file(QStringLiteral(ARRAY_LOOPS_SPOKEN_WORDS));
    if (!file.open(QIODevice::ReadOnly)) {
      qFatal("cannot read %s", ARRAY_LOOPS_SPOKEN_WORDS);
    }
    return QJsonDocument::fromJson(file.readAll()).object();
  }();
  return words;
}
inline QStringList SharedList(const char* key) {
  QStringList list;
  for (const QJsonValue& value : SharedWords().value(QLatin1String(key)).toArray()) {
    list.append(value.toString());
  }
  return list;
}

inline const QString kNotUsed = SharedWords()["marks"]["N"].toString();
inline const QString kRead = SharedWords()["marks"]["R"].toString();
inline const QString kWritten = SharedWords()["marks"]["W"].toString();

// The cells in the order z_i, za0 .. za10, and the names a reader should hear for them.
inline const QStringList kCellObjects = {
    QStringLiteral("z_i"), QStringLiteral("za0"), QStringLiteral("za1"), QStringLiteral("za2"),
    QStringLiteral("za3"), QStringLiteral("za4"), QStringLiteral("za5"), QStringLiteral("za6"),
    QStringLiteral("za7"), QStringLiteral("za8"), QStringLiteral("za9"), QStringLiteral("za10"),
};
inline const QStringList kCellNames = SharedList("cells");

// What each listing row says of its text, before any mark; then the marks' words.
inline const QStringList kRowTexts = SharedList("rows");
inline const QString kCurrentSuffix = SharedWords()["current"].toString();
inline const QString kActiveSuffix = SharedWords()["active"].toString();

inline QAccessibleInterface* Iface(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

inline QString Text(QObject* object, QAccessible::Text kind) {
  QAccessibleInterface* iface = Iface(object);
  return iface == nullptr ? QStringLiteral("<no interface>") : iface->text(kind);
}

// The whole text of the text interface, or a marker when there is none.
inline QString Content(QObject* object) {
  QAccessibleInterface* iface = Iface(object);
  QAccessibleTextInterface* text = iface == nullptr ? nullptr : iface->textInterface();
  return text == nullptr ? QStringLiteral("<no text>") : text->text(0, text->characterCount());
}

// A mark letter as its word: N not used, R read, W written.
inline QString MarkWord(QChar letter) {
  switch (letter.unicode()) {
    case u'R':
      return kRead;
    case u'W':
      return kWritten;
    default:
      return kNotUsed;
  }
}

// What a reader hears of a cell: "A[0] = -1 (запись)", from its name, value and description.
inline QString CellSpeech(QObject* cell) {
  return QStringLiteral("%1 = %2 (%3)")
      .arg(Text(cell, QAccessible::Name), Text(cell, QAccessible::Value),
           Text(cell, QAccessible::Description));
}

// The same from a caption and a mark letter, for the expected side of a table.
inline QString CellSpeech(const QString& name, const QString& caption, QChar mark) {
  return QStringLiteral("%1 = %2 (%3)").arg(name, caption, MarkWord(mark));
}

inline QStringList AllCellSpeech(const QWidget& form) {
  QStringList heard;
  for (const QString& name : kCellObjects) {
    heard.append(CellSpeech(form.findChild<QObject*>(name)));
  }
  return heard;
}

// The cells as a table row gives them: the caption of i and its mark, then the eleven
// array captions and their marks.
inline QStringList ExpectedCells(const QString& iCaption, QChar iMark, const QStringList& captions,
                                 const QString& marks) {
  QStringList expected = {CellSpeech(kCellNames[0], iCaption, iMark)};
  for (int k = 0; k < captions.size(); ++k) {
    expected.append(CellSpeech(kCellNames[k + 1], captions[k], marks[k]));
  }
  return expected;
}

// The name every listing row should have, given the current line and the active block.
inline QStringList ExpectedRows(int current, const QList<int>& active) {
  QStringList names;
  for (int line = 1; line <= kRowTexts.size(); ++line) {
    names.append(kRowTexts[line - 1] + (line == current ? kCurrentSuffix : QString()) +
                 (active.contains(line) ? kActiveSuffix : QString()));
  }
  return names;
}

inline QStringList RowNames(const QWidget& form) {
  QStringList names;
  for (QLabel* row : window_reader::CodeRows(form)) {
    names.append(Text(row, QAccessible::Name));
  }
  return names;
}

inline QPushButton* Button(const QWidget& form, const char* name) {
  return window_reader::Find<QPushButton>(form, name);
}

// Complete runs first, then Start and the given number of clicks on Next.
inline void Drive(QWidget& form, int runsBefore, int nextClicks) {
  QPushButton* start = Button(form, "bbStart");
  QPushButton* next = Button(form, "bbNext");
  for (int run = 0; run < runsBefore; ++run) {
    QTest::mouseClick(start, Qt::LeftButton);
    for (int k = 0; k < 91; ++k) {
      QTest::mouseClick(next, Qt::LeftButton);
    }
  }
  if (nextClicks >= 0) {
    QTest::mouseClick(start, Qt::LeftButton);
  }
  for (int k = 0; k < nextClicks; ++k) {
    QTest::mouseClick(next, Qt::LeftButton);
  }
}

}  // namespace spoken
