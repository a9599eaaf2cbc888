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

std::string I(int v, const char* mark = "written") {
  return "Cell(i,\"" + std::to_string(v) + "\"," + mark + ")";
}
std::string A(int k, const std::string& text, const char* mark) {
  return "Cell(A[" + std::to_string(k) + "],\"" + text + "\"," + mark + ")";
}
std::string Line(int line) {
  return "Line(" + std::to_string(line) + ")";
}
std::string Screen(const std::string& rows) {
  return "Screen([" + rows + "])";
}

const std::string kRow1 = " -1  0  1  2  3  4  5  6  7  8  9";
const std::string kRow1To8 = " -1  0  1  2  3  4  5  6  7  8";

// Body rows use the first and last pass of each loop, loop steps one pass that goes on and the
// one that leaves; the values of A are the ones a run has at that point. The changes are
// what the step leaves different from how it found things.
const std::vector<StepRow>& StepTable() {
  static const std::vector<StepRow> rows = {
      {"step0", step::kLoop1Entry, 0, {Line(6), "Block([6, 7])", I(0)}, step::kLoop1Body},
      {"step10_at_i0",
       step::kLoop1Body,
       0,
       {Line(7), I(0, "read"), A(0, "-1", "written")},
       step::kLoop1Step},
      {"step10_at_i10",
       step::kLoop1Body,
       10,
       {Line(7), I(10, "read"), A(10, "9", "written")},
       step::kLoop1Step},
      {"step20_at_i0", step::kLoop1Step, 0, {Line(6), I(1), A(0, "-1", "none")}, step::kLoop1Body},
      {"step20_at_i10_leaves_loop1",
       step::kLoop1Step,
       10,
       {Line(6), I(11), A(10, "9", "none")},
       step::kLoop2Entry},
      {"step30", step::kLoop2Entry, 11, {Line(8), "Block([8, 9])", I(0)}, step::kLoop2Body},
      {"step40_at_i0",
       step::kLoop2Body,
       0,
       {Line(9), I(0, "none"), A(0, "-1", "read"), Screen("\" -1\"")},
       step::kLoop2Step},
      {"step40_at_i10",
       step::kLoop2Body,
       10,
       {Line(9), I(10, "none"), A(10, "9", "read"), Screen("\"" + kRow1 + "\"")},
       step::kLoop2Step},
      {"step50_at_i0", step::kLoop2Step, 0, {Line(8), I(1), A(0, "-1", "none")}, step::kLoop2Body},
      {"step50_at_i10_leaves_loop2",
       step::kLoop2Step,
       10,
       {Line(8), I(11), A(10, "9", "none")},
       step::kWriteln},
      {"step60",
       step::kWriteln,
       11,
       {Line(10), "Block([])", I(11, "none"), Screen("\"" + kRow1 + "\", \"\", \"\", \"\"")},
       step::kLoop3Entry},
      {"step70", step::kLoop3Entry, 11, {Line(11), "Block([11, 12])", I(10)}, step::kLoop3Body},
      {"step80_at_i10",
       step::kLoop3Body,
       10,
       {Line(12), I(10, "none"), A(9, "9", "written"), A(10, "9", "read")},
       step::kLoop3Step},
      {"step80_at_i1",
       step::kLoop3Body,
       1,
       {Line(12), I(1, "none"), A(0, "9", "written"), A(1, "9", "read")},
       step::kLoop3Step},
      {"step90_at_i10",
       step::kLoop3Step,
       10,
       {Line(11), I(9), A(9, "9", "none"), A(10, "9", "none")},
       step::kLoop3Body},
      {"step90_at_i1_leaves_loop3",
       step::kLoop3Step,
       1,
       {Line(11), I(0), A(0, "9", "none"), A(1, "9", "none")},
       step::kLoop4Entry},
      {"step100", step::kLoop4Entry, 0, {Line(13), "Block([13, 14])"}, step::kLoop4Body},
      {"step110_at_i0",
       step::kLoop4Body,
       0,
       {Line(14), I(0, "none"), A(0, "9", "read"),
        Screen("\"" + kRow1 + "\", \"\", \"  9\", \"\"")},
       step::kLoop4Step},
      {"step110_at_i10",
       step::kLoop4Body,
       10,
       {Line(14), I(10, "none"), A(10, "9", "read"),
        Screen("\"" + kRow1 + "\", \"\", \"  9  9  9  9  9  9  9  9  9  9  9\", \"\"")},
       step::kLoop4Step},
      {"step120_at_i0", step::kLoop4Step, 0, {Line(13), I(1), A(0, "9", "none")}, step::kLoop4Body},
      {"step120_at_i10_ends_loop4",
       step::kLoop4Step,
       10,
       {Line(13), I(11), A(10, "9", "none")},
       step::kEnd},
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

  // The re-arm comes after the front end is shown the step.
  const Ops expected = autoOn ? Concat(row.ops, {"Timer(true)"}) : row.ops;
  EXPECT_EQ(rig.log.ops(), expected);
  EXPECT_EQ(rig.demo.trace.NextStep, row.next);
  EXPECT_EQ(rig.timer.Enabled(), autoOn);
  EXPECT_EQ(rig.demo.trace.Auto, autoOn);
  EXPECT_EQ(rig.view.outOfStep, 0);
}

// Step 170 hands over to the Stop action, which ends automatic stepping for good.
TEST(StepTableTest, Step170IsTheStopAction) {
  for (const bool autoOn : {false, true}) {
    Rig rig;
    ASSERT_TRUE(rig.RunUntil(false, step::kEnd));
    rig.demo.trace.Auto = autoOn;
    rig.log.Clear();

    rig.demo.DoStep();

    EXPECT_THAT(TimerOps(rig.log.ops()), ::testing::ElementsAre("Timer(false)"));
    EXPECT_TRUE(ShowsStopped(rig.scene()));
    EXPECT_EQ(rig.demo.trace.NextStep, step::kLoop1Entry);
    EXPECT_FALSE(rig.timer.Enabled());
    EXPECT_FALSE(rig.demo.trace.Auto);
  }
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
  Scene scene;
  std::optional<std::int64_t> due;

  explicit Snapshot(const Rig& rig)
      : trace(rig.demo.trace), scene(rig.scene()), due(rig.timer.due()) {}

  void ExpectSame(const Snapshot& o) const {
    EXPECT_EQ(trace.Auto, o.trace.Auto);
    EXPECT_EQ(trace.NextStep, o.trace.NextStep);
    EXPECT_EQ(trace.x_i, o.trace.x_i);
    EXPECT_EQ(trace.A, o.trace.A);
    EXPECT_TRUE(scene == o.scene);
    EXPECT_EQ(due, o.due);
  }
};

class InvalidCodeTest : public ::testing::TestWithParam<std::tuple<std::int32_t, bool>> {};

TEST_P(InvalidCodeTest, DoStepDoesNothingAtAll) {
  const auto& [code, autoOn] = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.RunUntil(false, step::kLoop2Body, 3));  // mid-run, so there is state to disturb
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
  ASSERT_TRUE(rig.RunUntil(true, step::kLoop2Step, 4));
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
  ASSERT_TRUE(rig.RunUntil(false, step::kLoop2Body, 3));
  rig.demo.trace.NextStep = row.code;
  rig.demo.trace.x_i = row.i;
  rig.demo.trace.Auto = true;
  rig.log.Clear();
  const Snapshot before(rig);

  rig.demo.DoStep();

  EXPECT_THAT(rig.log.ops(), ::testing::IsEmpty());
  Snapshot(rig).ExpectSame(before);
  EXPECT_EQ(rig.view.outOfStep, 0);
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
  EXPECT_EQ(rig.I().text, std::to_string(row.newI));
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
