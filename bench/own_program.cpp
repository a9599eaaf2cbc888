// What showing a learner's own program costs on the desktop: reading, checking and tracing
// it in one go, as «Показать» does, for the longest ready program, any program files named on
// the command line (the corpus' longest), and a program that never ends and is stopped after
// its 10,000 steps. Memory is the most the heap held at once while it ran, counted by this
// binary's own operator new.
#include "own_program.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "language.h"
#include "ready_programs.h"

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

void Count(std::size_t size) {
  const std::size_t now = live.fetch_add(size) + size;
  std::size_t top = peak.load();
  while (now > top && !peak.compare_exchange_weak(top, now)) {
  }
}

// Each block remembers its size ahead of the caller's part, so delete can count it off.
constexpr std::size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size) {
  auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  *reinterpret_cast<std::size_t*>(block) = size;
  Count(size);
  return block + kHeader;
}

void operator delete(void* pointer) noexcept {
  if (pointer == nullptr) {
    return;
  }
  auto* block = static_cast<unsigned char*>(pointer) - kHeader;
  live.fetch_sub(*reinterpret_cast<std::size_t*>(block));
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept {
  operator delete(pointer);
}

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
    const std::size_t before = live.load();
    peak.store(before);
    demo::Showing shown = demo::ShowProgram(*text);
    if (!shown.program) {
      state.SkipWithError(shown.error ? shown.error->message.c_str() : "not shown");
      return;
    }
    steps = shown.program->trace.steps.size();
    peakBytes = std::max(peakBytes, peak.load() - before);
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
