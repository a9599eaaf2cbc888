// What a screen reader gets from the window through Qt's accessibility interfaces: the
// cells' names, values and marks, the listing rows' names, the screen's text and the
// buttons' names and actions, at moments of a run driven through the real window.

#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

#include "accessibility.h"
#include "cell_panel.h"
#include "look.h"
#include "run_checkpoints.h"
#include "spoken.h"

using namespace spoken;
using window_reader::Find;
using window_reader::kNoMarks;
using window_reader::kUnknown;

class SpokenWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window_reader::PrepareApplication(); }

  void init() {
    form_ = window_reader::ShownWindow();
    QVERIFY(form_ != nullptr);
  }
  void cleanup() { form_.reset(); }

  // How one listing row is put into words; the caption itself keeps every blank.
  void rowSpeech_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("current");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("speech");

    QTest::newRow("plain row") << 1 << "program ege2011;" << false << false
                               << "Строка 1: program ege2011;";
    QTest::newRow("current and active, indent not spoken")
        << 6 << "  for i := 0 to 10 do" << true << true
        << "Строка 6: for i := 0 to 10 do, текущая строка, активный блок";
    QTest::newRow("current only") << 10 << "  writeln; \t" << true << false
                                  << "Строка 10: writeln;, текущая строка";
    QTest::newRow("active only, trailing blank not spoken")
        << 2 << "var " << false << true << "Строка 2: var, активный блок";
    QTest::newRow("blank row says only its number")
        << 16 << " \t" << true << false << "Строка 16, текущая строка";
  }
  void rowSpeech() {
    QFETCH(int, line);
    QFETCH(QString, caption);
    QFETCH(bool, current);
    QFETCH(bool, active);
    QFETCH(QString, speech);
    QCOMPARE(a11y::RowSpeech(line, caption, current, active), speech);
  }

  // A cell of the window says the variable it shows; a cell the memory view has not bound
  // says none, whatever its name.
  void variableNames_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("inWindow");
    QTest::addColumn<QString>("variable");
    QTest::newRow("cell of i") << "z_i" << true << "i";
    QTest::newRow("first element") << "za0" << true << "A[0]";
    QTest::newRow("last element") << "za10" << true << "A[10]";
    QTest::newRow("unbound cell named like i") << "z_i" << false << "";
    QTest::newRow("unbound cell named like an element") << "za3" << false << "";
    QTest::newRow("no element 11") << "za11" << false << "";
  }
  void variableNames() {
    QFETCH(QString, cell);
    QFETCH(bool, inWindow);
    QFETCH(QString, variable);
    CellPanel loose;
    loose.setObjectName(cell);
    CellPanel* panel = inWindow ? form_->findChild<CellPanel*>(cell) : &loose;
    QVERIFY(panel != nullptr);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(panel);
    QVERIFY(spoken != nullptr);
    QCOMPARE(spoken->text(QAccessible::Name), variable);
  }

  // A cell says its mark, and its face is drawn in the mark's colour.
  void markWords_data() {
    QTest::addColumn<int>("mark");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QColor>("face");
    QTest::newRow("neutral") << static_cast<int>(demo::Mark::None) << kNotUsed << look::clInfoBk();
    QTest::newRow("read") << static_cast<int>(demo::Mark::Read) << kRead
                          << look::Color(demo::Colour::Read);
    QTest::newRow("written") << static_cast<int>(demo::Mark::Written) << kWritten
                             << look::Color(demo::Colour::Yellow);
  }
  void markWords() {
    QFETCH(int, mark);
    QFETCH(QString, word);
    QFETCH(QColor, face);
    CellPanel cell;
    cell.setObjectName(QStringLiteral("za3"));
    cell.setMark(static_cast<demo::Mark>(mark));
    QCOMPARE(cell.color(), face);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(&cell);
    QVERIFY(spoken != nullptr);
    QCOMPARE(spoken->text(QAccessible::Description), word);
  }

  // The whole window as heard at the moments of a run that every front end's run test
  // checks, and before anything is pressed (nextClicks -1).
  void checkpoints_data() {
    QTest::addColumn<run_checkpoints::Checkpoint>("point");
    run_checkpoints::Checkpoint idle;
    idle.nextClicks = -1;
    idle.blue = {4, 6, 7, 11, 12};
    idle.iCaption = QStringLiteral("?!");
    idle.iMark = u'N';
    idle.captions = kUnknown;
    idle.marks = kNoMarks;
    idle.buttons = window_reader::kIdle;
    QTest::newRow("idle") << idle;
    for (const run_checkpoints::Checkpoint& point : run_checkpoints::All()) {
      QTest::newRow(qPrintable(point.name)) << point;
    }
  }
  void checkpoints() {
    QFETCH(run_checkpoints::Checkpoint, point);

    TForm1& form = *form_;
    Drive(form, point.runsBefore, point.nextClicks);
    if (point.stopAfter) {
      QTest::mouseClick(Button(form, "bbStop"), Qt::LeftButton);
    }

    QCOMPARE(AllCellSpeech(form),
             ExpectedCells(point.iCaption, point.iMark, point.captions, point.marks));
    for (const QString& name : kCellObjects) {
      auto* cell = form.findChild<QObject*>(name);
      QCOMPARE(Iface(cell)->role(), QAccessible::StaticText);
      QCOMPARE(Content(cell), Text(cell, QAccessible::Value));
    }
    QVERIFY(point.yellow.size() <= 1);
    QCOMPARE(RowNames(form), ExpectedRows(point.yellow.value(0, 0), point.blue));

    auto* mOut = Find<QPlainTextEdit>(form, "mOut");
    QCOMPARE(Text(mOut, QAccessible::Name), QStringLiteral("Экран"));
    QCOMPARE(Content(mOut), point.screen);

    // Enabled as the reader is told is enabled as drawn.
    QString canPress;
    for (const char* name : {"bbStart", "bbNext", "bbStop", "bbAuto", "bbPauseAuto"}) {
      canPress.append(Iface(Button(form, name))->state().disabled ? u'0' : u'1');
    }
    QCOMPARE(canPress, point.buttons);
  }

  // A reader asks the screen for the row under its caret, and gets the row without the rest.
  void screenReadsByRow() {
    TForm1& form = *form_;
    Drive(form, 0, 91);
    QAccessibleTextInterface* text = Iface(Find<QPlainTextEdit>(form, "mOut"))->textInterface();
    QVERIFY(text != nullptr);
    const QString all = text->text(0, text->characterCount());
    for (const QString& row : {window_reader::kFirstOutputRow, window_reader::kSecondOutputRow,
                               window_reader::kEndMessage}) {
      int start = -1;
      int end = -1;
      const QString line = text->textAtOffset(static_cast<int>(all.indexOf(row)) + 1,
                                              QAccessible::LineBoundary, &start, &end);
      QCOMPARE(line.trimmed(), row.trimmed());
      QCOMPARE(all.mid(start, row.size()), row);
    }
  }

  void buttonNames_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::newRow("Start") << "bbStart"
                           << "Start";
    QTest::newRow("Next") << "bbNext"
                          << "Next";
    QTest::newRow("Stop") << "bbStop"
                          << "Stop";
    QTest::newRow("Auto") << "bbAuto"
                          << "Auto";
    QTest::newRow("Pause") << "bbPauseAuto"
                           << "Pause";
  }
  void buttonNames() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    QAccessibleInterface* iface = Iface(form_->findChild<QPushButton*>(button));
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QVERIFY(iface->actionInterface() != nullptr);
  }

  // A reader presses a button through its action, as a mouse click would; a button that
  // cannot be pressed offers no action, and asking it anyway does nothing.
  void pressThroughTheAction_data() {
    QTest::addColumn<int>("nextClicks");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<int>("nextStep");
    QTest::addColumn<QString>("buttons");
    QTest::newRow("Start in idle performs step 0")
        << -1 << "bbStart" << true << 10 << window_reader::kManual;
    QTest::newRow("Next performs step 10") << 0 << "bbNext" << true << 20 << window_reader::kManual;
    QTest::newRow("Stop ends the run") << 1 << "bbStop" << true << 0 << window_reader::kIdle;
    QTest::newRow("Next while idle does nothing")
        << -1 << "bbNext" << false << 0 << window_reader::kIdle;
  }
  void pressThroughTheAction() {
    QFETCH(int, nextClicks);
    QFETCH(QString, button);
    QFETCH(bool, offered);
    QFETCH(int, nextStep);
    QFETCH(QString, buttons);

    TForm1& form = *form_;
    Drive(form, 0, nextClicks);
    QAccessibleActionInterface* action =
        Iface(form.findChild<QPushButton*>(button))->actionInterface();
    QCOMPARE(action->actionNames().contains(QAccessibleActionInterface::pressAction()), offered);
    action->doAction(QAccessibleActionInterface::pressAction());
    QTRY_COMPARE(window_reader::Buttons(form), buttons);
    QTest::qWait(200);  // a press is animated; let a second click show up if there were one
    QCOMPARE(form.Core().trace.NextStep, nextStep);
  }

  // The caption can be walked character by character and found on the screen where drawn.
  void cellCaptionGeometry() {
    TForm1& form = *form_;
    Drive(form, 0, 1);
    auto* cell = Find<CellPanel>(form, "za0");
    QAccessibleTextInterface* text = Iface(cell)->textInterface();
    QCOMPARE(text->characterCount(), 2);
    QCOMPARE(text->text(0, 1), QStringLiteral("-"));
    QCOMPARE(text->text(1, 2), QStringLiteral("1"));
    const QRect onScreen(cell->mapToGlobal(QPoint(0, 0)), cell->size());
    const QRect minus = text->characterRect(0);
    const QRect one = text->characterRect(1);
    QVERIFY2(onScreen.contains(minus) && onScreen.contains(one), "inside the cell");
    QVERIFY2(minus.right() < one.left(), "left to right");
    QCOMPARE(text->offsetAtPoint(minus.center()), 0);
    QCOMPARE(text->offsetAtPoint(one.center()), 1);
    QCOMPARE(text->offsetAtPoint(onScreen.topLeft()), -1);
    QCOMPARE(text->characterRect(2), QRect());
  }

  // A reader takes every window role for a window of its own, and drops the focus moves
  // inside one that is not active: the window alone is a window, the panels are panes, and
  // the step announcements come from a notification on a status line that draws nothing.
  void containerRoles() {
    TForm1& form = *form_;
    QCOMPARE(Iface(&form)->role(), QAccessible::Window);
    for (QWidget* widget : form.findChildren<QWidget*>()) {
      const QAccessible::Role role = Iface(widget)->role();
      QVERIFY2(role != QAccessible::Window && role != QAccessible::Border,
               qPrintable(widget->objectName()));
    }
    for (const char* panel :
         {"Panel7", "Panel8", "NPanel", "Panel1", "CodePanel", "Panel6", "Panel2", "Panel5"}) {
      QCOMPARE(Iface(Find<QWidget>(form, panel))->role(), QAccessible::Pane);
    }
    auto* bar = Find<QWidget>(form, "announcements");
    QCOMPARE(Iface(bar)->role(), QAccessible::StatusBar);
    QVERIFY(!bar->isVisible() && bar->size().isEmpty());
    const QList<QWidget*> notices = bar->findChildren<QWidget*>();
    QVERIFY(!notices.isEmpty());
    for (QWidget* notice : notices) {
      QCOMPARE(Iface(notice)->role(), QAccessible::Notification);
      QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
    }
  }

  // Speech is a layer of its own: the captions keep every character, the line numbers of
  // the gutter keep speaking as plain labels.
  void captionsStayExact() {
    TForm1& form = *form_;
    const QList<QLabel*> rows = window_reader::CodeRows(form);
    QCOMPARE(rows[1]->text(), QStringLiteral("var "));
    QCOMPARE(rows[9]->text(), QStringLiteral("  writeln; \t"));
    QList<QLabel*> numbers = Find<QWidget>(form, "NPanel")->findChildren<QLabel*>();
    std::sort(numbers.begin(), numbers.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    QCOMPARE(numbers.size(), 15);
    QCOMPARE(Text(numbers[5], QAccessible::Name), QStringLiteral("6"));
  }

 private:
  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(SpokenWindowTest)
#include "spoken_window_test.moc"
