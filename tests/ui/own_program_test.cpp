// The third page and a learner's own program in the window: the box, the ready programs,
// «Показать» with an error and without, the program's listing and cells, its runs to their
// end or their run-time error, and the box that keeps what was typed.

#include "own_program.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>
#include <memory>
#include <set>

#include "program_text.h"
#include "ready_programs.h"
#include "screen_text.h"
#include "window_reader.h"
#include "words.h"

using namespace window_reader;

namespace {

// A string_view carries its own length and need not end in a NUL, so the size is passed on. The
// bytes are decoded as UTF-8, which keeps Cyrillic titles whole.
QString FromView(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The programs every case below can name.
const QString kTwoDimensional = QStringLiteral(
    "program grid;\nvar\n  i, j: integer;\n  B: array[1..10, 1..10] of integer;\nbegin\n"
    "  for i := 1 to 10 do\n    for j := 1 to 10 do\n      B[i, j] := i * j;\n"
    "  write(B[10, 10]);\nend.\n");
// The loop stores i - 50, so the elements run from -49 to 50 and the write prints 50. With i
// itself the program has 101 cells.
const QString kHundred = QStringLiteral(
    "program hundred;\nvar\n  i: integer;\n  A: array[1..100] of integer;\nbegin\n"
    "  for i := 1 to 100 do\n    A[i] := i - 50;\n  write(A[100]);\nend.\n");
// Builds a program of scalars alone, v1 to v16, with no array. The values go from -1000 to -16000,
// which still fits a 16-bit integer.
QString SixteenScalars() {
  QString text = QStringLiteral("var\n");
  for (int k = 1; k <= 16; ++k) {
    text += QStringLiteral("  v%1: integer;\n").arg(k);
  }
  text += QStringLiteral("begin\n");
  for (int k = 1; k <= 16; ++k) {
    text += QStringLiteral("  v%1 := %2;\n").arg(k).arg(k * -1000);
  }
  return text + QStringLiteral("end.\n");
}
const QString kOutOfRange = QStringLiteral(
    "var\n  i: integer;\n  A: array[0..4] of integer;\nbegin\n  for i := 0 to 5 do\n"
    "    A[i] := i;\n  write(A[0]);\nend.\n");

}  // namespace

// Drives the window through its own widgets and, for programs from the box, takes many expected
// results from a separate demo::ShowProgram call on the same text. The window is thus compared
// with what the core computes, so a change to the core's messages or traces needs no new figures
// in those cases.
class OwnProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { window_reader::PrepareApplication(); }

  // Qt Test calls this before every test function and every data row, so each starts with a new
  // window that shows the sample and has not yet built its third page.
  void init() {
    form_ = window_reader::ShownWindow();
    QVERIFY(form_ != nullptr);
  }
  // Runs after a failed check as well, so no window is left over for the next case.
  void cleanup() { form_.reset(); }

