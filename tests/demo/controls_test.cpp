// The five buttons and the timer: what each handler issues, and how the situations follow
// one another.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "rig.h"

namespace demo::testing {
namespace {

using ::testing::ElementsAre;
using Ops = std::vector<std::string>;

const Ops kStep0 = {"Line(6)", "Block([6, 7])", "Cell(i,\"0\",written)"};
const Ops kStep10AtI0 = {"Line(7)", "Cell(i,\"0\",read)", "Cell(A[0],\"-1\",written)"};
// Stop straight after step 0 resets cell i alone, because no other cell has changed yet. The log
// holds changes, not the whole scene, so this list fits no later moment of a run.
const Ops kStopAfterStep0 = {"Line(0)", "Block([])", "Cell(i,\"?!\",none)",
                             "Screen([\"Программа закончена...\", \"\"])"};

// One handler call: setup brings the rig to the moment before it, handler makes the call, and ops
// is what the log must hold afterwards. Calls logged by setup don't count, as the test clears the
// log in between.
struct HandlerRow {
  const char* name;
  bool prepared;                    // whether the window's creation steps have run
  std::function<void(Rig&)> setup;  // from there
  std::function<void(Rig&)> handler;
  Ops ops;             // in order: a disarm, what the front end is shown, then a re-arm
  bool stops = false;  // ops are the timer calls alone; the scene is the stopped one
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// messages; without it the struct would appear as raw bytes.
void PrintTo(const HandlerRow& row, std::ostream* os) {
  *os << row.name;
}

// SetEnabled appears where a button's state really changes. So Stop lists Next after manual
// stepping but not after automatic stepping, where Next was already disabled. Timer calls frame
// the rest: a tick disarms, shows step 10, then re-arms. At step 170 a tick disarms twice, once as
// any tick does and once through the stop, while Next disarms once.
const std::vector<HandlerRow>& HandlerTable() {
  static const std::vector<HandlerRow> rows = {
      {"FormCreate_prepare",
       false,
       [](Rig&) {},
       [](Rig& r) { r.demo.Prepare(); },
       {"Block([4, 6, 7, 11, 12])", "SetEnabled(Next,false)", "SetEnabled(Stop,false)",
        "SetEnabled(PauseAuto,false)"}},
      {"Start", true, [](Rig&) {}, [](Rig& r) { r.demo.bbStartClick(); },
       Concat(kStep0, {"SetEnabled(Start,false)", "SetEnabled(Next,true)", "SetEnabled(Stop,true)",
                       "SetEnabled(Auto,false)", "SetEnabled(PauseAuto,true)"})},
      {"Auto", true, [](Rig&) {}, [](Rig& r) { r.demo.bbAutoClick(); },
       Concat(Concat(kStep0, {"SetEnabled(Start,false)", "SetEnabled(Stop,true)",
                              "SetEnabled(Auto,false)", "SetEnabled(PauseAuto,true)"}),
              {"Timer(true)"})},
      {"Next", true, [](Rig& r) { r.Do(Event::Start); }, [](Rig& r) { r.demo.bbNextClick(); },
       kStep10AtI0},
      {"tick", true, [](Rig& r) { r.Do(Event::Auto); }, [](Rig& r) { r.demo.Timer1Timer(); },
       Concat(Concat({"Timer(false)"}, kStep10AtI0), {"Timer(true)"})},
      {"Pause_in_automatic_stepping",
       true,
       [](Rig& r) { r.Do(Event::Auto); },
       [](Rig& r) { r.demo.bbPauseAutoClick(); },
       {"Timer(false)", "SetEnabled(Next,true)"}},
      {"Pause_in_manual_stepping",
       true,
       [](Rig& r) { r.Do(Event::Start); },
       [](Rig& r) { r.demo.bbPauseAutoClick(); },
       {"SetEnabled(Next,false)", "Timer(true)"}},
      {"Stop_in_manual_stepping", true, [](Rig& r) { r.Do(Event::Start); },
       [](Rig& r) { r.demo.bbStopClick(); },
       Concat(Concat({"Timer(false)"}, kStopAfterStep0),
              {"SetEnabled(Start,true)", "SetEnabled(Next,false)", "SetEnabled(Stop,false)",
               "SetEnabled(Auto,true)", "SetEnabled(PauseAuto,false)"})},
      {"Stop_in_automatic_stepping", true, [](Rig& r) { r.Do(Event::Auto); },
       [](Rig& r) { r.demo.bbStopClick(); },
       Concat(Concat({"Timer(false)"}, kStopAfterStep0),
              {"SetEnabled(Start,true)", "SetEnabled(Stop,false)", "SetEnabled(Auto,true)",
               "SetEnabled(PauseAuto,false)"})},
      {"step170_by_Next",
       true,
       [](Rig& r) { r.RunUntil(false, step::kEnd); },
       [](Rig& r) { r.demo.bbNextClick(); },
       {"Timer(false)"},
       true},
      {"step170_by_tick",
       true,
       [](Rig& r) { r.RunUntil(true, step::kEnd); },
       [](Rig& r) { r.demo.Timer1Timer(); },
       {"Timer(false)", "Timer(false)"},
       true},
  };
  return rows;
}

class HandlerTest : public ::testing::TestWithParam<HandlerRow> {};

// The order matters: the log is cleared and the count of shows is taken after setup, so both
// measure the handler alone.
TEST_P(HandlerTest, ShowsWhatItChanged) {
  const HandlerRow& row = GetParam();
  Rig rig(row.prepared);
  row.setup(rig);
  rig.log.Clear();
  const int shows = rig.view.shows;
  row.handler(rig);
  EXPECT_EQ(rig.view.shows, shows + 1);  // one handler, one scene
  EXPECT_EQ(rig.view.outOfStep, 0);
  // At the end of a full run many cells and buttons change at once, so these rows check the timer
  // calls by list and the outcome by scene.
  if (row.stops) {
    EXPECT_EQ(TimerOps(rig.log.ops()), row.ops);
    EXPECT_TRUE(ShowsStopped(rig.scene()));
  } else {
    EXPECT_EQ(rig.log.ops(), row.ops);
  }
}

// The row's name becomes part of the test's name, so names must be unique and made of letters,
// digits and underscores; GoogleTest rejects others when it registers the tests.
INSTANTIATE_TEST_SUITE_P(Handlers, HandlerTest, ::testing::ValuesIn(HandlerTable()),
                         [](const auto& info) { return std::string(info.param.name); });

// Starts from a rig whose creation steps have not run and calls Prepare itself. Prepare issues no
// call for Auto, so its enabled state here comes from the initial scene. The refused tick shows
// that creation leaves the timer disarmed.
TEST(HandlerTest, PrepareLeavesAutoAsTheWindowDefinesIt) {
  Rig rig(false);
  rig.demo.Prepare();
  EXPECT_TRUE(rig.Enabled(Button::Auto));
  EXPECT_EQ(rig.situation(), Situation::Idle);
  EXPECT_EQ(rig.scene().line, 0);  // creation highlights no line
  EXPECT_FALSE(rig.Do(Event::Tick));
}

// The moment a transition starts from. The first three are all idle but differ in what an earlier
// run has left behind, which a new Start or Auto must not be affected by.
enum class Before { Fresh, CompleteRun, StoppedRun, Manual, Automatic };

// One event in one situation, with the situation and the due step it must lead to. In the idle
// rows code and i are fillers that Reach does not read; kNoI also stands in rows whose step
// belongs to no loop pass, such as step 170.
struct TransitionRow {
  const char* name;
  Before from;
  std::int32_t code;  // for Manual and Automatic: the step due when the event comes
  std::int32_t i;
  Event event;
  Situation to;
  std::int32_t nextStep;  // NextStep after the event
};

void PrintTo(const TransitionRow& row, std::ostream* os) {
  *os << row.name;
}

// Brings a fresh rig to the row's starting point. A failed ASSERT returns from this function but
// not from its caller, so callers wrap the call in ASSERT_NO_FATAL_FAILURE; otherwise they would
// go on from the wrong moment.
void Reach(Rig& rig, const TransitionRow& row) {
  switch (row.from) {
    case Before::Fresh:
      break;
    case Before::CompleteRun:
      rig.CompleteRun(false);
      break;
    case Before::StoppedRun:
      // Breaks off an automatic run in the third loop, at step 80 with i = 5, so that the next run
      // starts over half-finished work.
      ASSERT_TRUE(rig.RunUntil(true, 80, 5));
      ASSERT_TRUE(rig.Do(Event::Stop));
      break;
    case Before::Manual:
    // Both cases share one call: its first argument chooses stepping by ticks or by Next.
    case Before::Automatic:
      ASSERT_TRUE(rig.RunUntil(row.from == Before::Automatic, row.code, row.i));
      break;
  }
}

// The situation Reach must have produced, checked before the event so that a bad setup isn't taken
// for a bad transition.
Situation SituationOf(Before b) {
  switch (b) {
    case Before::Manual:
      return Situation::Manual;
    case Before::Automatic:
      return Situation::Automatic;
    default:
      return Situation::Idle;
  }
}

// How to read nextStep: Start and Auto perform step 0 at once, so 10 is due afterwards. Next at
// step 20 with i = 10 leaves the first loop for 30, while a tick at step 50 with i = 0 goes back
// to 40. Pause performs nothing and keeps the due step, 40 staying 40. Stop, like step 170,
// returns it to 0.
const std::vector<TransitionRow>& TransitionTable() {
  using B = Before;
  using E = Event;
  using S = Situation;
  static const std::vector<TransitionRow> rows = {
      {"idle_fresh_Start", B::Fresh, 0, kNoI, E::Start, S::Manual, 10},
      {"idle_fresh_Auto", B::Fresh, 0, kNoI, E::Auto, S::Automatic, 10},
      {"idle_after_complete_run_Start", B::CompleteRun, 0, kNoI, E::Start, S::Manual, 10},
      {"idle_after_complete_run_Auto", B::CompleteRun, 0, kNoI, E::Auto, S::Automatic, 10},
      {"idle_after_stopped_run_Start", B::StoppedRun, 0, kNoI, E::Start, S::Manual, 10},
      {"idle_after_stopped_run_Auto", B::StoppedRun, 0, kNoI, E::Auto, S::Automatic, 10},
      {"manual_Next_at_step10", B::Manual, 10, 0, E::Next, S::Manual, 20},
      {"manual_Next_leaving_loop1", B::Manual, 20, 10, E::Next, S::Manual, 30},
      {"manual_Next_at_step170", B::Manual, 170, kNoI, E::Next, S::Idle, 0},
      {"manual_Pause_at_step40", B::Manual, 40, 3, E::Pause, S::Automatic, 40},
      {"manual_Pause_at_step170", B::Manual, 170, kNoI, E::Pause, S::Automatic, 170},
      {"manual_Stop_in_loop1", B::Manual, 20, 5, E::Stop, S::Idle, 0},
      {"manual_Stop_in_loop2", B::Manual, 40, 5, E::Stop, S::Idle, 0},
      {"manual_Stop_in_loop3", B::Manual, 90, 5, E::Stop, S::Idle, 0},
      {"manual_Stop_in_loop4", B::Manual, 110, 5, E::Stop, S::Idle, 0},
      {"automatic_tick_at_step50", B::Automatic, 50, 0, E::Tick, S::Automatic, 40},
      {"automatic_tick_leaving_loop4", B::Automatic, 120, 10, E::Tick, S::Automatic, 170},
      {"automatic_tick_at_step170", B::Automatic, 170, kNoI, E::Tick, S::Idle, 0},
      {"automatic_Pause_at_step80", B::Automatic, 80, 6, E::Pause, S::Manual, 80},
      {"automatic_Pause_at_step170", B::Automatic, 170, kNoI, E::Pause, S::Manual, 170},
      {"automatic_Stop_in_loop1", B::Automatic, 10, 7, E::Stop, S::Idle, 0},
      {"automatic_Stop_in_loop2", B::Automatic, 50, 2, E::Stop, S::Idle, 0},
      {"automatic_Stop_in_loop3", B::Automatic, 80, 3, E::Stop, S::Idle, 0},
      {"automatic_Stop_in_loop4", B::Automatic, 120, 9, E::Stop, S::Idle, 0},
  };
  return rows;
}

class TransitionTest : public ::testing::TestWithParam<TransitionRow> {};

// Do returns false for an event the situation does not admit, so the ASSERT on it keeps an ignored
// event from passing as a transition.
TEST_P(TransitionTest, LeadsToTheSituation) {
  const TransitionRow& row = GetParam();
  Rig rig;
  ASSERT_NO_FATAL_FAILURE(Reach(rig, row));
  ASSERT_EQ(rig.situation(), SituationOf(row.from));

  ASSERT_TRUE(rig.Do(row.event)) << EventName(row.event) << " cannot happen in " << rig.situation();

  EXPECT_EQ(rig.situation(), row.to);
  EXPECT_EQ(rig.demo.trace.NextStep, row.nextStep);
  EXPECT_EQ(rig.view.outOfStep, 0);
}

INSTANTIATE_TEST_SUITE_P(Transitions, TransitionTest, ::testing::ValuesIn(TransitionTable()),
                         [](const auto& info) { return std::string(info.param.name); });

// Which events each situation admits: the disabled buttons are the only guard there is.
TEST(TransitionTest, EachSituationAdmitsOnlyItsEvents) {
  // Collects the admitted events in the fixed order of this list; ElementsAre compares order too,
  // so the expectations below must follow it.
  const auto possible = [](const Rig& rig) {
    std::vector<std::string> events;
    for (Event e :
         {Event::Start, Event::Next, Event::Stop, Event::Auto, Event::Pause, Event::Tick}) {
      if (rig.CanHappen(e)) {
        events.emplace_back(EventName(e));
      }
    }
    return events;
  };
  Rig rig;
  EXPECT_THAT(possible(rig), ElementsAre("Start", "Auto"));
  rig.Do(Event::Start);
  EXPECT_THAT(possible(rig), ElementsAre("Next", "Stop", "Pause"));
  // Pause from manual stepping turns to automatic: Next drops out, the tick comes in, and Pause
  // stays possible to turn back.
  rig.Do(Event::Pause);
  EXPECT_THAT(possible(rig), ElementsAre("Stop", "Pause", "tick"));
}

// Takes the Stop rows out of the transition table, so a Stop row added there is also run through
// StopTest. They all start inside a run, since Stop is disabled while idle.
std::vector<TransitionRow> StopRows() {
  std::vector<TransitionRow> rows;
  for (const TransitionRow& row : TransitionTable()) {
    if (row.event == Event::Stop) {
      rows.push_back(row);
    }
  }
  return rows;
}

// Stop anywhere in a run leaves the views as the regular end does, adds the end message once
// below the partial output and keeps the simulated values.
class StopTest : public ::testing::TestWithParam<TransitionRow> {};

TEST_P(StopTest, ResetsLikeTheRegularEnd) {
  const TransitionRow& row = GetParam();
  Rig rig;
  ASSERT_NO_FATAL_FAILURE(Reach(rig, row));
  // Both are copies, taken before Stop changes the trace and the screen they are compared with.
  const TraceState before = rig.demo.trace;
  const std::vector<std::string> output = rig.Rows();
  rig.log.Clear();

  ASSERT_TRUE(rig.Do(Event::Stop));

  EXPECT_THAT(TimerOps(rig.log.ops()), ElementsAre("Timer(false)"));
  EXPECT_TRUE(ShowsStopped(rig.scene()));
  // The cells on show are reset, but the simulated i and array keep their values: Stop clears the
  // view, not the memory behind it.
  EXPECT_EQ(rig.demo.trace.x_i, before.x_i);
  EXPECT_EQ(rig.demo.trace.A, before.A);
  EXPECT_EQ(rig.scene().line, 0);
  EXPECT_TRUE(rig.scene().block.none());
  EXPECT_TRUE(AllCellsReset(rig.scene()));
  // The rows above the open one stay as they were.
  const auto& rows = rig.Rows();
  // Must be an ASSERT: std::equal below reads as many rows from the new output as the old one had,
  // less one.
  ASSERT_GE(rows.size(), output.size());
  EXPECT_TRUE(std::equal(output.begin(), output.end() - 1, rows.begin()));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Программа закончена..."), 1);
  EXPECT_FALSE(rig.Do(Event::Tick));
  // Lets several intervals pass to show that no tick left over from the run comes later and starts
  // it again.
  rig.timer.Advance(5 * FakeTimer::kInterval);
  EXPECT_EQ(rig.situation(), Situation::Idle);
}

INSTANTIATE_TEST_SUITE_P(Transitions, StopTest, ::testing::ValuesIn(StopRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs the rig against a fake clock, so intervals are exact and no test waits in real time.
struct TimingFixture : ::testing::Test {
  Rig rig;
  // How many ticks come while the time passes.
  std::int32_t StepsBy(std::int64_t ms) {
    const int before = rig.timer.ticks;
    rig.timer.Advance(ms);
    return rig.timer.ticks - before;
  }
};

TEST_F(TimingFixture, PauseInManualSteppingStepsOneIntervalAfterThePress) {
  ASSERT_TRUE(rig.RunUntil(false, 40, 3));
  // Time spent in manual stepping must not count towards the first tick; a countdown running since
  // before the press would end 250 ms too soon.
  rig.timer.Advance(250);
  const std::int64_t pressed = rig.timer.now;
  ASSERT_TRUE(rig.Do(Event::Pause));
  EXPECT_EQ(rig.demo.trace.NextStep, 40);  // no step of its own

  // The two lines pin the tick to the millisecond: none at one short of the interval, one when it
  // is full.
  EXPECT_EQ(StepsBy(FakeTimer::kInterval - 1), 0);
  EXPECT_EQ(StepsBy(1), 1);
  EXPECT_EQ(rig.timer.now, pressed + FakeTimer::kInterval);
  EXPECT_EQ(rig.demo.trace.NextStep, 50);
  EXPECT_EQ(StepsBy(3 * FakeTimer::kInterval), 3);
}

// The interrupted countdown is dropped, not continued. If the time before the first Pause still
// counted, a tick would fall within the first kInterval - 1 ms after the second one, and the check
// for 0 would fail.
TEST_F(TimingFixture, PauseTwiceInQuickSuccessionRestartsTheCountdown) {
  ASSERT_TRUE(rig.RunUntil(true, 80, 4));
  rig.timer.Advance(300);
  ASSERT_TRUE(rig.Do(Event::Pause));
  rig.timer.Advance(100);
  const std::int64_t resumed = rig.timer.now;
  ASSERT_TRUE(rig.Do(Event::Pause));
  EXPECT_EQ(rig.situation(), Situation::Automatic);

  EXPECT_EQ(StepsBy(FakeTimer::kInterval - 1), 0);
  EXPECT_EQ(StepsBy(1), 1);
  EXPECT_EQ(rig.timer.now, resumed + FakeTimer::kInterval);
  EXPECT_EQ(rig.demo.trace.NextStep, 90);
  EXPECT_EQ(rig.demo.trace.x_i, 4);
}

// After Pause, Next performs exactly the step that the next tick would have performed.
TEST(PauseTest, NextTakesOverTheStepTheTickWouldHaveTaken) {
  // The pairs cover the first step of a loop, last passes with i = 10, a pass in the middle, a
  // step between loops and the end of the run.
  for (const auto& [code, i] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {10, 0}, {50, 10}, {60, kNoI}, {80, 1}, {120, 10}, {170, kNoI}}) {
    SCOPED_TRACE("step " + std::to_string(code));
    Rig ticked;
    Rig paused;
    ASSERT_TRUE(ticked.RunUntil(true, code, i));
    ASSERT_TRUE(paused.RunUntil(true, code, i));
    ticked.log.Clear();
    ASSERT_TRUE(ticked.Do(Event::Tick));
    // Pause comes before the log is cleared, so its own button and timer calls stay out of the
    // comparison with the tick.
    ASSERT_TRUE(paused.Do(Event::Pause));
    paused.log.Clear();
    ASSERT_TRUE(paused.Do(Event::Next));

    // The same changes shown; only the timer calls of automatic stepping differ.
    const auto shown = [](const Ops& ops) {
      // Drops the calls that begin with "Timer(": rfind with position 0 matches at the start of
      // the string only.
      Ops changes;
      std::copy_if(ops.begin(), ops.end(), std::back_inserter(changes),
                   [](const std::string& op) { return op.rfind("Timer(", 0) != 0; });
      return changes;
    };
    // Step 170 stops the run; Next, enabled only after Pause, is one more button to disable.
    if (code != 170) {
      EXPECT_EQ(shown(paused.log.ops()), shown(ticked.log.ops()));
    }
    Scene seen = paused.scene();
    seen.enabled = ticked.scene().enabled;  // Pause enabled Next
    EXPECT_TRUE(seen == ticked.scene());
    EXPECT_EQ(paused.demo.trace.NextStep, ticked.demo.trace.NextStep);
    EXPECT_EQ(paused.Rows(), ticked.Rows());
  }
}

// Pause does not end the run even when just step 170 is left; the run ends with the tick after it,
// which gives the same two disarms as in ordinary automatic stepping.
TEST(PauseTest, AtStep170TheFirstTickEndsTheRun) {
  Rig rig;
  ASSERT_TRUE(rig.RunUntil(false, 170));
  ASSERT_TRUE(rig.Do(Event::Pause));
  rig.log.Clear();

  ASSERT_TRUE(rig.Do(Event::Tick));

  EXPECT_THAT(TimerOps(rig.log.ops()), ElementsAre("Timer(false)", "Timer(false)"));
  EXPECT_TRUE(ShowsStopped(rig.scene()));
  EXPECT_EQ(rig.situation(), Situation::Idle);
  EXPECT_FALSE(rig.Do(Event::Tick));
}

// The countdown to the next tick starts once the front end has shown the step: while it is
// shown a step, by any handler, the timer is disarmed, and after the handler it is armed
// whenever automatic stepping goes on.
TEST(TimerOrderTest, ArmsOnlyAfterTheFrontEndHasShownTheStep) {
  // Notes at the very moment of being shown a scene whether the timer is armed; looking after the
  // handler has returned would be too late.
  struct WatchingView : SceneView {
    const StepTimer* timer = nullptr;
    int shows = 0;
    int shownWhileArmed = 0;
    void Show(const Scene&, const Scene&) override {
      ++shows;
      shownWhileArmed += timer->Enabled() ? 1 : 0;
    }
  };
  OpLog log;
  WatchingView view;
  FakeTimer timer{log};
  Demonstration demo{view, timer};
  // View, timer and demonstration refer to one another, so the last links are set after
  // construction. This one must precede Prepare, which already shows a scene and so makes the view
  // read the pointer.
  view.timer = &timer;
  timer.on_tick = [&] { demo.Timer1Timer(); };
  demo.Prepare();

  demo.bbAutoClick();
  EXPECT_TRUE(timer.Enabled());
  for (int k = 0; k < 5; ++k) {
    ASSERT_TRUE(timer.Tick());
    EXPECT_TRUE(timer.Enabled());
  }
  demo.bbPauseAutoClick();  // to manual stepping
  EXPECT_FALSE(timer.Enabled());
  demo.bbPauseAutoClick();  // and back
  EXPECT_TRUE(timer.Enabled());
  // Tick returns false once the timer is disarmed, so the loop ends when step 170 has stopped the
  // run.
  while (timer.Tick()) {
  }
  EXPECT_EQ(demo.trace.NextStep, step::kLoop1Entry);
  // The sum is 95. The 5 and 86 ticks make 91, the whole run after step 0, so a step added to the
  // run or a handler showing twice changes this number.
  EXPECT_EQ(view.shows, 1 + 1 + 5 + 2 + 86);  // Prepare, Auto, ticks, Pause twice, the rest
  EXPECT_EQ(view.shownWhileArmed, 0);
}

}  // namespace
}  // namespace demo::testing
