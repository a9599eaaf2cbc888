/*
 * Completes the parsed tree in one walk that ends at the first error. The declarations come first
 * and are laid out as variables and cells, because every name met later is looked up in that
 * layout. Then the statements are walked from the root in the order of the text, and each
 * expression is worked out from its operands upwards: its type, its value if constant, and its
 * weight, from which the order of evaluation is marked in the tree. The state shared on the way is
 * the first error, which makes the remaining checks return at once, and the stack of for counters
 * in force.
 */
#include "checks.h"

#include <cstdint>
#include <string>
#include <vector>

#include "scanner.h"

namespace lang::detail {

namespace {

// The range of a 32-bit integer. Constants are worked out in 64 bits and held against it only
// where they are stored.
constexpr std::int64_t kLeast = -2147483648LL;
constexpr std::int64_t kMost = 2147483647LL;

bool Fits(std::int64_t value) {
  return value >= kLeast && value <= kMost;
}

std::string_view OpText(Op op) {
  switch (op) {
    case Op::Add:
      return "+";
    case Op::Sub:
      return "-";
    case Op::Or:
      return "or";
    case Op::Mul:
      return "*";
    case Op::Div:
      return "div";
    case Op::Mod:
      return "mod";
    case Op::And:
      return "and";
    case Op::Eq:
      return "=";
    case Op::Ne:
      return "<>";
    case Op::Lt:
      return "<";
    case Op::Le:
      return "<=";
    case Op::Gt:
      return ">";
    case Op::Ge:
      return ">=";
  }
  return "";
}

// fpc's measure of a subtree, capped as fpc caps it.
int Weight(int weight) {
  // Two operands that both reach the cap count as equally heavy, so neither is marked to go first:
  // 200 + 1 + 100 and 250 + 1 + 20 both give 255.
  return weight > 255 ? 255 : weight;
}

// Made for one run: the error and the counters are not reset. It owns neither the tree nor the
// layout and writes into both.
class Checker {
 public:
  Checker(Tree& tree, Layout* layout) : tree_(tree), layout_(*layout) {}

  std::optional<Error> Run() {
    Declarations();
    // The root is kNone when the tree has no main block; then the declarations alone are checked.
    if (!error_ && tree_.root != kNone) {
      Statement(tree_.root);
    }
    return error_;
  }

 private:
  // Keeps the first error and drops later ones, so a caller need not ask whether one is already
  // set. It returns false so that a bool function can report and return in one expression, as
  // Folded does.
  bool Fail(Position at, std::string_view what) {
    if (!error_) {
      error_ = MakeError(at, what);
    }
    return false;
  }

  const std::string& Spelling(int name) const {
    return tree_.names[static_cast<std::size_t>(name)];
  }

  // Declarations ------------------------------------------------------------------------

