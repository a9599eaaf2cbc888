// What a listener hears after each press or tick: one announcement per handler, told from
// the scenes before and after it, in the order the step changes things, nothing that ended
// as it was.

#include "narration.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "demonstration.h"
#include "recording_fakes.h"

namespace demo::testing {
namespace {

// A front end that keeps what it would say, as the real ones do after every handler.
struct NarratingView : SceneView {
  std::string said;
  void Show(const Scene& before, const Scene& after) override { said = Narrate(before, after); }
  std::string Take() { return std::exchange(said, {}); }
};

struct NarratedRig {
  OpLog log;
  NarratingView view;
  FakeTimer timer{log};
  Demonstration demo{view, timer};

  NarratedRig() {
    timer.on_tick = [this] { demo.Timer1Timer(); };
    demo.Prepare();
    view.Take();  // the window's creation is not a step
  }

  std::string Press(void (Demonstration::*handler)()) {
    (demo.*handler)();
    return view.Take();
  }
  std::string Next() { return Press(&Demonstration::bbNextClick); }

  // Steps on until step `code` is due with i == `i`; what those steps said is dropped.
  void NextUntil(std::int32_t code, std::int32_t i) {
    for (int n = 0; n < 200 && !(demo.trace.NextStep == code && demo.trace.x_i == i); ++n) {
      Next();
    }
    ASSERT_EQ(demo.trace.NextStep, code);
  }
};

struct Heard {
  const char* name;
  std::int32_t code;  // the step that is due
  std::int32_t i;
  const char* announcement;  // what that step says
};

const Heard kHeard[] = {
    {"loop1_body_i0", 10, 0, "Строка 7: A[i] := i - 1; i: чтение. A[0] равно -1, запись."},
    {"loop1_step_i0", 20, 0,
     "Строка 6: for i := 0 to 10 do. A[0]: не используется. i равно 1, запись."},
    {"loop1_step_to_11", 20, 10,
     "Строка 6: for i := 0 to 10 do. A[10]: не используется. i равно 11, запись."},
    {"loop2_entry", 30, 11,
     "Строка 8: for i := 0 to 10 do. i равно 0. Активный блок: строки 8, 9."},
    {"loop2_body_i0", 40, 0,
     "Строка 9: write(A[i]:3); i: не используется. A[0]: чтение. Экран: -1."},
    {"writeln", 60, 11,
     "Строка 10: writeln; i: не используется. Активного блока нет. Экран: новая строка."},
    {"loop3_entry", 70, 11,
     "Строка 11: for i := 10 downto 1 do. i равно 10, запись. Активный блок: строки 11, 12."},
    {"loop3_body_i10", 80, 10,
     "Строка 12: A[i-1] := A[i]; i: не используется. A[9] равно 9, запись. A[10]: чтение."},
    {"loop3_body_i1", 80, 1,
     "Строка 12: A[i-1] := A[i]; i: не используется. A[0] равно 9, запись. A[1]: чтение."},
    {"loop4_body_i10", 110, 10,
     "Строка 14: write(A[i]:3); i: не используется. A[10]: чтение. Экран: 9."},
    {"last_step", 170, 11, "Программа закончена..."},
};

class NarrationOfSteps : public ::testing::TestWithParam<Heard> {};

TEST_P(NarrationOfSteps, SaysWhatTheStepChangedInOrder) {
  NarratedRig rig;
  rig.Press(&Demonstration::bbStartClick);
  rig.NextUntil(GetParam().code, GetParam().i);
  EXPECT_EQ(rig.Next(), GetParam().announcement);
}

INSTANTIATE_TEST_SUITE_P(Run, NarrationOfSteps, ::testing::ValuesIn(kHeard),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Narration, StartSaysLineCellAndBlockOfStepZero) {
  NarratedRig rig;
  EXPECT_EQ(rig.Press(&Demonstration::bbStartClick),
            "Строка 6: for i := 0 to 10 do. i равно 0, запись. Активный блок: строки 6, 7.");
}

TEST(Narration, AutoSaysTheSameAsStartAndPauseSaysNothing) {
  NarratedRig rig;
  EXPECT_EQ(rig.Press(&Demonstration::bbAutoClick),
            "Строка 6: for i := 0 to 10 do. i равно 0, запись. Активный блок: строки 6, 7.");
  EXPECT_EQ(rig.Press(&Demonstration::bbPauseAutoClick), "");
  EXPECT_EQ(rig.Press(&Demonstration::bbPauseAutoClick), "");
  rig.timer.Tick();
  EXPECT_EQ(rig.view.Take(), "Строка 7: A[i] := i - 1; i: чтение. A[0] равно -1, запись.");
}

TEST(Narration, StopMidRunSaysOnlyTheEndMessage) {
  NarratedRig rig;
  rig.Press(&Demonstration::bbStartClick);
  rig.NextUntil(40, 3);
  EXPECT_EQ(rig.Press(&Demonstration::bbStopClick), "Программа закончена...");
  EXPECT_EQ(rig.view.Take(), "");
}

TEST(Narration, SecondRunSaysTheScreenIsCleared) {
  NarratedRig rig;
  rig.Press(&Demonstration::bbStartClick);
  rig.NextUntil(50, 0);  // one value is on the screen
  rig.Press(&Demonstration::bbStopClick);
  EXPECT_EQ(rig.Press(&Demonstration::bbStartClick),
            "Строка 6: for i := 0 to 10 do. Экран: очищен. i равно 0, запись. Активный блок: "
            "строки 6, 7.");
}

TEST(Narration, AHandlerThatLeavesTheSceneAsItWasSaysNothing) {
  NarratedRig rig;
  EXPECT_EQ(Narrate(rig.demo.scene(), rig.demo.scene()), "");
  rig.Press(&Demonstration::bbStartClick);
  rig.NextUntil(80, 4);
  EXPECT_EQ(Narrate(rig.demo.scene(), rig.demo.scene()), "");
  // A mark set and cleared again within one step is no change either.
  Scene marked = rig.demo.scene();
  marked.cells[4].mark = Mark::Written;
  Scene after = marked;
  after.cells[4].mark = rig.demo.scene().cells[4].mark;
  EXPECT_EQ(Narrate(rig.demo.scene(), after), "");
}

}  // namespace
}  // namespace demo::testing
