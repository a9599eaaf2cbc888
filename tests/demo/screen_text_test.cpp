// The output screen's text model: rows, line count and the text after each sequence of
// screen operations that a run, complete or stopped, can produce.

#include "screen_text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Each value takes three characters, padded on the left, so eleven values make a row of 33. A
// value wider than that is written whole with no gap before it, as the case with 1234 and -100
// shows.
const std::string kRow1 = " -1  0  1  2  3  4  5  6  7  8  9";
const std::string kRow2 = "  9  9  9  9  9  9  9  9  9  9  9";
const std::string kMessage = "Программа закончена...";

// One call on the screen, held as data. Play reads value only for Write and text only for Add, so
// the other builders fill those with 0 and an empty string.
struct Op {
  enum Kind { Clear, Write, Add, End } kind;
  int value = 0;
  std::string text;
};
using Script = std::vector<Op>;

// The left script is taken by value and extended, so neither operand changes and a chain of +
// plays from left to right.
Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Script Clear() {
  return {{Op::Clear, 0, {}}};
}
Script Writes(std::initializer_list<int> values) {
  Script s;
  for (int v : values) {
    s.push_back({Op::Write, v, {}});
  }
  return s;
}
// After a filled row this opens three empty rows, taking the line count from 1 to 3, so the next
// write lands in row 3.
Script EndLine() {
  return {{Op::End, 0, {}}};
}
Script Add(const std::string& text) {
  return {{Op::Add, 0, text}};
}
// A stopped run and a complete one end with the same message, so CompleteRun uses this as its last
// operation too.
Script Stop() {
  return Add(kMessage);
}
// The first k writes of loop 2, the first print loop: A[i] = i - 1.
Script Loop2Writes(int k) {
  // For k = 4 this writes -1, 0, 1 and 2, which is the row kFour.
  Script s;
  for (int i = 0; i < k; ++i) {
    s.push_back({Op::Write, i - 1, {}});
  }
  return s;
}
// The first k writes of loop 4, the second print loop: every element is 9 by then.
Script Loop4Writes(int k) {
  Script s;
  for (int i = 0; i < k; ++i) {
    s.push_back({Op::Write, 9, {}});
  }
  return s;
}
// Clear has to come first: it takes the screen back to one empty row, so a run played after
// another ends with the same rows.
Script CompleteRun() {
  return Clear() + Loop2Writes(11) + EndLine() + Loop4Writes(11) + Stop();
}

void Play(demo::ScreenText& screen, const Script& script) {
  for (const Op& op : script) {
    switch (op.kind) {
      case Op::Clear:
        screen.Clear();
        break;
      case Op::Write:
        screen.Write(op.value);
        break;
      case Op::Add:
        screen.AddLine(op.text);
        break;
      case Op::End:
        screen.EndLine();
        break;
    }
  }
}

