// Whole runs: by hand with Next, by the timer with Auto, and one run after another.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rig.h"

namespace demo::testing {
namespace {

using ::testing::ElementsAre;
using Ops = std::vector<std::string>;
using Values = std::array<std::int32_t, kElements>;

constexpr Values kAfterLoop1 = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr Values kAllNine = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
const std::string kFirstRow = " -1  0  1  2  3  4  5  6  7  8  9";
const std::string kSecondRow = "  9  9  9  9  9  9  9  9  9  9  9";
const std::string kEndLine = "Программа закончена...";

struct StepRecord {
  std::int32_t code;  // the step performed
  Ops ops;            // what the press or the tick issued
};

// Start, then Next while it can be pressed.
std::vector<StepRecord> ManualRun(Rig& rig) {
  std::vector<StepRecord> steps;
  rig.log.Clear();
  EXPECT_TRUE(rig.Do(Event::Start));
  steps.push_back({0, rig.log.Take()});
  while (steps.size() < static_cast<std::size_t>(Rig::kStepLimit)) {
    const std::int32_t code = rig.demo.trace.NextStep;
    if (!rig.Do(Event::Next)) {
      break;
    }
    steps.push_back({code, rig.log.Take()});
  }
  return steps;
}

// Auto, then every tick that comes.
std::vector<StepRecord> AutomaticRun(Rig& rig) {
  std::vector<StepRecord> steps;
  rig.log.Clear();
  EXPECT_TRUE(rig.Do(Event::Auto));
  steps.push_back({0, rig.log.Take()});
  while (steps.size() < static_cast<std::size_t>(Rig::kStepLimit)) {
    const std::int32_t code = rig.demo.trace.NextStep;
    if (!rig.Do(Event::Tick)) {
      break;
    }
    steps.push_back({code, rig.log.Take()});
  }
  return steps;
}

int CountOf(const std::vector<StepRecord>& steps, const std::string& op) {
  int n = 0;
  for (const StepRecord& s : steps) {
    n += static_cast<int>(std::count(s.ops.begin(), s.ops.end(), op));
  }
  return n;
}

void ExpectIdleAfterCompleteRun(const Rig& rig) {
  EXPECT_EQ(rig.situation(), Situation::Idle);
  EXPECT_EQ(rig.demo.trace.NextStep, 0);
  EXPECT_FALSE(rig.demo.trace.Auto);
  EXPECT_EQ(rig.demo.trace.x_i, 11);
  EXPECT_EQ(rig.demo.trace.A, kAllNine);
  EXPECT_EQ(rig.scene().line, 0);
  EXPECT_TRUE(rig.scene().block.none());
  EXPECT_TRUE(AllCellsReset(rig.scene()));
  EXPECT_THAT(rig.Rows(), ElementsAre(kFirstRow, "", kSecondRow, kEndLine, ""));
  EXPECT_EQ(rig.view.outOfStep, 0);
}

TEST(CompleteRunTest, ByHandTakes92StepsOnTheFixedPath) {
  Rig rig;
  const auto steps = ManualRun(rig);

  ASSERT_EQ(steps.size(), 92u);  // Start and 91 presses of Next
  EXPECT_EQ(steps.back().code, 170);
  std::map<std::int32_t, int> counts;
  for (const StepRecord& s : steps) {
    ++counts[s.code];
  }
  const std::map<std::int32_t, int> expected = {{0, 1},   {10, 11},  {20, 11},  {30, 1},  {40, 11},
                                                {50, 11}, {60, 1},   {70, 1},   {80, 10}, {90, 10},
                                                {100, 1}, {110, 11}, {120, 11}, {170, 1}};
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(std::count(rig.Rows().begin(), rig.Rows().end(), kEndLine), 1);
  EXPECT_EQ(CountOf(steps, "Timer(true)"), 0);
  ExpectIdleAfterCompleteRun(rig);
}

struct LoopEnd {
  const char* name;
  std::int32_t next;  // the code due once the loop is done
  std::int32_t x_i;
  Values a;
  std::vector<std::string> rows;
};

void PrintTo(const LoopEnd& row, std::ostream* os) {
  *os << row.name;
}

class LoopEndTest : public ::testing::TestWithParam<LoopEnd> {};

TEST_P(LoopEndTest, LeavesTheSimulatedStateAndTheViews) {
  const LoopEnd& end = GetParam();
  Rig rig;
  ASSERT_TRUE(rig.RunUntil(false, end.next));
  EXPECT_EQ(rig.demo.trace.x_i, end.x_i);
  EXPECT_EQ(rig.demo.trace.A, end.a);
  EXPECT_EQ(rig.I().text, std::to_string(end.x_i));
  EXPECT_EQ(rig.I().mark, Mark::Written);
  for (int k = 0; k < kElements; ++k) {
    SCOPED_TRACE("A[" + std::to_string(k) + "]");
    EXPECT_EQ(rig.A(k).text, std::to_string(end.a[static_cast<std::size_t>(k)]));
    EXPECT_EQ(rig.A(k).mark, Mark::None);
  }
  EXPECT_EQ(rig.Rows(), end.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, LoopEndTest,
    ::testing::Values(LoopEnd{"after_loop1", 30, 11, kAfterLoop1, {""}},
                      LoopEnd{"after_loop2", 60, 11, kAfterLoop1, {kFirstRow}},
                      LoopEnd{"after_loop3", 100, 0, kAllNine, {kFirstRow, "", "", ""}},
                      LoopEnd{"after_loop4", 170, 11, kAllNine, {kFirstRow, "", kSecondRow, ""}}),
    [](const auto& info) { return std::string(info.param.name); });

// A few moments of the run as the learner sees them.
TEST(CompleteRunTest, FirstPassesShowTheirMarks) {
  Rig rig;
  ASSERT_TRUE(rig.RunUntil(false, 20, 0));  // just after the first step 10
  EXPECT_EQ(rig.scene().line, 7);
  EXPECT_EQ(rig.scene().block, MakeSet({6, 7}));
  EXPECT_TRUE((rig.I() == CellLook{"0", Mark::Read}));
  EXPECT_TRUE((rig.A(0) == CellLook{"-1", Mark::Written}));
  for (std::size_t k = 1; k < kCells; ++k) {
    EXPECT_TRUE((rig.A(k) == CellLook{}));
  }

  ASSERT_TRUE(rig.StepUntil(50, 0));  // just after the first step 40
  EXPECT_THAT(rig.Rows(), ElementsAre(" -1"));
  EXPECT_EQ(rig.A(0).mark, Mark::Read);
  EXPECT_EQ(rig.I().mark, Mark::None);

  ASSERT_TRUE(rig.StepUntil(70));  // just after step 60
  EXPECT_EQ(rig.scene().line, 10);
  EXPECT_TRUE(rig.scene().block.none());
  EXPECT_TRUE((rig.I() == CellLook{"11", Mark::None}));
  EXPECT_EQ(rig.LineCount(), 3);

  ASSERT_TRUE(rig.StepUntil(90, 10));  // just after the first step 80
  EXPECT_TRUE((rig.A(9) == CellLook{"9", Mark::Written}));
  EXPECT_EQ(rig.A(10).mark, Mark::Read);
  EXPECT_TRUE((rig.I() == CellLook{"10", Mark::None}));
}

// How the timer's arming is judged: the fake counts every SetEnabled(true) that finds the
// timer already armed. Each handler arms it once at the most, so that count stays 0.
TEST(CompleteRunTest, AutomaticallyTakesStepZeroAtOnceAnd91Ticks) {
  Rig rig;
  rig.log.Clear();
  ASSERT_TRUE(rig.Do(Event::Auto));
  EXPECT_EQ(rig.demo.trace.NextStep, step::kLoop1Body);
  EXPECT_EQ(rig.timer.armed_while_armed, 0);
  EXPECT_EQ(rig.timer.due(), FakeTimer::kInterval);

  Ops lastTick;
  for (int k = 0; k < Rig::kStepLimit && rig.Do(Event::Tick); ++k) {
    lastTick = rig.log.Take();
  }

  EXPECT_EQ(rig.timer.ticks, 91);
  EXPECT_EQ(rig.timer.now, 91 * FakeTimer::kInterval);
  EXPECT_EQ(rig.timer.armed_while_armed, 0);
  EXPECT_EQ(rig.timer.armings, 91);  // step 0 and the 90 steps after it that are not 170
  EXPECT_THAT(TimerOps(lastTick), ElementsAre("Timer(false)", "Timer(false)"));
  EXPECT_TRUE(ShowsStopped(rig.scene()));
  EXPECT_FALSE(rig.timer.Enabled());
  rig.timer.Advance(10 * FakeTimer::kInterval);
  EXPECT_EQ(rig.timer.ticks, 91);
  ExpectIdleAfterCompleteRun(rig);
}

// Each tick performs the very step Next would, between the disarm and the re-arm.
TEST(CompleteRunTest, TicksPerformTheSameStepsAsNext) {
  Rig byHand;
  Rig byTimer;
  const auto manual = ManualRun(byHand);
  const auto automatic = AutomaticRun(byTimer);
  ASSERT_EQ(automatic.size(), manual.size());

  for (std::size_t k = 1; k < manual.size(); ++k) {
    SCOPED_TRACE("step " + std::to_string(k) + " with code " + std::to_string(manual[k].code));
    EXPECT_EQ(automatic[k].code, manual[k].code);
    if (manual[k].code != step::kEnd) {
      EXPECT_EQ(automatic[k].ops, Concat(Concat({"Timer(false)"}, manual[k].ops), {"Timer(true)"}));
    } else {  // Next is disabled already in automatic stepping
      EXPECT_EQ(TimerOps(automatic[k].ops), Concat({"Timer(false)"}, TimerOps(manual[k].ops)));
    }
  }
  EXPECT_TRUE(byTimer.scene() == byHand.scene());
}

struct FirstRun {
  const char* name;
  bool automatic;
  int nextPresses;  // before Stop; -1: the run is played to its end
};

void PrintTo(const FirstRun& row, std::ostream* os) {
  *os << row.name;
}

// The first run, complete or stopped anywhere, leaves nothing that a second run would show.
class SecondRunTest : public ::testing::TestWithParam<std::tuple<FirstRun, bool>> {};

TEST_P(SecondRunTest, RepeatsTheFirstRunExactly) {
  const auto& [first, secondAutomatic] = GetParam();
  Rig fresh;
  const auto reference = secondAutomatic ? AutomaticRun(fresh) : ManualRun(fresh);

  Rig rig;
  if (first.nextPresses < 0) {
    rig.CompleteRun(first.automatic);
  } else {
    ASSERT_TRUE(rig.Do(first.automatic ? Event::Auto : Event::Start));
    for (int k = 0; k < first.nextPresses; ++k) {
      ASSERT_TRUE(rig.Step());
    }
    ASSERT_TRUE(rig.Do(Event::Stop));
  }
  ASSERT_EQ(rig.situation(), Situation::Idle);
  const std::int64_t startedAt = rig.timer.now;
  const auto second = secondAutomatic ? AutomaticRun(rig) : ManualRun(rig);

  ASSERT_EQ(second.size(), reference.size());
  // Step 0 of a second run also clears what the first run left on the screen.
  Ops firstStep = second[0].ops;
  const auto cleared = std::find(firstStep.begin(), firstStep.end(), "Screen([\"\"])");
  ASSERT_NE(cleared, firstStep.end());
  firstStep.erase(cleared);
  EXPECT_EQ(firstStep, reference[0].ops);
  for (std::size_t k = 1; k < second.size(); ++k) {
    SCOPED_TRACE("step " + std::to_string(k));
    EXPECT_EQ(second[k].ops, reference[k].ops);
  }
  EXPECT_EQ(rig.timer.now - startedAt, fresh.timer.now);
  ExpectIdleAfterCompleteRun(rig);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SecondRunTest,
    ::testing::Combine(::testing::Values(FirstRun{"after_complete_manual", false, -1},
                                         FirstRun{"after_complete_automatic", true, -1},
                                         FirstRun{"after_stop_at_step0", false, 0},
                                         FirstRun{"after_stop_in_loop2", false, 30},
                                         FirstRun{"after_stop_in_loop3", true, 50},
                                         FirstRun{"after_stop_before_step170", false, 90}),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_then_automatic" : "_then_manual");
    });

}  // namespace
}  // namespace demo::testing
