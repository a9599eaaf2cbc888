#pragma once

// The learner's own program: the school Pascal of array tasks, read, checked and run as Free
// Pascal runs it (fpc -Mdelphi -Cr -Co). Three stages, each a plain function of the one
// before it:
//   Read   the text into a checked program: the scanner, a recursive-descent parser with the
//          grammar at its top (reader.cpp), and the checks of every name and type before
//          anything runs (checks.cpp); the first error stops it, as a positioned message;
//   Run    the checked program into a Trace: every visible step it makes, in order, with
//          what it read, wrote and printed, up to a run-time error or the step limit
//          (tracer.cpp).
// Nothing here knows of a window, a browser or the demonstration's scenes; demo/ turns a
// Trace into the steps it shows. Every message the learner reads is Russian and names its
// line and column.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lang {

// The limits of a program, each refused with a message that names it.
inline constexpr int kMaxChars = 20000;  // characters (code points) of the text
inline constexpr int kMaxLines = 300;
inline constexpr int kMaxScalars = 16;
inline constexpr int kMaxArrays = 4;
inline constexpr int kMaxElements = 100;  // of a one-dimensional array
inline constexpr int kMaxSide = 10;       // rows and columns of a two-dimensional array
inline constexpr int kMaxDepth = 64;      // nesting of statements and of expressions
inline constexpr int kMaxSteps = 10000;   // a run that makes more is stopped there
// A run that goes on past any of these is stopped there too, as it is at kMaxSteps: a program
// can print, read or compute without end inside few steps.
inline constexpr int kMaxOutput = 1 << 18;    // bytes printed
inline constexpr int kMaxAccesses = 1 << 18;  // cells read and written, over all the steps
inline constexpr int kMaxWork = 1 << 24;      // operations of evaluating expressions
inline constexpr int kMaxCondition = 200;     // bytes of a condition's text; the rest is "…"

// Where something stands in the text: 1-based line, and column counted in characters
// (code points, a tab as one), as an editor's caret counts them.
struct Position {
  int line = 0;
  int column = 0;
  friend bool operator==(const Position&, const Position&) = default;
};

// The first error of a text: where, and the whole message, which begins with the place:
// "Строка 5, позиция 14: ожидалось «:=», найдено «=»".
struct Error {
  Position at;
  std::string message;
};

// A variable as declared, in the order the memory shows them: the scalars in the order of
// their declarations, then the arrays in theirs.
struct Variable {
  std::string name;    // as the declaration spells it
  int dimensions = 0;  // 0 for an integer, 1 or 2 for an array
  std::int32_t low[2] = {0, 0};
  std::int32_t high[2] = {0, 0};
  int first_cell = 0;  // its cell, or its first element's; elements follow row by row
  int cell_count = 1;
};

// One memory cell: a scalar, or one element of an array.
struct Cell {
  std::string name;                   // "s", "A[3]", "B[2,3]"
  int variable = 0;                   // index into Layout::variables
  std::optional<std::int32_t> start;  // the declared starting value, known from the start
};

// What the demonstration shows of a program before it runs.
struct Layout {
  // The text, line by line, without line breaks; a break at the very end opens no line.
  std::vector<std::string> lines;
  std::vector<Variable> variables;
  std::vector<Cell> cells;  // the scalars, then each array's elements row by row
  // A comment on the first line that begins with "Задание", without its brackets and the
  // blanks around it; empty where there is none.
  std::string task;
};

enum class StepKind {
  Assign,     // v := e
  Write,      // write(...) or writeln(...)
  LoopEntry,  // for: the counter gets its start value, or the loop runs no pass
  LoopStep,   // for, after a pass: the counter compared with its end, and counted on
  Test,       // the condition of a while, or of an until
  If,         // the condition of an if
  End,        // end.: the run is over
};

// One cell a step used, in the order it used them: its value after the step (a read gives
// the value read).
struct Access {
  int cell = 0;
  std::int32_t value = 0;
  bool written = false;
};

struct Step {
  StepKind kind = StepKind::End;
  int line = 0;  // the statement's first line; 0 for End
  // The innermost loop running at this step, from its head to its last line; 0 and 0
  // outside loops.
  int block_first = 0;
  int block_last = 0;
  // Ranges of the trace's pools: the cells it read and wrote, the text it printed (without
  // a writeln's line break, which follows it in Trace::output), and for a test, a loop entry
  // and a loop step the condition as it was decided, with the indexes it took
  // ("A[3] > A[4]", "i < 10").
  std::uint32_t access_begin = 0, access_end = 0;        // Trace::accesses
  std::uint32_t output_begin = 0, output_end = 0;        // Trace::output
  std::uint32_t condition_begin = 0, condition_end = 0;  // Trace::conditions
  bool newline = false;                                  // writeln: the row ends after the text
  bool held = false;       // the condition held (a loop entry or step: another pass follows)
  bool loop_ends = false;  // the step ends its loop, or a loop entry runs no pass
};

enum class Ending {
  Complete,      // the last step is End
  RuntimeError,  // the last step is the one that failed; message says why
  StepLimit,     // kMaxSteps steps were made and the run did not end (or another limit)
};

struct Trace {
  std::vector<Step> steps;
  std::vector<Access> accesses;
  std::string output;  // all the program printed, line breaks included, as fpc's prints it
  std::string conditions;
  Ending ending = Ending::Complete;
  // For a run-time error: "Ошибка в строке 6: индекс 10 вне границ массива A[0..9]"; for
  // the step limit, the message that says the run was stopped.
  std::string message;
  int exit_code = 0;  // what the program compiled by fpc exits with: 0, 200, 201 or 215
  // Every cell's value when the run ended, as fpc's would hold them (0 for one never
  // written).
  std::vector<std::int32_t> final_values;

  std::string_view OutputOf(const Step& step) const;
  std::string_view ConditionOf(const Step& step) const;
};

class Program;  // a checked program; only Run looks inside

struct Reading {
  std::shared_ptr<const Program> program;  // null where the text has an error
  std::optional<Error> error;
  Layout layout;  // complete only where there is no error
};

// Reads and checks the text (UTF-8); any text gives a Reading, never a crash or a hang.
Reading Read(std::string_view text);

// Runs a checked program to its end, its first run-time error or max_steps steps.
Trace Run(const Program& program, int max_steps = kMaxSteps);

}  // namespace lang
