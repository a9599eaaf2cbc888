#include "ready_programs.h"

#include <array>

namespace lang {

namespace {

constexpr std::array<ReadyProgram, 1> kReady = {{
    {"Сдвиг влево", "program shift;\nvar\n  i: integer;\n  A: array[0..10] of integer;\nbegin\n  for i := 0 to 10 do\n    A[i] := i - 1;\n  for i := 10 downto 1 do\n    A[i-1] := A[i];\n  for i := 0 to 10 do\n    write(A[i]:3);\nend.\n"},
}};

}  // namespace

std::span<const ReadyProgram> ReadyPrograms() {
  return kReady;
}

}  // namespace lang
