// A learner's own program in the demonstration: shown from its text, stepped through by the
// same five buttons and the timer as the sample, with its tests' words, its run-time error or
// step limit kept in view, and the sample back as it was.

#include "own_program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "announcement.h"
#include "rig.h"

namespace demo::testing {
namespace {

// The loop adds 4, 1 and 3, so s goes 0, 4, 5, 8; 8 > 5 takes the branch and the output is "big
// 8". The tests below rely on these values and on the line numbers at the right, so a changed or
// inserted line shifts their expectations.
constexpr char kSum[] =
    "program sum;\n"                              // 1
    "var i, s: integer;\n"                        // 2
    "  A: array[1..3] of integer = (4, 1, 3);\n"  // 3
    "begin\n"                                     // 4
    "  s := 0;\n"                                 // 5
    "  for i := 1 to 3 do\n"                      // 6
    "    s := s + A[i];\n"                        // 7
    "  if s > 5 then\n"                           // 8
    "    writeln('big ', s);\n"                   // 9
    "end.\n";

// A program that does not compile is recorded as a failure with its message, but the test goes on
// with a null pointer. Load(nullptr) brings the sample back, so later mismatches in such a test
// are only consequences of the first failure.
std::shared_ptr<const OwnProgram> Shown(const char* text) {
  Showing shown = ShowProgram(text);
  EXPECT_TRUE(shown.program) << (shown.error ? shown.error->message : "");
  return shown.program;
}

struct OwnRig : Rig {
  std::string said;
  // Presses and ticks, each with what a listener would be told of it.
  void Press(Event e) {
    // A copy, because scene() refers to the view's live scene, which the event is about to
    // overwrite.
    const Scene before = scene();
    // The assertion leaves only Press, not the calling test; said then keeps the words of the
    // previous event.
    ASSERT_TRUE(Do(e)) << EventName(e);
    said = Announcement(before, scene());
  }
  // Looks a cell up by its shown name, since Rig's I() and A(k) fit only the sample's layout, with
  // i in slot 0 and A[0] in slot 1. In kSum, slot 1 is s and A[1] is in slot 2.
  const CellScene& Cell(const std::string& name) const {
    for (int slot = 0; slot < CellCount(scene()); ++slot) {
      if (CellName(scene(), slot) == name) {
        return scene().cells[static_cast<std::size_t>(slot)];
      }
    }
    ADD_FAILURE() << "no cell " << name;
    return scene().cells.front();
  }
};

TEST(OwnProgram, ShownReadyForStartWithItsStartingValues) {
  OwnRig rig;
  const Scene before = rig.scene();
  rig.demo.Load(Shown(kSum));
  const Scene& now = rig.scene();
  ASSERT_EQ(CellCount(now), 5);
  EXPECT_EQ(CellName(now, 0), "i");
  EXPECT_EQ(CellName(now, 1), "s");
  EXPECT_EQ(CellName(now, 2), "A[1]");
  // Only A has starting values in its declaration; i and s stay unknown until a step assigns them.
  EXPECT_EQ(rig.Cell("i").text, kUnknownCaption);
  EXPECT_EQ(rig.Cell("A[1]").text, "4");
  EXPECT_EQ(rig.Cell("A[3]").text, "3");
  EXPECT_EQ(now.line, 0);
  EXPECT_TRUE(now.block.none());
  // The newline after "end." does not count as an eleventh line. LineText numbers lines from 1.
  EXPECT_EQ(LineCount(now), 10);
  EXPECT_EQ(LineText(now, 7), "    s := s + A[i];");
  EXPECT_EQ(SteppingOf(now), Stepping::Idle);
  EXPECT_TRUE(rig.Enabled(Button::Start));
  EXPECT_TRUE(rig.Enabled(Button::Auto));
  EXPECT_EQ(Announcement(before, now), std::string(phrase::kOwnReady) + ".");
}

// Start already performs the first statement, and each Next performs one more step. A pass of the
// loop takes two presses, one for the header and one for the body.
TEST(OwnProgram, ManualRunStepByStep) {
  OwnRig rig;
  rig.demo.Load(Shown(kSum));

  rig.Press(Event::Start);
  EXPECT_EQ(rig.scene().line, 5);
  EXPECT_EQ(rig.Cell("s").text, "0");
  EXPECT_EQ(rig.Cell("s").mark, Mark::Written);
  EXPECT_TRUE(rig.scene().block.none());
  EXPECT_EQ(rig.said, "s равно 0, строка 5.");

  rig.Press(Event::Next);  // for i := 1 to 3: the counter gets 1
  EXPECT_EQ(rig.scene().line, 6);
  EXPECT_EQ(rig.scene().block, MakeSet({6, 7}));
  EXPECT_EQ(rig.Cell("i").text, "1");
  EXPECT_EQ(rig.Cell("i").mark, Mark::Written);
  EXPECT_EQ(rig.Cell("s").mark, Mark::None);

  rig.Press(Event::Next);  // s := s + A[i]: i and A[1] read, s written
  EXPECT_EQ(rig.scene().line, 7);
  EXPECT_EQ(rig.Cell("i").mark, Mark::Read);
  EXPECT_EQ(rig.Cell("A[1]").mark, Mark::Read);
  EXPECT_EQ(rig.Cell("s").text, "4");
  EXPECT_EQ(rig.Cell("s").mark, Mark::Written);

  // On to the loop's last step, which says the loop is over.
  for (int k = 0; k < 4; ++k) {
    // Header and body for i = 2, then for i = 3, which brings s from 4 through 5 to 8.
    rig.Press(Event::Next);
  }
  rig.Press(Event::Next);
  EXPECT_EQ(rig.scene().line, 6);
  EXPECT_EQ(rig.Cell("i").text, "3");
  EXPECT_EQ(rig.Cell("i").mark, Mark::Read);
  // rfind with position 0 matches only at the start of the string, so the rest of the announcement
  // is left open.
  EXPECT_EQ(rig.said.rfind("i < 3: нет, цикл окончен", 0), 0u) << rig.said;

  rig.Press(Event::Next);  // if s > 5
  EXPECT_EQ(rig.scene().line, 8);
  EXPECT_TRUE(rig.scene().block.none());
  EXPECT_EQ(rig.Cell("s").mark, Mark::Read);
  EXPECT_EQ(rig.said.rfind("s > 5: да", 0), 0u) << rig.said;

  rig.Press(Event::Next);  // writeln('big ', s): the row ends, no blank row after it
  EXPECT_EQ(rig.Rows(), (std::vector<std::string>{"big 8", ""}));

  rig.Press(Event::Next);  // end.
  EXPECT_EQ(SteppingOf(rig.scene()), Stepping::Idle);
  EXPECT_EQ(rig.Rows(), (std::vector<std::string>{"big 8", kEndMessage, ""}));
  EXPECT_EQ(rig.said, kEndMessage);
  EXPECT_EQ(rig.scene().line, 0);
  // A finished run puts back the starting values: s is unknown again, while A keeps those from its
  // declaration.
  EXPECT_EQ(rig.Cell("s").text, kUnknownCaption);
  EXPECT_EQ(rig.Cell("A[1]").text, "4");
  EXPECT_EQ(rig.Cell("A[1]").mark, Mark::None);

  rig.Press(Event::Start);  // a new run begins on a clean screen
  EXPECT_EQ(rig.scene().line, 5);
  EXPECT_EQ(rig.Rows(), std::vector<std::string>{""});
}

TEST(OwnProgram, EveryTracedStepIsOnePress) {
  OwnRig rig;
  const auto program = Shown(kSum);
  rig.demo.Load(program);
  rig.Press(Event::Start);
  int presses = 1;
  while (rig.Enabled(Button::Next)) {
    rig.Press(Event::Next);
    ++presses;
  }
  // For kSum that is 11: Start, six presses for three passes, the loop's closing check, the if,
  // the writeln and the final "end.".
  EXPECT_EQ(presses, static_cast<int>(program->trace.steps.size()));
}

TEST(OwnProgram, RuntimeErrorStopsAtItsStepAndKeepsIt) {
  OwnRig rig;
  rig.demo.Load(
      Shown("var i: integer; A: array[0..2] of integer;\n"
            "begin\n"
            "  for i := 0 to 3 do\n"
            "    A[i] := i;\n"
            "end.\n"));
  rig.Press(Event::Auto);
  // Ends because the failing step disarms the timer.
  while (rig.timer.Enabled()) {
    rig.Press(Event::Tick);
  }
  const Scene& now = rig.scene();
  EXPECT_EQ(SteppingOf(now), Stepping::Idle);
  // Unlike a normal end, an error keeps the line, block and cells where they were. The store with
  // i = 3 falls outside 0..2, so A[2] = 2 is the last one made.
  EXPECT_EQ(now.line, 4);
  EXPECT_EQ(now.block, MakeSet({3, 4}));
  EXPECT_EQ(rig.Cell("i").text, "3");
  EXPECT_EQ(rig.Cell("A[2]").text, "2");
  ASSERT_FALSE(now.note.empty());
  EXPECT_NE(now.note.find("строке 4"), std::string::npos) << now.note;
  EXPECT_EQ(rig.said, now.note);
  EXPECT_EQ(rig.Rows().back(), "");
  // The last row is the empty one where output would continue, so the message is the one before
  // it.
  EXPECT_EQ(rig.Rows()[rig.Rows().size() - 2], now.note);
  EXPECT_TRUE(rig.Enabled(Button::Start));
  EXPECT_FALSE(rig.Enabled(Button::Next));
  EXPECT_FALSE(rig.timer.Enabled());
}

TEST(OwnProgram, RunThatDoesNotEndStopsAfterTheStepLimitWithEveryStepKept) {
  OwnRig rig;
  const auto program = Shown("var i: integer;\nbegin\n  while i >= 0 do\n    i := i + 1\nend.\n");
  ASSERT_EQ(program->trace.ending, lang::Ending::StepLimit);
  rig.demo.Load(program);
  rig.Press(Event::Start);
  int presses = 1;
  // The count includes Start, and the bound leaves the press after the last permitted step to be
  // checked separately below.
  while (rig.Enabled(Button::Next) && presses < lang::kMaxSteps) {
    rig.Press(Event::Next);
    ++presses;
  }
  EXPECT_EQ(presses, lang::kMaxSteps);
  const Scene last = rig.scene();
  // This press performs no statement: it ends the run and shows the message, so line and cells
  // must equal the copy taken before it.
  rig.Press(Event::Next);
  EXPECT_EQ(SteppingOf(rig.scene()), Stepping::Idle);
  EXPECT_EQ(rig.scene().line, last.line);
  EXPECT_EQ(rig.scene().cells, last.cells);
  EXPECT_EQ(rig.said, program->trace.message);
  EXPECT_EQ(rig.Rows()[rig.Rows().size() - 2], program->trace.message);
}

TEST(OwnProgram, StopInAutomaticSteppingEndsTheRun) {
  OwnRig rig;
  rig.demo.Load(Shown(kSum));
  rig.Press(Event::Auto);
  // Auto has performed s := 0 and this tick gives i its 1, so the unknown i after Stop shows a
  // real reset.
  rig.Press(Event::Tick);
  EXPECT_TRUE(rig.timer.Enabled());
  rig.Press(Event::Stop);
  EXPECT_FALSE(rig.timer.Enabled());
  EXPECT_EQ(rig.said, kEndMessage);
  EXPECT_EQ(rig.Cell("i").text, kUnknownCaption);
  EXPECT_EQ(rig.Cell("A[2]").text, "1");
}

TEST(OwnProgram, ShowingAnotherProgramDuringARunEndsItQuietly) {
  OwnRig rig;
  rig.demo.Load(Shown(kSum));
  rig.Press(Event::Auto);
  rig.demo.Load(Shown("begin\n  writeln(1)\nend.\n"));
  EXPECT_FALSE(rig.timer.Enabled());
  EXPECT_EQ(SteppingOf(rig.scene()), Stepping::Idle);
  // No end message is left on the screen, unlike after Stop.
  EXPECT_EQ(rig.Rows(), std::vector<std::string>{""});
  EXPECT_EQ(CellCount(rig.scene()), 0);
}

// The sample, back after a learner's program, runs its 92 steps as a fresh window does.
TEST(OwnProgram, SampleBackAfterwardsRunsAsInAFreshWindow) {
  OwnRig fresh;
  OwnRig used;
  used.demo.Load(Shown(kSum));
  used.Press(Event::Start);
  used.Press(Event::Next);
  used.demo.Load(nullptr);
  EXPECT_EQ(used.scene(), fresh.scene());
  fresh.Press(Event::Start);
  used.Press(Event::Start);
  // Start counts as the first step, so 91 presses of Next make 92.
  int steps = 1;
  while (fresh.Enabled(Button::Next)) {
    fresh.Press(Event::Next);
    used.Press(Event::Next);
    // Fatal, so the first differing step is reported instead of every one after it.
    ASSERT_EQ(used.scene(), fresh.scene()) << "step " << steps;
    ASSERT_EQ(used.said, fresh.said) << "step " << steps;
    ++steps;
  }
  EXPECT_EQ(steps, 92);
}

TEST(OwnProgram, ErrorsLeaveTheDemonstrationAlone) {
  const Showing shown = ShowProgram("begin\n  x := 1\nend.\n");
  EXPECT_FALSE(shown.program);
  ASSERT_TRUE(shown.error);
  // x is not declared; the position counts from 1, so the two leading spaces put it in column 3.
  EXPECT_EQ(shown.error->at.line, 2);
  EXPECT_EQ(shown.error->at.column, 3);
}

}  // namespace
}  // namespace demo::testing