  void Declarations() {
    // The pointers lead into tree_.decls, which does not grow here, so they stay valid until the
    // variables are laid out.
    std::vector<const Decl*> scalars, arrays;
    for (const Decl& decl : tree_.decls) {
      const std::string& name = Spelling(decl.name);
      // Scalars and arrays share one set of names, so a new name is compared with both lists.
      for (const Decl* seen : scalars) {
        Duplicate(decl, *seen);
      }
      for (const Decl* seen : arrays) {
        Duplicate(decl, *seen);
      }
      if (error_) {
        return;
      }
      if (decl.dimensions == 0) {
        // Tested before the scalar is added: exactly kMaxScalars are accepted, and the error
        // stands at the first one beyond them.
        if (static_cast<int>(scalars.size()) == kMaxScalars) {
          Fail(decl.at, "переменных integer больше " + std::to_string(kMaxScalars) +
                            ": в этом языке их не больше " + std::to_string(kMaxScalars));
          return;
        }
        scalars.push_back(&decl);
        continue;
      }
      if (static_cast<int>(arrays.size()) == kMaxArrays) {
        Fail(decl.at, "массивов больше " + std::to_string(kMaxArrays) +
                          ": в этом языке их не больше " + std::to_string(kMaxArrays));
        return;
      }
      for (int d = 0; d < decl.dimensions; ++d) {
        // This must come before the sizes are worked out: bounds 5..2 would give -2 elements,
        // which passes every upper limit below.
        if (decl.low[d] > decl.high[d]) {
          Fail(decl.range_at[d], "нижняя граница " + std::to_string(decl.low[d]) +
                                     " больше верхней " + std::to_string(decl.high[d]));
          return;
        }
      }
      // Both bounds belong to the array, hence the 1: 0..10 has 11 elements. The count stays in 64
      // bits until it has passed the limits.
      const std::int64_t first = decl.high[0] - decl.low[0] + 1;
      if (decl.dimensions == 1 && first > kMaxElements) {
        Fail(decl.range_at[0], "в массиве " + name + " " + std::to_string(first) +
                                   " элементов, а можно не больше " + std::to_string(kMaxElements));
        return;
      }
      if (decl.dimensions == 2) {
        const std::int64_t second = decl.high[1] - decl.low[1] + 1;
        if (first > kMaxSide || second > kMaxSide) {
          // Points at the first of the two ranges that is too long, while the message gives both
          // sizes.
          Fail(decl.range_at[first > kMaxSide ? 0 : 1],
               "массив " + name + " " + std::to_string(first) + " × " + std::to_string(second) +
                   ", а можно не больше " + std::to_string(kMaxSide) + " × " +
                   std::to_string(kMaxSide));
          return;
        }
      }
      arrays.push_back(&decl);
    }
    // Scalars get their cells before arrays, whatever the order of declaration: an array A
    // followed by i still puts i in the first cell. Nothing is laid out until every declaration
    // has passed, so an error above leaves the layout as it was.
    for (const Decl* decl : scalars) {
      Lay(*decl);
    }
    for (const Decl* decl : arrays) {
      Lay(*decl);
    }
  }

  void Duplicate(const Decl& decl, const Decl& seen) {
    const std::string& name = Spelling(decl.name);
    const std::string& other = Spelling(seen.name);
    // Names are equal when their lower-case forms are. For "Sum" after "sum" the message also
    // quotes the earlier spelling, since the clash is hard to see otherwise.
    if (Lower(name) != Lower(other)) {
      return;
    }
    std::string what = "имя «" + name + "» уже объявлено в строке " + std::to_string(seen.at.line);
    if (name != other) {
      what += " как «" + other + "»: большие и малые буквы в именах не различаются";
    }
    Fail(decl.at, what);
  }

  // Appends one variable and its cells. Its index and its first cell are the sizes of the two
  // vectors beforehand, so the cells of a variable lie together, a two-dimensional array's row by
  // row.
  void Lay(const Decl& decl) {
    Variable variable;
    variable.name = Spelling(decl.name);
    variable.dimensions = decl.dimensions;
    variable.first_cell = static_cast<int>(layout_.cells.size());
    const int index = static_cast<int>(layout_.variables.size());
    // A scalar keeps 1 by 1 and so gets one cell, whose name is the bare variable name.
    int rows = 1, columns = 1;
    for (int d = 0; d < decl.dimensions; ++d) {
      variable.low[d] = static_cast<std::int32_t>(decl.low[d]);
      variable.high[d] = static_cast<std::int32_t>(decl.high[d]);
    }
    if (decl.dimensions >= 1) {
      rows = static_cast<int>(decl.high[0] - decl.low[0] + 1);
    }
    if (decl.dimensions == 2) {
      columns = static_cast<int>(decl.high[1] - decl.low[1] + 1);
    }
    variable.cell_count = rows * columns;
    // Start values are taken in the order of the cells; cells beyond the last given value keep the
    // start a new Cell has.
    const int starts = decl.has_start ? decl.starts_end - decl.starts_begin : 0;
    for (int cell = 0; cell < variable.cell_count; ++cell) {
      Cell made;
      made.variable = index;
      made.name = variable.name;
      // Appended piece by piece: GCC 12 at -O3 takes "[" + to_string(...) for an overlap.
      if (decl.dimensions == 1) {
        made.name += '[';
        made.name += std::to_string(decl.low[0] + cell);
        made.name += ']';
      } else if (decl.dimensions == 2) {
        made.name += '[';
        // For B[1..2, 1..3] there are 3 columns, so cell 4 is row 1 + 4 / 3 = 2 and column 1 + 4 %
        // 3 = 2, named "B[2,2]".
        made.name += std::to_string(decl.low[0] + cell / columns);
        made.name += ',';
        made.name += std::to_string(decl.low[1] + cell % columns);
        made.name += ']';
      }
      if (cell < starts) {
        made.start = static_cast<std::int32_t>(
            tree_.starts[static_cast<std::size_t>(decl.starts_begin + cell)]);
      }
      layout_.cells.push_back(std::move(made));
    }
    // Moved in last, because the loop above still reads its name; it lands at the index its cells
    // already carry.
    layout_.variables.push_back(std::move(variable));
  }

