#pragma once

// The demonstration core: the simulated state of the sample program, the step machine that
// walks its fixed path of 92 visible steps, or the traced steps of a learner's own program
// in its place, and the handlers of the five buttons and the timer. It knows nothing of widgets:
// each handler works on the core's own Scene, then hands the scene before and after it to the front
// end; the timer is the one other door. In automatic stepping a handler re-arms the timer as its
// very last action, after the front end has shown the step, so the next tick comes one interval
// after the step has finished on every front end.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "interfaces.h"
#include "own_program.h"
#include "screen_text.h"
#include "words.h"

namespace demo {

// Step codes: which visible step DoStep performs next. Any other value makes DoStep do nothing.
namespace step {
inline constexpr std::int32_t kLoop1Entry = 0;  // line 6: for i := 0 to 10
inline constexpr std::int32_t kLoop1Body = 10;  // line 7: A[i] := i - 1
inline constexpr std::int32_t kLoop1Step = 20;
inline constexpr std::int32_t kLoop2Entry = 30;  // line 8: for i := 0 to 10
inline constexpr std::int32_t kLoop2Body = 40;   // line 9: write(A[i]:3)
inline constexpr std::int32_t kLoop2Step = 50;
inline constexpr std::int32_t kWriteln = 60;     // line 10
inline constexpr std::int32_t kLoop3Entry = 70;  // line 11: for i := 10 downto 1
inline constexpr std::int32_t kLoop3Body = 80;   // line 12: A[i-1] := A[i]
inline constexpr std::int32_t kLoop3Step = 90;
inline constexpr std::int32_t kLoop4Entry = 100;  // line 13: for i := 0 to 10
inline constexpr std::int32_t kLoop4Body = 110;   // line 14: write(A[i]:3)
inline constexpr std::int32_t kLoop4Step = 120;
inline constexpr std::int32_t kEnd = 170;  // end. : the run stops

inline constexpr std::array<std::int32_t, 14> kAll = {
    kLoop1Entry, kLoop1Body, kLoop1Step, kLoop2Entry, kLoop2Body, kLoop2Step, kWriteln,
    kLoop3Entry, kLoop3Body, kLoop3Step, kLoop4Entry, kLoop4Body, kLoop4Step, kEnd};

bool IsValid(std::int32_t code);
}  // namespace step

inline constexpr int kElements = 11;  // A[0..10]
// The block shown in blue before the first run: the declaration of A and the two loops that
// assign its elements.
inline const LineSet kFirstActiveBlock = MakeSet({4, 6, 7, 11, 12});

// The simulated sample program and where its run stands.
struct TraceState {
  bool Auto = false;                        // automatic stepping: every step re-arms the timer
  std::int32_t NextStep = 0;                // the step the next DoStep performs
  std::int32_t x_i = 0;                     // the simulated i
  std::array<std::int32_t, kElements> A{};  // the simulated A; kept between runs
};

class Demonstration {
 public:
  // The scene starts as the window definition has it: nothing marked, "?!" in every cell,
  // an empty screen and all five buttons enabled.
  Demonstration(SceneView& view, StepTimer& timer);

  // The window's creation steps that belong to the demonstration: the first active block,
  // step code 0 and the idle buttons (Auto keeps the enabled state the window gave it).
  void Prepare();

  // Shows a learner's own program in place of the sample, ready for Start, or the sample again
  // (null); a run under way ends without its end message.
  void Load(std::shared_ptr<const OwnProgram> program);

  // Performs the step that NextStep names and stores the next code; in automatic stepping
  // it re-arms the timer once the step is shown. Step 170 is the Stop action and nothing
  // after it.
  void DoStep();

  // The handlers of the buttons and the timer tick.
  void bbStartClick();
  void bbNextClick();
  void bbStopClick();  // the Stop action; also the last step of every complete run
  void bbAutoClick();
  void bbPauseAutoClick();
  void Timer1Timer();

  // What the learner sees now.
  const Scene& scene() const { return scene_; }

  TraceState trace;

 private:
  // Runs a handler on the scene, shows the front end what it changed, then re-arms the
  // timer where the handler asked for it.
  template <typename Handler>
  void Handle(Handler handler);
  void Step();
  void Stop();
  // A learner's program: the next of its traced steps, and the end of a run that stops
  // before its end (a run-time error, the step limit), whose step stays on the views.
  void OwnStep();
  void Halt(const std::string& message);

  // The steps that the loops share, on the loop's own lines.
  void EnterLoop(int line, std::int32_t first);  // the head, i set to its first value
  void CountOn(int line, std::int32_t by);       // back to the head, i counted on
  void PrintElement(int line);                   // write(A[i]:3)

  // What the steps do to the scene.
  void SelectLine(int line);
  void MarkCodeLines(const LineSet& lines);
  void ShowCell(Cell cell, const std::string& text, bool markWritten);
  void MarkCellRead(Cell cell);
  void MarkCellNeutral(Cell cell);
  void ClearArrayMarks();
  void MarkArrayRead(const IndexSet& indexes);
  void MarkArrayWritten(const IndexSet& indexes);
  void SetArrayCaption(int k, const std::string& text);
  ScreenText Screen() { return ScreenText(scene_.screen); }
  void SetButtonEnabled(Button button, bool enabled);
  void SetI(std::int32_t value);
  void SetButtons(bool start, bool next, bool stop, bool autoRun, bool pause);
  void SetMark(Cell cell, Mark mark);
  void MarkArray(const IndexSet& indexes, Mark mark);

  SceneView& view_;
  StepTimer& timer_;
  Scene scene_;
  bool rearm_ = false;        // set by a handler that continues automatic stepping
  std::size_t own_next_ = 0;  // a learner's program: the traced step the next step shows
};

}  // namespace demo
