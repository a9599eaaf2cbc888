// The step machine alone, with views that do nothing: what a complete run costs before
// any widget is touched.
#include <benchmark/benchmark.h>

#include "demonstration.h"
#include "null_views.h"

namespace {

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
