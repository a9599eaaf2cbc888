// What showing a learner's own program costs on the desktop: reading, checking and tracing
// it in one go, as «Показать» does, for the longest ready program, any program files named on
// the command line (the corpus' longest), and a program that never ends and is stopped after
// its 10,000 steps. Memory is the most the heap held at once while it ran, counted by this
// binary's own operator new.
#include "own_program.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "language.h"
#include "ready_programs.h"

// The heap this binary holds now, and the most it held since the last reset (heap_count.cpp).
std::size_t HeapLive();
std::size_t HeapPeak();
void ResetHeapPeak();

namespace {

// Counts i on for ever: the tracer stops it at its step limit.
constexpr char kEndless[] =
    "program endless;\n"
    "var\n"
    "  i, s: integer;\n"
    "  A: array[0..9] of integer;\n"
    "begin\n"
    "  while i >= 0 do\n"
    "  begin\n"
    "    A[i mod 10] := A[i mod 10] + i;\n"
    "    i := i + 1\n"
    "  end\n"
    "end.\n";

struct Named {
  std::string name;
  std::string text;
};

std::vector<Named>& Programs() {
  static std::vector<Named> programs;
  return programs;
}

void BM_ShowProgram(benchmark::State& state, const std::string* text) {
  std::size_t peakBytes = 0;
  std::size_t steps = 0;
  for (auto _ : state) {
    const std::size_t before = HeapLive();
    ResetHeapPeak();
    demo::Showing shown = demo::ShowProgram(*text);
    if (!shown.program) {
      state.SkipWithError(shown.error ? shown.error->message.c_str() : "not shown");
      return;
    }
    steps = shown.program->trace.steps.size();
    peakBytes = std::max(peakBytes, HeapPeak() - before);
    benchmark::DoNotOptimize(shown);
  }
  state.counters["steps"] = static_cast<double>(steps);
  state.counters["peak_KiB"] = static_cast<double>(peakBytes) / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  auto& programs = Programs();
  const auto ready = lang::ReadyPrograms();
  const auto longest =
      std::max_element(ready.begin(), ready.end(),
                       [](const auto& a, const auto& b) { return a.text.size() < b.text.size(); });
  if (longest != ready.end()) {
    programs.push_back({"longest_ready_program", std::string(longest->text)});
  }
  for (int k = 1; k < argc; ++k) {
    std::ifstream file(argv[k], std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "own_program: cannot read %s\n", argv[k]);
      return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::string name = argv[k];
    name = name.substr(name.find_last_of('/') + 1);
    programs.push_back({name, text.str()});
  }
  programs.push_back({"endless_stopped_at_10000_steps", kEndless});
  for (const Named& program : programs) {
    benchmark::RegisterBenchmark(("BM_ShowProgram/" + program.name).c_str(), BM_ShowProgram,
                                 &program.text)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
