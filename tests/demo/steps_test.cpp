// What each step does, operation by operation, and what a step code off the path does.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "rig.h"

namespace demo::testing {
namespace {

using Ops = std::vector<std::string>;

struct StepRow {
  const char* name;
  std::int32_t code;
  std::int32_t i;  // x_i when the step begins
  Ops ops;         // without the re-arm
  std::int32_t next;
};

void PrintTo(const StepRow& row, std::ostream* os) {
  *os << row.name;
}

std::string ShowI(int v) {
  return "ShowCell(i,\"" + std::to_string(v) + "\",written)";
}

// Body rows use the first and last pass of each loop, loop steps one pass that goes on and the
// one that leaves; the values of A are the ones a run has at that point.
const std::vector<StepRow>& StepTable() {
  static const std::vector<StepRow> rows = {
      {"step0", 0, 0, {"SelectLine(6)", "ClearScreen", ShowI(0), "MarkCodeLines([6, 7])"}, 10},
      {"step10_at_i0",
       10,
       0,
       {"SelectLine(7)", "MarkCellRead(i)", "SetArrayCaption(0,\"-1\")", "ClearArrayMarks",
        "MarkArrayWritten([0])"},
       20},
      {"step10_at_i10",
       10,
       10,
       {"SelectLine(7)", "MarkCellRead(i)", "SetArrayCaption(10,\"9\")", "ClearArrayMarks",
        "MarkArrayWritten([10])"},
       20},
      {"step20_at_i0", 20, 0, {"SelectLine(6)", "ClearArrayMarks", ShowI(1)}, 10},
      {"step20_at_i10_leaves_loop1", 20, 10, {"SelectLine(6)", "ClearArrayMarks", ShowI(11)}, 30},
      {"step30", 30, 11, {"SelectLine(8)", ShowI(0), "MarkCodeLines([8, 9])"}, 40},
      {"step40_at_i0",
       40,
       0,
       {"SelectLine(9)", "MarkCellNeutral(i)", "ClearArrayMarks", "MarkArrayRead([0])",
        "WriteToScreen(-1)"},
       50},
      {"step40_at_i10",
       40,
       10,
       {"SelectLine(9)", "MarkCellNeutral(i)", "ClearArrayMarks", "MarkArrayRead([10])",
        "WriteToScreen(9)"},
       50},
      {"step50_at_i0", 50, 0, {"SelectLine(8)", "ClearArrayMarks", ShowI(1)}, 40},
      {"step50_at_i10_leaves_loop2", 50, 10, {"SelectLine(8)", "ClearArrayMarks", ShowI(11)}, 60},
      {"step60",
       60,
       11,
       {"SelectLine(10)", "MarkCellNeutral(i)", "ClearArrayMarks", "MarkCodeLines([])",
        "EndScreenLine"},
       70},
      {"step70", 70, 11, {"SelectLine(11)", ShowI(10), "MarkCodeLines([11, 12])"}, 80},
      {"step80_at_i10",
       80,
       10,
       {"SelectLine(12)", "MarkCellNeutral(i)", "SetArrayCaption(9,\"9\")", "ClearArrayMarks",
        "MarkArrayWritten([9])", "MarkArrayRead([10])"},
       90},
      {"step80_at_i1",
       80,
       1,
       {"SelectLine(12)", "MarkCellNeutral(i)", "SetArrayCaption(0,\"9\")", "ClearArrayMarks",
        "MarkArrayWritten([0])", "MarkArrayRead([1])"},
       90},
      {"step90_at_i10", 90, 10, {"SelectLine(11)", "ClearArrayMarks", ShowI(9)}, 80},
      {"step90_at_i1_leaves_loop3", 90, 1, {"SelectLine(11)", "ClearArrayMarks", ShowI(0)}, 100},
      {"step100", 100, 0, {"SelectLine(13)", ShowI(0), "MarkCodeLines([13, 14])"}, 110},
      {"step110_at_i0",
       110,
       0,
       {"SelectLine(14)", "MarkCellNeutral(i)", "ClearArrayMarks", "MarkArrayRead([0])",
        "WriteToScreen(9)"},
       120},
      {"step110_at_i10",
       110,
       10,
       {"SelectLine(14)", "MarkCellNeutral(i)", "ClearArrayMarks", "MarkArrayRead([10])",
        "WriteToScreen(9)"},
       120},
      {"step120_at_i0", 120, 0, {"SelectLine(13)", "ClearArrayMarks", ShowI(1)}, 110},
      {"step120_at_i10_ends_loop4", 120, 10, {"SelectLine(13)", "ClearArrayMarks", ShowI(11)}, 170},
      {"step170", 170, 11, StopActionOps(), 0},
  };
  return rows;
}

// Row x (Auto off, Auto on). The state is reached by a real manual run; then Auto is set as
// the column says and DoStep is called, so the timer is disarmed and the re-arm really arms.
class StepTableTest : public ::testing::TestWithParam<std::tuple<StepRow, bool>> {};

TEST_P(StepTableTest, IssuesExactlyTheStepsOperations) {
  const auto& [row, autoOn] = GetParam();
  Rig rig;
  if (row.code != 0) {
    ASSERT_TRUE(rig.RunUntil(false, row.code, row.i));
  }
  ASSERT_EQ(rig.demo.trace.x_i, row.i);
  rig.demo.trace.Auto = autoOn;
  rig.log.Clear();

  rig.demo.DoStep();

  Ops expected = row.ops;
  if (autoOn && row.code != 170) {
    expected.emplace_back("Timer(true)");
  }
  EXPECT_EQ(rig.log.ops(), expected);
  EXPECT_EQ(rig.demo.trace.NextStep, row.next);
  // Step 170 hands over to the Stop action, which ends automatic stepping for good.
  EXPECT_EQ(rig.timer.Enabled(), autoOn && row.code != 170);
  EXPECT_EQ(rig.demo.trace.Auto, autoOn && row.code != 170);
}

INSTANTIATE_TEST_SUITE_P(Steps, StepTableTest,
                         ::testing::Combine(::testing::ValuesIn(StepTable()), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_auto" : "_manual");
                         });

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Everything a step could change, to show that a refused step changed none of it.
struct Snapshot {
  TraceState trace;
  int selected;
  LineSet block;
  CellLook i;
  std::array<CellLook, kCells> a;
  std::string screen;
  std::array<bool, 5> buttons;
  std::optional<std::int64_t> due;