struct Case {
  // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  Script script;
  std::vector<std::string> rows;
  // One less than the number of rows when the last row is empty, otherwise equal to it: {" -1"}
  // counts 1, {kMessage, ""} also 1, and {""} 0.
  int lineCount;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw contents.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ScreenRules : public testing::TestWithParam<Case> {};

TEST_P(ScreenRules, RowsAndLineCount) {
  const Case& c = GetParam();
  // One empty row is the start-up state; the case with an empty script checks that it stays so,
  // with a line count of 0.
  std::vector<std::string> rows{std::string()};
  demo::ScreenText screen(rows);
  Play(screen, c.script);
  EXPECT_EQ(screen.Rows(), c.rows);
  EXPECT_EQ(screen.LineCount(), c.lineCount);
}

const std::string kFour = " -1  0  1  2";

// The expected rows show where output goes. A write joins the last counted row, or row 1 on an
// empty screen. An added line fills the trailing empty row if there is one and leaves a new empty
// row after it; after a filled last row, text becomes the new last row with nothing following.
INSTANTIATE_TEST_SUITE_P(
    Runs, ScreenRules,
    testing::Values(
        // A complete run, screen by screen.
        Case{"StartUpIsOneEmptyRow", {}, {""}, 0}, Case{"Step0LeavesOneEmptyRow", Clear(), {""}, 0},
        Case{"FirstWriteLandsInRow1", Clear() + Loop2Writes(1), {" -1"}, 1},
        Case{"SecondWriteLengthensTheRow", Clear() + Loop2Writes(2), {" -1  0"}, 1},
        Case{"EleventhWriteOfLoop2", Clear() + Loop2Writes(11), {kRow1}, 1},
        Case{"Step60OpensThreeEmptyRows",
             Clear() + Loop2Writes(11) + EndLine(),
             {kRow1, "", "", ""},
             3},
        Case{"FirstWriteAfterStep60GoesToRow3",
             Clear() + Loop2Writes(11) + EndLine() + Loop4Writes(1),
             {kRow1, "", "  9", ""},
             3},
        Case{"EleventhWriteOfLoop4",
             Clear() + Loop2Writes(11) + EndLine() + Loop4Writes(11),
             {kRow1, "", kRow2, ""},
             3},
        Case{"CompleteRunEndsWithTheMessage", CompleteRun(), {kRow1, "", kRow2, kMessage, ""}, 4},
        // Stop at every stage of a run.
        Case{"StopOnTheEmptyScreen", Clear() + Stop(), {kMessage, ""}, 1},
        Case{"StopAfter1WriteOfLoop2", Clear() + Loop2Writes(1) + Stop(), {" -1", kMessage}, 2},
        Case{"StopAfter4WritesOfLoop2", Clear() + Loop2Writes(4) + Stop(), {kFour, kMessage}, 2},
        Case{"StopAfter11WritesOfLoop2", Clear() + Loop2Writes(11) + Stop(), {kRow1, kMessage}, 2},
        Case{"StopAfterStep60",
             Clear() + Loop2Writes(11) + EndLine() + Stop(),
             {kRow1, "", "", kMessage, ""},
             4},
        Case{"StopAfter1WriteOfLoop4",
             Clear() + Loop2Writes(11) + EndLine() + Loop4Writes(1) + Stop(),
             {kRow1, "", "  9", kMessage, ""},
             4},
        Case{"StopAfter5WritesOfLoop4",
             Clear() + Loop2Writes(11) + EndLine() + Loop4Writes(5) + Stop(),
             {kRow1, "", "  9  9  9  9  9", kMessage, ""},
             4},
        // Runs after runs.
        Case{"Step0EmptiesACompleteRun", CompleteRun() + Clear(), {""}, 0},
        Case{"SecondCompleteRunRepeatsTheFirst",
             CompleteRun() + CompleteRun(),
             {kRow1, "", kRow2, kMessage, ""},
             4},
        Case{"CompleteRunAfterAStoppedOne",
             Clear() + Loop2Writes(4) + Stop() + CompleteRun(),
             {kRow1, "", kRow2, kMessage, ""},
             4},
        // The rules themselves, beyond what a run does.
        Case{"EmptyAddOnTheEmptyScreenOpensOneRow", Add(""), {"", ""}, 1},
        Case{"EmptyAddAfterAFilledRowOpensTwoRows", Writes({1}) + Add(""), {"  1", "", ""}, 2},
        Case{"WriteAfterAMessageJoinsItsRow", Add("abc") + Writes({5}), {"abc  5", ""}, 1},
        Case{"TextAddAfterAFilledRowEndsWithoutBreak", Writes({7}) + Add("x"), {"  7", "x"}, 2},
        Case{"WideValuesAreWrittenWhole", Writes({-10, 1234, -100, 0}), {"-101234-100  0"}, 1}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Characters, not bytes: each Cyrillic letter takes two bytes in UTF-8.
std::size_t CodePoints(const std::string& utf8) {
  std::size_t count = 0;
  for (const char c : utf8) {
    // UTF-8 continuation bytes have 10 as their top two bits, so masking with 0xC0 gives 0x80 for
    // them. Counting the other bytes counts each character once, at its lead byte.
    if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) {
      ++count;
    }
  }
  return count;
}

TEST(ScreenText, CompleteRunIs96CharactersWithCrLf) {
  std::vector<std::string> rows{std::string()};
  demo::ScreenText screen(rows);
  Play(screen, CompleteRun());
  const std::string text = screen.Text();
  // Five rows are joined by four breaks; the last row is empty, which is why the text ends in a
  // break.
  EXPECT_EQ(text, kRow1 + "\r\n\r\n" + kRow2 + "\r\n" + kMessage + "\r\n");
  // 33 + 4 + 33 + 2 + 22 + 2 = 96: the two number rows, the message of 22 characters, and four
  // breaks of two characters each.
  EXPECT_EQ(CodePoints(text), 96U);
  // "Программа" and "закончена": 18 letters of two bytes each.
  EXPECT_EQ(text.size(), 96U + 18U);
}

TEST(ScreenText, TextUsesTheGivenLineBreak) {
  std::vector<std::string> rows{std::string()};
  demo::ScreenText screen(rows);
  Play(screen, Clear() + Loop2Writes(11) + EndLine());
  // Four rows give three breaks, since a break stands between rows and not after the last one.
  EXPECT_EQ(screen.Text("\n"), kRow1 + "\n\n\n");
  EXPECT_EQ(screen.Text("|"), kRow1 + "|||");
}

}  // namespace
