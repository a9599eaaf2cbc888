// Runs of whole programs: what they print, how they end and with which exit code, each as
// the program compiled by fpc -Mdelphi -Cr -Co prints and ends.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lang_test_support.h"
#include "language.h"

namespace lang {
namespace {

using testing::Around;
using ::testing::HasSubstr;

// Reads whole programs, runs them and compares the resulting trace: output, ending, exit code,
// message, steps and final cell values. Most programs are rows of kRuns, which a single
// parameterized test reads, runs and checks in the same way. The tests after it look at what a
// table row cannot express, such as a step limit of their own, the exact number of steps, or the
// values left in chosen cells. Those cells are picked by index, so these tests depend on the
// layout's order, scalars before arrays.
struct RunCase {
  std::string_view name;
  // Owns its characters, because Around and Whole return temporaries that a view would outlive.
  // The views in the other fields point at string literals.
  std::string text;  // statements, run around the usual variables, or a whole program
  std::string_view output;
  // The defaults describe a run that completes with exit code 0, so a row for a successful program
  // can stop after its output.
  Ending ending = Ending::Complete;
  int exit_code = 0;
  std::string_view message = "";  // a part of it
};

// Marks a row whose text already has its own declarations and begin, so that it stands apart from
// the rows wrapped by Around.
std::string Whole(std::string_view text) {
  return std::string(text);
}

const RunCase kRuns[] = {
    // Arithmetic in 64 bits, stored in 32.
    {"ProductWiderThan32BitsIsPrinted", Around("x := 100000; writeln(x * x);"), "10000000000\n"},
    {"ProductWiderThan32BitsDividedBackFits",
     Around("x := 100000; x := x * x div 100000; writeln(x);"), "100000\n"},
    {"SumPastIntegerIsPrintedWhole", Around("x := 2147483647; writeln(x + x);"), "4294967294\n"},
    {"DivTruncatesTowardZeroModTakesDividendSign",
     Around("writeln(-7 div 2, ' ', -7 mod 2, ' ', 7 mod -2, ' ', 7 div -2);"), "-3 -1 1 -3\n"},
    {"LeastIntegerDividedByMinusOneIsWide",
     Around("x := -2147483648; y := -1; writeln(x div y, ' ', -x);"), "2147483648 2147483648\n"},
    {"LeastIntegerWrittenAsDifference", Around("x := -2147483647 - 1; writeln(x);"),
     "-2147483648\n"},
    {"ConstantFoldedBackIntoRange", Around("x := 2147483647 + 1 - 1; writeln(x);"), "2147483647\n"},
    {"ConstantPastIntegerPrintedByWrite", Around("writeln(2147483647 + 1);"), "2147483648\n"},
    {"UnaryMinusAfterOperatorAndTwice", Around("x := 2 * -3; writeln(x, - - 3, -(-3));"), "-633\n"},
    {"VariableNeverWrittenReadsZero", Around("writeln(x, A[3], B[2, 2]);"), "000\n"},
    {"SecondIndexInItsOwnBrackets", Around("B[1][2] := 5; writeln(B[1, 2], B[1][2]);"), "55\n"},
    {"NamesIgnoreCase", Around("X := 4; a[1] := x; writeln(A[1], x);"), "44\n"},

    // For loops.
    {"ForWithoutPassKeepsCounter", Around("i := 7; for i := 5 to 3 do x := 1; writeln(i, x);"),
     "70\n"},
    {"ForLeavesCounterAtEnd", Around("for i := 1 to 3 do x := x + i; writeln(i, ' ', x);"),
     "3 6\n"},
    {"DowntoLeavesCounterAtEnd", Around("for i := 3 downto 1 do write(i); writeln(i);"), "3211\n"},
    {"ForEndIsEvaluatedOnce", Around("n := 3; for i := 1 to n do n := n + 1; writeln(n);"), "6\n"},
    {"ForUpToLargestInteger",
     Around("x := 2147483647; for i := x - 2 to x do write(i, ' '); writeln(i);"),
     "2147483645 2147483646 2147483647 2147483647\n"},
    {"ForDownToLeastInteger",
     Around("x := -2147483647; for i := x + 1 downto x - 1 do write(i, ' ');"),
     "-2147483646 -2147483647 -2147483648 "},
    {"ForStartPastIntegerFailsAtEntry", Around("x := 2147483647; for i := x + 1 to x do write(i);"),
     "", Ending::RuntimeError, 201, "значение 2147483648 не помещается в integer"},
    {"ForEndPastIntegerFailsAtEntry", Around("x := 2147483647; for i := x to x + 1 do write(i);"),
     "", Ending::RuntimeError, 201, "значение 2147483648"},
    {"ForStartCheckedBeforeEndIsEvaluated", Around("for i := x + 2147483647 + 1 to 5 div y do ;"),
     "", Ending::RuntimeError, 201, "Ошибка в строке 3"},

    // While, repeat, if, and the short way through and, or.
    {"WhileRunsWhileConditionHolds", Around("while x < 3 do x := x + 1; writeln(x);"), "3\n"},
    {"RepeatRunsOnceAtLeast", Around("repeat x := x + 1 until x > 0; writeln(x);"), "1\n"},
    {"ElseTakenWhenConditionFails", Around("if x > 0 then writeln('yes') else writeln('no');"),
     "no\n"},
    {"AndSkipsRightSideOnceLeftFails",
     Around("if (x <> 0) and (5 div x > 1) then writeln('a') else writeln('b');"), "b\n"},
    {"OrSkipsRightSideOnceLeftHolds",
     Around("if (x = 0) or (5 div x > 1) then writeln('a') else writeln('b');"), "a\n"},
    {"NotAndParenthesesCombine",
     Around("if not ((x > 0) or (y > 0)) and (x = y) then writeln('both zero');"), "both zero\n"},

    // Write and its widths, as fpc pads them.
    {"WidthsPadOnTheLeft", Around("write(5:3, 'ab':5, 'abc':1, 12345:2, 7:-3, 'x':-2, 0:0, '|');"),
     "  5   ababc123457x0|"},
    {"WidthOfCyrillicCountsBytes", Around("write('й':3, 'ab':3);"), " й ab"},
    {"WidthIsAnExpression", Around("x := 3; write(7:x + 1, -5:x);"), "   7 -5"},
    {"BareWriteAndEmptyParenthesesPrintNothing", Around("write(); write; writeln; writeln();"),
     "\n\n"},
    {"DoubledApostropheIsOne", Around("writeln('it''s', '''');"), "it's'\n"},
    {"EmptyStringPrintsNothing", Around("write('', '':2, 1);"), "  1"},

    // Starting values and the text after end.
    {"StartingValuesAreThereFromTheStart",
     Whole("var a: integer = -5; b: integer = +3; C: array[1..3] of integer = (-1, +2, 3);\n"
           "D: array[1..2, 0..1] of integer = ((1, 2), (3, 4));\n"
           "begin writeln(a, b, C[1], C[2], C[3], D[2, 0], D[1, 1]) end.\n"),
     "-53-12332\n"},
    {"TextAfterEndIsNotRead", Whole("begin writeln(1) end. ( { ' whatever"), "1\n"},
    {"ProgramHeaderWithFiles", Whole("program p(input, output);\nbegin writeln(2) end."), "2\n"},
    {"EmptyProgram", Whole("begin end."), ""},

    // Run-time errors: what was printed before stays printed.
    {"OverflowInWriteAfterFirstArguments",
     Around("x := 2147483647; write('a', x, x * x * x * x, 'b');"), "a2147483647",
     Ending::RuntimeError, 215, "Ошибка в строке 3: переполнение при вычислении"},
    {"StoringPastIntegerIsRangeError", Around("x := 2147483647;\nx := x + 1;"), "",
     Ending::RuntimeError, 201, "Ошибка в строке 4: значение 2147483648 не помещается в integer"},
    {"StoringBelowIntegerIsRangeError", Around("x := -2147483647; x := x - 2;"), "",
     Ending::RuntimeError, 201, "значение -2147483649 не помещается в integer"},
    {"IndexPastEndIsRangeError", Around("x := 10; write('a', A[x - 1], A[x]);"), "a0",
     Ending::RuntimeError, 201, "Ошибка в строке 3: индекс 10 вне границ массива A[0..9]"},
    {"IndexBelowStartIsRangeError", Around("x := -1; A[x] := 1;"), "", Ending::RuntimeError, 201,
     "индекс -1 вне границ массива A[0..9]"},
    {"TwoDimensionalIndexError", Around("i := 2; j := 4; B[i, j] := 1;"), "", Ending::RuntimeError,
     201, "индекс 4 вне границ массива B[1..3, 1..3]"},
    {"FirstIndexCheckedBeforeSecondIsEvaluated", Around("B[x, 5 div y] := 1;"), "",
     Ending::RuntimeError, 201, "индекс 0 вне границ массива B[1..3, 1..3]"},
    // Of two faults in one statement, the one fpc meets first: it works out the heavier
    // operand first.
    {"DivisionHeavierThanElementBeforeIt", Around("writeln(A[x - 1] + 5 div y);"), "",
     Ending::RuntimeError, 200},
    {"DivisionHeavierThanElementAfterIt", Around("writeln(5 div y + A[x - 1]);"), "",
     Ending::RuntimeError, 200},
    {"DivisionHeavierThanElementCompared", Around("if A[x - 1] < 5 div y then ;"), "",
     Ending::RuntimeError, 200},
    {"ValueHeavierThanTargetGoesFirst", Around("A[x - 1] := 5 div y;"), "", Ending::RuntimeError,
     200},
    {"TargetHeavierThanValueGoesFirst", Around("A[5 div y] := A[x - 1];"), "", Ending::RuntimeError,
     200},
    {"ElementTargetBeforeLightValue", Around("A[x - 1] := y;"), "", Ending::RuntimeError, 201,
     "индекс -1"},
    {"WidthHeavierThanValueGoesFirst", Around("write(A[x - 1] : 5 div y);"), "",
     Ending::RuntimeError, 200},
    {"ValueHeavierThanWidthGoesFirst", Around("write(5 div y : A[x - 1]);"), "",
     Ending::RuntimeError, 200},
    {"DivByZero", Around("write('a', 5 div y);"), "a", Ending::RuntimeError, 200,
     "Ошибка в строке 3: деление на ноль"},
    {"ModByZero", Around("write('a', 5 mod y);"), "a", Ending::RuntimeError, 200,
     "деление на ноль"},
    {"DivisionOfLeastInt64ByMinusOneFaultsAsZero",
     Around("x := -2147483648; y := -1; writeln(-(x * x) * 2 div y);"), "", Ending::RuntimeError,
     200},
    {"NegatingLeastInt64Overflows", Around("x := -2147483648; writeln(-(-(x * x) * 2));"), "",
     Ending::RuntimeError, 215, "переполнение"},
    {"WidthPastIntegerIsRangeError", Around("x := 2147483647; write('a', 1:x + 1);"), "a",
     Ending::RuntimeError, 201},
    {"WidthBelowIntegerIsRangeError", Around("x := 2147483647; write('a', 1:-x - 2);"), "a",
     Ending::RuntimeError, 201},
    {"WritelnThatFailsEndsNoRow", Around("writeln('a', 1 div x);"), "a", Ending::RuntimeError, 200},
    {"ErrorNamesLineOfFailingExpression", Around("x := 1;\nif x > 0 then\n  x := 7 div y;"), "",
     Ending::RuntimeError, 200, "Ошибка в строке 5: деление на ноль"},

    // Runs that do not end are stopped.
    {"EndlessLoopStoppedAtStepLimit", Around("while 1 = 1 do x := x + 1;"), "", Ending::StepLimit,
     0, "Программа остановлена после 10000 шагов: похоже, она не заканчивается."},
    {"EndlessPrintingStoppedByOutputLimit", Around("while 1 = 1 do write('x':100000);"), "",
     Ending::StepLimit, 0, "байт вывода"},
    {"HugeWidthStoppedByOutputLimit", Around("x := 2147483647; write('ab':x);"), "",
     Ending::StepLimit, 0, "байт вывода"},
};

class RunTest : public ::testing::TestWithParam<RunCase> {};

// Takes one row through Read and Run. The comparisons after the run are mostly EXPECT, so one
// failing row reports its output, ending, code and message together.
TEST_P(RunTest, PrintsAndEndsAsFreePascal) {
  const RunCase& row = GetParam();
  const Reading reading = Read(row.text);
  ASSERT_TRUE(reading.program) << reading.error->message;
  // Qualified because the test body is a member of a class derived from ::testing::Test, which has
  // a Run of its own that an unqualified call would find first.
  const Trace trace = lang::Run(*reading.program);
  // For a stopped run the output is left unchecked, so the output given in a StepLimit row has no
  // effect; the ending and the message carry the check.
  if (row.ending != Ending::StepLimit) {
    EXPECT_EQ(trace.output, row.output);
  }
  EXPECT_EQ(trace.ending, row.ending) << trace.message;
  EXPECT_EQ(trace.exit_code, row.exit_code);
  EXPECT_THAT(trace.message, HasSubstr(std::string(row.message)));
  // Final values come one to a cell however the run ended, so they can be indexed like the
  // layout's cells.
  EXPECT_EQ(trace.final_values.size(), reading.layout.cells.size());
  // A run that fails in its very first statement must still record a step. The assertion also
  // keeps back() below from being called on an empty vector.
  ASSERT_FALSE(trace.steps.empty());
  // Checks both directions: a completed run closes with an End step, and a failed or stopped run
  // must not have one last.
  EXPECT_EQ(trace.steps.back().kind == StepKind::End, row.ending == Ending::Complete);
}

// Here testing::RowName is found in lang::testing, while the leading colons in ::testing select
// GoogleTest's namespace.
INSTANTIATE_TEST_SUITE_P(Programs, RunTest, ::testing::ValuesIn(kRuns), testing::RowName());

// The steps a run makes before it is stopped, and where.
TEST(StepLimitTest, StopsAfterExactlyTheStepsAllowed) {
  const Reading reading = Read(Around("while 1 = 1 do x := x + 1;"));
  ASSERT_TRUE(reading.program);
  // The second argument replaces the default limit on steps, and the message below must name this
  // number instead of 10000.
  const Trace trace = lang::Run(*reading.program, 25);
  EXPECT_EQ(trace.ending, Ending::StepLimit);
  // Stopping adds no closing step, so the trace holds exactly the 25 that were allowed.
  EXPECT_EQ(trace.steps.size(), 25u);
  EXPECT_EQ(trace.message, "Программа остановлена после 25 шагов: похоже, она не заканчивается.");
  EXPECT_EQ(trace.final_values[0], 12);  // x: 13 tests and 12 assignments
}

// The boundary case: three assignments use up the limit of 3, and the program still counts as
// complete. The End step is recorded beyond the limit, which makes four steps in all.
TEST(StepLimitTest, RunOfExactlyTheStepsAllowedCompletes) {
  const Reading reading = Read(Around("x := 1; x := 2; x := 3;"));
  ASSERT_TRUE(reading.program);
  const Trace trace = lang::Run(*reading.program, 3);
  EXPECT_EQ(trace.ending, Ending::Complete);
  ASSERT_EQ(trace.steps.size(), 4u);
  EXPECT_EQ(trace.steps.back().kind, StepKind::End);
  // End belongs to no source line; line numbers start at 1, so 0 cannot be mistaken for one.
  EXPECT_EQ(trace.steps.back().line, 0);
}

// A pass of this loop makes two steps, a test and an assignment, but 4000 additions. Counting
// steps alone would let 10000 steps do about 20 million additions, so the work inside expressions
// has to be limited too. As x stays 0, the sum cannot overflow and end the run in another way.
TEST(StepLimitTest, LongExpressionsInLoopStoppedByTheWorkLimit) {
  std::string sum = "x";
  for (int i = 0; i < 4000; ++i) {
    sum += " + x";
  }
  const Reading reading = Read(Around("while 1 = 1 do y := " + sum + ";"));
  ASSERT_TRUE(reading.program) << reading.error->message;
  const Trace trace = lang::Run(*reading.program);
  EXPECT_EQ(trace.ending, Ending::StepLimit);
  // Fewer steps than the default limit shows that something other than the step count stopped the
  // run, although the ending is the same StepLimit.
  EXPECT_LT(trace.steps.size(), static_cast<std::size_t>(kMaxSteps));
}

TEST(FinalValuesTest, HeldAfterCompleteRun) {
  const Reading reading = Read(
      "var s: integer = 4; A: array[1..3] of integer = (7, 8, 9);\n"
      "begin A[2] := s; s := 0 end.");
  ASSERT_TRUE(reading.program);
  const Trace trace = lang::Run(*reading.program);
  // The scalar s has cell 0 and A the three after it. A[2] received 4 before s was cleared, and
  // its neighbours keep their starting values 7 and 9.
  EXPECT_EQ(trace.final_values, (std::vector<std::int32_t>{0, 7, 4, 9}));
}

TEST(FinalValuesTest, HeldAfterRunTimeError) {
  // The variable i is never written and reads 0, so the third statement fails and x := 1 is not
  // reached. The value 5 in x shows that the run stopped there.
  const Reading reading = Read(Around("x := 5; A[2] := 3; y := x div i; x := 1;"));
  ASSERT_TRUE(reading.program);
  const Trace trace = lang::Run(*reading.program);
  ASSERT_EQ(trace.ending, Ending::RuntimeError);
  EXPECT_EQ(trace.final_values[0], 5);
  // The five scalars x, y, i, j and n come first, so A[0] is cell 5 and A[2] is cell 5 + 2.
  EXPECT_EQ(trace.final_values[5 + 2], 3);
}

// The range check has to come before the write: 2147483648 does not fit, and the cell must keep
// 2147483647, not a wrapped or cut value.
TEST(FinalValuesTest, FailedStoreLeavesCellAsItWas) {
  const Reading reading = Read(Around("x := 2147483647; x := x + 1;"));
  ASSERT_TRUE(reading.program);
  const Trace trace = lang::Run(*reading.program);
  EXPECT_EQ(trace.final_values[0], 2147483647);
}

}  // namespace
}  // namespace lang
