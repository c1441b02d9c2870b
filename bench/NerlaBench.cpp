// How long Nerla takes to make a puzzle for each number of colours: the path walk, redrawn from
// scratch whenever it gets boxed in or lays five cells side by side, then the code, the clue deal
// and the start cell. The counter shows how many walks a puzzle takes.
#include <benchmark/benchmark.h>

#include "NerlaBoard.h"

namespace {

void NewPuzzle(benchmark::State& state) {
    const int colours = static_cast<int>(state.range(0));
    tesmira::ClockRandom random(42);
    tesmira::NerlaBoard board(random);
    long long attempts = 0;
    for (auto _ : state) {
        if (!board.NewPuzzle(colours)) state.SkipWithError("colour count refused");
        benchmark::DoNotOptimize(board.StartCell());
        attempts += board.Attempts();
    }
    state.counters["attempts/puzzle"] =
        benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(NewPuzzle)->DenseRange(4, 8)->Unit(benchmark::kMicrosecond);
