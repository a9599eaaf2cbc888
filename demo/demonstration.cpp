#include "demonstration.h"

#include <algorithm>

namespace demo {

namespace step {
bool IsValid(std::int32_t code) {
  return std::find(kAll.begin(), kAll.end(), code) != kAll.end();
}
}  // namespace step

namespace {

bool IsElement(std::int32_t k) {
  return k >= 0 && k < kElements;
}

std::string DecimalText(std::int32_t v) {
  return std::to_string(v);
}

IndexSet Only(std::int32_t k) {
  return MakeSet({k});
}

// i + d as 32-bit Integer arithmetic without overflow checks: it wraps instead of being
// undefined, which matters only for an i set by hand to the edge of its range.
std::int32_t Plus(std::int32_t i, std::int32_t d) {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(i) + d);
}

// The fixed path keeps i inside the array wherever a body step indexes A. A hand-set step
// code with i elsewhere must not reach outside the array, so such a step does nothing.
bool IndexesInRange(std::int32_t code, std::int32_t i) {
  switch (code) {
    case step::kLoop1Body:
    case step::kLoop2Body:
    case step::kLoop4Body:
      return IsElement(i);
    case step::kLoop3Body:
      return IsElement(i) && IsElement(i - 1);
    default:
      return true;
  }
}

}  // namespace

Demonstration::Demonstration(ListingView& listing, CellsView& cells, ScreenView& screen,
                             ButtonBar& buttons, StepTimer& timer)
    : listing_(listing), cells_(cells), screen_(screen), buttons_(buttons), timer_(timer) {}

void Demonstration::Prepare() {
  listing_.MarkCodeLines(kFirstActiveBlock);
  trace.NextStep = step::kLoop1Entry;
  buttons_.SetButtonEnabled(Button::Start, true);
  buttons_.SetButtonEnabled(Button::Next, false);
  buttons_.SetButtonEnabled(Button::Stop, false);
  buttons_.SetButtonEnabled(Button::PauseAuto, false);
}

void Demonstration::SetI(std::int32_t value) {
  trace.x_i = value;
  cells_.ShowCell(z_i, DecimalText(value), true);
}

void Demonstration::DoStep() {
  using namespace step;
  auto& A = trace.A;
  const std::int32_t i = trace.x_i;
  std::int32_t next = 0;

  if (!IndexesInRange(trace.NextStep, i)) {
    return;
  }

  switch (trace.NextStep) {
    case kLoop1Entry:
      listing_.SelectLine(6);
      screen_.ClearScreen();
      SetI(0);
      listing_.MarkCodeLines(MakeSet({6, 7}));
      next = kLoop1Body;
      break;
    case kLoop1Body:
      listing_.SelectLine(7);
      cells_.MarkCellRead(z_i);
      A[i] = i - 1;
      cells_.SetArrayCaption(i, DecimalText(A[i]));
      cells_.ClearArrayMarks();
      cells_.MarkArrayWritten(Only(i));
      next = kLoop1Step;
      break;
    case kLoop1Step:
      listing_.SelectLine(6);
      cells_.ClearArrayMarks();
      SetI(Plus(i, 1));
      next = trace.x_i > 10 ? kLoop2Entry : kLoop1Body;
      break;
    case kLoop2Entry:
      listing_.SelectLine(8);
      SetI(0);
      listing_.MarkCodeLines(MakeSet({8, 9}));
      next = kLoop2Body;
      break;
    case kLoop2Body:
      listing_.SelectLine(9);
      cells_.MarkCellNeutral(z_i);
      cells_.ClearArrayMarks();
      cells_.MarkArrayRead(Only(i));
      screen_.WriteToScreen(A[i]);
      next = kLoop2Step;
      break;
    case kLoop2Step:
      listing_.SelectLine(8);
      cells_.ClearArrayMarks();
      SetI(Plus(i, 1));
      next = trace.x_i > 10 ? kWriteln : kLoop2Body;
      break;
    case kWriteln:
      listing_.SelectLine(10);
      cells_.MarkCellNeutral(z_i);
      cells_.ClearArrayMarks();
      listing_.MarkCodeLines(LineSet{});
      screen_.EndScreenLine();
      next = kLoop3Entry;
      break;
    case kLoop3Entry:
      listing_.SelectLine(11);
      SetI(10);
      listing_.MarkCodeLines(MakeSet({11, 12}));
      next = kLoop3Body;
      break;
    case kLoop3Body:
      listing_.SelectLine(12);
      cells_.MarkCellNeutral(z_i);
      A[i - 1] = A[i];
      cells_.SetArrayCaption(i - 1, DecimalText(A[i - 1]));
      cells_.ClearArrayMarks();
      cells_.MarkArrayWritten(Only(i - 1));
      cells_.MarkArrayRead(Only(i));
      next = kLoop3Step;
      break;
    case kLoop3Step:
      listing_.SelectLine(11);
      cells_.ClearArrayMarks();
      SetI(Plus(i, -1));
      next = trace.x_i < 1 ? kLoop4Entry : kLoop3Body;
      break;
    case kLoop4Entry:
      listing_.SelectLine(13);
      SetI(0);
      listing_.MarkCodeLines(MakeSet({13, 14}));
      next = kLoop4Body;
      break;
    case kLoop4Body:
      listing_.SelectLine(14);
      cells_.MarkCellNeutral(z_i);
      cells_.ClearArrayMarks();
      cells_.MarkArrayRead(Only(i));
      screen_.WriteToScreen(A[i]);
      next = kLoop4Step;
      break;
    case kLoop4Step:
      listing_.SelectLine(13);
      cells_.ClearArrayMarks();
      SetI(Plus(i, 1));
      next = trace.x_i > 10 ? kEnd : kLoop4Body;
      break;
    case kEnd:
      bbStopClick();
      return;
    default:
      return;
  }

  trace.NextStep = next;
  if (trace.Auto) {
    timer_.SetEnabled(true);
  }
}