  // Returns the index in the layout, or kNone for an undeclared name. Case does not matter, and
  // there is at most one match because Duplicate has refused the others.
  int Find(const std::string& name) const {
    const std::string lower = Lower(name);
    for (std::size_t i = 0; i < layout_.variables.size(); ++i) {
      if (Lower(layout_.variables[i].name) == lower) {
        return static_cast<int>(i);
      }
    }
    return kNone;
  }

  // Statements -----------------------------------------------------------------------------

  Stmt& S(int index) { return tree_.stmts[static_cast<std::size_t>(index)]; }
  // The references S and E return stay valid through the recursion: the checks fill in records but
  // add none to these pools.
  Expr& E(int index) { return tree_.exprs[static_cast<std::size_t>(index)]; }

  // Accepts kNone, so a missing else needs no test at the call. Parts are checked in the order
  // they are written, so that the error reported is the first one in the text.
  void Statement(int index) {
    if (index == kNone || error_) {
      return;
    }
    Stmt& stmt = S(index);
    if (!stmt.complete) {
      Unfinished(stmt);
      return;
    }
    switch (stmt.kind) {
      case StmtKind::Empty:
        break;
      case StmtKind::Assign:
        Target(stmt.target);
        Number(stmt.value, "справа от «:=» нужно число", true);
        if (!error_) {
          const Expr& target = E(stmt.target);
          // The target is stored to, not converted: one less than the value it reads.
          const int weight = target.kind == ExprKind::Name ? 1 : target.weight - 1;
          // Equal weights leave the target first. In x := y the value weighs 2 against 1 and goes
          // first; in A[i] := 7 it weighs 0 against 4 - 1 = 3 and does not. A plain name needs its
          // own case above because Target leaves its weight unset.
          stmt.value_first = E(stmt.value).weight > weight;
        }
        break;
      case StmtKind::Compound:
      case StmtKind::Repeat:
        for (int i = stmt.list_begin; i < stmt.list_end && !error_; ++i) {
          Statement(tree_.lists[static_cast<std::size_t>(i)]);
        }
        if (stmt.kind == StmtKind::Repeat) {
          // The condition of a repeat stands after its body, so it is checked after the body too.
          Condition(stmt.value, "until");
        }
        break;
      case StmtKind::For: {
        const int counter = Counter(stmt.target);
        Number(stmt.value, "начало цикла for — число", true);
        Number(stmt.limit, "конец цикла for — число", true);
        // The counter is in force for the body alone: after the loop the variable may be assigned
        // or count again. The push and the pop test the same value, so they stay paired even when
        // the body fails.
        if (counter != kNone) {
          counters_.push_back(counter);
        }
        Statement(stmt.body);
        if (counter != kNone) {
          counters_.pop_back();
        }
        break;
      }
      case StmtKind::While:
        Condition(stmt.value, "while");
        Statement(stmt.body);
        break;
      case StmtKind::If:
        Condition(stmt.value, "if");
        Statement(stmt.body);
        Statement(stmt.other);
        break;
      case StmtKind::Write:
        for (int i = stmt.list_begin; i < stmt.list_end && !error_; ++i) {
          const Arg& arg = tree_.args[static_cast<std::size_t>(i)];
          // A text has no value to check, though its width is still checked.
          if (arg.value != kNone) {
            // A printed value is not stored, so it may exceed integer: write(2147483647 + 1)
            // passes here, while x := 2147483647 + 1 is refused.
            Number(arg.value, "write печатает числа и строки", false);
          }
          if (arg.width != kNone) {
            Number(arg.width, "ширина поля — число", true);
            if (!error_ && arg.value != kNone) {
              // Written through the pool because arg is a const reference. A text has no weight to
              // compare, so its flag stays false.
              tree_.args[static_cast<std::size_t>(i)].width_first =
                  E(arg.width).weight > E(arg.value).weight;
            }
          }
        }
        break;
    }
  }

