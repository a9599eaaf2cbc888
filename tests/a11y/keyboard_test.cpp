// The window by keyboard alone: Tab walks the buttons that can be pressed, in the order
// Start, Next, Stop, Auto, Pause, then the screen and the page tabs; Space presses the
// button with the focus; the focus is drawn; and no other key does anything.

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "spoken.h"

using namespace spoken;
using window_reader::Find;

namespace {

// Short, so that the table's ticks come at once.
constexpr int kShortInterval = 5;

// A widget as a row of a table names it.
QString NameOf(const QWidget* widget) {
  if (widget == nullptr) {
    return QStringLiteral("<none>");
  }
  if (qobject_cast<const QTabBar*>(widget) != nullptr) {
    return QStringLiteral("tabs");
  }
  return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                        : widget->objectName();
}

// Presses a key on whatever has the focus, as the keyboard would.
void Key(QWidget& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  QTest::keyClick(target != nullptr ? target : &form, key, modifiers);
}

// The widgets that hold the focus after each of n presses of the key.
QStringList Walk(QWidget& form, Qt::Key key, int n,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QStringList seen;
  for (int k = 0; k < n; ++k) {
    Key(form, key, modifiers);
    seen.append(NameOf(QApplication::focusWidget()));
  }
  return seen;
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window_reader::PrepareApplication(); }

  void init() {
    form_ = window_reader::ShownWindow();
    QVERIFY(form_ != nullptr);
    QApplication::setActiveWindow(form_.get());
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() { form_.reset(); }

  // The first key press of a learner goes to Start.
  void startHasTheFocusFirst() { QCOMPARE(NameOf(QApplication::focusWidget()), "bbStart"); }

  // One full round of Tab from the first button that can be pressed, in each situation.
  void tabOrder_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QStringList>("round");
    QTest::newRow("idle") << "idle"
                          << "bbStart" << QStringList{"bbAuto", "mOut", "tabs", "bbStart"};
    QTest::newRow("manual stepping")
        << "manual"
        << "bbNext" << QStringList{"bbStop", "bbPauseAuto", "mOut", "tabs", "bbNext"};
    QTest::newRow("automatic stepping")
        << "automatic"
        << "bbStop" << QStringList{"bbPauseAuto", "mOut", "tabs", "bbStop"};
  }
  void tabOrder() {
    QFETCH(QString, situation);
    QFETCH(QString, first);
    QFETCH(QStringList, round);

    TForm1& form = *form_;
    if (situation == QLatin1String("manual")) {
      QTest::mouseClick(Button(form, "bbStart"), Qt::LeftButton);
    } else if (situation == QLatin1String("automatic")) {
      QTest::mouseClick(Button(form, "bbAuto"), Qt::LeftButton);
    }
    Button(form, first.toLatin1().constData())->setFocus(Qt::TabFocusReason);

    QCOMPARE(Walk(form, Qt::Key_Tab, static_cast<int>(round.size())), round);
    // Shift+Tab walks the same round backwards.
    QStringList back(round.crbegin() + 1, round.crend());
    back.append(first);
    QCOMPARE(Walk(form, Qt::Key_Backtab, static_cast<int>(round.size()), Qt::ShiftModifier), back);
  }

  // The shared table of presses: Space presses the button with the focus; when that button
  // cannot be pressed any more, the focus goes to Start if the run has ended, else on to the
  // next one that can be pressed, as Tab would take it.
  void pressesAndTheFocusTheyLeave_data() {
    QTest::addColumn<QJsonArray>("presses");
    QFile file(QStringLiteral(ARRAY_LOOPS_FOCUS_PRESSES));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonArray sequences =
        QJsonDocument::fromJson(file.readAll()).object().value("sequences").toArray();
    QVERIFY(!sequences.isEmpty());
    for (const QJsonValue& sequence : sequences) {
      QTest::newRow(sequence["name"].toString().toUtf8().constData())
          << sequence["presses"].toArray();
    }
  }
  void pressesAndTheFocusTheyLeave() {
    QFETCH(QJsonArray, presses);
    TForm1& form = *form_;
    form.Timer1().setInterval(kShortInterval);
    QCOMPARE(NameOf(QApplication::focusWidget()), "bbStart");
    int k = 0;
    for (const QJsonValue& press : presses) {
      const QString key = press["key"].toString();
      for (int n = press["times"].toInt(1); n > 0; --n) {
        if (key == QLatin1String("tick")) {
          QVERIFY(window_reader::WaitForTicks(form.Timer1(), 1));
        } else if (key == QLatin1String("Shift+Tab")) {
          Key(form, Qt::Key_Backtab, Qt::ShiftModifier);
        } else {
          Key(form, key == QLatin1String("Tab") ? Qt::Key_Tab : Qt::Key_Space);
        }
      }
      const QString buttons = window_reader::Buttons(form);
      const QString focus = NameOf(QApplication::focusWidget());
      QVERIFY2(buttons == press["buttons"].toString() && focus == press["focus"].toString(),
               qPrintable(QStringLiteral("after press %1 (%2): buttons %3, focus on %4; "
                                         "expected %5 and %6")
                              .arg(k)
                              .arg(key, buttons, focus, press["buttons"].toString(),
                                   press["focus"].toString())));
      ++k;
    }
  }

