// The reader and the tracer under libFuzzer: any bytes are read, a program that reads is run,
// and what comes back is held to what language.h promises. A broken promise aborts, so
// libFuzzer keeps the input that broke it; ASan and UBSan catch the rest.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "language.h"

namespace {

[[noreturn]] void Broken(const char* what, int line) {
  std::fprintf(stderr, "lang_fuzzer.cpp:%d: broken promise: %s\n", line, what);
  std::abort();
}

#define PROMISE(holds) ((holds) ? void() : Broken(#holds, __LINE__))

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool ValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int more = 0;
    std::uint32_t code = 0, least = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      more = 1, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      more = 2, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      more = 3, code = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (text.size() - i <= static_cast<std::size_t>(more)) {
      return false;
    }
    for (int k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += more + 1;
  }
  return true;
}

// The text's lines as the caret counts them: a line ends at "\n", "\r\n" or a "\r" alone, and
// after a break at the very end an empty line follows, where the text's end is.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || text[i] == '\r') {
      lines.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
        ++i;
      }
      start = i + 1;
    }
  }
  lines.push_back(text.substr(start));
  return lines;
}

// Characters of a line: code points where the text is UTF-8; where it is not, how the reader
// counts broken bytes is its own affair, so every byte may count as one.
std::size_t WidthOf(std::string_view line, bool utf8) {
  if (!utf8) {
    return line.size();
  }
  std::size_t width = 0;
  for (const char c : line) {
    width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }
  return width;
}

void CheckError(const lang::Error& error, const std::vector<std::string_view>& lines, bool utf8) {
  PROMISE(error.at.line >= 1);
  PROMISE(static_cast<std::size_t>(error.at.line) <= lines.size());
  PROMISE(error.at.column >= 1);
  // One past the last character is where "the text ended too soon" points.
  PROMISE(static_cast<std::size_t>(error.at.column) <= WidthOf(lines[error.at.line - 1], utf8) + 1);
  const std::string place = "Строка " + std::to_string(error.at.line) + ", позиция " +
                            std::to_string(error.at.column) + ": ";
  PROMISE(error.message.starts_with(place));
  PROMISE(error.message.size() > place.size());
  // A quote of a Cyrillic name cut in the middle of a letter would show as garbage.
  PROMISE(!utf8 || ValidUtf8(error.message));
}

void CheckLayout(const lang::Layout& layout, std::vector<std::string_view> lines, bool utf8) {
  // The listing shows the text as it is; a break at the very end opens no line of its own.
  if (lines.size() > 1 && lines.back().empty()) {
    lines.pop_back();
  }
  PROMISE(layout.lines.size() == lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    PROMISE(layout.lines[i] == lines[i]);
  }
  PROMISE(!utf8 || ValidUtf8(layout.task));
  PROMISE(layout.lines.size() <= static_cast<std::size_t>(lang::kMaxLines));
  PROMISE(layout.variables.size() <=
          static_cast<std::size_t>(lang::kMaxScalars + lang::kMaxArrays));
  std::size_t cells = 0;
  bool arrays_begun = false;
  for (std::size_t v = 0; v < layout.variables.size(); ++v) {
    const lang::Variable& variable = layout.variables[v];
    PROMISE(variable.dimensions >= 0 && variable.dimensions <= 2);
    // The scalars first, then the arrays.
    PROMISE(variable.dimensions > 0 || !arrays_begun);
    arrays_begun = arrays_begun || variable.dimensions > 0;
    std::int64_t count = 1;
    for (int d = 0; d < variable.dimensions; ++d) {
      const std::int64_t side = std::int64_t{variable.high[d]} - std::int64_t{variable.low[d]} + 1;
      PROMISE(side >= 1);
      PROMISE(side <= (variable.dimensions == 1 ? lang::kMaxElements : lang::kMaxSide));
      count *= side;
    }
    PROMISE(variable.cell_count == count);
    PROMISE(variable.first_cell == static_cast<int>(cells));
    cells += static_cast<std::size_t>(count);
    PROMISE(cells <= layout.cells.size());
    for (int c = variable.first_cell; c < variable.first_cell + variable.cell_count; ++c) {
      PROMISE(layout.cells[c].variable == static_cast<int>(v));
      PROMISE(!layout.cells[c].name.empty());
      PROMISE(!utf8 || ValidUtf8(layout.cells[c].name));
    }
  }
  PROMISE(cells == layout.cells.size());
}

bool Within(std::uint32_t begin, std::uint32_t end, std::size_t pool) {
  return begin <= end && end <= pool;
}

