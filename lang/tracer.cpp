// The tracer: walks the checked tree as the compiled program would run, and records each
// visible step. Run-time errors are returned, never thrown: each evaluation says whether it
// may go on, and the first fault ends the run where it happened.

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ast.h"
#include "checks.h"

namespace lang {

namespace detail {
namespace {

// The bounds of a 32-bit integer, held as 64-bit values so that Fits can compare a wider result
// with them before it is narrowed to a cell.
constexpr std::int64_t kLeast = -2147483648LL;
constexpr std::int64_t kMost = 2147483647LL;

// Fault puts these in exit_code; they are the numbers Free Pascal gives the same run-time errors.
constexpr int kRangeError = 201;
constexpr int kDivisionByZero = 200;
constexpr int kOverflow = 215;

// Digits come out lowest first, so they are gathered in a buffer and copied backwards: 42 fills it
// with '2', '4' and appends "42". The buffer's 24 bytes are enough for the 20 digits of the
// largest unsigned 64-bit value.
void AppendNumber(std::string* out, std::int64_t value) {
  char digits[24];
  int n = 0;
  // Counted down from the magnitude as unsigned, so the least int64 has one too.
  std::uint64_t magnitude =
      value < 0 ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  // The body runs before the test, so zero still yields one digit.
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) {
    *out += '-';
  }
  while (n > 0) {
    *out += digits[--n];
  }
}

// The table is indexed by the enumerator's value with no check, so its texts must stay in the
// order of Op; a new operator needs its text at the matching place.
std::string_view OpText(Op op) {
  static constexpr std::string_view kTexts[] = {"+", "-",  "or", "*",  "div", "mod", "and",
                                                "=", "<>", "<",  "<=", ">",   ">="};
  return kTexts[static_cast<int>(op)];
}

// Runs one program once. Exec and its helpers walk statements, Eval and Decide work out numbers
// and conditions, and both append to the trace. A bool result means "may go on"; whoever returns
// the first false has already set the ending through Fault or Stop, so callers only pass it up.
class Tracer {
 public:
  Tracer(const Program& program, int max_steps, Trace* trace)
      : tree_(program.tree),
        layout_(program.layout),
        trace_(*trace),
        max_steps_(max_steps),
        cells_(program.layout.cells.size(), 0),
        seen_(program.tree.exprs.size()),
        early_(program.tree.parts.size(), 0) {
    // A cell without a start value begins at 0.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      cells_[i] = layout_.cells[i].start.value_or(0);
    }
  }

  void Run() {
    trace_.steps.reserve(64);
    // When Exec gives false the ending is already set and no closing step is added.
    if (tree_.root != kNone && Exec(tree_.root)) {
      Step end;
      // The closing step covers nothing: its ranges are empty and sit at the ends of the buffers.
      // It is pushed without Begin, so a program that takes exactly max_steps_ steps still
      // completes.
      end.access_begin = end.access_end = static_cast<std::uint32_t>(trace_.accesses.size());
      end.output_begin = end.output_end = static_cast<std::uint32_t>(trace_.output.size());
      end.condition_begin = end.condition_end =
          static_cast<std::uint32_t>(trace_.conditions.size());
      trace_.steps.push_back(end);
      trace_.ending = Ending::Complete;
    }
    // Copied however the run ended, so after an error it holds the values at the moment of the
    // stop.
    trace_.final_values = cells_;
  }

 private:
  // The indexes an element took when last located, kept so that Render can show a[3] where the
  // text says a[i]. They count only while epoch equals epoch_; the first step makes that 1, so an
  // untouched entry with 0 does not match.
  struct Seen {
    std::uint32_t epoch = 0;  // the evaluation that took these indexes
    std::int64_t index[2] = {0, 0};
  };

  const Stmt& S(int index) const { return tree_.stmts[static_cast<std::size_t>(index)]; }
  const Expr& E(int index) const { return tree_.exprs[static_cast<std::size_t>(index)]; }
  const Variable& V(int index) const { return layout_.variables[static_cast<std::size_t>(index)]; }
  // The step being recorded. The reference is good only until the next push to steps, so it is
  // fetched afresh and not held across Exec or Begin.
  Step& Current() { return trace_.steps.back(); }

