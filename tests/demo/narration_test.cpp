// What a listener hears after each press or tick: the change that matters first, briefly;
// in automatic stepping no more words than a voice can say in time, and Pause, Stop and the
// end of a run always.

#include "narration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "announcement.h"
#include "demonstration.h"
#include "recording_fakes.h"
#include "speech_pace.h"

namespace demo::testing {
namespace {

// A front end that keeps what it would say, as the real ones do after every handler.
struct NarratingView : SceneView {
  Narrator narrator;
  std::string said;
  void Show(const Scene& before, const Scene& after) override {
    said = narrator.Tell(before, after);
  }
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
  std::string Tick() {
    EXPECT_TRUE(timer.Tick());
    return view.Take();
  }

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
    {"loop1_body_i0", 10, 0, "A[0] равно минус 1, строка 7."},
    {"loop1_step_i0", 20, 0, "i равно 1, строка 6."},
    {"loop1_step_to_11", 20, 10, "i равно 11, строка 6."},
    {"loop2_entry", 30, 11, "i равно 0, строка 8, цикл до строки 9."},
    {"loop2_body_i0", 40, 0, "Экран: минус 1, строка 9."},
    {"writeln", 60, 11, "Экран: новая строка, строка 10, вне цикла."},
    {"loop3_entry", 70, 11, "i равно 10, строка 11, цикл до строки 12."},
    {"loop3_body_i10", 80, 10, "A[9] равно 9, строка 12."},
    {"loop3_step_i1", 90, 1, "i равно 0, строка 11."},
    {"loop4_entry_i_stays_0", 100, 0, "Строка 13, цикл до строки 14."},
    {"loop4_body_i0_on_the_new_row", 110, 0, "Экран: 9, строка 14."},
    {"loop4_body_i10", 110, 10, "Экран: 9, строка 14."},
    {"last_step", 170, 11, "Программа закончена..."},
};

class NarrationOfSteps : public ::testing::TestWithParam<Heard> {};

TEST_P(NarrationOfSteps, SaysTheChangeFirstThenTheLine) {
  NarratedRig rig;
  rig.Press(&Demonstration::bbStartClick);
  rig.NextUntil(GetParam().code, GetParam().i);
  EXPECT_EQ(rig.Next(), GetParam().announcement);
}

INSTANTIATE_TEST_SUITE_P(Run, NarrationOfSteps, ::testing::ValuesIn(kHeard),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Narration, PressesSayTheirChangeAndPauseSaysWhichWayItSwitched) {
  NarratedRig rig;
  EXPECT_EQ(rig.Press(&Demonstration::bbStartClick), "i равно 0, строка 6, цикл до строки 7.");
  EXPECT_EQ(rig.Press(&Demonstration::bbPauseAutoClick), "Автоматически.");
  EXPECT_EQ(rig.Press(&Demonstration::bbPauseAutoClick), "Пауза.");
  rig.NextUntil(40, 3);
  EXPECT_EQ(rig.Press(&Demonstration::bbStopClick), "Программа закончена...");
  EXPECT_EQ(rig.view.Take(), "");
  EXPECT_EQ(rig.Press(&Demonstration::bbStartClick),
            "i равно 0, экран очищен, строка 6, цикл до строки 7.");
}

// One voice says every text that goes out, one after another, each for as long as the
// pace's estimate (which the benchmark holds against espeak-ng): a tick's words go out only
// where the voice is then at most kMostBehind behind, and still the elements are heard.
TEST(Narration, AutomaticSteppingNeverRunsBehindAndStillTellsTheElements) {
  NarratedRig rig;
  rig.Press(&Demonstration::bbStartClick);
  rig.Press(&Demonstration::bbStopClick);
  const std::string first = rig.Press(&Demonstration::bbAutoClick);
  double silentAt = SpeechPace::kPressWords + SpeakingTime(first);
  std::vector<std::string> said;
  for (int tick = 1; tick <= 40; ++tick) {
    const std::string text = rig.Tick();
    if (!text.empty()) {
      silentAt = std::max(silentAt, static_cast<double>(tick)) + SpeakingTime(text);
      said.push_back(text);
      EXPECT_LE(silentAt, tick + SpeechPace::kMostBehind) << "after tick " << tick;
    }
  }
  // Ticks 1 to 40 write A[0] to A[10] and print five values; the voice is free after
  // about seven seconds, and from then on no element of A is left out.
  const std::vector<std::string> elements = {"A[3] 2.", "A[4] 3.", "A[5] 4.", "A[6] 5.",
                                             "A[7] 6.", "A[8] 7.", "A[9] 8.", "A[10] 9."};
  for (const std::string& element : elements) {
    EXPECT_NE(std::find(said.begin(), said.end(), element), said.end()) << element;
  }
  EXPECT_NE(std::find(said.begin(), said.end(), "Экран 1."), said.end());
}

TEST(Narration, TheEndOfARunAndStopAreSaidWhileTheVoiceIsBusy) {
  NarratedRig rig;
  rig.Press(&Demonstration::bbAutoClick);
  std::string last;
  for (int tick = 0; tick < 91; ++tick) {
    last = rig.Tick();
  }
  EXPECT_EQ(last, "Программа закончена...");

  rig.Press(&Demonstration::bbAutoClick);
  rig.Tick();  // left out: the voice still says step 0
  EXPECT_EQ(rig.Press(&Demonstration::bbStopClick), "Программа закончена...");
}

// A screen reader drops a text equal to the one before it (Orca: "believed to be duplicate
// message"). The second print loop writes 9 eleven times; in automatic stepping the counting
// of i is left out between them.
TEST(Narration, NoTextRepeatsTheOneBeforeIt) {
  for (const bool automatic : {false, true}) {
    SCOPED_TRACE(automatic ? "automatic stepping" : "by Next");
    NarratedRig rig;
    std::vector<std::string> said = {
        rig.Press(automatic ? &Demonstration::bbAutoClick : &Demonstration::bbStartClick)};
    for (int step = 1; step < 92; ++step) {
      if (const std::string text = automatic ? rig.Tick() : rig.Next(); !text.empty()) {
        said.push_back(text);
      }
    }
    said.push_back(rig.Press(&Demonstration::bbAutoClick));
    said.push_back(rig.Press(&Demonstration::bbStopClick));
    for (std::size_t k = 1; k < said.size(); ++k) {
      EXPECT_NE(said[k], said[k - 1]) << "text " << k;
    }
    if (automatic) {
      EXPECT_NE(std::find(said.begin(), said.end(), "Экран ещё 9."), said.end());
    }
  }
}

// The words come from the two scenes alone.
Scene Manual() {
  Scene scene;
  scene.enabled = {false, true, true, false, true};
  return scene;
}

TEST(Announcement, SaysNothingOfWhatEndedAsItWasNorOfMarks) {
  Scene before = Manual();
  Scene after = before;
  EXPECT_EQ(Announcement(before, after), "");
  after.cells[3].mark = demo::Mark::Read;
  after.cells[0].mark = demo::Mark::None;
  EXPECT_EQ(Announcement(before, after), "");
}

TEST(Announcement, AnElementOfAComesBeforeIAndTheScreen) {
  Scene before = Manual();
  Scene after = before;
  after.cells[0] = {"5", demo::Mark::Written};
  after.cells[11] = {"-12", demo::Mark::Written};
  after.screen = {"  7"};
  after.line = 3;
  EXPECT_EQ(Announcement(before, after), "A[10] равно минус 12, i равно 5, экран: 7, строка 3.");
  // A tick says the first of it alone, briefly.
  Scene ticking = before;
  ticking.enabled = {false, false, true, false, true};
  Scene ticked = after;
  ticked.enabled = ticking.enabled;
  EXPECT_EQ(Announcement(ticking, ticked), "A[10] минус 12.");
  EXPECT_FALSE(Minor(ticking, ticked));
  ticked.cells[11] = ticking.cells[11];
  ticked.screen = ticking.screen;
  EXPECT_EQ(Announcement(ticking, ticked), "i 5.");
  EXPECT_TRUE(Minor(ticking, ticked));
}

TEST(SpeechPace, LeavesOutTicksWhileTheVoiceMayStillSpeak) {
  SpeechPace pace(1.0);
  const std::string element = "A[10] 9.";
  const std::string counter = "i 2.";
  ASSERT_LE(SpeakingTime(element), SpeechPace::kMostBehind);
  ASSERT_GT(SpeakingTime(element), 1.0);
  ASSERT_LE(SpeakingTime(counter), 1.0);

  // Pressed at 0 with about 3.5 s to say: ticks 1 and 2 are left out, tick 3 may queue.
  pace.Pressed("i равно 0, строка 6, цикл до строки 7.");
  const double busy =
      SpeechPace::kPressWords + SpeakingTime("i равно 0, строка 6, цикл до строки 7.");
  int tick = 0;
  while (++tick < 10 && !pace.Ticked(element, false)) {
  }
  EXPECT_GE(tick + SpeechPace::kMostBehind, busy + SpeakingTime(element));
  EXPECT_LT(tick - 1 + SpeechPace::kMostBehind, busy + SpeakingTime(element));
  // The element takes more than an interval: a minor step after it waits its turn, even
  // when it would fit, and the next element goes.
  EXPECT_FALSE(pace.Ticked(counter, true));
  EXPECT_TRUE(pace.Ticked(element, false));
  // A minor step goes when the voice is free and it ends before the next tick.
  SpeechPace idle(1.0);
  idle.Pressed("");
  for (int k = 0; k < 3; ++k) {
    idle.Ticked("", true);
  }
  EXPECT_TRUE(idle.Ticked(counter, true));
  EXPECT_FALSE(idle.Ticked("i равно 11, строка 6, цикл до строки 7.", true));
}

}  // namespace
}  // namespace demo::testing
