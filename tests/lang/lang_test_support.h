#pragma once

// What the tests of lang/ share: programs around a few statements, and a trace written out
// as text, one step a line, so that a table can hold a whole run.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "language.h"

namespace lang {

// Positions as "3:7" in the failures' reports.
inline void PrintTo(const Position& at, std::ostream* out) {
  *out << at.line << ":" << at.column;
}

}  // namespace lang

namespace lang::testing {

// The variables most cases need, on the first line; the statements start on line 3.
inline std::string Around(std::string_view statements) {
  return "var x, y, i, j, n: integer; A: array[0..9] of integer; B: array[1..3, 1..3] of "
         "integer;\nbegin\n" +
         std::string(statements) + "\nend.\n";
}

inline std::string_view KindName(StepKind kind) {
  switch (kind) {
    case StepKind::Assign:
      return "Assign";
    case StepKind::Write:
      return "Write";
    case StepKind::LoopEntry:
      return "LoopEntry";
    case StepKind::LoopStep:
      return "LoopStep";
    case StepKind::Test:
      return "Test";
    case StepKind::If:
      return "If";
    case StepKind::End:
      return "End";
  }
  return "?";
}

// "Assign 7 [6-7] i=0 A[0]:=-1 {i < 10} held ends 'text'/": the kind, the line, the block,
// the accesses (":=" a write), the condition, and the output ("/" where the row ends).
inline std::string Describe(const Reading& reading, const Trace& trace, const Step& step) {
  std::string line = std::string(KindName(step.kind)) + " " + std::to_string(step.line) + " [" +
                     std::to_string(step.block_first) + "-" + std::to_string(step.block_last) + "]";
  for (std::uint32_t i = step.access_begin; i < step.access_end; ++i) {
    const Access& access = trace.accesses[i];
    line += " " + reading.layout.cells[static_cast<std::size_t>(access.cell)].name +
            (access.written ? ":=" : "=") + std::to_string(access.value);
  }
  const std::string_view condition = trace.ConditionOf(step);
  if (!condition.empty()) {
    line += " {" + std::string(condition) + "}";
  }
  if (step.held) {
    line += " held";
  }
  if (step.loop_ends) {
    line += " ends";
  }
  const std::string_view output = trace.OutputOf(step);
  if (!output.empty() || step.newline) {
    line += " '" + std::string(output) + "'" + (step.newline ? "/" : "");
  }
  return line;
}

inline std::string DescribeAll(const Reading& reading, const Trace& trace) {
  std::string all;
  for (const Step& step : trace.steps) {
    all += Describe(reading, trace, step) + "\n";
  }
  return all;
}

// The name a row of a table gives its test.
struct RowName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return std::string(info.param.name);
  }
};

}  // namespace lang::testing
