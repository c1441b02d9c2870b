// Dova's model without a window: drawing a new arrangement, and the clue of every cell of a board
// in both modes, which is all the work a probe does.
#include <benchmark/benchmark.h>

#include "DovaBoard.h"

namespace tesmira {
namespace {

void NewPuzzle(benchmark::State& state) {
    ClockRandom random(1);
    DovaBoard board(random);
    for (auto _ : state) {
        board.NewPuzzle(DovaBoard::ClueMode::Simple);
        benchmark::DoNotOptimize(board.ContentOf(24));
    }
}
BENCHMARK(NewPuzzle)->Unit(benchmark::kMicrosecond);

void ComputeClueAllCells(benchmark::State& state) {
    ClockRandom random(1);
    DovaBoard board(random);
    board.NewPuzzle(DovaBoard::ClueMode::Simple);
    const auto mode =
        state.range(0) == 0 ? DovaBoard::ClueMode::Simple : DovaBoard::ClueMode::Advanced;
    for (auto _ : state) {
        int total = 0;
        for (int cell = 0; cell < DovaBoard::kCellCount; ++cell)
            total += board.ComputeClue(cell, mode);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(ComputeClueAllCells)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tesmira
