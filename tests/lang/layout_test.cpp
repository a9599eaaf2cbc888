// What the demonstration shows before a run: the lines, the variables in the memory's order,
// their cells with their starting values, and the task.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "language.h"

namespace lang {
namespace {

using ::testing::ElementsAre;

// Reads small programs with Read and compares the layout that comes back with expected values;
// nothing is run here. Tests of the variables' order and starting values spell out their program
// in the test body, while line splitting and the task comment are driven by tables of text and
// expected result. CellNames reduces the cells to their names, so that one matcher checks the
// spelling and the order together. The tests first assert that reading gave what they go on to
// inspect, a program or an error, because they dereference it or rely on its layout afterwards.
std::vector<std::string> CellNames(const Layout& layout) {
  std::vector<std::string> names;
  for (const Cell& cell : layout.cells) {
    names.push_back(cell.name);
  }
  return names;
}

// The declarations mix arrays and scalars on purpose: A comes before s and k, and t comes last,
// yet the three scalars must take the first places.
TEST(LayoutTest, ScalarsFirstThenArraysEachInDeclarationOrder) {
  const Reading reading = Read(
      "var A: array[1..2] of integer;\n  s, k: integer;\n  B: array[0..1, 2..3] of integer;\n"
      "  t: integer;\nbegin end.");
  ASSERT_TRUE(reading.program) << reading.error->message;
  const Layout& layout = reading.layout;
  ASSERT_EQ(layout.variables.size(), 5u);
  EXPECT_EQ(layout.variables[0].name, "s");
  EXPECT_EQ(layout.variables[1].name, "k");
  EXPECT_EQ(layout.variables[2].name, "t");
  EXPECT_EQ(layout.variables[3].name, "A");
  EXPECT_EQ(layout.variables[4].name, "B");
  // Within B the last index moves fastest: B[0,2], B[0,3], then B[1,2].
  EXPECT_THAT(CellNames(layout),
              ElementsAre("s", "k", "t", "A[1]", "A[2]", "B[0,2]", "B[0,3]", "B[1,2]", "B[1,3]"));
  const Variable& b = layout.variables[4];
  EXPECT_EQ(b.dimensions, 2);
  EXPECT_EQ(b.low[0], 0);
  EXPECT_EQ(b.high[0], 1);
  EXPECT_EQ(b.low[1], 2);
  EXPECT_EQ(b.high[1], 3);
  // The scalars s, k and t fill cells 0 to 2 and the two elements of A fill 3 and 4, so B starts
  // at 5.
  EXPECT_EQ(b.first_cell, 5);
  EXPECT_EQ(b.cell_count, 4);
  // A cell points back to its variable by index: cell 6 is B[0,3], and B is variables[4].
  EXPECT_EQ(layout.cells[6].variable, 4);
  EXPECT_EQ(layout.variables[3].first_cell, 3);
  EXPECT_EQ(layout.variables[0].cell_count, 1);
}

TEST(LayoutTest, StartingValuesKnownFromTheStart) {
  const Reading reading = Read(
      "var n: integer = -3; m: integer;\n  A: array[-1..1] of integer = (5, -6, +7);\n"
      "  B: array[1..2, 1..2] of integer = ((1, 2), (3, 4));\nbegin end.");
  ASSERT_TRUE(reading.program) << reading.error->message;
  std::vector<std::optional<std::int32_t>> starts;
  for (const Cell& cell : reading.layout.cells) {
    starts.push_back(cell.start);
  }
  // The variable m has no initializer and must stay without a start, which is distinct from a
  // start of 0. The nested list of B is laid out row by row.
  EXPECT_THAT(starts, ElementsAre(-3, std::nullopt, 5, -6, 7, 1, 2, 3, 4));
  // Cells 0 and 1 are n and m, and A begins at cell 2 with index -1, so cell 3 is A[0].
  EXPECT_EQ(reading.layout.cells[3].name, "A[0]");
}

TEST(LayoutTest, NamesKeepTheirDeclaredSpelling) {
  const Reading reading = Read("var MaxVal: integer; Data: array[1..1] of integer;\nbegin end.");
  ASSERT_TRUE(reading.program);
  EXPECT_THAT(CellNames(reading.layout), ElementsAre("MaxVal", "Data[1]"));
}

struct LinesCase {
  std::string_view name;
  std::string_view text;
  std::vector<std::string> lines;
};

class LinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesTest, SplitAtEveryKindOfBreak) {
  const Reading reading = Read(GetParam().text);
  ASSERT_TRUE(reading.program) << reading.error->message;
  EXPECT_EQ(reading.layout.lines, GetParam().lines);
}

// In EmptyLinesKept the four breaks are LF, LF, CR LF and CR. The pair counts once, which leaves
// three empty lines between begin and end.
INSTANTIATE_TEST_SUITE_P(
    Breaks, LinesTest,
    ::testing::Values(
        LinesCase{"LineFeed", "begin\n  writeln\nend.", {"begin", "  writeln", "end."}},
        LinesCase{"CarriageReturnLineFeed", "begin\r\nend.\r\n", {"begin", "end."}},
        LinesCase{"CarriageReturn", "begin\rend.", {"begin", "end."}},
        LinesCase{"EmptyLinesKept", "begin\n\n\r\n\rend.", {"begin", "", "", "", "end."}},
        LinesCase{"TrailingBreakOpensNoLine", "begin end.\n", {"begin end."}},
        LinesCase{"LinesAfterEndKept", "begin end.\nnotes", {"begin end.", "notes"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The lines count as the errors' positions count them.
TEST(LinesTest, CarriageReturnsCountAsLinesInErrors) {
  const Reading reading = Read("begin\r\n\r  x := 1\rend.");
  ASSERT_TRUE(reading.error);
  EXPECT_EQ(reading.error->at, (Position{3, 3}));
}

struct TaskCase {
  std::string_view name;
  std::string_view text;
  std::string_view task;
};

class TaskTest : public ::testing::TestWithParam<TaskCase> {};

TEST_P(TaskTest, IsTheFirstLinesTaskComment) {
  const Reading reading = Read(GetParam().text);
  ASSERT_TRUE(reading.program) << reading.error->message;
  EXPECT_EQ(reading.layout.task, GetParam().task);
}

// The expected task keeps its opening word but loses the comment signs and the spaces around it.
// An earlier comment on the same line does not hide the task, as SecondCommentOfTheLine shows.
INSTANTIATE_TEST_SUITE_P(
    Comments, TaskTest,
    ::testing::Values(
        TaskCase{"Braces", "{ Задание: найти сумму }\nbegin end.", "Задание: найти сумму"},
        TaskCase{"StarParentheses", "(*Задание 3. Сдвиг*) begin end.", "Задание 3. Сдвиг"},
        TaskCase{"DoubleSlash", "// Задание: максимум  \nbegin end.", "Задание: максимум"},
        TaskCase{"AfterProgramHeader", "program p; { Задание: x }\nbegin end.", "Задание: x"},
        TaskCase{"SecondCommentOfTheLine", "{ автор } { Задание: y }\nbegin end.", "Задание: y"},
        TaskCase{"OtherCommentIsNoTask", "{ найти сумму }\nbegin end.", ""},
        TaskCase{"TaskOnSecondLineIsNoTask", "\n{ Задание: z }\nbegin end.", ""},
        TaskCase{"NoComment", "begin end.", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lang
