#pragma once

// The moments of a run driven by clicks and what the window shows at each, as
// run_checkpoints.json lists them for every front end's tests (its "about" says what each
// field means). A test that includes this is built with ARRAY_LOOPS_RUN_CHECKPOINTS naming
// the file.

#include <QChar>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace run_checkpoints {

struct Checkpoint {
  QString name;
  int runsBefore = 0;
  int nextClicks = 0;
  bool stopAfter = false;
  QList<int> yellow;
  QList<int> blue;
  QString iCaption;
  QChar iMark;
  QStringList captions;  // A[0] .. A[10]
  QString marks;         // A[0] .. A[10]: N, R or W
  QString screen;
  QString buttons;  // Start, Next, Stop, Auto, Pause: 1 can be pressed, 0 not
};

inline QList<Checkpoint> All() {
  QFile file(QStringLiteral(ARRAY_LOOPS_RUN_CHECKPOINTS));
  if (!file.open(QIODevice::ReadOnly)) {
    qFatal("cannot read %s", ARRAY_LOOPS_RUN_CHECKPOINTS);
  }
  const QJsonArray rows = QJsonDocument::fromJson(file.readAll())
                              .object()
                              .value(QStringLiteral("checkpoints"))
                              .toArray();
  if (rows.isEmpty()) {
    qFatal("no checkpoints in %s", ARRAY_LOOPS_RUN_CHECKPOINTS);
  }
  const auto numbers = [](const QJsonValue& value) {
    QList<int> list;
    for (const QJsonValue& v : value.toArray()) {
      list.append(v.toInt());
    }
    return list;
  };
  QList<Checkpoint> all;
  for (const QJsonValue& value : rows) {
    const QJsonObject row = value.toObject();
    const auto text = [&row](const char* key) { return row.value(QLatin1String(key)).toString(); };
    Checkpoint point;
    point.name = text("name");
    point.runsBefore = row.value(QStringLiteral("runsBefore")).toInt();
    point.nextClicks = row.value(QStringLiteral("nextClicks")).toInt();
    point.stopAfter = row.value(QStringLiteral("stopAfter")).toBool();
    point.yellow = numbers(row.value(QStringLiteral("yellow")));
    point.blue = numbers(row.value(QStringLiteral("blue")));
    point.iCaption = text("iCaption");
    point.iMark = text("iMark").at(0);
    for (const QJsonValue& v : row.value(QStringLiteral("captions")).toArray()) {
      point.captions.append(v.toString());
    }
    point.marks = text("marks");
    point.screen = text("screen");
    point.buttons = text("buttons");
    all.append(point);
  }
  return all;
}

}  // namespace run_checkpoints

Q_DECLARE_METATYPE(run_checkpoints::Checkpoint)
