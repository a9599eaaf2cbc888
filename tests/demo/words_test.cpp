// The words a listing row and a memory cell say: the row its number, its text without the
// blanks around it, and whether it is the current line and in the active block; the cell its
// variable, its caption and its mark.

#include "words.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RowCase {
  const char* name;
  int line;
  bool current;
  bool active;
  const char* words;
};

const RowCase kRows[] = {
    {"plain row", 1, false, false, "Строка 1: program ege2011;"},
    {"current and active, indent not spoken", 6, true, true,
     "Строка 6: for i := 0 to 10 do, текущая строка, активный блок"},
    {"active only, trailing blank not spoken", 2, false, true, "Строка 2: var, активный блок"},
    {"current only, trailing blank and tab not spoken", 10, true, false,
     "Строка 10: writeln;, текущая строка"},
    {"body of the loop that counts down", 12, false, true,
     "Строка 12: A[i-1] := A[i];, активный блок"},
    {"last row", 15, false, false, "Строка 15: end."},
};

TEST(WordsTest, ARowOfTheProgram) {
  for (const RowCase& row : kRows) {
    EXPECT_EQ(demo::RowSpeech(row.line, row.current, row.active), row.words) << row.name;
  }
}

TEST(WordsTest, ARowWithoutTextSaysItsNumber) {
  EXPECT_EQ(demo::RowSpeech(16, " \t", true, false), "Строка 16, текущая строка");
}

struct CellCase {
  const char* name;
  demo::Cell cell;
  const char* caption;
  demo::Mark mark;
  const char* words;
};

const CellCase kCells[] = {
    {"i written", demo::z_i, "0", demo::Mark::Written, "i 0 запись"},
    {"i read", demo::z_i, "11", demo::Mark::Read, "i 11 чтение"},
    {"an element written", demo::za(3), "2", demo::Mark::Written, "A[3] 2 запись"},
    {"a negative value as the cell shows it", demo::za(0), "-1", demo::Mark::Read,
     "A[0] -1 чтение"},
    {"unknown and not used", demo::za(10), "?!", demo::Mark::None, "A[10] ?! не используется"},
};

TEST(WordsTest, ACell) {
  for (const CellCase& cell : kCells) {
    EXPECT_EQ(demo::CellSpeech(cell.cell, cell.caption, cell.mark), cell.words) << cell.name;
  }
}

}  // namespace
