// The other tests lean on the fakes, so the fakes' own promises come first.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "recording_fakes.h"

namespace demo::testing {
namespace {

using ::testing::ElementsAre;

struct TimerFixture : ::testing::Test {
  OpLog log;
  FakeTimer timer{log};
  int handled = 0;
  void SetUp() override {
    timer.on_tick = [this] { ++handled; };
  }
};

TEST_F(TimerFixture, DisarmedTimerNeverTicks) {
  EXPECT_FALSE(timer.Tick());
  timer.SetEnabled(true);
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Tick());
  timer.Advance(10 * FakeTimer::kInterval);
  EXPECT_EQ(handled, 0);
  EXPECT_FALSE(timer.Enabled());
}

TEST_F(TimerFixture, ArmingAnArmedTimerKeepsItsCountdown) {
  timer.SetEnabled(true);
  timer.Advance(400);
  timer.SetEnabled(true);
  EXPECT_EQ(timer.due(), FakeTimer::kInterval);
  EXPECT_EQ(timer.armings, 1);
  EXPECT_EQ(timer.armed_while_armed, 1);
  ASSERT_TRUE(timer.Tick());
  EXPECT_EQ(timer.now, FakeTimer::kInterval);
  EXPECT_EQ(handled, 1);
  EXPECT_THAT(log.ops(), ElementsAre("Timer(true)", "Timer(true)"));
}

TEST_F(TimerFixture, ArmingAfterDisarmingStartsAFreshCountdown) {
  timer.SetEnabled(true);
  timer.Advance(700);
  timer.SetEnabled(false);
  timer.Advance(100);
  timer.SetEnabled(true);
  EXPECT_EQ(timer.due(), 800 + FakeTimer::kInterval);
}

TEST_F(TimerFixture, AdvanceDeliversTheTicksItPasses) {
  timer.SetEnabled(true);
  timer.Advance(FakeTimer::kInterval - 1);
  EXPECT_EQ(handled, 0);
  timer.Advance(1);
  EXPECT_EQ(handled, 1);
  // Nobody disarmed it, so it goes on ticking once per interval.
  timer.Advance(2 * FakeTimer::kInterval);
  EXPECT_EQ(handled, 3);
}

TEST(RecordingCellsTest, CountsIndexesOutsideTheArray) {
  OpLog log;
  RecordingCells cells(log);
  cells.MarkArrayRead(MakeSet({0, 10}));
  cells.SetArrayCaption(10, "9");
  EXPECT_EQ(cells.guard.bad(), 0);
  cells.MarkArrayWritten(MakeSet({11}));
  cells.SetArrayCaption(-1, "x");
  cells.MarkCellRead(za(11));
  EXPECT_EQ(cells.guard.bad(), 3);
}

// The rows that the memo's Lines.Add and Lines.Count would give.
TEST(RecordingScreenTest, FollowsTheMemoRowRules) {
  OpLog log;
  RecordingScreen screen(log);
  EXPECT_EQ(screen.LineCount(), 0);
  screen.WriteToScreen(-1);
  screen.WriteToScreen(0);
  EXPECT_THAT(screen.Rows(), ElementsAre(" -1  0"));
  screen.EndScreenLine();
  EXPECT_THAT(screen.Rows(), ElementsAre(" -1  0", "", "", ""));
  EXPECT_EQ(screen.LineCount(), 3);
  screen.WriteToScreen(9);
  screen.AddScreenLine("end");
  EXPECT_THAT(screen.Rows(), ElementsAre(" -1  0", "", "  9", "end", ""));
  EXPECT_EQ(screen.LineCount(), 4);

  screen.ClearScreen();
  screen.AddScreenLine("end");
  EXPECT_THAT(screen.Rows(), ElementsAre("end", ""));
  EXPECT_EQ(screen.LineCount(), 1);
}

}  // namespace
}  // namespace demo::testing
