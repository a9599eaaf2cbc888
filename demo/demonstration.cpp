/*
 * Plays a small program one visible step at a time and keeps the scene that shows it. The handlers
 * pass their work to Handle, which copies the scene, runs the work, gives both scenes to the view
 * and arms the timer last. Step does what trace.NextStep names and stores the following code; with
 * a program loaded it leaves the work to OwnStep, which replays recorded steps by own_next_. Stop
 * and Halt rewind the run to its first step.
 */
#include "demonstration.h"

#include <algorithm>

#include "sample_program.h"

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
  // For i = 2147483647 and d = 1 the 64-bit sum is 2147483648, and the cast brings it back to
  // -2147483648.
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
      // This body also writes A[i - 1], so i must be 1 to 10 and 0 is refused.
      return IsElement(i) && IsElement(i - 1);
    default:
      return true;
  }
}

}  // namespace

Demonstration::Demonstration(SceneView& view, StepTimer& timer) : view_(view), timer_(timer) {
  scene_.enabled.fill(true);
}

// Handlers must not nest: an inner call would show the scene twice and clear the outer rearm_.
// Code already inside a handler therefore calls Step or Stop directly, not DoStep or a button
// handler.
template <typename Handler>
void Demonstration::Handle(Handler handler) {
  const Scene before = scene_;
  rearm_ = false;
  handler();
  view_.Show(before, scene_);
  // Last, so the countdown to the next tick starts once the step is on the screen.
  if (rearm_) {
    timer_.SetEnabled(true);
  }
}

void Demonstration::SelectLine(int line) {
  scene_.line = line >= 1 && line <= LineCount(scene_) ? line : 0;
}

void Demonstration::MarkCodeLines(const LineSet& lines) {
  scene_.block.reset();
  const auto count = static_cast<std::size_t>(LineCount(scene_));
  // Bit 0 and bits past the end of the current listing are dropped, so a program must be in the
  // scene before its lines are marked.
  for (std::size_t k = 1; k <= count && k < lines.size(); ++k) {
    scene_.block.set(k, lines.test(k));
  }
}

void Demonstration::ShowCell(Cell cell, const std::string& text, bool markWritten) {
  if (const int slot = SlotOf(cell); slot >= 0) {
    scene_.cells[static_cast<std::size_t>(slot)].text = text;
  }
  if (markWritten) {
    SetMark(cell, Mark::Written);
  }
}

void Demonstration::SetMark(Cell cell, Mark mark) {
  if (const int slot = SlotOf(cell); slot >= 0) {
    scene_.cells[static_cast<std::size_t>(slot)].mark = mark;
  }
}

void Demonstration::MarkCellRead(Cell cell) {
  SetMark(cell, Mark::Read);
}

void Demonstration::MarkCellNeutral(Cell cell) {
  SetMark(cell, Mark::None);
}

// Touches the listed elements only. Marks of an earlier step stay until cleared, which is why the
// steps call ClearArrayMarks before setting new ones.
void Demonstration::MarkArray(const IndexSet& indexes, Mark mark) {
  for (int k = 0; k < kElements; ++k) {
    if (Contains(indexes, k)) {
      SetMark(za(k), mark);
    }
  }
}

void Demonstration::ClearArrayMarks() {
  MarkArray(IndexSet().set(), Mark::None);
}

void Demonstration::MarkArrayRead(const IndexSet& indexes) {
  MarkArray(indexes, Mark::Read);
}

void Demonstration::MarkArrayWritten(const IndexSet& indexes) {
  MarkArray(indexes, Mark::Written);
}

void Demonstration::SetArrayCaption(int k, const std::string& text) {
  // The test is > 0, not >= 0, because za(-1) equals z_i and lands in slot 0: a caption for k = -1
  // would overwrite the cell of i.
  if (const int slot = SlotOf(za(k)); slot > 0) {
    scene_.cells[static_cast<std::size_t>(slot)].text = text;
  }
}

void Demonstration::SetButtonEnabled(Button button, bool enabled) {
  scene_.enabled[static_cast<std::size_t>(button)] = enabled;
}

void Demonstration::Prepare() {
  Handle([this] {
    MarkCodeLines(kFirstActiveBlock);
    trace.NextStep = step::kLoop1Entry;
    SetButtonEnabled(Button::Start, true);
    SetButtonEnabled(Button::Next, false);
    SetButtonEnabled(Button::Stop, false);
    SetButtonEnabled(Button::PauseAuto, false);
  });
}

void Demonstration::SetI(std::int32_t value) {
  trace.x_i = value;
  ShowCell(z_i, DecimalText(value), true);
}

void Demonstration::DoStep() {
  Handle([this] { Step(); });
}