  explicit Snapshot(const Rig& rig)
      : trace(rig.demo.trace),
        selected(rig.listing.selected),
        block(rig.listing.block),
        i(rig.cells.i),
        a(rig.cells.a),
        screen(rig.screen.text),
        buttons(rig.buttons.enabled),
        due(rig.timer.due()) {}

  void ExpectSame(const Snapshot& o) const {
    EXPECT_EQ(trace.Auto, o.trace.Auto);
    EXPECT_EQ(trace.NextStep, o.trace.NextStep);
    EXPECT_EQ(trace.x_i, o.trace.x_i);
    EXPECT_EQ(trace.A, o.trace.A);
    EXPECT_EQ(selected, o.selected);
    EXPECT_EQ(block, o.block);
    EXPECT_TRUE(i == o.i);
    EXPECT_TRUE(a == o.a);
    EXPECT_EQ(screen, o.screen);
    EXPECT_EQ(buttons, o.buttons);
    EXPECT_EQ(due, o.due);
  }
};

class InvalidCodeTest : public ::testing::TestWithParam<std::tuple<std::int32_t, bool>> {};

TEST_P(InvalidCodeTest, DoStepDoesNothingAtAll) {
  const auto& [code, autoOn] = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.RunUntil(false, 40, 3));  // mid-run, so there is state to disturb
  rig.demo.trace.NextStep = code;
  rig.demo.trace.Auto = autoOn;
  rig.log.Clear();
  const Snapshot before(rig);

  rig.demo.DoStep();

