// The parser: recursive descent over the scanner's tokens, one procedure to a rule.
//
//   program    = [ "program" name [ "(" name { "," name } ")" ] ";" ] { vars }
//                "begin" statements "end" "." .
//   vars       = "var" decl ";" { decl ";" } .
//   decl       = name { "," name } ":" type [ "=" start ] .
//   type       = "integer" | "array" "[" range [ "," range ] "]" "of" "integer" .
//   range      = signed ".." signed .
//   start      = signed | "(" start { "," start } ")" .    (one level of brackets a dimension)
//   signed     = [ "+" | "-" ] number .
//   statements = statement { ";" statement } .
//   statement  = [ assign | "begin" statements "end" | for | while | repeat | if | write ] .
//   assign     = variable ":=" expression .
//   for        = "for" name ":=" expression ( "to" | "downto" ) expression "do" statement .
//   while      = "while" expression "do" statement .
//   repeat     = "repeat" statements "until" expression .
//   if         = "if" expression "then" statement [ "else" statement ] .
//   write      = ( "write" | "writeln" ) [ "(" [ arg { "," arg } ] ")" ] .
//   arg        = ( string | expression ) [ ":" expression ] .
//   expression = simple [ ( "=" | "<>" | "<" | "<=" | ">" | ">=" ) simple ] .
//   simple     = term { ( "+" | "-" | "or" ) term } .
//   term       = factor { ( "*" | "div" | "mod" | "and" ) factor } .
//   factor     = number | variable | "(" expression ")" | "not" factor | ( "+" | "-" ) factor .
//   variable   = name [ "[" expression [ "," expression ] "]" [ "[" expression "]" ] ] .
//
// The parser only builds the tree; names and types are the checks' business. It stops at
// the first error but keeps what it has built, so that the checks can still find an
// earlier error in it.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ast.h"
#include "checks.h"
#include "scanner.h"

