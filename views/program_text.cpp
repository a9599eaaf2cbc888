/*
 * Converts the core's program lines, byte for character as Latin-1, into a list of Qt strings,
 * from which the joined text is then built.
 */
#include "program_text.h"

#include "sample_program.h"

QStringList SampleProgramLines() {
  QStringList lines;
  lines.reserve(static_cast<qsizetype>(demo::kProgramLines.size()));
  for (std::string_view line : demo::kProgramLines) {
    lines.append(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
  }
  return lines;
}

QString SampleProgramText() {
  return SampleProgramLines().join(QLatin1Char('\n'));
}