  // A statement the parser stopped inside: its own parts may be cut short, so only the
  // statements it holds are checked, for an error before the parser's.
  void Unfinished(const Stmt& stmt) {
    switch (stmt.kind) {
      case StmtKind::Compound:
      case StmtKind::Repeat:
        for (int i = stmt.list_begin; i < stmt.list_end && !error_; ++i) {
          Statement(tree_.lists[static_cast<std::size_t>(i)]);
        }
        break;
      case StmtKind::For: {
        // Looked up without Resolve, so an undeclared counter raises no error here. The kNone
        // pushed for it keeps push and pop paired and matches nothing, as Counting is asked only
        // about variables that were found. A known counter is still protected against assignment
        // in the body.
        const int counter = stmt.target == kNone ? kNone : Find(Spelling(E(stmt.target).name));
        counters_.push_back(counter);
        Statement(stmt.body);
        counters_.pop_back();
        break;
      }
      case StmtKind::While:
      case StmtKind::If:
        Statement(stmt.body);
        Statement(stmt.other);
        break;
      // The remaining kinds hold no statements, so there is nothing in them to check.
      default:
        break;
    }
  }

  bool Counting(int variable) const {
    for (const int counter : counters_) {
      if (counter == variable) {
        return true;
      }
    }
    return false;
  }

  // The left side of an assignment. A plain name is handled here and not by Expression, which
  // knows nothing of loop counters and words its array message for reading; an element goes to
  // Expression like any other.
  void Target(int index) {
    if (index == kNone || error_) {
      return;
    }
    Expr& target = E(index);
    if (target.kind == ExprKind::Name) {
      const int variable = Resolve(target);
      if (variable == kNone) {
        return;
      }
      if (layout_.variables[static_cast<std::size_t>(variable)].dimensions > 0) {
        Fail(target.at, "«" + Spelling(target.name) +
                            "» — массив: присваивают его элементу, например " +
                            Spelling(target.name) + "[i] := ...");
        return;
      }
      // Covers every for loop around the statement, not just the innermost. Using the counter as
      // an index, as in A[i] := 0, is not affected.
      if (Counting(variable)) {
        Fail(target.at,
             "нельзя менять счётчик цикла «" + Spelling(target.name) + "» внутри этого цикла for");
        return;
      }
      target.type = Type::Number;
      return;
    }
    Expression(index);
  }

  // Gives the variable's index, or kNone when there is no usable counter, in which case the caller
  // must not push it.
  int Counter(int index) {
    if (index == kNone || error_) {
      return kNone;
    }
    Expr& counter = E(index);
    const int variable = Resolve(counter);
    if (variable == kNone) {
      return kNone;
    }
    if (counter.kind != ExprKind::Name ||
        layout_.variables[static_cast<std::size_t>(variable)].dimensions > 0) {
      Fail(counter.at,
           "счётчиком цикла for может быть только переменная integer, не массив и не "
           "элемент массива");
      return kNone;
    }
    // Two nested loops over the same variable would both change it, so the inner one is refused;
    // loops that follow one another may share it.
    if (Counting(variable)) {
      Fail(counter.at, "«" + Spelling(counter.name) +
                           "» уже счётчик внешнего цикла for: внутренний цикл нужен с другим "
                           "счётчиком");
      return kNone;
    }
    counter.type = Type::Number;
    return variable;
  }

