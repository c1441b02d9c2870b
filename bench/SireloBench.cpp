// How long Sirelo takes to make a puzzle on each difficulty. An arrangement whose four opening
// rays do not count exactly one zero is thrown away whole, so the time per puzzle depends on how
// many arrangements the level's rays reject; "Difícil", whose rays run along the very edge, rejects
// the most. Firing a ray and moving a piece are timed too, since both look at every ray again.
#include <benchmark/benchmark.h>

#include "SireloBoard.h"

namespace {

void NewPuzzle(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    tesmira::ClockRandom random(42);
    tesmira::SireloBoard board(random);
    for (auto _ : state) {
        board.NewPuzzle(difficulty);
        benchmark::DoNotOptimize(board.HiddenPieceAt(44));
    }
}

// A whole short game on "Medio": the puzzle, all five rays and a piece moved to and fro. The
// puzzle is timed with the rest, since pausing the clock would cost more than a ray.
void GameWithFiveRays(benchmark::State& state) {
    tesmira::ClockRandom random(42);
    tesmira::SireloBoard board(random);
    for (auto _ : state) {
        board.NewPuzzle(1);
        for (int ray = 0; ray < tesmira::SireloBoard::kRaysPerGame; ++ray)
            benchmark::DoNotOptimize(board.FireRay(41 + ray, ray));
        benchmark::DoNotOptimize(board.MovePiece(0, 11));
        benchmark::DoNotOptimize(board.MovePiece(0, 34));
    }
}

}  // namespace

BENCHMARK(NewPuzzle)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(GameWithFiveRays)->Unit(benchmark::kMicrosecond);
