// Ardix's models without a window: a new puzzle (blind placement, thrown away whole when a ship
// does not fit or no line is left empty), the computer's first pass of rules and its whole opening
// deduction on a fresh puzzle, and whole games of the computer alone, shot and deduction until the
// sea is known. No step hook is set, so the figures are the thinking alone, without the pauses the
// window puts between passes.
#include <benchmark/benchmark.h>

#include "ArdixBoard.h"
#include "ArdixComputer.h"

namespace tesmira {
namespace {

void NewPuzzle(benchmark::State& state) {
    ClockRandom random(42);
    ArdixBoard board(random);
    long long restarts = 0;
    for (auto _ : state) {
        const ArdixBoard::Hints hints = board.NewPuzzle();
        benchmark::DoNotOptimize(hints.data());
        restarts += board.Restarts();
    }
    state.counters["restarts/puzzle"] =
        benchmark::Counter(static_cast<double>(restarts), benchmark::Counter::kAvgIterations);
}
BENCHMARK(NewPuzzle)->Unit(benchmark::kMicrosecond);

// Fresh puzzles are made outside the timing, so that only the rules are measured.
void FirstDeducePass(benchmark::State& state) {
    ClockRandom random(42);
    ArdixBoard board(random);
    ArdixComputer computer(board);
    for (auto _ : state) {
        state.PauseTiming();
        computer.StartGame(board.NewPuzzle());
        state.ResumeTiming();
        benchmark::DoNotOptimize(computer.DeduceStep());
    }
}
BENCHMARK(FirstDeducePass)->Unit(benchmark::kMicrosecond);

void OpeningDeduce(benchmark::State& state) {
    ClockRandom random(42);
    ArdixBoard board(random);
    ArdixComputer computer(board);
    std::int64_t passes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        computer.StartGame(board.NewPuzzle());
        state.ResumeTiming();
        benchmark::DoNotOptimize(computer.Deduce([&] {
            ++passes;
            return true;
        }));
    }
    state.counters["passes"] =
        benchmark::Counter(static_cast<double>(passes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(OpeningDeduce)->Unit(benchmark::kMicrosecond);

// The computer's part of a whole game played alone, puzzle included.
void WholeComputerGame(benchmark::State& state) {
    ClockRandom random(42);
    ArdixBoard board(random);
    ArdixComputer computer(board);
    std::int64_t shots = 0;
    for (auto _ : state) {
        computer.StartGame(board.NewPuzzle());
        ArdixComputer::Outcome outcome = computer.Deduce();
        while (outcome == ArdixComputer::Outcome::Continue) {
            computer.ComputerShot(random);
            ++shots;
            outcome = computer.Deduce();
        }
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["shots/game"] =
        benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeComputerGame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tesmira
