#pragma once

// The tree the parser builds and the checks complete: plain records in pools, linked by
// index, so that neither building nor freeing it recurses however long the program is.

#include <cstdint>
#include <string>
#include <vector>

#include "language.h"

namespace lang::detail {

enum class Type : std::uint8_t { Unknown, Number, Condition };

enum class Op : std::uint8_t { Add, Sub, Or, Mul, Div, Mod, And, Eq, Ne, Lt, Le, Gt, Ge };

enum class ExprKind : std::uint8_t {
  Number,
  Name,     // a scalar
  Element,  // A[e] or B[e1, e2]
  Negate,
  Plus,  // unary +, kept for the condition's text
  Not,
  Paren,
  Chain,    // a op b op c ...: the adding or the multiplying operators, kept flat
  Compare,  // a relation b
};

inline constexpr int kNone = -1;

struct Expr {
  ExprKind kind = ExprKind::Number;
  Op op = Op::Add;                     // Compare
  Type type = Type::Unknown;           // set by the checks
  bool constant = false;               // set by the checks: no variable in it, its value known
  bool split_index = false;            // written B[i][j]
  Position at;                         // its first character
  Position end;                        // an element's last bracket
  std::int64_t value = 0;              // a number's; a constant's once checked
  int name = kNone;                    // Name, Element: Tree::names
  int variable = kNone;                // set by the checks: Layout::variables
  int a = kNone, b = kNone;            // operands; an element's indexes (b for a second one)
  int parts_begin = 0, parts_end = 0;  // Chain: Tree::parts, the operands after a
  // How heavy fpc counts it (its node complexity); fpc works out the heavier operand of a
  // sum, a product or a comparison first, which decides the error a run meets first.
  int weight = 0;
  bool right_first = false;  // Compare: b is worked out before a
};

struct Part {
  Op op = Op::Add;
  Position at;  // the operator
  int operand = kNone;
  bool first = false;  // heavier than all before it, so worked out before them
};

enum class StmtKind : std::uint8_t { Empty, Assign, Compound, For, While, Repeat, If, Write };

struct Stmt {
  StmtKind kind = StmtKind::Empty;
  bool down = false;         // for ... downto
  bool newline = false;      // writeln
  bool complete = false;     // parsed to its end, with no error inside it
  Position at;               // its first character
  int last_line = 0;         // the line of its last token: a loop's block ends there
  int end_line = 0;          // repeat: the line of until
  int target = kNone;        // Assign: Name or Element; For: the counter's Name
  int value = kNone;         // Assign: the value; For: the start; While, Repeat, If: the condition
  int limit = kNone;         // For: the end
  int body = kNone;          // For, While: the body; If: then
  int other = kNone;         // If: else
  bool value_first = false;  // Assign: the value is heavier than the target
  int list_begin = 0, list_end = 0;  // Compound, Repeat: Tree::lists; Write: Tree::args
};

struct Arg {
  int value = kNone;  // the expression, or kNone for a text
  int text = kNone;   // Tree::texts
  int width = kNone;
  bool width_first = false;  // heavier than the value
  Position at;
};

struct Decl {
  int name = kNone;  // Tree::names
  Position at;
  int dimensions = 0;
  std::int64_t low[2] = {0, 0};
  std::int64_t high[2] = {0, 0};
  Position range_at[2];
  bool has_start = false;
  int starts_begin = 0, starts_end = 0;  // Tree::starts, row by row
};

struct Tree {
  std::vector<Expr> exprs;
  std::vector<Part> parts;
  std::vector<Stmt> stmts;
  std::vector<int> lists;
  std::vector<Arg> args;
  std::vector<std::string> texts;
  std::vector<std::string> names;  // as spelled where they stand
  std::vector<Decl> decls;
  std::vector<std::int64_t> starts;
  int root = kNone;  // the main begin ... end
};

}  // namespace lang::detail

namespace lang {

class Program {
 public:
  detail::Tree tree;
  Layout layout;
};

}  // namespace lang
