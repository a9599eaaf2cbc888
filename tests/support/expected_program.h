#pragma once

// The sample program as the learner must see it, written out here on its own, once for
// every test, so that a changed character in the program's own text shows up.

#include <QString>
#include <QStringList>

namespace expected {

inline const QStringList kProgram = {
    QStringLiteral("program ege2011;"),
    QStringLiteral("var "),
    QStringLiteral("  i: integer;"),
    QStringLiteral("  A: array[0..10] of integer;"),
    QStringLiteral("begin"),
    QStringLiteral("  for i := 0 to 10 do"),
    QStringLiteral("    A[i] := i - 1;"),
    QStringLiteral("  for i := 0 to 10 do"),
    QStringLiteral("    write(A[i]:3);"),
    QStringLiteral("  writeln; \t"),
    QStringLiteral("  for i := 10 downto 1 do"),
    QStringLiteral("    A[i-1] := A[i];"),
    QStringLiteral("  for i := 0 to 10 do"),
    QStringLiteral("    write(A[i]:3);"),
    QStringLiteral("end."),
};

}  // namespace expected
