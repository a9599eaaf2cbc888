// Random learners: seeded sequences of whatever can happen next (an enabled button, or the
// tick of an armed timer), checked after every event against the invariants of the run
// controls and against a small model of the sample program written independently here.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "rig.h"
#include "weighted_pick.h"

namespace demo::testing {
namespace {

// The sample program walked one visible step at a time, as plainly as possible.
struct ReferenceRun {
  std::int32_t code = 0;
  std::int32_t i = 0;
  std::array<std::int32_t, kElements> a{};
  bool automatic = false;
  Situation situation = Situation::Idle;

  void Step() {
    switch (code) {
      case 0:
        i = 0;
        code = 10;
        break;
      case 10:
        a[static_cast<std::size_t>(i)] = i - 1;
        code = 20;
        break;
      case 20:
        ++i;
        code = i <= 10 ? 10 : 30;
        break;
      case 30:
        i = 0;
        code = 40;
        break;
      case 40:
        code = 50;
        break;
      case 50:
        ++i;
        code = i <= 10 ? 40 : 60;
        break;
      case 60:
        code = 70;
        break;
      case 70:
        i = 10;
        code = 80;
        break;
      case 80:
        a[static_cast<std::size_t>(i - 1)] = a[static_cast<std::size_t>(i)];
        code = 90;
        break;
      case 90:
        --i;
        code = i >= 1 ? 80 : 100;
        break;
      case 100:
        i = 0;
        code = 110;
        break;
      case 110:
        code = 120;
        break;
      case 120:
        ++i;
        code = i <= 10 ? 110 : 170;
        break;
      case 170:
        Stop();
        break;
    }
  }
  void Stop() {
    code = 0;
    automatic = false;
    situation = Situation::Idle;
  }
  void On(Event e) {
    switch (e) {
      case Event::Start:
      case Event::Auto:
        automatic = e == Event::Auto;
        situation = automatic ? Situation::Automatic : Situation::Manual;
        code = 0;
        Step();
        break;
      case Event::Next:
      case Event::Tick:
        Step();
        break;
      case Event::Pause:
        automatic = !automatic;
        situation = automatic ? Situation::Automatic : Situation::Manual;
        break;
      case Event::Stop:
        Stop();
        break;
      case Event::OtherPage:
        break;
    }
  }
};

// Next and the tick come far more often than the rest, so that runs get long enough to
// reach every loop and the end now and then.
Event Pick(const Rig& rig, std::mt19937& rng) {
  static constexpr std::array<Weighted<Event>, 6> kWeights = {{{Event::Start, 2},
                                                               {Event::Auto, 2},
                                                               {Event::Next, 40},
                                                               {Event::Tick, 40},
                                                               {Event::Pause, 3},
                                                               {Event::Stop, 1}}};
  return PickWeighted(
      kWeights, [&](Event e) { return rig.CanHappen(e); }, rng);
}

void CheckInvariants(const Rig& rig, const ReferenceRun& ref) {
  const TraceState& t = rig.demo.trace;
  ASSERT_NE(rig.situation(), Situation::Other);
  ASSERT_EQ(rig.situation(), ref.situation);
  ASSERT_TRUE(step::IsValid(t.NextStep)) << t.NextStep;
  ASSERT_GE(t.x_i, 0);
  ASSERT_LE(t.x_i, 11);
  for (std::int32_t v : t.A) {
    ASSERT_GE(v, -1);
    ASSERT_LE(v, 9);
  }
  ASSERT_EQ(rig.view.outOfStep, 0);

  ASSERT_EQ(t.NextStep, ref.code);
  ASSERT_EQ(t.Auto, ref.automatic);
  ASSERT_EQ(t.x_i, ref.i);
  ASSERT_EQ(t.A, ref.a);

  // Within a run the cell of i shows i; idle, every cell shows "?!".
  if (ref.situation == Situation::Idle) {
    ASSERT_TRUE(AllCellsReset(rig.scene()));
  } else {
    ASSERT_EQ(rig.I().text, std::to_string(t.x_i));
  }
}

TEST(RandomLearnerTest, KeepsTheRunControlsAndTheSampleProgramConsistent) {
  constexpr int kSequences = 200;
  constexpr int kEvents = 300;
  std::array<int, 171> performed{};  // by step code, over all sequences
  int endsOfRun = 0;

  for (int seed = 1; seed <= kSequences; ++seed) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    Rig rig;
    ReferenceRun ref;
    std::string path;
    for (int n = 0; n < kEvents; ++n) {
      const Event e = Pick(rig, rng);
      path += std::string(EventName(e)) + " ";
      const std::int32_t due = rig.demo.trace.NextStep;
      const bool steps = e == Event::Next || e == Event::Tick;
      ASSERT_TRUE(rig.Do(e));
      ref.On(e);
      if (steps) {
        ++performed[static_cast<std::size_t>(due)];
        endsOfRun += due == step::kEnd ? 1 : 0;
      }
      CheckInvariants(rig, ref);
      ASSERT_FALSE(HasFatalFailure()) << "seed " << seed << ", events: " << path;
    }
  }

  // The walk must have gone everywhere, or the checks above proved little.
  for (std::int32_t code : step::kAll) {
    if (code != 0) {  // step 0 comes only with Start and Auto
      EXPECT_GT(performed[static_cast<std::size_t>(code)], 0) << "step " << code;
    }
  }
  EXPECT_GT(endsOfRun, 0);
}

}  // namespace
}  // namespace demo::testing