  EXPECT_THAT(rig.log.ops(), ::testing::IsEmpty());
  Snapshot(rig).ExpectSame(before);
  EXPECT_FALSE(rig.timer.Enabled());
}

INSTANTIATE_TEST_SUITE_P(Codes, InvalidCodeTest,
                         ::testing::Combine(::testing::Values(5, 130, 160, -10, 171, 1, 9, 11, 169,
                                                              180, kMin, kMax),
                                            ::testing::Bool()),
                         [](const auto& info) {
                           const std::int32_t code = std::get<0>(info.param);
                           std::string name = code == kMin   ? "int32_min"
                                              : code == kMax ? "int32_max"
                                              : code < 0     ? "minus" + std::to_string(-code)
                                                             : std::to_string(code);
                           return "code_" + name + (std::get<1>(info.param) ? "_auto" : "_manual");
                         });

// A tick that meets a code off the path disarms the timer and performs nothing, so automatic
// stepping halts; Pause and Stop still lead out of it.
TEST(InvalidCodeTest, HaltsAutomaticSteppingUntilPauseOrStop) {
  Rig rig;
  ASSERT_TRUE(rig.RunUntil(true, 50, 4));
  rig.demo.trace.NextStep = 130;
  rig.log.Clear();

  ASSERT_TRUE(rig.Do(Event::Tick));
  EXPECT_THAT(rig.log.Take(), ::testing::ElementsAre("Timer(false)"));
  EXPECT_FALSE(rig.Do(Event::Tick));
  rig.timer.Advance(10 * FakeTimer::kInterval);
  EXPECT_THAT(rig.log.ops(), ::testing::IsEmpty());

  // Pause finds the timer already off and leaves it alone.
  ASSERT_TRUE(rig.Do(Event::Pause));
  EXPECT_THAT(rig.log.Take(), ::testing::ElementsAre("SetEnabled(Next,true)"));
  EXPECT_EQ(rig.situation(), Situation::Manual);
  ASSERT_TRUE(rig.Do(Event::Next));
  EXPECT_THAT(rig.log.Take(), ::testing::IsEmpty());
  ASSERT_TRUE(rig.Do(Event::Stop));
  EXPECT_EQ(rig.situation(), Situation::Idle);
}

struct HandSetRow {
  const char* name;
  std::int32_t code;
  std::int32_t i;
};

void PrintTo(const HandSetRow& row, std::ostream* os) {
  *os << row.name;
}

// Only reachable by setting x_i by hand: a body step that would index outside A is refused.
class OutOfArrayBodyStepTest : public ::testing::TestWithParam<HandSetRow> {};

TEST_P(OutOfArrayBodyStepTest, DoesNothing) {
  const HandSetRow& row = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.RunUntil(false, 40, 3));
  rig.demo.trace.NextStep = row.code;
  rig.demo.trace.x_i = row.i;
  rig.demo.trace.Auto = true;
  rig.log.Clear();
  const Snapshot before(rig);

  rig.demo.DoStep();

  EXPECT_THAT(rig.log.ops(), ::testing::IsEmpty());
  Snapshot(rig).ExpectSame(before);
  EXPECT_EQ(rig.cells.guard.bad(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    HandSet, OutOfArrayBodyStepTest,
    ::testing::Values(HandSetRow{"step10_at_i11", 10, 11}, HandSetRow{"step10_at_iminus1", 10, -1},
                      HandSetRow{"step10_at_int32_min", 10, kMin},
                      HandSetRow{"step40_at_i11", 40, 11}, HandSetRow{"step40_at_iminus1", 40, -1},
                      HandSetRow{"step80_at_i0", 80, 0}, HandSetRow{"step80_at_i11", 80, 11},
                      HandSetRow{"step80_at_int32_min", 80, kMin},
                      HandSetRow{"step80_at_int32_max", 80, kMax},
                      HandSetRow{"step110_at_i11", 110, 11},
                      HandSetRow{"step110_at_iminus1", 110, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct WrapRow {
  const char* name;
  std::int32_t code;
  std::int32_t i;
  std::int32_t newI;
  std::int32_t next;
};

void PrintTo(const WrapRow& row, std::ostream* os) {
  *os << row.name;
}

// A loop step at the edge of the Integer range wraps like Integer arithmetic without overflow
// checks; it must not be undefined behaviour (the sanitizer build traps that).
class EdgeLoopStepTest : public ::testing::TestWithParam<WrapRow> {};

TEST_P(EdgeLoopStepTest, WrapsAround) {
  const WrapRow& row = GetParam();
  Rig rig;
  rig.demo.trace.NextStep = row.code;
  rig.demo.trace.x_i = row.i;

  rig.demo.DoStep();

  EXPECT_EQ(rig.demo.trace.x_i, row.newI);
  EXPECT_EQ(rig.cells.i.text, std::to_string(row.newI));
  EXPECT_EQ(rig.demo.trace.NextStep, row.next);
}

INSTANTIATE_TEST_SUITE_P(HandSet, EdgeLoopStepTest,
                         ::testing::Values(WrapRow{"step20_at_int32_max", 20, kMax, kMin, 10},
                                           WrapRow{"step50_at_int32_max", 50, kMax, kMin, 40},
                                           WrapRow{"step120_at_int32_max", 120, kMax, kMin, 110},
                                           WrapRow{"step90_at_int32_min", 90, kMin, kMax, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace demo::testing
