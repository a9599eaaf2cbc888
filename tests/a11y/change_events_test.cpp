// The events a listening screen reader gets while the learner steps: one for each thing
// that changed on a cell, a listing row or the screen, and none for what stayed as it was.
// Qt passes events on only while its accessibility bridge is switched on, so this test runs
// on a real display with the accessibility bus (atspi_session.sh); the handler installed
// here takes the events before they would go out on the bus.

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "spoken.h"

using namespace spoken;
using window_reader::Find;

namespace {

TForm1* gForm = nullptr;
QStringList gHeard;
QStringList gAnnounced;  // the texts of the notifications shown, in order

// What a reader knows when it reads the window once and then only follows the events.
struct Listener {
  QHash<QString, QString> said;  // a cell's text, a row's name, as last heard
  QString screen;
};
Listener gListener;

// The name a table row gives the source of an event; empty for sources not looked at.
QString SourceOf(QObject* object) {
  if (gForm == nullptr || object == nullptr) {
    return {};
  }
  if (object == Find<QPlainTextEdit>(*gForm, "mOut")) {
    return QStringLiteral("screen");
  }
  if (kCellObjects.contains(object->objectName())) {
    return object->objectName();
  }
  const QList<QLabel*> rows = window_reader::CodeRows(*gForm);
  for (int k = 0; k < rows.size(); ++k) {
    if (rows[k] == object) {
      return QStringLiteral("row%1").arg(k + 1);
    }
  }
  return {};
}

// Line breaks as a reader's text interface reports them, written visibly.
QString Shown(QString text) {
  return text.replace(QChar::ParagraphSeparator, u'\n').replace(u'\n', QStringLiteral("\\n"));
}

void Record(QAccessibleEvent* event) {
  if (event->type() == QAccessible::ObjectShow && event->accessibleInterface() != nullptr &&
      event->accessibleInterface()->role() == QAccessible::Notification) {
    // The words are the label's inside the notification, which itself says nothing.
    QAccessibleInterface* notice = event->accessibleInterface();
    QAccessibleInterface* label = notice->childCount() == 1 ? notice->child(0) : nullptr;
    gAnnounced.append(label == nullptr || !notice->text(QAccessible::Name).isEmpty()
                          ? QStringLiteral("<notification %1 with %2 children>")
                                .arg(notice->text(QAccessible::Name))
                                .arg(notice->childCount())
                          : label->text(QAccessible::Name));
  }
  const QString source = SourceOf(event->object());
  if (source.isEmpty()) {
    return;
  }
  switch (event->type()) {
    case QAccessible::NameChanged:
      gHeard.append(source + QStringLiteral(" name"));
      gListener.said[source] = Text(event->object(), QAccessible::Name);
      break;
    case QAccessible::DescriptionChanged:
      gHeard.append(source + QStringLiteral(" description ") +
                    event->accessibleInterface()->text(QAccessible::Description));
      break;
    case QAccessible::ValueChanged:
      gHeard.append(source + QStringLiteral(" value"));
      break;
    case QAccessible::TextUpdated: {
      const auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
      gHeard.append(QStringLiteral("%1 text %2>%3")
                        .arg(source, Shown(update->textRemoved()), Shown(update->textInserted())));
      // The text as already known, edited where the event says.
      gListener.said[source].replace(update->changePosition(), update->textRemoved().size(),
                                     update->textInserted());
      break;
    }
    case QAccessible::TextInserted: {
      const auto* insert = static_cast<QAccessibleTextInsertEvent*>(event);
      gHeard.append(QStringLiteral("%1 inserted '%2' at %3")
                        .arg(source, Shown(insert->textInserted()))
                        .arg(insert->changePosition()));
      gListener.screen.insert(
          insert->changePosition(),
          QString(insert->textInserted()).replace(QChar::ParagraphSeparator, u'\n'));
      break;
    }
    case QAccessible::TextRemoved: {
      const auto* remove = static_cast<QAccessibleTextRemoveEvent*>(event);
      gHeard.append(QStringLiteral("%1 removed %2 at %3")
                        .arg(source)
                        .arg(remove->textRemoved().size())
                        .arg(remove->changePosition()));
      gListener.screen.remove(remove->changePosition(), remove->textRemoved().size());
      break;
    }
    default:
      break;
  }
}

QStringList Sorted(QStringList list) {
  std::sort(list.begin(), list.end());
  return list;
}

// A cell's mark changed: its description and the mark's words in its text.
QStringList Marked(const QString& cell, const QString& was, const QString& now) {
  return {cell + QStringLiteral(" description ") + now,
          QStringLiteral("%1 text %2>%3").arg(cell, was, now)};
}

}  // namespace

class ChangeEventsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    window_reader::PrepareApplication();
    // The bridge switches itself on once the event loop has run.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
    QAccessible::installUpdateHandler(&Record);
  }
  void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

  void init() {
    form_ = window_reader::ShownWindow();
    gForm = form_.get();
    QVERIFY(form_ != nullptr);
  }
  void cleanup() {
    gForm = nullptr;
    form_.reset();
    gHeard.clear();
    gAnnounced.clear();
  }

  // Each row: complete runs and clicks on Next to get there, then one press and what a
  // reader hears of it, in any order. A cell's text tells of the caption or the mark that
  // changed, nothing else.
  void onePress_data() {
    QTest::addColumn<int>("runsBefore");
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("heard");

    QTest::newRow("Start performs step 0")
        << 0 << -1 << "bbStart"
        << QStringList{"row6 name", "z_i text ?!>0", "row4 name", "row11 name", "row12 name"} +
               Marked("z_i", "не используется", "запись");
    QTest::newRow("first step 10 at i=0")
        << 0 << 0 << "bbNext"
        << QStringList{"row6 name", "row7 name", "za0 text ?!>-1"} +
               Marked("z_i", "запись", "чтение") + Marked("za0", "не используется", "запись");
    QTest::newRow("first step 20 at i=0")
        << 0 << 1 << "bbNext"
        << QStringList{"row6 name", "row7 name", "z_i text 0>1"} +
               Marked("za0", "запись", "не используется") + Marked("z_i", "чтение", "запись");
    QTest::newRow("step 30: i written again, no new mark")
        << 0 << 22 << "bbNext" << QStringList{"row6 name", "row6 name", "row7 name",    "row8 name",
                                              "row8 name", "row9 name", "z_i text 11>0"};
    QTest::newRow("first step 40 at i=0: the value written to the screen")
        << 0 << 23 << "bbNext"
        << QStringList{"row8 name", "row9 name", "screen inserted ' -1' at 0"} +
               Marked("z_i", "запись", "не используется") +
               Marked("za0", "не используется", "чтение");
    QTest::newRow("second step 40 at i=1: only the new value")
        << 0 << 25 << "bbNext"
        << QStringList{"row8 name", "row9 name", "screen inserted '  0' at 3"} +
               Marked("z_i", "запись", "не используется") +
               Marked("za1", "не используется", "чтение");
    QTest::newRow("step 60 (writeln)")
        << 0 << 45 << "bbNext"
        << QStringList{"row8 name", "row8 name", "row10 name", "row9 name",
                       "screen inserted '\\n\\n\\n' at 33"} +
               Marked("z_i", "запись", "не используется");
    QTest::newRow("step 80 at i=10") << 0 << 47 << "bbNext"
                                     << QStringList{"row11 name", "row12 name", "za9 text 8>9"} +
                                            Marked("z_i", "запись", "не используется") +
                                            Marked("za9", "не используется", "запись") +
                                            Marked("za10", "не используется", "чтение");
    QTest::newRow("Stop in loop 1")
        << 0 << 1 << "bbStop"
        << QStringList{"row7 name",      "row6 name",
                       "row7 name",      "z_i text 0>?!",
                       "za0 text -1>?!", "screen inserted 'Программа закончена...\\n' at 0"} +
               Marked("z_i", "чтение", "не используется") +
               Marked("za0", "запись", "не используется");
    QTest::newRow("Start after a complete run clears the screen")
        << 1 << -1 << "bbStart"
        << QStringList{"screen removed 92 at 0", "row6 name", "row6 name", "row7 name",
                       "z_i text ?!>0"} +
               Marked("z_i", "не используется", "запись");
    QTest::newRow("Pause changes nothing a reader hears")
        << 0 << 3 << "bbPauseAuto" << QStringList{};
  }
  void onePress() {
    QFETCH(int, runsBefore);
    QFETCH(int, nextClicks);
    QFETCH(QString, press);
    QFETCH(QStringList, heard);

    TForm1& form = *form_;
    Drive(form, runsBefore, nextClicks);
    gHeard.clear();
    QTest::mouseClick(Button(form, press.toLatin1().constData()), Qt::LeftButton);
    form.Timer1().SetEnabled(false);
    QCOMPARE(Sorted(gHeard).join(QStringLiteral(" | ")), Sorted(heard).join(QStringLiteral(" | ")));
  }

  // Each press shows one notification that says what it changed, the change first; one
  // that changes nothing shows none, and the end of a run says the end message alone. A
  // tick that comes while the voice may still be saying step 0 shows none.
  void announcements_data() {
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<QStringList>("presses");  // buttons, or "tick" for a timer tick
    QTest::addColumn<QStringList>("announced");
    const QString step0 = QStringLiteral("i равно 0, строка 6, цикл до строки 7.");
    const QString step10 = QStringLiteral("A[0] равно минус 1, строка 7.");
    const QString end = QStringLiteral("Программа закончена...");
    QTest::newRow("Start") << -1 << QStringList{"bbStart"} << QStringList{step0};
    QTest::newRow("Next") << 0 << QStringList{"bbNext"} << QStringList{step10};
    QTest::newRow("Stop") << 1 << QStringList{"bbStop"} << QStringList{end};
    QTest::newRow("the last step") << 90 << QStringList{"bbNext"} << QStringList{end};
    QTest::newRow("Pause, both ways")
        << 3 << QStringList{"bbPauseAuto", "bbPauseAuto"}
        << QStringList{QStringLiteral("Автоматически."), QStringLiteral("Пауза.")};
    QTest::newRow("Auto, then a tick left out")
        << -1 << QStringList{"bbAuto", "tick"} << QStringList{step0};
    QTest::newRow("Start after Stop clears the screen")
        << 1 << QStringList{"bbStop", "bbStart"}
        << QStringList{end, QStringLiteral("i равно 0, экран очищен, строка 6, цикл до строки 7.")};
  }
  void announcements() {
    QFETCH(int, nextClicks);
    QFETCH(QStringList, presses);
    QFETCH(QStringList, announced);

    TForm1& form = *form_;
    Drive(form, 0, nextClicks);
    gAnnounced.clear();
    for (const QString& press : presses) {
      if (press == QLatin1String("tick")) {
        form.Timer1Timer();
      } else {
        QTest::mouseClick(Button(form, press.toLatin1().constData()), Qt::LeftButton);
      }
    }
    form.Timer1().SetEnabled(false);
    QCOMPARE(gAnnounced, announced);
  }

  // A reader that read the window once and then only follows the events keeps knowing
  // what every cell, row and the screen say, step by step through a run and into the next.
  void listenerStaysCurrent() {
    TForm1& form = *form_;
    auto* mOut = Find<QPlainTextEdit>(form, "mOut");
    const auto current = [&] {
      Listener now;
      for (const QString& name : kCellObjects) {
        now.said[name] = Content(form.findChild<QObject*>(name));
      }
      const QStringList rows = RowNames(form);
      for (int k = 0; k < rows.size(); ++k) {
        now.said[QStringLiteral("row%1").arg(k + 1)] = rows[k];
      }
      now.screen = Content(mOut);
      return now;
    };
    gListener = current();

    const std::vector<std::pair<const char*, int>> presses = {
        {"bbStart", 1}, {"bbNext", 91}, {"bbStart", 1}, {"bbNext", 30}, {"bbStop", 1}};
    int step = 0;
    for (const auto& [button, times] : presses) {
      for (int k = 0; k < times; ++k, ++step) {
        QTest::mouseClick(Button(form, button), Qt::LeftButton);
        const Listener now = current();
        QVERIFY2(gListener.said == now.said && gListener.screen == now.screen,
                 qPrintable(QStringLiteral("press %1 (%2): heard %3 | %4")
                                .arg(step)
                                .arg(button)
                                .arg(QStringList(gListener.said.values()).join(u'/'),
                                     Shown(gListener.screen))));
      }
    }
  }

 private:
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(ChangeEventsTest)
#include "change_events_test.moc"
