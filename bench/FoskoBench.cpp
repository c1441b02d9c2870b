// How long the domino puzzle takes to lay a new layout on each board, without the window's
// per-attempt hook, and how many blind attempts that takes on average.
#include <benchmark/benchmark.h>

#include "FoskoPuzzle.h"

namespace {

void NewPuzzle(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    tesmira::ClockRandom random(20240601);
    tesmira::FoskoPuzzle puzzle(random);
    long long attempts = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(puzzle.NewPuzzle(difficulty));
        attempts += puzzle.Attempts();
    }
    state.counters["attempts/puzzle"] =
        benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kAvgIterations);
    state.SetLabel(difficulty == 0 ? "Facil" : difficulty == 1 ? "Medio" : "Dificil");
}

}  // namespace

BENCHMARK(NewPuzzle)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
