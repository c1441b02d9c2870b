// How long Celvatine takes to lay a new layout on each board, how many blind attempts that takes
// on average, and what the checks of a whole solved game cost: every green of the layout placed
// in reading order, the last one winning.
#include <benchmark/benchmark.h>

#include <vector>

#include "CelvatinePuzzle.h"

namespace {

using tesmira::CelvatinePuzzle;

void NewPuzzle(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    tesmira::ClockRandom random(20240601);
    CelvatinePuzzle puzzle(random);
    long long attempts = 0;
    for (auto _ : state) {
        puzzle.NewPuzzle(difficulty);
        benchmark::DoNotOptimize(puzzle.RowClue(0));
        attempts += puzzle.Attempts();
    }
    state.counters["attempts/puzzle"] =
        benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kAvgIterations);
    state.SetLabel(difficulty == 0 ? "Sencillo" : "Avanzado");
}

void SolveLayout(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    tesmira::ClockRandom random(7);
    CelvatinePuzzle puzzle(random);
    puzzle.NewPuzzle(difficulty);
    std::vector<int> greens;
    for (int cell = 0; cell < puzzle.CellCount(); ++cell)
        if (puzzle.IsLayoutGreen(cell)) greens.push_back(cell);
    for (auto _ : state) {
        for (int cell : greens) puzzle.PlaceOrLiftGreen(cell);
        if (puzzle.IsActive()) state.SkipWithError("the layout did not win");
        state.PauseTiming();
        puzzle.NewPuzzle(difficulty);
        greens.clear();
        for (int cell = 0; cell < puzzle.CellCount(); ++cell)
            if (puzzle.IsLayoutGreen(cell)) greens.push_back(cell);
        state.ResumeTiming();
    }
    state.SetLabel(difficulty == 0 ? "Sencillo" : "Avanzado");
}

}  // namespace

BENCHMARK(NewPuzzle)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(SolveLayout)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