void Demonstration::SetButtons(bool start, bool next, bool stop, bool autoRun, bool pause) {
  buttons_.SetButtonEnabled(Button::Start, start);
  buttons_.SetButtonEnabled(Button::Next, next);
  buttons_.SetButtonEnabled(Button::Stop, stop);
  buttons_.SetButtonEnabled(Button::Auto, autoRun);
  buttons_.SetButtonEnabled(Button::PauseAuto, pause);
}

void Demonstration::bbStartClick() {
  SetButtons(false, true, true, false, true);
  listing_.SelectLine(0);
  trace.Auto = false;
  trace.NextStep = step::kLoop1Entry;
  DoStep();
}

void Demonstration::bbNextClick() {
  DoStep();
}

void Demonstration::bbAutoClick() {
  SetButtons(false, false, true, false, true);
  trace.Auto = true;
  trace.NextStep = step::kLoop1Entry;
  DoStep();
  timer_.SetEnabled(true);  // already armed by step 0; kept so the chain starts whatever it did
}

void Demonstration::bbPauseAutoClick() {
  if (trace.Auto) {
    trace.Auto = false;
    if (timer_.Enabled()) {
      timer_.SetEnabled(false);
    }
    buttons_.SetButtonEnabled(Button::Next, true);
  } else {
    buttons_.SetButtonEnabled(Button::Next, false);
    trace.Auto = true;
    timer_.SetEnabled(true);
  }
}

void Demonstration::bbStopClick() {
  timer_.SetEnabled(false);
  trace.Auto = false;
  trace.NextStep = step::kLoop1Entry;
  listing_.SelectLine(0);
  SetButtons(true, false, false, true, false);
  cells_.ShowCell(z_i, kUnknownCaption, false);
  cells_.MarkCellNeutral(z_i);
  listing_.MarkCodeLines(LineSet{});
  cells_.ClearArrayMarks();
  for (int k = 0; k < kElements; ++k) {
    cells_.SetArrayCaption(k, kUnknownCaption);
  }
  screen_.AddScreenLine(kEndMessage);
}

void Demonstration::Timer1Timer() {
  timer_.SetEnabled(false);
  DoStep();
}

}  // namespace demo