  void Condition(int index, std::string_view after) {
    if (index == kNone || error_) {
      return;
    }
    Expression(index);
    // Only a definite number is refused; a type still Unknown passes without a message.
    if (!error_ && E(index).type == Type::Number) {
      Fail(E(index).at,
           "после " + std::string(after) + " нужно условие, например x > 0, а здесь число");
    }
  }

  // An expression where a number is needed; one known at compiling must fit integer where
  // it is stored.
  void Number(int index, std::string_view need, bool stored) {
    if (index == kNone || error_) {
      return;
    }
    Expression(index);
    const Expr& expr = E(index);
    if (error_) {
      return;
    }
    if (expr.type == Type::Condition) {
      Fail(expr.at, std::string(need) +
                        ", а здесь условие: логических переменных и значений в этом языке нет");
    } else if (stored && expr.constant && !Fits(expr.value)) {
      // Only the final value is judged: 2147483647 + 1 - 1 is accepted, although its middle step
      // does not fit integer.
      Fail(expr.at, "значение " + std::to_string(expr.value) + " не помещается в integer");
    }
  }

  // Expressions ----------------------------------------------------------------------------

  int Resolve(Expr& expr) {
    const std::string& name = Spelling(expr.name);
    const int variable = Find(name);
    if (variable == kNone) {
      const std::string_view why = LeftOut(name, nullptr);
      if (!why.empty()) {
        Fail(expr.at, "«" + name + "» — " + std::string(why));
      } else {
        Fail(expr.at, "имя «" + name + "» не объявлено: объявите его в разделе var");
      }
      return kNone;
    }
    expr.variable = variable;
    return variable;
  }

  // Works out one step of a constant in 64 bits. The operands come by value, so out may point at
  // the field the left one was read from. For div and mod the right operand must not be 0, which
  // Chain refuses beforehand.
  bool Folded(Position at, std::int64_t left, Op op, std::int64_t right, std::int64_t* out) {
    bool overflow = false;
    switch (op) {
      case Op::Add:
        overflow = __builtin_add_overflow(left, right, out);
        break;
      case Op::Sub:
        overflow = __builtin_sub_overflow(left, right, out);
        break;
      case Op::Mul:
        overflow = __builtin_mul_overflow(left, right, out);
        break;
      case Op::Div:
      case Op::Mod:
        // The one division whose result does not fit 64 bits; the remainder is undefined in C++
        // for the same pair, so both take this way out.
        if (left == INT64_MIN && right == -1) {
          overflow = true;
        } else {
          *out = op == Op::Div ? left / right : left % right;
        }
        break;
      default:
        break;
    }
    return overflow ? Fail(at, "переполнение при вычислении константы") : true;
  }