void CheckTrace(const lang::Trace& trace, const lang::Layout& layout, int max_steps, bool utf8) {
  const std::size_t lines = layout.lines.size();
  PROMISE(!trace.steps.empty());
  PROMISE(trace.steps.size() <= static_cast<std::size_t>(max_steps) + 1);  // and End
  PROMISE(trace.final_values.size() == layout.cells.size());
  // The other limits stop a run as the step limit does; only a writeln's line break may
  // follow the last text that was measured against kMaxOutput.
  PROMISE(trace.accesses.size() <= static_cast<std::size_t>(lang::kMaxAccesses));
  PROMISE(trace.output.size() <= static_cast<std::size_t>(lang::kMaxOutput) + trace.steps.size());
  for (std::size_t i = 0; i < trace.steps.size(); ++i) {
    const lang::Step& step = trace.steps[i];
    const bool end = step.kind == lang::StepKind::End;
    PROMISE(!end || i + 1 == trace.steps.size());
    PROMISE(end ? step.line == 0 : step.line >= 1 && static_cast<std::size_t>(step.line) <= lines);
    PROMISE(step.block_first <= step.block_last);
    if (step.block_first != 0) {
      PROMISE(step.block_first >= 1 && static_cast<std::size_t>(step.block_last) <= lines);
      PROMISE(step.block_first <= step.line && step.line <= step.block_last);
    }
    PROMISE(Within(step.access_begin, step.access_end, trace.accesses.size()));
    PROMISE(Within(step.output_begin, step.output_end, trace.output.size()));
    PROMISE(Within(step.condition_begin, step.condition_end, trace.conditions.size()));
    for (std::uint32_t a = step.access_begin; a < step.access_end; ++a) {
      PROMISE(trace.accesses[a].cell >= 0);
      PROMISE(static_cast<std::size_t>(trace.accesses[a].cell) < layout.cells.size());
    }
    // Only a write prints.
    PROMISE(step.kind == lang::StepKind::Write ||
            (step.output_begin == step.output_end && !step.newline));
    const std::string_view output = trace.OutputOf(step);
    PROMISE(output.data() == trace.output.data() + step.output_begin);
    PROMISE(output.size() == step.output_end - step.output_begin);
    const std::string_view condition = trace.ConditionOf(step);
    PROMISE(condition.data() == trace.conditions.data() + step.condition_begin);
    PROMISE(condition.size() == step.condition_end - step.condition_begin);
    PROMISE(condition.size() <= lang::kMaxCondition + std::string_view("…").size());
  }
  const bool ended = trace.steps.back().kind == lang::StepKind::End;
  switch (trace.ending) {
    case lang::Ending::Complete:
      PROMISE(ended);
      PROMISE(trace.message.empty());
      PROMISE(trace.exit_code == 0);
      break;
    case lang::Ending::RuntimeError:
      PROMISE(!ended);
      PROMISE(!trace.message.empty());
      PROMISE(trace.exit_code == 200 || trace.exit_code == 201 || trace.exit_code == 215);
      break;
    case lang::Ending::StepLimit:
      PROMISE(!ended);
      PROMISE(trace.steps.size() <= static_cast<std::size_t>(max_steps));
      PROMISE(!trace.message.empty());
      break;
    default:
      Broken("an ending language.h does not name", __LINE__);
  }
  PROMISE(!utf8 || ValidUtf8(trace.message));
  PROMISE(!utf8 || ValidUtf8(trace.output));
  PROMISE(!utf8 || ValidUtf8(trace.conditions));
  // What the memory shows at the end is what the steps wrote last, or the declared start.
  std::vector<std::int32_t> last(layout.cells.size());
  for (std::size_t c = 0; c < layout.cells.size(); ++c) {
    last[c] = layout.cells[c].start.value_or(0);
  }
  for (const lang::Access& access : trace.accesses) {
    if (access.written) {
      last[access.cell] = access.value;
    }
  }
  PROMISE(last == trace.final_values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const lang::Reading reading = lang::Read(text);
  PROMISE((reading.program == nullptr) == reading.error.has_value());
  const bool utf8 = ValidUtf8(text);
  // The mark some editors put first is no character of the text: the caret never stands on it.
  std::string_view shown = text;
  if (shown.starts_with("\xEF\xBB\xBF")) {
    shown.remove_prefix(3);
  }
  const std::vector<std::string_view> lines = LinesOf(shown);
  if (reading.error) {
    CheckError(*reading.error, lines, utf8);
    return 0;
  }
  CheckLayout(reading.layout, lines, utf8);
  CheckTrace(lang::Run(*reading.program), reading.layout, lang::kMaxSteps, utf8);
  return 0;
}