  // Ending the run ------------------------------------------------------------------------

  bool Fault(Position at, int code, const std::string& cause) {
    trace_.ending = Ending::RuntimeError;
    trace_.exit_code = code;
    trace_.message = "Ошибка в строке " + std::to_string(at.line) + ": " + cause;
    return false;
  }

  bool Stop(const std::string& why) {
    trace_.ending = Ending::StepLimit;
    trace_.message = "Программа остановлена " + why;
    return false;
  }

  // Bounds the evaluation done over the whole run, which the step limit does not measure, as one
  // step may hold a long expression. Eval and Decide count one for each node they enter, except
  // that Eval returns constants uncounted.
  bool Work() {
    if (++work_ > kMaxWork) {
      return Stop("после " + std::to_string(kMaxWork) +
                  " действий вычисления: похоже, она не заканчивается.");
    }
    return true;
  }

  // Steps ---------------------------------------------------------------------------------

  bool Begin(StepKind kind, int line) {
    // Tested before the push, so a refused step leaves no trace and the last recorded step stays
    // closed.
    if (static_cast<int>(trace_.steps.size()) >= max_steps_) {
      return Stop("после " + std::to_string(max_steps_) + " шагов: похоже, она не заканчивается.");
    }
    Step step;
    step.kind = kind;
    step.line = line;
    // The innermost loop's lines, as set by Block, are copied into the step.
    step.block_first = block_first_;
    step.block_last = block_last_;
    step.access_begin = static_cast<std::uint32_t>(trace_.accesses.size());
    step.output_begin = static_cast<std::uint32_t>(trace_.output.size());
    step.condition_begin = static_cast<std::uint32_t>(trace_.conditions.size());
    trace_.steps.push_back(step);
    // places_ runs parallel to the accesses from access_begin on, so it must start empty with each
    // step. The new epoch makes indexes remembered from earlier steps stale.
    places_.clear();
    ++epoch_;
    return true;
  }

  // Closes the step's ranges and hands back its argument, so a call can wrap the work: in
  // Finish(Assign(stmt)) the assignment runs first, and the step is closed whether it succeeded or
  // not.
  bool Finish(bool going) {
    Step& step = Current();
    InTextOrder(step.access_begin);
    step.access_end = static_cast<std::uint32_t>(trace_.accesses.size());
    step.output_end = static_cast<std::uint32_t>(trace_.output.size());
    step.condition_end = static_cast<std::uint32_t>(trace_.conditions.size());
    return going;
  }

  // Appends an access and its place together; InTextOrder pairs the two by index, so neither may
  // be added alone.
  bool Record(int cell, std::int64_t value, bool written, Position at = {}) {
    if (trace_.accesses.size() >= static_cast<std::size_t>(kMaxAccesses)) {
      return Stop("после " + std::to_string(kMaxAccesses) +
                  " чтений и записей ячеек: похоже, она не заканчивается.");
    }
    trace_.accesses.push_back(Access{cell, static_cast<std::int32_t>(value), written});
    places_.push_back(written ? UINT32_MAX
                              : static_cast<std::uint32_t>(at.line) << 16 |
                                    static_cast<std::uint32_t>(at.column));
    return true;
  }