  // Checks the operands first and then derives this node from them. After an error the node may be
  // only partly filled in, so callers look at error_ before they read it.
  void Expression(int index) {
    if (index == kNone || error_) {
      return;
    }
    Expr& expr = E(index);
    switch (expr.kind) {
      case ExprKind::Number:
        expr.type = Type::Number;
        // The value is already in the node and the weight stays 0, the same weight a folded
        // constant gets.
        expr.constant = true;
        break;
      case ExprKind::Name: {
        expr.weight = 2;  // a load and its widening to 64 bits
        const int variable = Resolve(expr);
        if (variable == kNone) {
          return;
        }
        const Variable& v = layout_.variables[static_cast<std::size_t>(variable)];
        if (v.dimensions > 0) {
          Fail(expr.at, "«" + v.name + "» — массив: укажите " +
                            (v.dimensions == 1 ? "индекс, например " + v.name + "[i]"
                                               : "индексы, например " + v.name + "[i, j]"));
          return;
        }
        expr.type = Type::Number;
        break;
      }
      case ExprKind::Element:
        Element(expr);
        break;
      case ExprKind::Negate:
      case ExprKind::Plus: {
        Operand(expr.a, expr.kind == ExprKind::Negate ? "знак «-»" : "знак «+»");
        if (error_ || expr.a == kNone) {
          return;
        }
        const Expr& operand = E(expr.a);
        expr.type = Type::Number;
        expr.weight = operand.constant ? 0 : Weight(operand.weight + 1);
        expr.constant = operand.constant;
        expr.value = operand.value;
        // The test also does the work: the builtin stores 0 - value, so 5 becomes -5, and is true
        // only for the least 64-bit number. For a unary plus the test stops earlier and the copied
        // value stands.
        if (expr.kind == ExprKind::Negate && operand.constant &&
            __builtin_sub_overflow(std::int64_t{0}, operand.value, &expr.value)) {
          Fail(expr.at, "переполнение при вычислении константы");
        }
        break;
      }
      case ExprKind::Not:
        Expression(expr.a);
        if (error_ || expr.a == kNone) {
          return;
        }
        if (E(expr.a).type == Type::Number) {
          Fail(expr.at,
               "«not» применяется к условию, а здесь число: возьмите сравнение в скобки: "
               "not (a > b)");
          return;
        }
        // Conditions are never marked constant, even when no variable is in them.
        expr.type = Type::Condition;
        expr.weight = Weight(E(expr.a).weight + 1);
        break;
      case ExprKind::Paren:
        Expression(expr.a);
        if (error_ || expr.a == kNone) {
          return;
        }
        // Brackets add nothing of their own: type, value and weight pass through, so (x) is
        // treated exactly like x.
        expr.weight = E(expr.a).weight;
        expr.type = E(expr.a).type;
        expr.constant = E(expr.a).constant;
        expr.value = E(expr.a).value;
        break;
      case ExprKind::Chain:
        Chain(expr);
        break;
      case ExprKind::Compare:
        Operand(expr.a, "сравнение");
        Operand(expr.b, "сравнение");
        expr.type = Type::Condition;
        if (!error_ && expr.a != kNone && expr.b != kNone) {
          // In a < b + c the left side weighs 2 and the right 2 + 1 + 2 = 5, so the right goes
          // first and the comparison weighs 2 + 1 + 5 = 8. Equal weights keep the left first.
          expr.right_first = E(expr.b).weight > E(expr.a).weight;
          expr.weight = Weight(E(expr.a).weight + 1 + E(expr.b).weight);
        }
        break;
    }
  }

  // An operand that must be a number.
  void Operand(int index, std::string_view user) {
    Expression(index);
    if (!error_ && index != kNone && E(index).type == Type::Condition) {
      Fail(E(index).at, std::string(user) + " применяется к числам, а здесь условие");
    }
  }

  // Folds the chain from left to right, with expr itself as the running result: at each part its
  // type, value and weight describe all the operands before that part.
  void Chain(Expr& expr) {
    Expression(expr.a);
    if (error_ || expr.a == kNone) {
      return;
    }
    const Expr& first = E(expr.a);
    expr.type = first.type;
    expr.constant = first.constant;
    expr.value = first.value;
    expr.weight = first.weight;
    for (int i = expr.parts_begin; i < expr.parts_end && !error_; ++i) {
      Part& part = tree_.parts[static_cast<std::size_t>(i)];
      Expression(part.operand);
      if (error_ || part.operand == kNone) {
        return;
      }
      const Expr& operand = E(part.operand);
      const bool logical = part.op == Op::And || part.op == Op::Or;
      const Type wanted = logical ? Type::Condition : Type::Number;
      // Both sides are compared with what the operator wants, so a > 0 and b fails on the right
      // operand and a and (b > 0) on the left.
      if (expr.type != wanted || operand.type != wanted) {
        if (logical) {
          Fail(part.at, "«" + std::string(OpText(part.op)) +
                            "» соединяет условия, а здесь число: заключите сравнения в скобки: "
                            "(a > 0) " +
                            std::string(OpText(part.op)) + " (b > 0)");
        } else {
          Fail(part.at,
               "«" + std::string(OpText(part.op)) + "» применяется к числам, а здесь условие");
        }
        return;
      }
      // Finds divisors known in advance, folded ones such as (2 - 2) included, and has to precede
      // Folded, which divides without asking. A divisor with a variable in it is not judged here.
      if ((part.op == Op::Div || part.op == Op::Mod) && operand.constant && operand.value == 0) {
        Fail(part.at, "деление на ноль");
        return;
      }
      // and, or go from left to right, as the short way through them needs.
      part.first = !logical && operand.weight > expr.weight;
      // Grows only after part.first is decided, since that compares the operand with those before
      // it. In a + b * c the product weighs 5 against 2 and goes first, and the sum weighs 2 + 1 +
      // 5 = 8; a div b weighs 2 + 1 + 2 + 5 = 10.
      expr.weight = Weight(expr.weight + 1 + operand.weight +
                           (part.op == Op::Div || part.op == Op::Mod ? 5 : 0));
      if (expr.constant && operand.constant && !logical) {
        Folded(part.at, expr.value, part.op, operand.value, &expr.value);
      } else {
        // From the first variable on, the chain is not folded further. In 2 + 3 + x the value
        // stays 5, so value may be read only together with constant.
        expr.constant = false;
      }
    }
    // A chain that is constant to its end weighs as little as a literal: 2 * 3 ends at 0, not at
    // 1.
    if (expr.constant) {
      expr.weight = 0;
    }
  }

