// The step machine alone, with views that do nothing: what a complete run costs before
// any widget is touched.
#include <benchmark/benchmark.h>

#include "demonstration.h"

namespace {

struct NullViews final : demo::ListingView,
                         demo::CellsView,
                         demo::ScreenView,
                         demo::ButtonBar,
                         demo::StepTimer {
  void SelectLine(int) override {}
  void MarkCodeLines(const demo::LineSet&) override {}
  void ShowCell(demo::Cell, const std::string&, bool) override {}
  void MarkCellRead(demo::Cell) override {}
  void MarkCellNeutral(demo::Cell) override {}
  void ClearArrayMarks() override {}
  void MarkArrayRead(const demo::IndexSet&) override {}
  void MarkArrayWritten(const demo::IndexSet&) override {}
  void SetArrayCaption(int, const std::string&) override {}
  void ClearScreen() override {}
  void WriteToScreen(int) override {}
  void EndScreenLine() override {}
  void AddScreenLine(const std::string&) override {}
  void SetButtonEnabled(demo::Button, bool) override {}
  bool Enabled() const override { return armed; }
  void SetEnabled(bool enabled) override { armed = enabled; }
  bool armed = false;
};

void BM_CompleteRun(benchmark::State& state) {
  NullViews views;
  demo::Demonstration core(views, views, views, views, views);
  core.Prepare();
  for (auto _ : state) {
    core.bbStartClick();
    int steps = 1;
    while (core.trace.NextStep != 0 || steps == 1) {
      core.bbNextClick();
      ++steps;
      if (steps > 92) {
        break;
      }
    }
    benchmark::DoNotOptimize(core.trace.A);
  }
  state.SetItemsProcessed(state.iterations() * 92);
}
BENCHMARK(BM_CompleteRun);

}  // namespace

BENCHMARK_MAIN();