// The program goes into the scene before the cells and code lines are set, since both depend on
// it. trace.A and trace.x_i keep their values; only what the scene shows is reset.
void Demonstration::Load(std::shared_ptr<const OwnProgram> program) {
  Handle([&] {
    timer_.SetEnabled(false);
    trace.Auto = false;
    trace.NextStep = step::kLoop1Entry;
    own_next_ = 0;
    scene_.program = std::move(program);
    scene_.cells = scene_.program ? scene_.program->idle_cells : Scene().cells;
    scene_.line = 0;
    MarkCodeLines(scene_.program ? LineSet{} : kFirstActiveBlock);
    scene_.screen = Scene().screen;
    scene_.step = 0;
    scene_.note.clear();
    SetButtons(true, false, false, true, false);
  });
}

void Demonstration::Step() {
  if (scene_.program) {
    OwnStep();
    return;
  }
  using namespace step;
  auto& A = trace.A;
  // A copy from before the step. CountOn changes trace.x_i, so the loop tests below read that
  // field and not i.
  const std::int32_t i = trace.x_i;
  std::int32_t next = 0;

  // Leaves NextStep as it is and rearm_ false, so automatic stepping also comes to rest here.
  if (!IndexesInRange(trace.NextStep, i)) {
    return;
  }

  // A full run is 92 steps: loops 1, 2 and 4 take 1 + 11 * 2 = 23 each, loop 3 takes 1 + 10 * 2 =
  // 21, and writeln and the end take one each.
  switch (trace.NextStep) {
    case kLoop1Entry:
      Screen().Clear();
      EnterLoop(6, 0);
      next = kLoop1Body;
      break;
    case kLoop1Body:
      SelectLine(7);
      MarkCellRead(z_i);
      A[i] = i - 1;
      SetArrayCaption(i, DecimalText(A[i]));
      ClearArrayMarks();
      MarkArrayWritten(Only(i));
      next = kLoop1Step;
      break;
    case kLoop1Step:
      CountOn(6, 1);
      // The counter is raised before the test: after the body with i = 10 it becomes 11, the cell
      // shows 11, and the loop is left.
      next = trace.x_i > 10 ? kLoop2Entry : kLoop1Body;
      break;
    case kLoop2Entry:
      EnterLoop(8, 0);
      next = kLoop2Body;
      break;
    case kLoop2Body:
      PrintElement(9);
      next = kLoop2Step;
      break;
    case kLoop2Step:
      CountOn(8, 1);
      next = trace.x_i > 10 ? kWriteln : kLoop2Body;
      break;
    case kWriteln:
      SelectLine(10);
      MarkCellNeutral(z_i);
      ClearArrayMarks();
      MarkCodeLines(LineSet{});
      Screen().EndLine();
      next = kLoop3Entry;
      break;
    case kLoop3Entry:
      EnterLoop(11, 10);
      next = kLoop3Body;
      break;
    case kLoop3Body:
      SelectLine(12);
      MarkCellNeutral(z_i);
      // Going down, each copy hands on the value just written: in a full run A[10] = 9 goes to
      // A[9], then from A[9] to A[8], until all eleven elements hold 9.
      A[i - 1] = A[i];
      SetArrayCaption(i - 1, DecimalText(A[i - 1]));
      ClearArrayMarks();
      MarkArrayWritten(Only(i - 1));
      MarkArrayRead(Only(i));
      next = kLoop3Step;
      break;
    case kLoop3Step:
      CountOn(11, -1);
      next = trace.x_i < 1 ? kLoop4Entry : kLoop3Body;
      break;
    case kLoop4Entry:
      EnterLoop(13, 0);
      next = kLoop4Body;
      break;
    case kLoop4Body:
      PrintElement(14);
      next = kLoop4Step;
      break;
    case kLoop4Step:
      CountOn(13, 1);
      next = trace.x_i > 10 ? kEnd : kLoop4Body;
      break;
    case kEnd:
      Stop();
      return;
    default:
      return;
  }

  trace.NextStep = next;
  rearm_ = trace.Auto;
}

void Demonstration::OwnStep() {
  const lang::Trace& run = scene_.program->trace;
  if (own_next_ == 0) {
    Screen().Clear();
  }
  if (own_next_ >= run.steps.size()) {
    Halt(run.message);  // the step limit: the last step made stays in view
    return;
  }
  const lang::Step& made = run.steps[own_next_];
  if (made.kind == lang::StepKind::End) {
    Stop();
    return;
  }
  SelectLine(made.line);
  LineSet block;
  for (int line = made.block_first; line >= 1 && line <= made.block_last; ++line) {
    block.set(static_cast<std::size_t>(line));
  }
  MarkCodeLines(block);
  for (CellScene& cell : scene_.cells) {
    cell.mark = Mark::None;
  }
  for (std::uint32_t k = made.access_begin; k < made.access_end; ++k) {
    const lang::Access& access = run.accesses[k];
    if (access.cell < 0 || access.cell >= CellCount(scene_)) {
      continue;
    }
    CellScene& cell = scene_.cells[static_cast<std::size_t>(access.cell)];
    // A cell read before the program wrote it holds 0, and shows it from then on.
    cell.text = DecimalText(access.value);
    // A write outranks a read within one step: a cell read and then written ends as Written, and a
    // later read does not turn it back. The text follows the last access either way.
    if (access.written || cell.mark != Mark::Written) {
      cell.mark = access.written ? Mark::Written : Mark::Read;
    }
  }
  // Output joins the last screen line, so the screen must not be empty here; a newline adds an
  // empty line for the next output.
  scene_.screen.back() += run.OutputOf(made);
  if (made.newline) {
    scene_.screen.emplace_back();
  }
  ++own_next_;
  scene_.step = static_cast<int>(own_next_);
  scene_.note = StepNote(run, made);
  if (own_next_ == run.steps.size() && run.ending == lang::Ending::RuntimeError) {
    Halt(run.message);
    return;
  }
  rearm_ = trace.Auto;
}

