// The steps of small programs, each written out as a line: kind, line, block, accesses,
// condition and output (see Describe in lang_test_support.h).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lang_test_support.h"
#include "language.h"

namespace lang {
namespace {

// Runs small programs through Read and lang::Run and compares what the run recorded with text
// written by hand. The rows of one table feed a parameterized test, which renders the whole trace
// with DescribeAll and compares it in one go, so a missing, extra or reordered step fails the row.
// Two further tests look at the trace directly: one walks the offsets that tie steps to the shared
// pools of accesses, output and condition text, the other checks how an overlong condition is cut.
// Each test asserts that reading produced a program before it dereferences it for the run.
struct StepsCase {
  // The views in a row point at string literals, which live as long as the program, so rows can be
  // copied freely; a view of a temporary std::string would dangle.
  std::string_view name;
  std::string_view text;
  // Ends with an "End 0 [0-0]" line when the run completes; a run that fails stops at the failing
  // step and has no such line.
  std::string_view steps;
};

// A for loop's entry compares the start value with the bound, and each later step compares the old
// value strictly before writing the new one. With "1 to 3", i=2 passes {i < 3} and becomes 3, then
// i=3 fails and nothing is written, so i never goes past the bound. A while ends on a false test,
// a repeat on a held one. Variables read before any assignment show 0.
const StepsCase kSteps[] = {
    {"ForLoopEntryStepsAndEnd",
     "var i, s: integer;\n"
     "begin\n"
     "  for i := 1 to 3 do\n"
     "    s := s + i;\n"
     "  writeln(s)\n"
     "end.\n",
     "LoopEntry 3 [3-4] i:=1 {1 <= 3} held\n"
     "Assign 4 [3-4] s=0 i=1 s:=1\n"
     "LoopStep 3 [3-4] i=1 i:=2 {i < 3} held\n"
     "Assign 4 [3-4] s=1 i=2 s:=3\n"
     "LoopStep 3 [3-4] i=2 i:=3 {i < 3} held\n"
     "Assign 4 [3-4] s=3 i=3 s:=6\n"
     "LoopStep 3 [3-4] i=3 {i < 3} ends\n"
     "Write 5 [0-0] s=6 '6'/\n"
     "End 0 [0-0]\n"},
    {"DowntoLoopReadsBoundsAtEntry",
     "var i, n: integer; A: array[1..3] of integer;\n"
     "begin\n"
     "  n := 2;\n"
     "  for i := n + 1 downto n do A[i] := i\n"
     "end.\n",
     "Assign 3 [0-0] n:=2\n"
     "LoopEntry 4 [4-4] n=2 n=2 i:=3 {3 >= 2} held\n"
     "Assign 4 [4-4] i=3 i=3 A[3]:=3\n"
     "LoopStep 4 [4-4] i=3 i:=2 {i > 2} held\n"
     "Assign 4 [4-4] i=2 i=2 A[2]:=2\n"
     "LoopStep 4 [4-4] i=2 {i > 2} ends\n"
     "End 0 [0-0]\n"},
    {"ForWithoutPassRunsNoBody",
     "var i, x: integer;\n"
     "begin\n"
     "  for i := 5 to 1 do\n"
     "    x := 1\n"
     "end.\n",
     "LoopEntry 3 [3-4] {5 <= 1} ends\n"
     "End 0 [0-0]\n"},
    {"WhileTestsAtItsLineAndEndsOnFalse",
     "var i: integer; A: array[0..3] of integer = (1, 2, 0, 5);\n"
     "begin\n"
     "  while A[i] > 0 do\n"
     "    i := i + 1\n"
     "end.\n",
     "Test 3 [3-4] i=0 A[0]=1 {A[0] > 0} held\n"
     "Assign 4 [3-4] i=0 i:=1\n"
     "Test 3 [3-4] i=1 A[1]=2 {A[1] > 0} held\n"
     "Assign 4 [3-4] i=1 i:=2\n"
     "Test 3 [3-4] i=2 A[2]=0 {A[2] > 0} ends\n"
     "End 0 [0-0]\n"},
    {"RepeatTestsAtUntilLineAndEndsOnTrue",
     "var i: integer;\n"
     "begin\n"
     "  repeat\n"
     "    i := i + 2\n"
     "  until\n"
     "    i >= 4\n"
     "end.\n",
     "Assign 4 [3-6] i=0 i:=2\n"
     "Test 5 [3-6] i=2 {i >= 4}\n"
     "Assign 4 [3-6] i=2 i:=4\n"
     "Test 5 [3-6] i=4 {i >= 4} held ends\n"
     "End 0 [0-0]\n"},
    {"IfCarriesTheEnclosingLoopsBlock",
     "var i, m: integer; A: array[1..3] of integer = (4, 9, 2);\n"
     "begin\n"
     "  for i := 1 to 2 do\n"
     "  begin\n"
     "    if A[i] > A[i + 1] then\n"
     "      m := A[i]\n"
     "    else\n"
     "      m := A[i + 1];\n"
     "  end\n"
     "end.\n",
     "LoopEntry 3 [3-9] i:=1 {1 <= 2} held\n"
     "If 5 [3-9] i=1 A[1]=4 i=1 A[2]=9 {A[1] > A[2]}\n"
     "Assign 8 [3-9] i=1 A[2]=9 m:=9\n"
     "LoopStep 3 [3-9] i=1 i:=2 {i < 2} held\n"
     "If 5 [3-9] i=2 A[2]=9 i=2 A[3]=2 {A[2] > A[3]} held\n"
     "Assign 6 [3-9] i=2 A[2]=9 m:=9\n"
     "LoopStep 3 [3-9] i=2 {i < 2} ends\n"
     "End 0 [0-0]\n"},
    {"InnerLoopBlockInsideOuter",
     "var i, j, s: integer;\n"
     "begin\n"
     "  for i := 1 to 2 do\n"
     "    for j := 1 to 1 do\n"
     "      s := i\n"
     "end.\n",
     "LoopEntry 3 [3-5] i:=1 {1 <= 2} held\n"
     "LoopEntry 4 [4-5] j:=1 {1 <= 1} held\n"
     "Assign 5 [4-5] i=1 s:=1\n"
     "LoopStep 4 [4-5] j=1 {j < 1} ends\n"
     "LoopStep 3 [3-5] i=1 i:=2 {i < 2} held\n"
     "LoopEntry 4 [4-5] j:=1 {1 <= 1} held\n"
     "Assign 5 [4-5] i=2 s:=2\n"
     "LoopStep 4 [4-5] j=1 {j < 1} ends\n"
     "LoopStep 3 [3-5] i=2 {i < 2} ends\n"
     "End 0 [0-0]\n"},
    {"ShortCircuitLeavesSkippedIndexInSourceForm",
     "var i: integer; A: array[0..1] of integer;\n"
     "begin\n"
     "  if (i > 0) and (A[i - 1] > 0) then ;\n"
     "  if (i = 0) or (A[i + 1] = 0) then ;\n"
     "  if not (A[i] <> 0) then\n"
     "end.\n",
     "If 3 [0-0] i=0 {(i > 0) and (A[i - 1] > 0)}\n"
     "If 4 [0-0] i=0 {(i = 0) or (A[i + 1] = 0)} held\n"
     "If 5 [0-0] i=0 A[0]=0 {not (A[0] <> 0)} held\n"
     "End 0 [0-0]\n"},
    {"ConditionTextSpelledAsDeclared",
     "var Sum: integer; Mas: array[1..2, 1..2] of integer;\n"
     "begin\n"
     "  if MAS[sum + 1][2] div 2 >= -SUM * 3 then\n"
     "end.\n",
     "If 3 [0-0] Sum=0 Mas[1,2]=0 Sum=0 {Mas[1][2] div 2 >= -Sum * 3} held\n"
     "End 0 [0-0]\n"},
    {"TwoDimensionalAccessReadsBothIndexes",
     "var i, j: integer; B: array[1..2, 1..2] of integer;\n"
     "begin\n"
     "  i := 2; j := 1;\n"
     "  B[i, j] := B[j, i] + 1\n"
     "end.\n",
     "Assign 3 [0-0] i:=2\n"
     "Assign 3 [0-0] j:=1\n"
     "Assign 4 [0-0] i=2 j=1 j=1 i=2 B[1,2]=0 B[2,1]:=1\n"
     "End 0 [0-0]\n"},
    {"WriteStepsCarryTheirTextAndRowEnd",
     "var x: integer;\n"
     "begin\n"
     "  write('x = ', x:2);\n"
     "  writeln;\n"
     "  writeln('done')\n"
     "end.\n",
     "Write 3 [0-0] x=0 'x =  0'\n"
     "Write 4 [0-0] ''/\n"
     "Write 5 [0-0] 'done'/\n"
     "End 0 [0-0]\n"},
    {"StatementOverSeveralLinesStepsAtItsFirst",
     "var x: integer;\n"
     "begin\n"
     "  x :=\n"
     "    1 +\n"
     "    2;\n"
     "  while\n"
     "    x < 0 do ;\n"
     "end.\n",
     "Assign 3 [0-0] x:=3\n"
     "Test 6 [6-7] x=3 {x < 0} ends\n"
     "End 0 [0-0]\n"},
    {"FailingStepIsTheLastWithAccessesUpToTheFault",
     "var i: integer; A: array[0..2] of integer;\n"
     "begin\n"
     "  i := 3;\n"
     "  write('a', i, A[i])\n"
     "end.\n",
     "Assign 3 [0-0] i:=3\n"
     "Write 4 [0-0] i=3 i=3 'a3'\n"},
    {"FailingLoopEntryHasNoWrite",
     "var i, n: integer;\n"
     "begin\n"
     "  n := 2147483647;\n"
     "  for i := n to n + 1 do\n"
     "end.\n",
     "Assign 3 [0-0] n:=2147483647\n"
     "LoopEntry 4 [4-4] n=2147483647 n=2147483647\n"},
};

// Has no state; it only binds TEST_P to the row type. The leading :: picks gtest's namespace,
// since plain testing:: in here names the helpers of lang.
class StepsTest : public ::testing::TestWithParam<StepsCase> {};

TEST_P(StepsTest, AreTheStepsItMakes) {
  const StepsCase& row = GetParam();
  const Reading reading = Read(row.text);
  // The streamed message is evaluated only on failure, so error is dereferenced only when there is
  // no program.
  ASSERT_TRUE(reading.program) << reading.error->message;
  // Qualified because the test class inherits a member called Run from gtest's Test, which an
  // unqualified call would find first.
  const Trace trace = lang::Run(*reading.program);
  EXPECT_EQ(testing::DescribeAll(reading, trace), row.steps);
}

// A new row in kSteps becomes a test without further registration. gtest needs the names generated
// for the rows to be unique.
INSTANTIATE_TEST_SUITE_P(Programs, StepsTest, ::testing::ValuesIn(kSteps), testing::RowName());

// The pools' ranges follow one another: each step's begin is where the one before ended, but
// for the line break of a writeln.
TEST(StepRangesTest, FollowOneAnotherInThePools) {
  // Mixes a write without a line break, a bare writeln and a writeln with text, along with steps
  // that have conditions and steps that have none.
  const Reading reading = Read(
      "var i: integer;\nbegin\n  for i := 1 to 3 do\n  begin\n    write(i);\n    writeln\n  end;\n"
      "  if i > 2 then writeln('big')\nend.\n");
  ASSERT_TRUE(reading.program);
  const Trace trace = lang::Run(*reading.program);
  // Where the previous step's ranges ended; starting from 0 also requires the first step to begin
  // at the start of each pool.
  std::uint32_t accesses = 0, output = 0, conditions = 0;
  for (const Step& step : trace.steps) {
    EXPECT_EQ(step.access_begin, accesses);
    EXPECT_EQ(step.output_begin, output);
    EXPECT_EQ(step.condition_begin, conditions);
    EXPECT_LE(step.access_begin, step.access_end);
    accesses = step.access_end;
    // The line break is in the output pool but outside the step's range. On the first pass
    // write(i) covers [0,1), writeln covers the empty [1,1) with newline set, and the next step
    // begins at 2.
    output = step.output_end + (step.newline ? 1 : 0);
    conditions = step.condition_end;
  }
  // The last ends must equal the pool sizes, so nothing is left over that belongs to no step.
  EXPECT_EQ(accesses, trace.accesses.size());
  EXPECT_EQ(output, trace.output.size());
  EXPECT_EQ(conditions, trace.conditions.size());
  // "big" appears because i keeps 3 after the loop.
  EXPECT_EQ(trace.output, "1\n2\n3\nbig\n");
}

TEST(ConditionTextTest, LongConditionIsCutWithEllipsis) {
  // Builds a condition of 1205 characters: "x", 300 times " + x", then " > 0". It must stay longer
  // than kMaxCondition for the cut to happen.
  std::string text = "var x: integer;\nbegin\n  if x";
  for (int i = 0; i < 300; ++i) {
    text += " + x";
  }
  text += " > 0 then\nend.";
  const Reading reading = Read(text);
  ASSERT_TRUE(reading.program) << reading.error->message;
  const Trace trace = lang::Run(*reading.program);
  // The if is the program's only statement, so its step is the first.
  const std::string_view condition = trace.ConditionOf(trace.steps[0]);
  // Sizes are in bytes: the limit covers the kept text alone, and the ellipsis, three bytes in
  // UTF-8, comes on top.
  EXPECT_EQ(condition.size(),
            static_cast<std::size_t>(kMaxCondition) + std::string_view("…").size());
  EXPECT_EQ(condition.substr(0, 8), "x + x + ");
  EXPECT_EQ(condition.substr(condition.size() - 3), "…");
}

}  // namespace
}  // namespace lang