  // The page costs nothing until it is first shown; then it holds the sample's text.
  void pageIsBuiltWhenFirstShown() {
    auto* pages = Find<QTabWidget>(*form_, "PageControl1");
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(2), QStringLiteral("Своя программа"));
    // These two lookups must come before OpenPage(): once the page has been shown, both widgets
    // exist and the check for late building would mean nothing.
    QCOMPARE(Find<QPlainTextEdit>(*form_, "ProgramEdit"), nullptr);
    QCOMPARE(Find<QComboBox>(*form_, "ReadyList"), nullptr);
    OpenPage();
    QCOMPARE(Box()->toPlainText(), SampleProgramText());
    QCOMPARE(Box()->accessibleName(), QStringLiteral("Текст программы"));
    QVERIFY(!Box()->isReadOnly());
    QVERIFY(QFontInfo(Box()->font()).fixedPitch());
    QVERIFY(Box()->isVisible());
    // isVisible() is true only when every ancestor is visible too, so these lines check what can
    // be seen with the third page in front, not merely which buttons exist.
    QVERIFY(!Find<QPushButton>(*form_, "bbLink")->isVisible());
    QVERIFY(Find<QPushButton>(*form_, "bbShow")->isVisible());
    QVERIFY(Find<QPushButton>(*form_, "bbSample")->isVisible());
    QCOMPARE(Find<QLabel>(*form_, "ErrorText")->text(), QString());
    // The gutter's numbers stand left of the text.
    QVERIFY(Box()->viewport()->x() >= QFontMetrics(Box()->font()).horizontalAdvance(u'9') * 2);
  }

  void readyProgramsAreListed() {
    OpenPage();
    auto* list = Find<QComboBox>(*form_, "ReadyList");
    QCOMPARE(list->count(), static_cast<int>(lang::ReadyPrograms().size()));
    for (int k = 0; k < list->count(); ++k) {
      QCOMPARE(list->itemText(k),
               FromView(lang::ReadyPrograms()[static_cast<std::size_t>(k)].title));
    }
  }

  // The message stands under the box, the caret at its place, the box as it was typed.
  void errorPlacesTheCaret_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("equals for assignment")
        << QStringLiteral("var\n  x: integer;\nbegin\n  x = 1;\nend.\n");
    QTest::newRow("undeclared name") << QStringLiteral("begin\n  y := 2;\nend.\n");
    // Each of the five Cyrillic letters takes two bytes in UTF-8 but is one character, so a column
    // counted in bytes would come out five too large here.
    QTest::newRow("after Cyrillic in a comment")
        << QStringLiteral("var x: integer;\nbegin\n  { число } x := ;\nend.\n");
    // Each of these characters is one code point but two UTF-16 units. In the third line the
    // semicolon is character 13 and unit 15, so a caret placed without converting the column would
    // land two units short.
    QTest::newRow("after a character beyond the first plane")
        << QStringLiteral("var x: integer;\nbegin\n  {\U0001F600\U0001F600} x := ;\nend.\n");
    QTest::newRow("fragment without begin") << QStringLiteral("x := 1;\n");
    QTest::newRow("empty text") << QString();
  }
  void errorPlacesTheCaret() {
    QFETCH(QString, text);
    OpenPage();
    const demo::Showing expected = demo::ShowProgram(text.toStdString());
    QVERIFY(expected.error.has_value());
    Box()->setPlainText(text);
    Find<QPushButton>(*form_, "bbShow")->click();
    QCOMPARE(Find<QLabel>(*form_, "ErrorText")->text(),
             QString::fromStdString(expected.error->message));
    QCOMPARE(Box()->toPlainText(), text);
    QCOMPARE(Pages()->currentIndex(), 2);
    // setPlainText() makes one block per line. Blocks count from 0 and the error's lines from 1,
    // hence the + 1 below.
    const QTextCursor caret = Box()->textCursor();
    QCOMPARE(caret.blockNumber() + 1, expected.error->at.line);
    // The column counts characters, where the cursor counts UTF-16 units.
    const QString before = caret.block().text().left(caret.positionInBlock());
    QCOMPARE(static_cast<int>(before.toUcs4().size()) + 1, expected.error->at.column);
    // focusWidget() is null while no window of the application is active, and then the box cannot
    // report focus. That case is accepted; focus on some other widget is not.
    QVERIFY(Box()->hasFocus() || QApplication::focusWidget() == nullptr);
    // The demonstration still shows the sample.
    QCOMPARE(form_->Core().scene().program, nullptr);
  }

  // Every ready program runs to its end by Next; the cells and the screen are the run's.
  void readyProgramRunsToItsEnd_data() {
    QTest::addColumn<int>("index");
    for (std::size_t k = 0; k < lang::ReadyPrograms().size(); ++k) {
      // newRow() reads its name up to a NUL, so a title must view a NUL-terminated string such as
      // a literal.
      QTest::newRow(lang::ReadyPrograms()[k].title.data()) << static_cast<int>(k);
    }
  }
  void readyProgramRunsToItsEnd() {
    QFETCH(int, index);
    OpenPage();
    auto* list = Find<QComboBox>(*form_, "ReadyList");
    list->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which Qt sends only for a choice made by the
    // user. It is emitted by hand so that the window reacts as to a real choice.
    emit list->activated(index);
    const std::string_view text = lang::ReadyPrograms()[static_cast<std::size_t>(index)].text;
    QCOMPARE(Box()->toPlainText(), FromView(text));
    // Choosing from the list is enough to show the program: the scene holds it before bbShow is
    // clicked. The click then shows the same text again, this time from the box.
    QVERIFY(form_->Core().scene().program != nullptr);
    Find<QPushButton>(*form_, "bbShow")->click();
    QCOMPARE(Pages()->currentIndex(), 0);
    RunToEnd(text.data());
  }

  // A program typed into the box runs as the ready ones do.
  void typedProgramRunsToItsEnd_data() {
    QTest::addColumn<QString>("text");
    // The loop adds 1 to 5, so the output is 15 on one row and 5 padded to four columns on the
    // next. It ends in a newline, which leaves an empty last row on the screen.
    QTest::newRow("while with a counter") << QStringLiteral(
        "var\n  k, s: integer;\nbegin\n  k := 0; s := 0;\n  while k < 5 do\n  begin\n"
        "    k := k + 1;\n    s := s + k\n  end;\n  writeln(s);\n  writeln(k:4)\nend.\n");
    // Starting from 27 the loop takes 111 passes before n is 1, so this row covers a long run with
    // both branches of the if. The highest value on the way, 9232, fits a 16-bit integer.
    QTest::newRow("repeat and if") << QStringLiteral(
        "var\n  n, c: integer;\nbegin\n  n := 27; c := 0;\n  repeat\n    if n mod 2 = 0 then\n"
        "      n := n div 2\n    else\n      n := 3 * n + 1;\n    c := c + 1\n  until n = 1;\n"
        "  write(c)\nend.\n");
    QTest::newRow("two dimensions") << kTwoDimensional;
    // The starting values must be in the cells before the first statement: A[0] becomes A[4] + t =
    // 1 + 7 = 8, and the output is "8 7".
    QTest::newRow("starting values") << QStringLiteral(
        "var\n  A: array[0..4] of integer = (5, 4, 3, 2, 1);\n  t: integer = 7;\nbegin\n"
        "  A[0] := A[4] + t;\n  write(A[0], ' ', t)\nend.\n");
  }
  void typedProgramRunsToItsEnd() {
    QFETCH(QString, text);
    OpenPage();
    Box()->setPlainText(text);
    Find<QPushButton>(*form_, "bbShow")->click();
    QCOMPARE(Pages()->currentIndex(), 0);
    RunToEnd(text.toStdString());
    QCOMPARE(Box()->toPlainText(), text);
  }

  // A run-time error stops the run at its step, its message on the screen; the cells and
  // the line stay until Start.
  void runTimeErrorStopsAtItsStep() {
    OpenPage();
    Box()->setPlainText(kOutOfRange);
    Find<QPushButton>(*form_, "bbShow")->click();
    const demo::Showing shown = demo::ShowProgram(kOutOfRange.toStdString());
    QVERIFY(shown.program != nullptr);
    QCOMPARE(shown.program->trace.ending, lang::Ending::RuntimeError);
    Find<QPushButton>(*form_, "bbStart")->click();
    // The run ends when bbNext is disabled. The limit of 100 only keeps the loop finite if that
    // never happens; the idle buttons are checked right after.
    for (int k = 0; k < 100 && Find<QPushButton>(*form_, "bbNext")->isEnabled(); ++k) {
      Find<QPushButton>(*form_, "bbNext")->click();
    }
    QCOMPARE(Buttons(*form_), kIdle);
    const QString message = QString::fromStdString(shown.program->trace.message);
    QVERIFY2(ScreenText(*form_).endsWith(message + u'\n'), qPrintable(ScreenText(*form_)));
    QCOMPARE(form_->Core().scene().line, 6);
    QCOMPARE(CurrentRows(), QList<int>({6}));
    // Slots follow the declarations: slot 0 is i, and slots 1 to 5 are A[0] to A[4]. The failed
    // store changed no cell, so A[k] still holds k.
    QCOMPARE(OwnCell(0)->caption(), QStringLiteral("5"));  // i, the index that failed
    for (int k = 0; k < 5; ++k) {
      QCOMPARE(OwnCell(1 + k)->caption(), QString::number(k));
    }
    // Start begins again from the first step.
    Find<QPushButton>(*form_, "bbStart")->click();
    // Start performs the first step itself, so the count is 1 and not 0.
    QCOMPARE(form_->Core().scene().step, 1);
    QVERIFY(!ScreenText(*form_).contains(message));
  }

  // Switching pages, errors, runs, Start and Stop leave the box as it was typed.
  void nothingTypedIsLost() {
    OpenPage();
    QTest::keyClicks(Box(), QStringLiteral("x"));
    const QString typed = Box()->toPlainText();
    QVERIFY(typed != SampleProgramText());
    Find<QPushButton>(*form_, "bbShow")->click();  // an error: the x
    QCOMPARE(Box()->toPlainText(), typed);
    Pages()->setCurrentIndex(0);
    Pages()->setCurrentIndex(1);
    Pages()->setCurrentIndex(2);
    QCOMPARE(Box()->toPlainText(), typed);
    // The first half used a text with an error. This one can be shown, so the box is now checked
    // across a run that is stepped, stopped, automatic and stopped again.
    Box()->setPlainText(kOutOfRange);
    Find<QPushButton>(*form_, "bbShow")->click();
    for (const char* name : {"bbStart", "bbNext", "bbNext", "bbStop", "bbAuto", "bbStop"}) {
      Find<QPushButton>(*form_, name)->click();
    }
    Find<QPushButton>(*form_, "bbSample")->click();
    Pages()->setCurrentIndex(2);
    QCOMPARE(Box()->toPlainText(), kOutOfRange);
  }

  // Tab moves on from the box; Ctrl+Tab types a tab; Ctrl+Enter shows the program.
  void keysOfTheBox() {
    OpenPage();
    Box()->setFocus(Qt::TabFocusReason);
    // Focus arrives only once the window is active, which the window system may report later, so
    // it is waited for. The keys below depend on it.
    QTRY_VERIFY_WITH_TIMEOUT(Box()->hasFocus(), 10000);
    const QString text = Box()->toPlainText();
    QTest::keyClick(Box(), Qt::Key_Tab);
    QCOMPARE(Box()->toPlainText(), text);
    QCOMPARE(QApplication::focusWidget(), Find<QComboBox>(*form_, "ReadyList"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find<QPushButton>(*form_, "bbShow"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Find<QPushButton>(*form_, "bbSample"));

    Box()->setFocus(Qt::TabFocusReason);
    // The caret goes to the start so that the typed tab lands before the whole text, as the
    // comparison expects.
    Box()->moveCursor(QTextCursor::Start);
    QTest::keyClick(Box(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Box()->toPlainText(), u'\t' + text);
    // A QTabWidget takes Ctrl+Tab as a move to the next page. Still being on page 2 shows that the
    // box used the key up itself.
    QCOMPARE(Pages()->currentIndex(), 2);

    Box()->setPlainText(kHundred);
    QTest::keyClick(Box(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(Pages()->currentIndex(), 0);
    QVERIFY(form_->Core().scene().program != nullptr);
    QCOMPARE(Box()->toPlainText(), kHundred);
  }

  // Large memories stay inside the window, each cell readable, nothing on top of another.
  void memoryFitsTheWindow_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cells");
    // The expected counts include the loop variables: 100 elements and i make 101, and 10 x 10
    // elements with i and j make 102.
    QTest::newRow("100 elements") << kHundred << 101;
    QTest::newRow("10 x 10 grid") << kTwoDimensional << 102;
    QTest::newRow("16 scalars") << SixteenScalars() << 16;
  }
  void memoryFitsTheWindow() {
    QFETCH(QString, text);
    QFETCH(int, cells);
    ShowText(text);
    // Matches by object name. The sample's own cells are named za0, z_i and the like, so they do
    // not add to the count.
    QCOMPARE(static_cast<int>(form_->findChildren<CellPanel*>(QRegularExpression("^cell")).size()),
             cells);
    const auto* area = Find<QScrollArea>(*form_, "ownMemory");
    QVERIFY(area != nullptr);
    // Both rectangles are mapped to the window's coordinates, since widgets with different parents
    // cannot be compared by their own geometry. The viewport is taken rather than the area, which
    // leaves out its frame.
    const QRect sheet = RectIn(*form_, Find<QWidget>(*form_, "TabSheet1"));
    const QRect view = RectIn(*form_, area->viewport());
    QVERIFY(sheet.contains(view));
    QVERIFY2(area->widget()->width() <= area->viewport()->width() &&
                 area->widget()->height() <= area->viewport()->height(),
             qPrintable(QStringLiteral("the cells need scrolling: %1x%2 in %3x%4")
                            .arg(area->widget()->width())
                            .arg(area->widget()->height())
                            .arg(area->viewport()->width())
                            .arg(area->viewport()->height())));
    // Above the screen, which keeps three rows.
    const auto* screen = Find<QPlainTextEdit>(*form_, "mOut");
    QVERIFY(RectIn(*form_, screen).top() >= view.bottom());
    QVERIFY(screen->height() >= 3 * QFontMetrics(screen->font()).lineSpacing());
    for (int slot = 0; slot < cells; ++slot) {
      CellPanel* cell = OwnCell(slot);
      QVERIFY(cell != nullptr);
      QVERIFY(view.contains(RectIn(*form_, cell)));
      // These two limits keep the layout from fitting simply by shrinking the cells until their
      // text is too small or cut off.
      QVERIFY(cell->font().pixelSize() >= 12);
      QVERIFY(cell->height() >= QFontMetrics(cell->font()).height());
      // Starting at slot + 1 takes each pair once: 102 cells give 5151 pairs.
      for (int other = slot + 1; other < cells; ++other) {
        // The overlap may be a strip up to 4 pixels thick in one direction. An overlap of 2 x 20
        // passes as a shared edge, while one of 10 x 10 fails.
        const QRect both = cell->geometry() & OwnCell(other)->geometry();
        // Neighbours share their sunken edges, no more.
        QVERIFY2(
            both.isEmpty() || (both.width() <= 4 || both.height() <= 4),
            qPrintable(cell->variable() + QStringLiteral(" and ") + OwnCell(other)->variable()));
      }
    }
  }

  // Each cell says its variable, its value and its mark as one piece, as the sample's do.
  void cellsReadAsTheSamplesDo() {
    ShowText(kTwoDimensional);
    // Start and two Nexts put the run in its middle, so the spoken texts are compared during a run
    // and not only at rest.
    Find<QPushButton>(*form_, "bbStart")->click();
    Find<QPushButton>(*form_, "bbNext")->click();
    Find<QPushButton>(*form_, "bbNext")->click();
    const demo::Scene& scene = form_->Core().scene();
    for (int slot = 0; slot < demo::CellCount(scene); ++slot) {
      QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(OwnCell(slot));
      QVERIFY(cell != nullptr);
      QCOMPARE(cell->text(QAccessible::Name), QString::fromStdString(demo::CellName(scene, slot)));
      QAccessibleTextInterface* words = cell->textInterface();
      QVERIFY(words != nullptr);
      QCOMPARE(words->text(0, words->characterCount()),
               QString::fromStdString(demo::CellSpeechOf(scene, slot)));
    }
    // i and j take slots 0 and 1, so the array begins at slot 2 with its lowest indices.
    QCOMPARE(OwnCell(2)->variable(), QStringLiteral("B[1,1]"));
  }

  // The listing scrolls to keep the current line in view.
  void listingFollowsTheCurrentLine() {
    QString text = QStringLiteral("var\n  s: integer;\nbegin\n  s := 0;\n");
    for (int k = 0; k < 60; ++k) {
      text += QStringLiteral("  s := s + %1;\n").arg(k);
    }
    text += QStringLiteral("end.\n");
    ShowText(text);
    QCOMPARE(CurrentRows(), QList<int>());
    Find<QPushButton>(*form_, "bbStart")->click();
    for (int k = 0; k < 50; ++k) {
      Find<QPushButton>(*form_, "bbNext")->click();
    }
    const int line = form_->Core().scene().line;
    // Makes sure the run has gone far down the listing. A row near the top would be in view
    // without any scrolling, and the last check would prove nothing.
    QVERIFY(line > 40);
    QCOMPARE(CurrentRows(), QList<int>({line}));
    const auto* area = Find<QScrollArea>(*form_, "ownListing");
    QLabel* row = OwnRows()[line - 1];
    QVERIFY(RectIn(*form_, area->viewport()).contains(RectIn(*form_, row)));
  }

  // The task comes from the program's first line; without one the sample's stays.
  void taskLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("task");
    QTest::newRow("own task")
        << QStringLiteral(
               "{ Задание: чему будет равно s? }\nvar s: integer;\nbegin\n  s := 1\nend.\n")
        << QStringLiteral("Задание: чему будет равно s?");
    QTest::newRow("none") << QStringLiteral("var s: integer;\nbegin\n  s := 1\nend.\n")
                          << QStringLiteral(
                                 "Задание: определить чему окажутся равны элементы этого массива.");
  }
  void taskLine() {
    QFETCH(QString, text);
    QFETCH(QString, task);
    ShowText(text);
    QCOMPARE(Find<QLabel>(*form_, "Label4")->text(), task);
  }

  // «Пример» brings the sample's listing, cells, screen and task back as they were.
  void sampleComesBack() {
    // Both rectangles are read while the sample is still shown, because they are what the layout
    // must return to at the end.
    const QRect screenPanel = Find<QWidget>(*form_, "Panel5")->geometry();
    const QRect screen = Find<QWidget>(*form_, "mOut")->geometry();
    ShowText(kHundred);
    QVERIFY(!Find<QWidget>(*form_, "za0")->isVisible());
    QVERIFY(!Find<QWidget>(*form_, "CodePanel")->isVisible());
    // The run is started and not stopped, so bbSample has to end it as well; the idle buttons
    // below confirm that.
    Find<QPushButton>(*form_, "bbStart")->click();
    Pages()->setCurrentIndex(2);
    Find<QPushButton>(*form_, "bbSample")->click();
    QCOMPARE(Pages()->currentIndex(), 0);
    QCOMPARE(form_->Core().scene().program, nullptr);
    QVERIFY(Find<QWidget>(*form_, "za0")->isVisible());
    QVERIFY(Find<QWidget>(*form_, "z_i")->isVisible());
    QVERIFY(Find<QWidget>(*form_, "CodePanel")->isVisible());
    QVERIFY(Find<QWidget>(*form_, "Label2")->isVisible());
    // The macro runs the event loop while it waits, so widgets whose deletion is deferred to that
    // loop have time to go. Comparing at once could still find them.
    QTRY_COMPARE_WITH_TIMEOUT(Find<QScrollArea>(*form_, "ownMemory"), nullptr, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(Find<QScrollArea>(*form_, "ownListing"), nullptr, 10000);
    QCOMPARE(Find<QWidget>(*form_, "Panel5")->geometry(), screenPanel);
    QCOMPARE(Find<QWidget>(*form_, "mOut")->geometry(), screen);
    QCOMPARE(ArrayCaptions(*form_), kUnknown);
    QCOMPARE(ArrayMarks(*form_), kNoMarks);
    QCOMPARE(ReadListing(*form_).blueRows, QList<int>({4, 6, 7, 11, 12}));
    QCOMPARE(Buttons(*form_), kIdle);
    // And the sample runs as before.
    Find<QPushButton>(*form_, "bbStart")->click();
    QCOMPARE(ReadListing(*form_).yellowRows, QList<int>({6}));
    QCOMPARE(Find<CellPanel>(*form_, "z_i")->caption(), QStringLiteral("0"));
  }

 private:
  QTabWidget* Pages() const { return Find<QTabWidget>(*form_, "PageControl1"); }
  QPlainTextEdit* Box() const { return Find<QPlainTextEdit>(*form_, "ProgramEdit"); }
  // The number in a cell's name is its index in the program's layout.cells. The result is null
  // when no cell has that number.
  CellPanel* OwnCell(int slot) const {
    return form_->findChild<CellPanel*>(QStringLiteral("cell%1").arg(slot));
  }
  // Returns the rows from top to bottom, so index k is line k + 1 of the program. The list is
  // empty when the window has no ownListing.
  QList<QLabel*> OwnRows() const {
    QList<QLabel*> rows;
    const auto* area = Find<QScrollArea>(*form_, "ownListing");
    if (area == nullptr) {
      return rows;
    }
    for (QLabel* label : area->widget()->findChildren<QLabel*>()) {
      // Only labels that carry this property are lines of the program; other labels in the area
      // would shift the numbering.
      if (label->property("a11yListingLine").isValid()) {
        rows.append(label);
      }
    }
    // findChildren() promises no order by position, so the rows are sorted by their y.
    std::sort(rows.begin(), rows.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
    return rows;
  }
  // The rows drawn as the current line: on yellow.
  QList<QLabel*> Rows() const { return OwnRows(); }
  // Gives line numbers counted from 1. An empty list means that no line is current, as before
  // Start.
  QList<int> CurrentRows() const {
    QList<int> lines;
    const QList<QLabel*> rows = OwnRows();
    for (int k = 0; k < rows.size(); ++k) {
      if (rows[k]->palette().color(QPalette::Window) == look::Color(demo::Colour::Yellow)) {
        lines.append(k + 1);
      }
    }
    return lines;
  }

  // Has to come before the first use of Box(), because the box does not exist until the page has
  // been shown once.
  void OpenPage() {
    Pages()->setCurrentIndex(2);
    QVERIFY(Box() != nullptr);
  }

  // For programs without errors only: with an error the message is not empty and the window stays
  // on the third page, so both checks here fail.
  void ShowText(const QString& text) {
    OpenPage();
    Box()->setPlainText(text);
    Find<QPushButton>(*form_, "bbShow")->click();
    QCOMPARE(Find<QLabel>(*form_, "ErrorText")->text(), QString());
    QCOMPARE(Pages()->currentIndex(), 0);
  }

  // Steps the program shown to its end by Next: just before its last step every cell the run
  // used holds the value Free Pascal's run leaves, and the screen what it printed.
  void RunToEnd(const std::string& text) {
    // A second, independent showing of the same text supplies the expected rows, values and
    // output.
    const demo::Showing shown = demo::ShowProgram(text);
    QVERIFY(shown.program != nullptr);
    const lang::Trace& trace = shown.program->trace;
    QCOMPARE(trace.ending, lang::Ending::Complete);
    QCOMPARE(OwnRows().size(), static_cast<qsizetype>(shown.program->layout.lines.size()));
    for (qsizetype k = 0; k < OwnRows().size(); ++k) {
      QCOMPARE(OwnRows()[k]->text(),
               QString::fromStdString(shown.program->layout.lines[static_cast<std::size_t>(k)]));
    }
    // Collects each cell the run accessed, once however often that was. Any other cell must keep
    // its idle text, even though final_values has an entry for it too.
    std::set<int> used;
    for (const lang::Access& access : trace.accesses) {
      used.insert(access.cell);
    }
    Find<QPushButton>(*form_, "bbStart")->click();
    // Start has done the first step and the last is left for later, so this clicks Next two times
    // fewer than there are steps. With 10 steps that is 8 clicks, after which 9 steps are done.
    // Writing k + 1 on the left avoids subtracting from an unsigned size, which would wrap at
    // zero.
    for (std::size_t k = 1; k + 1 < trace.steps.size(); ++k) {
      QVERIFY(Find<QPushButton>(*form_, "bbNext")->isEnabled());
      Find<QPushButton>(*form_, "bbNext")->click();
    }
    const auto& cells = shown.program->layout.cells;
    for (std::size_t slot = 0; slot < cells.size(); ++slot) {
      const QString expected = used.count(static_cast<int>(slot)) != 0
                                   ? QString::number(trace.final_values[slot])
                                   : QString::fromStdString(shown.program->idle_cells[slot].text);
      QCOMPARE(OwnCell(static_cast<int>(slot))->caption(), expected);
    }
    QString printed = QString::fromStdString(trace.output);
    QCOMPARE(ScreenText(*form_), printed);
    // The step held back above: it ends the run, returns the buttons to idle and brings the end
    // message.
    Find<QPushButton>(*form_, "bbNext")->click();
    QCOMPARE(Buttons(*form_), kIdle);
    // The end message follows as the screen's rows take a line, as the sample's does.
    std::vector<std::string> rows{std::string()};
    // Each newline opens a new row, so an output with n newlines gives n + 1 rows, and one that
    // ends in a newline leaves an empty last row for the message to take.
    for (const char c : trace.output) {
      if (c == '\n') {
        rows.emplace_back();
      } else {
        rows.back() += c;
      }
    }
    // The message is added through one temporary and read through another, so it has to land in
    // rows itself. Rows must therefore outlive both.
    demo::ScreenText(rows).AddLine(demo::kEndMessage);
    QCOMPARE(ScreenText(*form_), QString::fromStdString(demo::ScreenText(rows).Text("\n")));
  }

  std::unique_ptr<TForm1> form_;
};

QTEST_MAIN(OwnProgramTest)
#include "own_program_test.moc"