void Demonstration::Halt(const std::string& message) {
  timer_.SetEnabled(false);
  trace.Auto = false;
  trace.NextStep = step::kLoop1Entry;
  own_next_ = 0;
  SetButtons(true, false, false, true, false);
  Screen().AddLine(message);
  scene_.note = message;
}

// A loop's head is its line, and its body the line below it: both are the active block.
void Demonstration::EnterLoop(int line, std::int32_t first) {
  SelectLine(line);
  SetI(first);
  MarkCodeLines(MakeSet({line, line + 1}));
}

void Demonstration::CountOn(int line, std::int32_t by) {
  SelectLine(line);
  ClearArrayMarks();
  SetI(Plus(trace.x_i, by));
}

// Indexes A without a check of its own: Step has already refused an i outside 0..10.
void Demonstration::PrintElement(int line) {
  const std::int32_t i = trace.x_i;
  SelectLine(line);
  MarkCellNeutral(z_i);
  ClearArrayMarks();
  MarkArrayRead(Only(i));
  Screen().Write(trace.A[static_cast<std::size_t>(i)]);
}

void Demonstration::SetButtons(bool start, bool next, bool stop, bool autoRun, bool pause) {
  SetButtonEnabled(Button::Start, start);
  SetButtonEnabled(Button::Next, next);
  SetButtonEnabled(Button::Stop, stop);
  SetButtonEnabled(Button::Auto, autoRun);
  SetButtonEnabled(Button::PauseAuto, pause);
}

void Demonstration::bbStartClick() {
  Handle([this] {
    SetButtons(false, true, true, false, true);
    trace.Auto = false;
    trace.NextStep = step::kLoop1Entry;
    own_next_ = 0;
    Step();
  });
}

void Demonstration::bbNextClick() {
  DoStep();
}

void Demonstration::bbAutoClick() {
  Handle([this] {
    SetButtons(false, false, true, false, true);
    // Set before Step runs, because Step reads it to decide whether the timer is re-armed.
    trace.Auto = true;
    trace.NextStep = step::kLoop1Entry;
    own_next_ = 0;
    Step();
  });
}

// A toggle. Pausing disarms the timer so that the pending tick makes no step; resuming makes no
// step itself but asks for a fresh countdown, and the run goes on where it stood. After Start,
// where Auto is false, the first press switches to automatic stepping.
void Demonstration::bbPauseAutoClick() {
  Handle([this] {
    if (trace.Auto) {
      trace.Auto = false;
      if (timer_.Enabled()) {
        timer_.SetEnabled(false);
      }
      SetButtonEnabled(Button::Next, true);
    } else {
      SetButtonEnabled(Button::Next, false);
      trace.Auto = true;
      rearm_ = true;
    }
  });
}

void Demonstration::bbStopClick() {
  Handle([this] { Stop(); });
}

void Demonstration::Stop() {
  timer_.SetEnabled(false);
  trace.Auto = false;
  trace.NextStep = step::kLoop1Entry;
  SelectLine(0);
  SetButtons(true, false, false, true, false);
  if (scene_.program) {
    own_next_ = 0;
    scene_.cells = scene_.program->idle_cells;
    scene_.block.reset();
    scene_.note.clear();
    Screen().AddLine(kEndMessage);
    return;
  }
  // Only the captions are reset: trace.x_i and trace.A keep the values of the run.
  ShowCell(z_i, kUnknownCaption, false);
  MarkCellNeutral(z_i);
  MarkCodeLines(LineSet{});
  ClearArrayMarks();
  for (int k = 0; k < kElements; ++k) {
    SetArrayCaption(k, kUnknownCaption);
  }
  Screen().AddLine(kEndMessage);
}

void Demonstration::Timer1Timer() {
  Handle([this] {
    // Disarmed first because arming an armed timer changes nothing: without this, the re-arming
    // after the step would not start a fresh countdown.
    timer_.SetEnabled(false);
    Step();
  });
}

}  // namespace demo
