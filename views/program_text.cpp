#include "program_text.h"

#include <array>

namespace {

// Line 2 ends in a blank, line 10 in a blank and a tab: both are part of the text.
constexpr std::array<const char*, 15> kLines = {
    "program ege2011;",
    "var ",
    "  i: integer;",
    "  A: array[0..10] of integer;",
    "begin",
    "  for i := 0 to 10 do",
    "    A[i] := i - 1;",
    "  for i := 0 to 10 do",
    "    write(A[i]:3);",
    "  writeln; \t",
    "  for i := 10 downto 1 do",
    "    A[i-1] := A[i];",
    "  for i := 0 to 10 do",
    "    write(A[i]:3);",
    "end.",
};

}  // namespace

QStringList SampleProgramLines() {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(kLines.size()));
  for (const char* line : kLines) {
    lines.append(QLatin1String(line));
  }
  return lines;
}

QString SampleProgramText() {
  return SampleProgramLines().join(QLatin1Char('\n'));
}