namespace lang {

namespace detail {
namespace {

// Strict order: equal positions give false, so in Read a checks' error at the very place of the
// parser's does not replace it.
bool Before(Position a, Position b) {
  return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// Picks the Russian plural form from the last two digits: 1 and 21 take one, 3 and 24 take few, 5,
// 11 and 12 take many. For 12 the last digit is 2, but tens is 12, so few is refused. Zero gives
// many, and so does a negative n, whose remainders are never above zero.
std::string Count(std::int64_t n, std::string_view one, std::string_view few,
                  std::string_view many) {
  const std::int64_t last = n % 10;
  const std::int64_t tens = n % 100;
  std::string_view word = many;
  if (last == 1 && tens != 11) {
    word = one;
  } else if (last >= 2 && last <= 4 && (tens < 12 || tens > 14)) {
    word = few;
  }
  return std::to_string(n) + " " + std::string(word);
}

// Works with one current token, token_, and one error, error_. After a failure the procedures do
// not unwind by exceptions: they return normally, with kNone or a partly filled node, and the
// loops stop on Failed. Nodes go into the tree's flat vectors and refer to one another by index,
// children before the parent. An object parses once, since the tokens are used up.
class Parser {
 public:
  // The cut is handed to the scanner before the first Next, because that call may already reach
  // the end of the shortened text.
  Parser(std::string_view text, const std::optional<Error>& cut, Tree* tree)
      : scanner_(text), tree_(*tree) {
    if (cut) {
      scanner_.CutAt(*cut);
    }
    Next();
  }

  std::optional<Error> Parse() {
    ParseProgram();
    return error_;
  }
  const std::string& task() const { return scanner_.task(); }

 private:
  bool Failed() const { return error_.has_value(); }

  // Moves to the next token. A scanner error is copied into error_ here, so the grammar procedures
  // need no case for Tok::Error; an error already noted is kept.
  void Next() {
    last_line_ = token_.at.line;
    token_ = scanner_.Next();
    if (token_.kind == Tok::Error && !error_) {
      error_ = scanner_.error();
    }
  }

  // Keeps the first error and ignores later ones, so a caller may go on and fail again without
  // harm. The false result lets a bool procedure write return Fail(...).
  bool Fail(Position at, std::string_view what) {
    if (!error_) {
      error_ = MakeError(at, what);
    }
    return false;
  }
  bool Fail(std::string_view what) { return Fail(token_.at, what); }

  std::string Found() const {
    return token_.kind == Tok::End ? "найден конец текста"
                                   : "найдено " + Describe(scanner_, token_);
  }

  // A word of Pascal this language leaves out, explained; false where the token is another.
  bool FailLeftOut() {
    if (token_.kind != Tok::Unsupported && token_.kind != Tok::Ident) {
      return false;
    }
    // An ordinary identifier gets an empty reason: then no error is set, and the caller goes on to
    // its own message.
    const std::string_view why = LeftOut(scanner_.Text(token_), nullptr);
    if (why.empty()) {
      return false;
    }
    return Fail(Describe(scanner_, token_) + " — " + std::string(why));
  }

  // True means that the token matched and was taken, but the Next after it may have hit a scanner
  // error, so callers still test Failed. After a failure it takes nothing, which lets calls follow
  // one another with their results ignored.
  bool Expect(Tok kind, std::string_view expected) {
    if (Failed()) {
      return false;
    }
    if (token_.kind != kind) {
      if (FailLeftOut()) {
        return false;
      }
      return Fail("ожидалось " + std::string(expected) + ", " + Found());
    }
    Next();
    return true;
  }

  // One level deeper: of statements, or of brackets and signs in an expression.
  bool Enter(int* depth) {
    // Bounds the recursion and so the stack: level 64 passes, level 65 is refused. The count goes
    // up even when the answer is false, and callers then leave it raised, which does not matter
    // because parsing has already failed.
    if (++*depth > kMaxDepth) {
      return Fail("вложенность глубже " + std::to_string(kMaxDepth) +
                  " уровней: упростите программу");
    }
    return !Failed();
  }

  // The token after the current one, looked at without taking it.
  Tok PeekKind() const {
    // The copy advances and scanner_ stays where it was. An error met by the copy is not noted
    // here; it is reported when Next reaches that token.
    Scanner ahead = scanner_;
    return ahead.Next().kind;
  }

  // Copies the spelling of the current token, so it must run before Next. Every occurrence gets
  // its own entry; equal names are not merged here.
  int AddName() {
    tree_.names.emplace_back(scanner_.Text(token_));
    return static_cast<int>(tree_.names.size()) - 1;
  }

  // The result is an index and not a pointer, because the vector may move its elements as it
  // grows. Do not hold a reference into tree_.exprs across a call that adds nodes.
  int AddExpr(const Expr& expr) {
    tree_.exprs.push_back(expr);
    return static_cast<int>(tree_.exprs.size()) - 1;
  }

  int AddStmt(const Stmt& stmt) {
    tree_.stmts.push_back(stmt);
    return static_cast<int>(tree_.stmts.size()) - 1;
  }

  // Used to tell a forgotten begin from other errors. An identifier alone proves nothing, so the
  // token after it must be ":=" or "[": "s := 0" counts as a statement, "foo bar" does not.
  bool StartsStatement() const {
    switch (token_.kind) {
      case Tok::For:
      case Tok::While:
      case Tok::Repeat:
      case Tok::If:
      case Tok::Write:
      case Tok::Writeln:
        return true;
      case Tok::Ident: {
        const Tok next = PeekKind();
        return next == Tok::Assign || next == Tok::LBracket;
      }
      default:
        return false;
    }
  }

  // Program ------------------------------------------------------------------------------

  void ParseProgram() {
    if (token_.kind == Tok::End && !Failed()) {
      Fail("текст пуст: программа пишется между begin и end.");
      return;
    }
    // The header is checked for its form and then dropped: neither the program's name nor the
    // names in brackets reach tree_.names.
    if (token_.kind == Tok::Program) {
      Next();
      Expect(Tok::Ident, "имя программы");
      if (token_.kind == Tok::LParen) {
        Next();
        Expect(Tok::Ident, "имя");
        while (token_.kind == Tok::Comma && !Failed()) {
          Next();
          Expect(Tok::Ident, "имя");
        }
        Expect(Tok::RParen, "«)»");
      }
      Expect(Tok::Semicolon, "«;» после имени программы");
    }
    // Chooses between two messages for statements without begin: after a var section just the
    // begin is missing, without one the text is taken for a fragment.
    bool declared = false;
    while (token_.kind == Tok::Var && !Failed()) {
      declared = true;
      ParseVars();
    }
    // Leaves tree_.root unset, but the declarations already read stay in the tree for the checks.
    if (Failed()) {
      return;
    }
    if (token_.kind != Tok::Begin) {
      if (StartsStatement()) {
        if (declared) {
          Fail("операторы пишутся между begin и end: не хватает begin перед ними");
        } else {
          Fail(
              "это фрагмент программы: заключите операторы в begin … end. и объявите "
              "переменные в разделе var");
        }
        return;
      }
      if (FailLeftOut()) {
        return;
      }
      Fail("ожидалось begin или var, " + Found());
      return;
    }
    // The outer begin is built here and not through ParseStatement, so it does not count toward
    // the 64 levels of nesting.
    Stmt root;
    root.kind = StmtKind::Compound;
    root.at = token_.at;
    Next();
    // Gathered apart and copied in one piece, because nested statements append their own lists to
    // tree_.lists meanwhile. For "begin a; begin b; c end; d end" the inner list takes 0..2 and
    // the outer one 2..5 (end excluded); direct appending would mix the two ranges.
    std::vector<int> list;
    ParseStatements(Tok::EndWord, &list);
    root.list_begin = static_cast<int>(tree_.lists.size());
    tree_.lists.insert(tree_.lists.end(), list.begin(), list.end());
    root.list_end = static_cast<int>(tree_.lists.size());
    // Tells a body read to its end from one cut short. The root is added in both cases, so that
    // the checks can walk what was built.
    root.complete = !Failed();
    tree_.root = AddStmt(root);
    if (Failed()) {
      return;
    }
    if (token_.kind != Tok::EndWord) {
      Fail("ожидалось end. в конце программы, " + Found());
      return;
    }
    Next();
    if (token_.kind != Tok::Dot && !Failed()) {
      Fail("после последнего end нужна точка: «end.», " + Found());
    }
    // What follows end. is not read, as fpc does not read it.
  }

  void ParseVars() {
    Next();
    if (token_.kind != Tok::Ident) {
      if (!FailLeftOut()) {
        Fail("ожидалось имя переменной после var, " + Found());
      }
      return;
    }
    // Takes declarations as long as a name stands first; any other token ends the section and is
    // judged by ParseProgram, where a further var may open another section.
    while (token_.kind == Tok::Ident && !Failed()) {
      const Tok next = PeekKind();
      // A name followed by ":=" or "[" cannot be a declaration, so "var a: integer; a := 1" is
      // reported as a missing begin and not as a missing colon.
      if (next == Tok::Assign || next == Tok::LBracket) {
        Fail("операторы пишутся между begin и end: не хватает begin перед ними");
        return;
      }
      ParseDecl();
      Expect(Tok::Semicolon, "«;» после объявления");
    }
  }

  // A signed number of a declaration: a bound or a starting value.
  bool ParseSigned(std::int64_t* value, Position* at) {
    *at = token_.at;
    bool negative = false;
    // One sign at most: in "--5" the second minus meets the test for a number and is refused.
    if (token_.kind == Tok::Minus || token_.kind == Tok::Plus) {
      negative = token_.kind == Tok::Minus;
      Next();
    }
    if (token_.kind != Tok::Number) {
      return Fail("ожидалось целое число, " + Found());
    }
    if (!NumberFits(negative)) {
      return false;
    }
    *value = negative ? -token_.number : token_.number;
    Next();
    return true;
  }

  // The token holds the magnitude without its sign, so the limit is one higher for negatives:
  // -2147483648 fits, 2147483648 does not.
  bool NumberFits(bool negative) {
    const std::int64_t limit = negative ? std::int64_t{2147483648} : std::int64_t{2147483647};
    if (token_.number > limit) {
      return Fail("число " + std::string(scanner_.Text(token_)) +
                  " слишком велико для integer: наибольшее 2147483647");
    }
    return true;
  }

  // The type comes after the names, so names and places are collected first and then each gets its
  // own copy of the finished Decl: "a, b: integer" makes two.
  void ParseDecl() {
    std::vector<std::pair<int, Position>> names;
    names.emplace_back(AddName(), token_.at);
    Next();
    while (token_.kind == Tok::Comma && !Failed()) {
      Next();
      if (token_.kind != Tok::Ident) {
        Fail("ожидалось имя переменной, " + Found());
        return;
      }
      names.emplace_back(AddName(), token_.at);
      Next();
    }
    // Two names in a row, as in "a b: integer", would otherwise be reported as a missing colon,
    // hiding the likelier missing comma.
    if (token_.kind == Tok::Ident && !Failed()) {
      Fail("ожидалась «,» или «:» между именами, " + Found());
      return;
    }
    if (!Expect(Tok::Colon, "«:» и тип")) {
      return;
    }
    Decl decl;
    if (!ParseType(&decl)) {
      return;
    }
    // Declared before the starting value is read, so an error in that value still leaves the
    // variable known to the checks. A declaration whose type failed adds nothing to tree_.decls.
    for (const auto& [name, at] : names) {
      decl.name = name;
      decl.at = at;
      tree_.decls.push_back(decl);
    }
    if (token_.kind == Tok::Eq) {
      if (names.size() > 1) {
        Fail("начальное значение можно задать только одной переменной: объявите её отдельно");
        return;
      }
      Next();
      // The pointer into tree_.decls stays valid because ParseStart adds no declarations.
      ParseStart(&tree_.decls.back());
    }
  }

  // Fills dimensions and bounds as it reads; a plain integer leaves dimensions as it was. The
  // order and width of the bounds are not judged here, so later steps must not assume that low is
  // at most high.
  bool ParseType(Decl* decl) {
    if (token_.kind == Tok::Integer) {
      Next();
      return true;
    }
    if (token_.kind != Tok::Array) {
      if (!FailLeftOut()) {
        Fail("ожидался тип integer или array, " + Found());
      }
      return false;
    }
    Next();
    if (!Expect(Tok::LBracket, "«[» и границы массива")) {
      return false;
    }
    for (;;) {
      // Tested before the new range is counted, which keeps the index d below at 0 or 1.
      if (decl->dimensions == 2) {
        return Fail("массивов больше чем с двумя индексами в этом языке нет");
      }
      const int d = decl->dimensions++;
      // Receives the place of the upper bound, which is not kept: range_at records where the range
      // begins.
      Position at;
      if (!ParseSigned(&decl->low[d], &decl->range_at[d])) {
        return false;
      }
      if (!Expect(Tok::DotDot, "«..» между границами")) {
        return false;
      }
      if (!ParseSigned(&decl->high[d], &at)) {
        return false;
      }
      if (token_.kind != Tok::Comma) {
        break;
      }
      Next();
    }
    if (!Expect(Tok::RBracket, "«]»") || !Expect(Tok::Of, "of")) {
      return false;
    }
    // Caught apart from other wrong types so that the message can show the form with two ranges in
    // one pair of brackets.
    if (token_.kind == Tok::Array) {
      return Fail("массив массивов в этом языке не объявляют: пишите array[1..3, 1..3] of integer");
    }
    if (token_.kind != Tok::Integer) {
      if (!FailLeftOut()) {
        Fail("ожидалось integer, " + Found());
      }
      return false;
    }
    Next();
    return true;
  }

  // Names the array from its Decl, since no Variable exists while parsing. Two ranges give a text
  // like "B[1..3, 1..2]".
  std::string Shape(const Decl& decl) const {
    std::string shape = tree_.names[static_cast<std::size_t>(decl.name)] + "[";
    for (int d = 0; d < decl.dimensions; ++d) {
      shape += (d ? ", " : "") + std::to_string(decl.low[d]) + ".." + std::to_string(decl.high[d]);
    }
    return shape + "]";
  }

  // The starting values, row by row; their count is the bounds'.
  void ParseStart(Decl* decl) {
    decl->has_start = true;
    // The values of all declarations share tree_.starts; starts_begin and starts_end mark this
    // one's part.
    decl->starts_begin = static_cast<int>(tree_.starts.size());
    if (decl->dimensions == 0) {
      std::int64_t value = 0;
      Position at;
      if (ParseSigned(&value, &at)) {
        tree_.starts.push_back(value);
      }
    } else if (decl->dimensions == 1) {
      // The bounds are 64-bit here, so even -2147483648..2147483647 gives 4294967296 elements
      // without overflow.
      ParseRow(*decl, decl->high[0] - decl->low[0] + 1, "");
    } else {
      const std::int64_t rows = decl->high[0] - decl->low[0] + 1;
      const std::int64_t columns = decl->high[1] - decl->low[1] + 1;
      if (!Expect(Tok::LParen, "«(» перед строками начальных значений")) {
        return;
      }
      std::int64_t found = 0;
      for (;;) {
        // Tested before the row is read, so the error stands at the superfluous row's opening
        // bracket. With three rows declared, the fourth pass finds found equal to 3 and stops.
        if (found == rows) {
          Fail("для " + Shape(*decl) + " нужно " + Count(rows, "строка", "строки", "строк") +
               " начальных значений, а здесь лишняя");
          return;
        }
        ++found;
        if (!ParseRow(*decl, columns, " в строке " + std::to_string(found))) {
          return;
        }
        if (token_.kind != Tok::Comma) {
          break;
        }
        Next();
      }
      // Reported as too few rows only where the list is really closed; at any other token the
      // Expect below names the missing comma or bracket.
      if (found < rows && token_.kind == Tok::RParen) {
        Fail("для " + Shape(*decl) + " нужно " + Count(rows, "строка", "строки", "строк") +
             " начальных значений, найдено " + std::to_string(found));
        return;
      }
      Expect(Tok::RParen, "«,» или «)»");
    }
    decl->starts_end = static_cast<int>(tree_.starts.size());
  }

  // Reads the whole row even past the wanted count, so that the message can give the true number,
  // but stores no more than wanted. The parameter where is a piece of the message, empty for a
  // one-dimensional array.
  bool ParseRow(const Decl& decl, std::int64_t wanted, const std::string& where) {
    if (!Expect(Tok::LParen, "«(» перед начальными значениями")) {
      return false;
    }
    std::int64_t found = 0;
    Position extra;
    for (;;) {
      std::int64_t value = 0;
      Position at;
      if (!ParseSigned(&value, &at)) {
        return false;
      }
      // Remembers the first superfluous value. For bounds like 3..1 wanted is -1, and the max with
      // 0 makes the very first value the superfluous one, so extra is set there too.
      if (found == std::max<std::int64_t>(wanted, 0)) {
        extra = at;
      }
      if (found < wanted) {
        tree_.starts.push_back(value);
      }
      ++found;
      if (token_.kind != Tok::Comma) {
        break;
      }
      Next();
    }
    if (found != wanted && token_.kind == Tok::RParen) {
      // Too many values are reported at the first extra one, too few at the closing bracket. With
      // 3 wanted, "(1, 2, 3, 4, 5)" is marked at the 4 and the message says 5 were found.
      const Position at = found > wanted ? extra : token_.at;
      return Fail(
          at, "для " + Shape(decl) + where + " нужно " +
                  Count(wanted, "начальное значение", "начальных значения", "начальных значений") +
                  ", найдено " + std::to_string(found));
    }
    return Expect(Tok::RParen, "«,» или «)»");
  }

  // Statements -----------------------------------------------------------------------------

  void ParseStatements(Tok closing, std::vector<int>* list) {
    // Each pass reads one statement, possibly empty, and then decides by the token after it. The
    // closing word is left for the caller to take.
    for (;;) {
      const int statement = ParseStatement();
      // Comes before the test for failure, so that a statement cut short by an error still gets
      // into the list and the checks can look inside it.
      if (statement != kNone) {
        list->push_back(statement);
      }
      if (Failed()) {
        return;
      }
      if (token_.kind == Tok::Semicolon) {
        Next();
        continue;
      }
      if (token_.kind == closing) {
        return;
      }
      // After "if c then x := 1;" the semicolon has ended the if, so the else shows up here,
      // behind an empty statement.
      if (token_.kind == Tok::Else) {
        Fail("«;» перед else не ставится: else продолжает if");
      } else if (token_.kind == Tok::Until) {
        Fail("until без repeat: ожидалось end");
      } else if (token_.kind == Tok::End || token_.kind == Tok::EndWord ||
                 token_.kind == Tok::Dot) {
        Fail(std::string("ожидалось ") + (closing == Tok::Until ? "until" : "end") + ", " +
             Found());
      } else if (!FailLeftOut()) {
        Fail("ожидалась «;» между операторами, " + Found());
      }
      return;
    }
  }

  // Gives the statement's index, or kNone for an empty statement and for a failure that built
  // nothing; Failed tells the two apart. Each link of an "else if" chain is a statement inside the
  // one before, so it uses up one level.
  int ParseStatement() {
    if (!Enter(&statements_)) {
      return kNone;
    }
    int made = kNone;
    switch (token_.kind) {
      case Tok::Ident:
        made = ParseAssign();
        break;
      case Tok::Begin:
        made = ParseCompound();
        break;
      case Tok::For:
        made = ParseFor();
        break;
      case Tok::While:
        made = ParseWhile();
        break;
      case Tok::Repeat:
        made = ParseRepeat();
        break;
      case Tok::If:
        made = ParseIf();
        break;
      case Tok::Write:
      case Tok::Writeln:
        made = ParseWrite();
        break;
      // None of these tokens is taken: they belong to the enclosing list, if or repeat, which
      // decides whether they may stand there.
      case Tok::Semicolon:
      case Tok::EndWord:
      case Tok::Until:
      case Tok::Else:
      case Tok::End:
        break;  // the empty statement
      default:
        if (!FailLeftOut()) {
          Fail("ожидался оператор, " + Found());
        }
        break;
    }
    --statements_;
    return made;
  }

  // Reads the place from the current token, so it must be called before the statement's first
  // Next.
  Stmt Started(StmtKind kind) const {
    Stmt stmt;
    stmt.kind = kind;
    stmt.at = token_.at;
    return stmt;
  }

  // To be called once the statement's last token is taken, since last_line_ is then its line. A
  // failed statement is added as well, marked as not complete.
  int Finished(Stmt* stmt) {
    stmt->last_line = last_line_;
    stmt->complete = !Failed();
    return AddStmt(*stmt);
  }

  int ParseAssign() {
    Stmt stmt = Started(StmtKind::Assign);
    // Kept for the message below: by then token_ has moved past the variable.
    const Token name = token_;
    const Tok next = PeekKind();
    // A left-out word is explained only where it does not look like an assignment's target; before
    // ":=", "[" or "=" it is parsed as a variable's name.
    if (next != Tok::Assign && next != Tok::LBracket && next != Tok::Eq && FailLeftOut()) {
      return kNone;
    }
    stmt.target = ParseVariable();
    if (token_.kind == Tok::Eq && !Failed()) {
      Fail("ожидалось «:=», найдено «=»: присваивание пишется «:=», а «=» — сравнение");
    } else if (token_.kind != Tok::Assign && !Failed()) {
      Fail("ожидалось «:=» после " + Describe(scanner_, name) + ", " + Found());
    }
    if (!Failed()) {
      Next();
      stmt.value = ParseExpression();
    }
    return Finished(&stmt);
  }

  int ParseCompound() {
    Stmt stmt = Started(StmtKind::Compound);
    Next();
    std::vector<int> list;
    ParseStatements(Tok::EndWord, &list);
    stmt.list_begin = static_cast<int>(tree_.lists.size());
    tree_.lists.insert(tree_.lists.end(), list.begin(), list.end());
    stmt.list_end = static_cast<int>(tree_.lists.size());
    Expect(Tok::EndWord, "end");
    return Finished(&stmt);
  }

  int ParseFor() {
    Stmt stmt = Started(StmtKind::For);
    Next();
    if (token_.kind != Tok::Ident) {
      Fail("ожидалось имя счётчика цикла после for, " + Found());
      return kNone;
    }
    // An indexed counter, as in "for A[1] := 1", passes here and goes into the tree as an Element
    // node.
    stmt.target = ParseVariable();
    if (token_.kind == Tok::Eq && !Failed()) {
      Fail("ожидалось «:=», найдено «=»: в for счётчику присваивают начало: for i := 1 to n do");
      return Finished(&stmt);
    }
    if (Expect(Tok::Assign, "«:=»")) {
      stmt.value = ParseExpression();
    }
    // The direction is noted before to or downto is taken; a failed start value skips this part,
    // and the Expect for do then does nothing.
    if (!Failed()) {
      if (token_.kind == Tok::To || token_.kind == Tok::Downto) {
        stmt.down = token_.kind == Tok::Downto;
        Next();
        stmt.limit = ParseExpression();
      } else {
        Fail("ожидалось to или downto, " + Found());
      }
    }
    if (Expect(Tok::Do, "do")) {
      stmt.body = ParseStatement();
    }
    return Finished(&stmt);
  }

  int ParseWhile() {
    Stmt stmt = Started(StmtKind::While);
    Next();
    stmt.value = ParseExpression();
    // With "while c do;" the body is the empty statement, so stmt.body is kNone without any error.
    // The same holds for a for and an if.
    if (Expect(Tok::Do, "do")) {
      stmt.body = ParseStatement();
    }
    return Finished(&stmt);
  }

  int ParseRepeat() {
    Stmt stmt = Started(StmtKind::Repeat);
    Next();
    std::vector<int> list;
    ParseStatements(Tok::Until, &list);
    stmt.list_begin = static_cast<int>(tree_.lists.size());
    tree_.lists.insert(tree_.lists.end(), list.begin(), list.end());
    stmt.list_end = static_cast<int>(tree_.lists.size());
    stmt.end_line = token_.at.line;
    if (Expect(Tok::Until, "until")) {
      stmt.value = ParseExpression();
    }
    return Finished(&stmt);
  }

  int ParseIf() {
    Stmt stmt = Started(StmtKind::If);
    Next();
    stmt.value = ParseExpression();
    if (Expect(Tok::Then, "then")) {
      stmt.body = ParseStatement();
    }
    // The inner if sees the else first, so in "if a then if b then x := 1 else x := 2" the else
    // belongs to "if b".
    if (token_.kind == Tok::Else && !Failed()) {
      Next();
      stmt.other = ParseStatement();
    }
    return Finished(&stmt);
  }

  int ParseWrite() {
    Stmt stmt = Started(StmtKind::Write);
    // Must be read before Next replaces the token.
    stmt.newline = token_.kind == Tok::Writeln;
    Next();
    std::vector<Arg> args;
    // Without brackets, and with empty ones, args stays empty and the statement gets an empty
    // range.
    if (token_.kind == Tok::LParen) {
      Next();
      while (token_.kind != Tok::RParen && !Failed()) {
        // The comma is asked for from the second argument on. In "write(1,)" it is taken, and
        // ParseExpression then fails at the bracket.
        if (!args.empty() && !Expect(Tok::Comma, "«,» или «)»")) {
          break;
        }
        Arg arg;
        arg.at = token_.at;
        if (token_.kind == Tok::String) {
          arg.text = static_cast<int>(tree_.texts.size());
          tree_.texts.push_back(scanner_.StringValue(token_));
          Next();
          // Catches an operator after a string, such as 'a' + 'b'. The end of the text is let
          // through, so that the Expect after the loop reports the unclosed bracket.
          if (token_.kind != Tok::Colon && token_.kind != Tok::Comma &&
              token_.kind != Tok::RParen && token_.kind != Tok::End && !Failed()) {
            Fail("со строкой ничего нельзя вычислить: строки можно только печатать, " + Found());
          }
        } else {
          arg.value = ParseExpression();
        }
        if (token_.kind == Tok::Colon && !Failed()) {
          Next();
          // Fails here first, because ParseFactor would give its general message about strings;
          // the ParseExpression below then returns kNone.
          if (token_.kind == Tok::String) {
            Fail("ширина поля — число, а здесь строка");
          }
          arg.width = ParseExpression();
        }
        args.push_back(arg);
      }
      Expect(Tok::RParen, "«)»");
    }
    stmt.list_begin = static_cast<int>(tree_.args.size());
    tree_.args.insert(tree_.args.end(), args.begin(), args.end());
    stmt.list_end = static_cast<int>(tree_.args.size());
    return Finished(&stmt);
  }

  // Expressions ----------------------------------------------------------------------------

  int ParseVariable() {
    Expr expr;
    expr.kind = ExprKind::Name;
    expr.at = token_.at;
    expr.name = AddName();
    Next();
    // An index counts as a level of brackets, which bounds A[A[A[...]]] too.
    if (token_.kind == Tok::LBracket && Enter(&brackets_)) {
      expr.kind = ExprKind::Element;
      Next();
      expr.a = ParseExpression();
      if (token_.kind == Tok::Comma && !Failed()) {
        Next();
        expr.b = ParseExpression();
      }
      // The place of the closing bracket, so it must be noted before Expect takes the token.
      expr.end = token_.at;
      Expect(Tok::RBracket, "«]»");
      if (token_.kind == Tok::LBracket && !Failed()) {
        if (expr.b != kNone) {
          Fail("у массива не больше двух индексов");
          return AddExpr(expr);
        }
        // A[i][j] gives the same a and b as A[i, j]; the flag is what keeps the two spellings
        // apart.
        expr.split_index = true;
        Next();
        expr.b = ParseExpression();
        expr.end = token_.at;
        Expect(Tok::RBracket, "«]»");
        if (token_.kind == Tok::LBracket && !Failed()) {
          Fail("у массива не больше двух индексов");
        }
      }
      --brackets_;
    }
    return AddExpr(expr);
  }

  // Writes op only when it answers true, so the caller's value survives any other token.
  static bool Relation(Tok kind, Op* op) {
    switch (kind) {
      case Tok::Eq:
        *op = Op::Eq;
        return true;
      case Tok::Ne:
        *op = Op::Ne;
        return true;
      case Tok::Lt:
        *op = Op::Lt;
        return true;
      case Tok::Le:
        *op = Op::Le;
        return true;
      case Tok::Gt:
        *op = Op::Gt;
        return true;
      case Tok::Ge:
        *op = Op::Ge;
        return true;
      default:
        return false;
    }
  }

  // Takes at most one comparison, the loosest operator of the grammar. The Compare node is placed
  // at its left operand, not at the sign.
  int ParseExpression() {
    const Position at = token_.at;
    int made = ParseSimple();
    Op op = Op::Eq;
    if (!Failed() && Relation(token_.kind, &op)) {
      Expr compare;
      compare.kind = ExprKind::Compare;
      compare.op = op;
      compare.at = at;
      compare.a = made;
      Next();
      compare.b = ParseSimple();
      made = AddExpr(compare);
      if (!Failed() && Relation(token_.kind, &op)) {
        // a > 0 and b > 0 reads as a > (0 and b) > 0: the and is the mistake.
        if (compare.b != kNone &&
            tree_.exprs[static_cast<std::size_t>(compare.b)].kind == ExprKind::Chain) {
          const Expr& right = tree_.exprs[static_cast<std::size_t>(compare.b)];
          // Searches just the chain's own operators: an and inside brackets is a Paren node and
          // does not count as the mistake.
          for (int i = right.parts_begin; i < right.parts_end; ++i) {
            const Part& part = tree_.parts[static_cast<std::size_t>(i)];
            if (part.op == Op::And || part.op == Op::Or) {
              const std::string word = part.op == Op::And ? "and" : "or";
              Fail(part.at, "«" + word +
                                "» соединяет условия, а здесь число: заключите сравнения в "
                                "скобки: (a > 0) " +
                                word + " (b > 0)");
              break;
            }
          }
        }
        // Runs after the loop's Fail as well, where it has no effect because the first message is
        // kept. It therefore shows for chains like "a < b < c".
        Fail(
            "сравнения не пишут цепочкой: возьмите каждое в скобки и соедините через and, "
            "например (a < b) and (b < c)");
      }
    }
    return made;
  }

  // One procedure for both levels of operators: adding selects sums, otherwise products. The
  // operands form a flat list in reading order: "a - b - c" is a with the parts "- b" and "- c". A
  // long sum thus deepens neither the recursion nor the tree.
  int ParseChain(bool adding) {
    const Position at = token_.at;
    const int first = adding ? ParseTerm() : ParseFactor();
    // Local for the same reason as the statement lists: the operands append their own parts. In "a
    // * b + c * d" the products store parts 0 and 1, and the sum then stores part 2.
    std::vector<Part> parts;
    while (!Failed()) {
      Part part;
      part.at = token_.at;
      const Tok kind = token_.kind;
      if (adding ? kind == Tok::Plus : kind == Tok::Star) {
        part.op = adding ? Op::Add : Op::Mul;
      } else if (adding ? kind == Tok::Minus : kind == Tok::Div) {
        part.op = adding ? Op::Sub : Op::Div;
      } else if (adding ? kind == Tok::Or : kind == Tok::Mod) {
        part.op = adding ? Op::Or : Op::Mod;
      } else if (!adding && kind == Tok::And) {
        part.op = Op::And;
      } else if (!adding && kind == Tok::Slash) {
        Fail("«/» — деление с дробью: целые числа делят div, остаток даёт mod");
        break;
      } else {
        break;
      }
      Next();
      part.operand = adding ? ParseTerm() : ParseFactor();
      // Added even if the operand failed, in which case it may be kNone; code that walks the parts
      // must allow for that.
      parts.push_back(part);
    }
    // A lone operand is returned as it is, so a plain number gets no Chain around it at either
    // level.
    if (parts.empty()) {
      return first;
    }
    Expr chain;
    chain.kind = ExprKind::Chain;
    chain.at = at;
    chain.a = first;
    chain.parts_begin = static_cast<int>(tree_.parts.size());
    tree_.parts.insert(tree_.parts.end(), parts.begin(), parts.end());
    chain.parts_end = static_cast<int>(tree_.parts.size());
    return AddExpr(chain);
  }

  int ParseSimple() { return ParseChain(true); }
  int ParseTerm() { return ParseChain(false); }

  // Gives kNone when nothing could be built. A sign or a not applies to one factor, so "not a = b"
  // reads as "(not a) = b" and "-a mod b" as "(-a) mod b".
  int ParseFactor() {
    if (Failed()) {
      return kNone;
    }
    Expr expr;
    expr.at = token_.at;
    switch (token_.kind) {
      case Tok::Number:
        // Checked against the positive limit, since a minus is a node of its own and not part of
        // the number.
        if (!NumberFits(false)) {
          return kNone;
        }
        expr.kind = ExprKind::Number;
        expr.value = token_.number;
        Next();
        return AddExpr(expr);
      case Tok::Ident:
        return ParseVariable();
      case Tok::LParen:
        if (!Enter(&brackets_)) {
          return kNone;
        }
        Next();
        // Brackets stay in the tree as a node, which lets ParseExpression tell "(0 and b)" from a
        // bare chain.
        expr.kind = ExprKind::Paren;
        expr.a = ParseExpression();
        Expect(Tok::RParen, "«)»");
        --brackets_;
        return AddExpr(expr);
      case Tok::Not:
      case Tok::Minus:
      case Tok::Plus:
        if (!Enter(&brackets_)) {
          return kNone;
        }
        // The kind must be taken from the sign before Next moves on.
        expr.kind = token_.kind == Tok::Not     ? ExprKind::Not
                    : token_.kind == Tok::Minus ? ExprKind::Negate
                                                : ExprKind::Plus;
        Next();
        // The number alone is one above the limit, and ParseFactor would refuse it. It is accepted
        // only directly after the minus: "-(2147483648)" still fails.
        if (expr.kind == ExprKind::Negate && token_.kind == Tok::Number &&
            token_.number == 2147483648) {
          // -2147483648, the least integer, written as it is.
          Expr least;
          least.at = token_.at;
          least.value = token_.number;
          Next();
          expr.a = AddExpr(least);
        } else {
          expr.a = ParseFactor();
        }
        --brackets_;
        return AddExpr(expr);
      case Tok::String:
        Fail(
            "строки можно только печатать в write и writeln: строковых переменных и "
            "действий со строками в этом языке нет");
        return kNone;
      default:
        if (!FailLeftOut()) {
          Fail("ожидалось число, имя переменной или «(», " + Found());
        }
        return kNone;
    }
  }

  Scanner scanner_;
  // Owned by the caller and filled in place; it must outlive the parser.
  Tree& tree_;
  Token token_;
  int last_line_ = 0;
  int statements_ = 0;  // how deep the statement parsed stands in others
  int brackets_ = 0;    // how deep the expression parsed stands in brackets and signs
  // Set once, in Next or Fail, and never replaced.
  std::optional<Error> error_;
};

}  // namespace
}  // namespace detail

Reading Read(std::string_view text) {
  using namespace detail;
  Reading reading;
  // Removed before any counting, so that the mark takes up no column on the first line. A text
  // shorter than three bytes simply does not match.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);  // the mark some editors put first says only "UTF-8"
  }
  std::uint32_t stop = 0;
  std::optional<Error> error = CheckText(text, &stop);
  auto program = std::make_shared<Program>();
  // The parser reads up to the fault, so that an earlier error is still the first.
  Parser parser(text.substr(0, stop), error, &program->tree);
  std::optional<Error> parsed = parser.Parse();
  // The parser was given just the text before the fault CheckText found, so its error takes the
  // place of that one.
  if (parsed) {
    error = parsed;
  }
  // Runs even when the parser failed, on the part of the tree that was built.
  std::optional<Error> checked = Check(program->tree, &program->layout);
  if (checked && (!error || Before(checked->at, error->at))) {
    error = checked;
  }
  if (error) {
    // The reading goes back with a null program and an untouched layout, even if Check had already
    // filled part of the program's own.
    reading.error = std::move(error);
    return reading;
  }
  program->layout.lines = SplitLines(text);
  program->layout.task = parser.task();
  // Copied before the move below, which leaves program null; the program keeps a layout of its own
  // for the run.
  reading.layout = program->layout;
  reading.program = std::move(program);
  return reading;
}

}  // namespace lang
