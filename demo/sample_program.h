#pragma once

// The sample program whose run the demonstration shows: the one text that fills the
// program-text box and from which the code listing is built, in every front end.

#include <array>
#include <string_view>

namespace demo {

// The 15 lines, every character as it is: line 2 ends in a blank, line 10 in a blank and a
// tab, and both are part of the text.
inline constexpr std::array<std::string_view, 15> kProgramLines = {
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

}  // namespace demo