  // The step's reads as the text has them, left to right, though fpc may have worked the
  // heavier side out first; the writes stay last.
  void InTextOrder(std::uint32_t begin) {
    bool sorted = true;
    for (std::size_t i = 1; i < places_.size(); ++i) {
      sorted = sorted && places_[i - 1] <= places_[i];
    }
    if (!sorted) {
      order_.clear();
      for (std::size_t i = 0; i < places_.size(); ++i) {
        order_.push_back({places_[i], trace_.accesses[begin + i]});
      }
      // Stable, so accesses with equal places keep the order in which they were recorded.
      std::stable_sort(order_.begin(), order_.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (std::size_t i = 0; i < order_.size(); ++i) {
        trace_.accesses[begin + i] = order_[i].second;
      }
    }
    places_.clear();
  }

  // Narrows to 32 bits without a check; callers pass values that went through Fits or, for a loop
  // counter, that lie between checked bounds.
  bool Store(int cell, std::int64_t value) {
    cells_[static_cast<std::size_t>(cell)] = static_cast<std::int32_t>(value);
    return Record(cell, value, true);
  }

  // Arithmetic runs in 64 bits and is checked only where the result is used as an integer. So
  // 2000000000 + 2000000000 - 3000000000 may be assigned, as the result 1000000000 fits though the
  // first sum does not.
  bool Fits(Position at, std::int64_t value) {
    if (value < kLeast || value > kMost) {
      return Fault(at, kRangeError,
                   "значение " + std::to_string(value) + " не помещается в integer");
    }
    return true;
  }

  // Statements ----------------------------------------------------------------------------

  bool Exec(int index) {
    // A missing statement, such as the absent else of an if, does nothing and succeeds.
    if (index == kNone) {
      return true;
    }
    const Stmt& stmt = S(index);
    switch (stmt.kind) {
      case StmtKind::Empty:
        return true;
      case StmtKind::Compound:
        // A compound makes no step of its own; only the statements in it do.
        for (int i = stmt.list_begin; i < stmt.list_end; ++i) {
          if (!Exec(tree_.lists[static_cast<std::size_t>(i)])) {
            return false;
          }
        }
        return true;
      case StmtKind::Assign:
        return Begin(StepKind::Assign, stmt.at.line) && Finish(Assign(stmt));
      case StmtKind::Write:
        // Unlike the other cases, Finish is not wrapped around the call: Write closes the step
        // itself, because the line break must come after that.
        return Begin(StepKind::Write, stmt.at.line) && Write(stmt);
      case StmtKind::If: {
        bool held = false;
        // The test's step is closed before the chosen branch runs, since the branch opens steps of
        // its own and Current would then mean one of those.
        if (!Begin(StepKind::If, stmt.at.line) || !Finish(Test(stmt.value, &held))) {
          return false;
        }
        return Exec(held ? stmt.body : stmt.other);
      }
      case StmtKind::For:
        return For(stmt);
      case StmtKind::While:
      case StmtKind::Repeat:
        return Loop(stmt);
    }
    return true;
  }

  bool Assign(const Stmt& stmt) {
    std::int64_t value = 0;
    int cell = 0;
    // The heavier side first, as fpc orders them; the value is checked as it is worked out.
    if (stmt.value_first) {
      if (!Eval(stmt.value, &value) || !Fits(E(stmt.value).at, value) ||
          !Locate(E(stmt.target), &cell)) {
        return false;
      }
    } else if (!Locate(E(stmt.target), &cell) || !Eval(stmt.value, &value) ||
               !Fits(E(stmt.value).at, value)) {
      return false;
    }
    // Reached only when both sides succeeded, so a failed assignment leaves the target unchanged.
    return Store(cell, value);
  }

  bool Write(const Stmt& stmt) {
    for (int i = stmt.list_begin; i < stmt.list_end; ++i) {
      const Arg& arg = tree_.args[static_cast<std::size_t>(i)];
      std::string piece;
      std::int64_t width = 0;
      const bool has_width = arg.width != kNone;
      // The width is worked out before or after the value as width_first says; the order decides
      // which fault is met first when both would fail.
      if (has_width && arg.width_first && !Width(arg, &width)) {
        return Finish(false);
      }
      if (arg.value != kNone) {
        std::int64_t value = 0;
        if (!Eval(arg.value, &value)) {
          return Finish(false);
        }
        // The value is not put through Fits, so a sum beyond 32 bits is printed whole: 2147483647
        // + 1 gives 2147483648.
        AppendNumber(&piece, value);
      } else {
        piece = tree_.texts[static_cast<std::size_t>(arg.text)];
      }
      if (has_width && !arg.width_first && !Width(arg, &width)) {
        return Finish(false);
      }
      // fpc pads to the width in bytes, not in characters.
      const std::int64_t pad = width > static_cast<std::int64_t>(piece.size())
                                   ? width - static_cast<std::int64_t>(piece.size())
                                   : 0;
      // Checked before anything is appended, so the argument that would pass the limit is left out
      // whole, while earlier arguments of the same statement stay in the output.
      if (static_cast<std::int64_t>(trace_.output.size()) + pad +
              static_cast<std::int64_t>(piece.size()) >
          kMaxOutput) {
        Finish(false);
        return Stop("после " + std::to_string(kMaxOutput) +
                    " байт вывода: похоже, она не заканчивается.");
      }
      trace_.output.append(static_cast<std::size_t>(pad), ' ');
      trace_.output += piece;
    }
    // Closed before the line break is added, so the step's output range excludes it and the
    // newline flag tells of it. For writeln(5) the range holds "5" while the full output gains "5"
    // and a break.
    Finish(true);
    if (stmt.newline) {
      Current().newline = true;
      trace_.output += '\n';
    }
    return true;
  }

  bool Width(const Arg& arg, std::int64_t* width) {
    return Eval(arg.width, width) && Fits(E(arg.width).at, *width);
  }

  // Makes this loop the current block and hands the outer one back through first and last. For and
  // Loop restore it on success and failure alike, so nested loops unwind to the right lines.
  void Block(const Stmt& loop, int* first, int* last) {
    *first = block_first_;
    *last = block_last_;
    block_first_ = loop.at.line;
    block_last_ = loop.last_line;
  }

  bool For(const Stmt& stmt) {
    int outer_first = 0, outer_last = 0;
    // Set before ForLoop opens its entry step, so that step already belongs to this loop's block.
    Block(stmt, &outer_first, &outer_last);
    const bool going = ForLoop(stmt);
    block_first_ = outer_first;
    block_last_ = outer_last;
    return going;
  }

  // For i := 1 to 3, the entry step records "1 <= 3" and writes 1. After each body a step reads i
  // and records "i < 3": it writes 2, then 3, and at 3 the test fails, so the loop ends with i
  // still 3. For 5 to 3 the entry test fails, nothing is written and the body does not run.
  bool ForLoop(const Stmt& stmt) {
    const int cell = V(E(stmt.target).variable).first_cell;
    std::int64_t start = 0, end = 0;
    if (!Begin(StepKind::LoopEntry, stmt.at.line)) {
      return false;
    }
    // Both bounds are worked out once, here, so changes the body makes to variables in the limit
    // have no effect on the loop.
    if (!Eval(stmt.value, &start) || !Fits(E(stmt.value).at, start) || !Eval(stmt.limit, &end) ||
        !Fits(E(stmt.limit).at, end)) {
      return Finish(false);
    }
    bool runs = stmt.down ? start >= end : start <= end;
    AppendNumber(&trace_.conditions, start);
    trace_.conditions += stmt.down ? " >= " : " <= ";
    AppendNumber(&trace_.conditions, end);
    Current().held = runs;
    Current().loop_ends = !runs;
    if (runs && !Store(cell, start)) {
      return Finish(false);
    }
    Finish(true);
    const std::string& name = V(E(stmt.target).variable).name;
    while (runs) {
      if (!Exec(stmt.body) || !Begin(StepKind::LoopStep, stmt.at.line)) {
        return false;
      }
      const std::int64_t counter = cells_[static_cast<std::size_t>(cell)];
      if (!Record(cell, counter, false)) {
        return Finish(false);
      }
      // Strict, unlike the entry test: it asks whether another value remains. As the counter moves
      // only while short of the checked limit, stepping by one cannot leave the 32-bit range, even
      // with a limit of 2147483647.
      runs = stmt.down ? counter > end : counter < end;
      trace_.conditions += name;
      trace_.conditions += stmt.down ? " > " : " < ";
      AppendNumber(&trace_.conditions, end);
      Current().held = runs;
      Current().loop_ends = !runs;
      if (runs && !Store(cell, stmt.down ? counter - 1 : counter + 1)) {
        return Finish(false);
      }
      Finish(true);
    }
    return true;
  }

  // Runs while and repeat with one loop. A repeat runs its list before the test, which is recorded
  // at end_line; a while tests first, at its own line, and then runs its body.
  bool Loop(const Stmt& stmt) {
    int outer_first = 0, outer_last = 0;
    Block(stmt, &outer_first, &outer_last);
    const bool repeat = stmt.kind == StmtKind::Repeat;
    bool going = true;
    for (;;) {
      if (repeat) {
        for (int i = stmt.list_begin; i < stmt.list_end && going; ++i) {
          going = Exec(tree_.lists[static_cast<std::size_t>(i)]);
        }
      }
      bool held = false;
      if (!going || !Begin(StepKind::Test, repeat ? stmt.end_line : stmt.at.line) ||
          !Finish(Test(stmt.value, &held))) {
        going = false;
        break;
      }
      // The same result means opposite things: until stops when the condition holds, while stops
      // when it does not.
      const bool ends = repeat ? held : !held;
      // Finish has closed the ranges but pushed nothing, so Current is still the test's step.
      Current().loop_ends = ends;
      if (ends) {
        break;
      }
      if (!repeat && !Exec(stmt.body)) {
        going = false;
        break;
      }
    }
    block_first_ = outer_first;
    block_last_ = outer_last;
    return going;
  }

  // The condition of an if, a while or an until, decided and then written out as decided.
  bool Test(int index, bool* held) {
    const bool going = Decide(index, held);
    Current().held = *held;
    const std::size_t start = trace_.conditions.size();
    Render(index, start);
    // Render may overrun the limit by a little; the text is cut here to kMaxCondition bytes, with
    // the ellipsis added beyond them.
    if (trace_.conditions.size() - start > static_cast<std::size_t>(kMaxCondition)) {
      trace_.conditions.resize(start + static_cast<std::size_t>(kMaxCondition));
      trace_.conditions += "…";
    }
    return going;
  }

  // Expressions ----------------------------------------------------------------------------

  // The cell of a variable or an element, its indexes read and checked.
  bool Locate(const Expr& expr, int* cell) {
    const Variable& v = V(expr.variable);
    if (expr.kind == ExprKind::Name) {
      *cell = v.first_cell;
      return true;
    }
    const int indexes[2] = {expr.a, expr.b};
    std::int64_t offset = 0;
    // The entry is found from the expression's offset in tree_.exprs, so expr must be a reference
    // into that vector and not a copy.
    Seen& seen = seen_[static_cast<std::size_t>(&expr - tree_.exprs.data())];
    seen.epoch = epoch_;
    for (int d = 0; d < v.dimensions; ++d) {
      std::int64_t index = 0;
      if (!Eval(indexes[d], &index)) {
        return false;
      }
      // Kept before the bounds check, so a condition that fails on a bad index shows that index.
      seen.index[d] = index;
      if (index < v.low[d] || index > v.high[d]) {
        return Fault(E(indexes[d]).at, kRangeError,
                     "индекс " + std::to_string(index) + " вне границ массива " + ArrayShape(v));
      }
      // Cells lie row by row. With bounds 1..3 and 1..4, element [2, 3] gives offset 1 after the
      // first index, then 1 * 4 + 2 = 6 after the second. The bounds check on each index keeps the
      // offset inside the array.
      const std::int64_t side = d == 1 ? std::int64_t{v.high[1]} - v.low[1] + 1 : 1;
      offset = offset * side + (index - v.low[d]);
    }
    *cell = v.first_cell + static_cast<int>(offset);
    return true;
  }

  bool Eval(int index, std::int64_t* out) {
    const Expr& expr = E(index);
    // Known beforehand, so it costs no work and records no reads.
    if (expr.constant) {
      *out = expr.value;
      return true;
    }
    if (!Work()) {
      return false;
    }
    switch (expr.kind) {
      case ExprKind::Number:
        *out = expr.value;
        return true;
      case ExprKind::Name:
      case ExprKind::Element: {
        int cell = 0;
        if (!Locate(expr, &cell)) {
          return false;
        }
        *out = cells_[static_cast<std::size_t>(cell)];
        // Recorded after Locate, so the reads in the brackets come first. An element is placed at
        // its end rather than its start, which keeps that order when InTextOrder sorts.
        return Record(cell, *out, false, expr.kind == ExprKind::Name ? expr.at : expr.end);
      }
      case ExprKind::Negate:
        if (!Eval(expr.a, out)) {
          return false;
        }
        // Only the least 64-bit value has no negative in 64 bits.
        if (__builtin_sub_overflow(std::int64_t{0}, *out, out)) {
          return Fault(expr.at, kOverflow, "переполнение при вычислении");
        }
        return true;
      case ExprKind::Plus:
      case ExprKind::Paren:
        return Eval(expr.a, out);
      case ExprKind::Chain:
        return Chain(expr, out);
      case ExprKind::Not:
      case ExprKind::Compare:
        break;  // conditions: the checks let none stand where a number is needed
    }
    return true;
  }

  bool Chain(const Expr& expr, std::int64_t* out) {
    // An operand heavier than all before it is worked out before them, the last such first:
    // fpc's order for ((a + b) + c) with c the heavier.
    for (int i = expr.parts_end - 1; i >= expr.parts_begin; --i) {
      const Part& part = tree_.parts[static_cast<std::size_t>(i)];
      if (part.first && !Eval(part.operand, &early_[static_cast<std::size_t>(i)])) {
        return false;
      }
    }
    std::int64_t acc = 0;
    if (!Eval(expr.a, &acc)) {
      return false;
    }
    for (int i = expr.parts_begin; i < expr.parts_end; ++i) {
      const Part& part = tree_.parts[static_cast<std::size_t>(i)];
      // For an operand not marked first this is a leftover that Eval overwrites.
      std::int64_t right = early_[static_cast<std::size_t>(i)];
      if (!part.first && !Eval(part.operand, &right)) {
        return false;
      }
      bool overflow = false;
      switch (part.op) {
        case Op::Add:
          overflow = __builtin_add_overflow(acc, right, &acc);
          break;
        case Op::Sub:
          overflow = __builtin_sub_overflow(acc, right, &acc);
          break;
        case Op::Mul:
          overflow = __builtin_mul_overflow(acc, right, &acc);
          break;
        case Op::Div:
        case Op::Mod:
          // Must stand before the division, as dividing by zero is undefined in C++; it covers mod
          // as well as div.
          if (right == 0) {
            return Fault(part.at, kDivisionByZero, "деление на ноль");
          }
          // The processor faults on this one as on a zero, and fpc reports it so.
          if (acc == INT64_MIN && right == -1) {
            return Fault(part.at, kDivisionByZero, "переполнение при делении");
          }
          // C++ truncates toward zero and the remainder takes the dividend's sign: -7 div 2 is -3
          // and -7 mod 2 is -1.
          acc = part.op == Op::Div ? acc / right : acc % right;
          break;
        default:
          break;
      }
      if (overflow) {
        return Fault(part.at, kOverflow, "переполнение при вычислении");
      }
    }
    *out = acc;
    return true;
  }

  // The counterpart of Eval for conditions. Compare hands its two sides to Eval; not, parentheses
  // and chains of and/or recurse here.
  bool Decide(int index, bool* out) {
    const Expr& expr = E(index);
    if (!Work()) {
      return false;
    }
    switch (expr.kind) {
      case ExprKind::Compare: {
        std::int64_t left = 0, right = 0;
        // right_first sets only the order of evaluation; the values still land in left and right,
        // so the comparison itself does not change.
        if (expr.right_first ? !Eval(expr.b, &right) || !Eval(expr.a, &left)
                             : !Eval(expr.a, &left) || !Eval(expr.b, &right)) {
          return false;
        }
        switch (expr.op) {
          case Op::Eq:
            *out = left == right;
            break;
          case Op::Ne:
            *out = left != right;
            break;
          case Op::Lt:
            *out = left < right;
            break;
          case Op::Le:
            *out = left <= right;
            break;
          case Op::Gt:
            *out = left > right;
            break;
          default:
            *out = left >= right;
            break;
        }
        return true;
      }
      case ExprKind::Not:
        if (!Decide(expr.a, out)) {
          return false;
        }
        *out = !*out;
        return true;
      case ExprKind::Paren:
        return Decide(expr.a, out);
      case ExprKind::Chain: {
        if (!Decide(expr.a, out)) {
          return false;
        }
        // The running result is replaced by the operand's, which is right because an operand is
        // reached only when it alone decides: true and x is x, false or x is x. With i = 0, (i >
        // 0) and (a[i] > 0) skips the second part, so a[0] is not located and cannot fault.
        for (int i = expr.parts_begin; i < expr.parts_end; ++i) {
          const Part& part = tree_.parts[static_cast<std::size_t>(i)];
          // fpc's {$B-}: once the left side decides, the right one is not evaluated.
          if ((part.op == Op::And) != *out) {
            continue;
          }
          if (!Decide(part.operand, out)) {
            return false;
          }
        }
        return true;
      }
      default:
        *out = false;
        return true;
    }
  }

  // The expression as the learner wrote it, with the indexes it took where it took them.
  void Render(int index, std::size_t start) {
    std::string& out = trace_.conditions;
    // Checked on entry to each node, so a long condition stops growing soon after the limit.
    if (index == kNone || out.size() - start > static_cast<std::size_t>(kMaxCondition)) {
      return;
    }
    const Expr& expr = E(index);
    switch (expr.kind) {
      case ExprKind::Number:
        AppendNumber(&out, expr.value);
        break;
      case ExprKind::Name:
        out += V(expr.variable).name;
        break;
      case ExprKind::Element: {
        const Seen& seen = seen_[static_cast<std::size_t>(index)];
        // False for an element skipped by and/or in this step: its index is then rendered as
        // written, a[i], while one that was located shows the number, a[3].
        const bool taken = seen.epoch == epoch_;
        out += V(expr.variable).name;
        out += '[';
        for (int d = 0; d < 2; ++d) {
          const int part = d == 0 ? expr.a : expr.b;
          if (part == kNone) {
            break;
          }
          if (d == 1) {
            // Keeps the learner's spelling: a[1][2] or a[1, 2].
            out += expr.split_index ? "][" : ", ";
          }
          if (taken) {
            AppendNumber(&out, seen.index[d]);
          } else {
            Render(part, start);
          }
        }
        out += ']';
        break;
      }
      case ExprKind::Negate:
      case ExprKind::Plus:
        out += expr.kind == ExprKind::Negate ? '-' : '+';
        Render(expr.a, start);
        break;
      case ExprKind::Not:
        out += "not ";
        Render(expr.a, start);
        break;
      case ExprKind::Paren:
        out += '(';
        Render(expr.a, start);
        out += ')';
        break;
      case ExprKind::Chain:
        Render(expr.a, start);
        for (int i = expr.parts_begin; i < expr.parts_end; ++i) {
          const Part& part = tree_.parts[static_cast<std::size_t>(i)];
          out += ' ';
          out += OpText(part.op);
          out += ' ';
          Render(part.operand, start);
          if (out.size() - start > static_cast<std::size_t>(kMaxCondition)) {
            return;
          }
        }
        break;
      case ExprKind::Compare:
        Render(expr.a, start);
        out += ' ';
        out += OpText(expr.op);
        out += ' ';
        Render(expr.b, start);
        break;
    }
  }

  // References to the caller's objects: the program and the trace must outlive the tracer.
  const Tree& tree_;
  const Layout& layout_;
  Trace& trace_;
  int max_steps_;
  // The program's memory, one value per layout cell; variables and elements are reached by the
  // index Locate gives.
  std::vector<std::int32_t> cells_;
  std::vector<Seen> seen_;
  // One slot per part of the tree, so a chain nested in another's operand does not overwrite the
  // outer chain's values.
  std::vector<std::int64_t> early_;
  std::vector<std::uint32_t> places_;  // where in the text the step's accesses stand
  // Scratch space for InTextOrder, a member so that its storage is reused from step to step.
  std::vector<std::pair<std::uint32_t, Access>>
      order_;  // the operands of chains worked out ahead of their turn
  std::uint32_t epoch_ = 0;
  // Runs on through the whole program and is not reset between steps.
  std::int64_t work_ = 0;
  int block_first_ = 0, block_last_ = 0;
};

}  // namespace
}  // namespace detail

// The view points into this trace's output, so it is valid only while the trace lives and its
// output is unchanged. A line break that ended the step is not in it.
std::string_view Trace::OutputOf(const Step& step) const {
  return std::string_view(output).substr(step.output_begin, step.output_end - step.output_begin);
}

// Empty for steps that test nothing, such as an assignment. The view borrows from conditions and
// lives no longer than that string.
std::string_view Trace::ConditionOf(const Step& step) const {
  return std::string_view(conditions)
      .substr(step.condition_begin, step.condition_end - step.condition_begin);
}

// A stopped or failed run also returns a trace, with the steps up to that point; the caller tells
// the cases apart by ending.
Trace Run(const Program& program, int max_steps) {
  Trace trace;
  detail::Tracer(program, max_steps, &trace).Run();
  return trace;
}

}  // namespace lang
