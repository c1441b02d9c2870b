// How long Pilune takes to make a puzzle on each difficulty. A pattern with a line of more than
// five runs is thrown away whole, so the time per puzzle depends on how many patterns it draws.
#include <benchmark/benchmark.h>

#include "PiluneBoard.h"

namespace {

void NewPuzzle(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    tesmira::ClockRandom random(42);
    tesmira::PiluneBoard board(random);
    long long attempts = 0;
    for (auto _ : state) {
        board.NewPuzzle(difficulty);
        benchmark::DoNotOptimize(board.RowClueText(0).data());
        attempts += board.Attempts();
    }
    state.counters["attempts/puzzle"] =
        benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(NewPuzzle)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
