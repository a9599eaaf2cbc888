// Reads a program, runs it as the core does and prints what came of it as one JSON object,
// for the corpus runner to set beside Free Pascal's run: the error of the text, or the
// output, the exit code and every cell's final value. With --ready it prints the ready
// programs instead, so the runner takes them from the list the front ends show.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "json_text.h"
#include "language.h"
#include "ready_programs.h"

namespace {

std::string_view EndingName(lang::Ending ending) {
  switch (ending) {
    case lang::Ending::Complete:
      return "complete";
    case lang::Ending::RuntimeError:
      return "runtime-error";
    case lang::Ending::StepLimit:
      return "step-limit";
  }
  return "unknown";
}

void PrintReady() {
  std::cout << "[";
  bool first = true;
  for (const lang::ReadyProgram& ready : lang::ReadyPrograms()) {
    std::cout << (first ? "\n" : ",\n")
              << "{\"title\": " << testing_support::JsonString(ready.title)
              << ", \"text\": " << testing_support::JsonString(ready.text) << "}";
    first = false;
  }
  std::cout << "\n]\n";
}

void PrintRun(const std::string& text) {
  const lang::Reading reading = lang::Read(text);
  std::ostringstream out;
  out << "{";
  if (reading.error) {
    out << "\"error\": {\"line\": " << reading.error->at.line
        << ", \"column\": " << reading.error->at.column
        << ", \"message\": " << testing_support::JsonString(reading.error->message) << "}";
    if (reading.program) {
      out << ", \"program_despite_error\": true";
    }
    out << "}\n";
    std::cout << out.str();
    return;
  }
  if (!reading.program) {
    out << "\"error\": null, \"no_program\": true}\n";
    std::cout << out.str();
    return;
  }
  out << "\"error\": null, \"task\": " << testing_support::JsonString(reading.layout.task)
      << ", \"lines\": " << reading.layout.lines.size() << ", \"variables\": [";
  for (std::size_t v = 0; v < reading.layout.variables.size(); ++v) {
    const lang::Variable& variable = reading.layout.variables[v];
    out << (v ? ", " : "") << "{\"name\": " << testing_support::JsonString(variable.name)
        << ", \"dimensions\": " << variable.dimensions
        << ", \"first_cell\": " << variable.first_cell
        << ", \"cell_count\": " << variable.cell_count << "}";
  }
  out << "], \"cells\": [";
  for (std::size_t c = 0; c < reading.layout.cells.size(); ++c) {
    out << (c ? ", " : "") << testing_support::JsonString(reading.layout.cells[c].name);
  }
  const lang::Trace trace = lang::Run(*reading.program);
  out << "], \"ending\": " << testing_support::JsonString(EndingName(trace.ending))
      << ", \"exit_code\": " << trace.exit_code
      << ", \"message\": " << testing_support::JsonString(trace.message)
      << ", \"steps\": " << trace.steps.size()
      << ", \"output\": " << testing_support::JsonString(trace.output) << ", \"final_values\": [";
  for (std::size_t c = 0; c < trace.final_values.size(); ++c) {
    out << (c ? ", " : "") << trace.final_values[c];
  }
  out << "]}\n";
  std::cout << out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--ready") {
    PrintReady();
    return 0;
  }
  if (argc != 2) {
    std::cerr << "usage: lang_run PROGRAM.pas | lang_run --ready\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  if (!file) {
    std::cerr << "lang_run: cannot read " << argv[1] << "\n";
    return 2;
  }
  std::ostringstream text;
  text << file.rdbuf();
  PrintRun(text.str());
  return 0;
}
