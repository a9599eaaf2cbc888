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

// The view logs what differs, in its fixed order, and notices a "before" that is not what it
// was last shown.
TEST(RecordingViewTest, LogsTheChangesAndCountsAStaleBefore) {
  OpLog log;
  RecordingView view(log);
  Scene before = view.scene;
  Scene after = before;
  after.line = 7;
  after.cells[2] = {"5", Mark::Read};
  after.screen = {" -1", ""};
  after.enabled[static_cast<std::size_t>(Button::Stop)] = false;
  view.Show(before, after);
  EXPECT_THAT(log.Take(), ElementsAre("Line(7)", "Cell(A[1],\"5\",read)", R"(Screen([" -1", ""]))",
                                      "SetEnabled(Stop,false)"));
  EXPECT_EQ(view.outOfStep, 0);

  view.Show(before, before);  // the core forgot what it showed last
  EXPECT_EQ(view.outOfStep, 1);
  view.Show(before, before);
  EXPECT_THAT(log.ops(), ::testing::IsEmpty());
  EXPECT_EQ(view.shows, 3);
}

}  // namespace
}  // namespace demo::testing