  void Element(Expr& expr) {
    const int variable = Resolve(expr);
    if (variable == kNone) {
      return;
    }
    const Variable& v = layout_.variables[static_cast<std::size_t>(variable)];
    // The second index is kNone when one was written, so this gives the number of indexes to hold
    // against the declaration.
    const int given = expr.b == kNone ? 1 : 2;
    if (v.dimensions == 0) {
      Fail(expr.at, "«" + v.name + "» — не массив: у переменной integer нет индексов");
      return;
    }
    if (given != v.dimensions) {
      Fail(expr.at, v.dimensions == 1
                        ? "у массива " + v.name + " один индекс: пишите " + v.name + "[i]"
                        : "у массива " + v.name + " два индекса: пишите " + v.name + "[i, j]");
      return;
    }
    const int indexes[2] = {expr.a, expr.b};
    expr.weight = 2;  // the array's load, and the element's widening
    for (int d = 0; d < given && !error_; ++d) {
      if (indexes[d] == kNone) {
        return;
      }
      Expression(indexes[d]);
      if (error_) {
        return;
      }
      const Expr& index = E(indexes[d]);
      if (index.type == Type::Condition) {
        // No return is needed after either error: the loop condition ends the walk.
        Fail(index.at, "индекс — число, а здесь условие");
      } else if (index.constant && (index.value < v.low[d] || index.value > v.high[d])) {
        // Both bounds are allowed: with A[0..10], A[5 + 5] passes and A[11] fails. An index with a
        // variable in it is not judged here.
        Fail(index.at,
             "индекс " + std::to_string(index.value) + " вне границ массива " + ArrayShape(v));
      }
      // Each index adds its own weight: B[i, j + 1] comes to 2 + 2 + 3 = 7.
      expr.weight = Weight(expr.weight + index.weight);
    }
    expr.type = Type::Number;
  }

  Tree& tree_;
  Layout& layout_;
  std::vector<int> counters_;  // of the for loops around the statement checked
  // Empty as long as all is well; once set it is not replaced.
  std::optional<Error> error_;
};

}  // namespace

// The bounds as the messages show them, "B[1..2, 1..3]".
std::string ArrayShape(const Variable& variable) {
  std::string shape = variable.name + "[";
  for (int d = 0; d < variable.dimensions; ++d) {
    shape +=
        (d ? ", " : "") + std::to_string(variable.low[d]) + ".." + std::to_string(variable.high[d]);
  }
  return shape + "]";
}

// The layout must not be null, and should come in empty because variables are appended to it.
// Without an error the result is empty; after one, the tree and the layout may be filled in only
// in part.
std::optional<Error> Check(Tree& tree, Layout* layout) {
  return Checker(tree, layout).Run();
}

}  // namespace lang::detail