  // The button with the focus is drawn with a focus mark once the keyboard moved the focus.
  void focusIsDrawn() {
    TForm1& form = *form_;
    QPushButton* autoButton = Button(form, "bbAuto");
    const QImage before = autoButton->grab().toImage();
    Key(form, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), autoButton);
    const QImage focused = autoButton->grab().toImage();
    QVERIFY2(focused != before, "the focused button looks the same as before");
    Key(form, Qt::Key_Tab);
    QCOMPARE(autoButton->grab().toImage(), before);
  }

  // The window defines no shortcuts, and no caption carries a mnemonic that Qt would turn
  // into one.
  void noShortcuts() {
    TForm1& form = *form_;
    QCOMPARE(form.findChildren<QShortcut*>().size(), 0);
    for (const QAction* action : form.findChildren<QAction*>()) {
      QVERIFY2(action->shortcuts().isEmpty(), qPrintable(action->text()));
    }
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
      QVERIFY2(!button->text().contains(u'&'), qPrintable(button->text()));
      QVERIFY2(button->shortcut().isEmpty(), qPrintable(button->objectName()));
    }
    for (const QLabel* label : form.findChildren<QLabel*>()) {
      QVERIFY2(label->buddy() == nullptr, qPrintable(label->objectName()));
    }
    const QTabWidget* pages = Find<QTabWidget>(form, "PageControl1");
    for (int k = 0; k < pages->count(); ++k) {
      QVERIFY2(!pages->tabText(k).contains(u'&'), qPrintable(pages->tabText(k)));
    }
  }

  // Keys a mnemonic or an accelerator would have used change nothing.
  void otherKeysDoNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier);
    QTest::newRow("Alt+N") << int(Qt::Key_N) << int(Qt::AltModifier);
    QTest::newRow("Alt+A") << int(Qt::Key_A) << int(Qt::AltModifier);
    QTest::newRow("Alt+P") << int(Qt::Key_P) << int(Qt::AltModifier);
    QTest::newRow("N") << int(Qt::Key_N) << int(Qt::NoModifier);
    QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier);
  }
  void otherKeysDoNothing() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TForm1& form = *form_;
    Drive(form, 0, 0);  // in a run, so that Next and Stop could be pressed
    for (QWidget* target : {static_cast<QWidget*>(Button(form, "bbNext")),
                            static_cast<QWidget*>(Find<QPlainTextEdit>(form, "mOut"))}) {
      target->setFocus(Qt::TabFocusReason);
      QTest::keyClick(target, static_cast<Qt::Key>(key),
                      static_cast<Qt::KeyboardModifiers>(modifiers));
      QCOMPARE(form.Core().trace.NextStep, 10);
      QCOMPARE(window_reader::Buttons(form), window_reader::kManual);
    }
  }

  // The screen can be read with the keyboard but not changed.
  void screenTakesNoTyping() {
    TForm1& form = *form_;
    Drive(form, 0, 24);
    auto* mOut = Find<QPlainTextEdit>(form, "mOut");
    mOut->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(mOut, QStringLiteral("x5"));
    QTest::keyClick(mOut, Qt::Key_Backspace);
    QTest::keyClick(mOut, Qt::Key_Return);
    QCOMPARE(mOut->toPlainText(), QStringLiteral(" -1"));
    QTest::keyClick(mOut, Qt::Key_End);
    QTest::keyClick(mOut, Qt::Key_Home, Qt::ShiftModifier);
    QCOMPARE(mOut->textCursor().selectedText(), QStringLiteral(" -1"));
  }

 private:
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
