// Ardix's models without a window: a new puzzle (blind placement, thrown away whole when a ship
// does not fit or no line is left empty) against the floor of the plainest generator that makes
// the same draws, the computer's first pass of rules and its whole opening deduction on a fresh
// puzzle, and whole games of the computer alone, shot and deduction until the sea is known. No
// step hook is set, so the figures are the thinking alone, without the pauses the window puts
// between passes. NewPuzzle over BlindFloor is the generator's overhead; run both interleaved for
// a fair ratio (one command):
//   ardix_bench --benchmark_filter='NewPuzzle|BlindFloor' --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <array>

#include "ArdixBoard.h"
#include "ArdixComputer.h"

namespace tesmira {
namespace {

using Sea = std::array<int, ArdixBoard::kCellCount>;

// The floor for NewPuzzle: the plainest generator that makes the same draws in the same order and
// restarts at the same points, on bare arrays, so that the ratio of the two shows what the
// model's own bookkeeping costs on top of the draws. Every call in it is inlined, the draws
// included, so that the floor never pays for a call the compiler happened to keep.
[[gnu::flatten]] void BlindSea(RandomSource& random, Sea& sea, ArdixBoard::Hints& hints) {
    constexpr int kFleet[10] = {4, 3, 3, 2, 2, 2, 1, 1, 1, 1};
    for (;;) {
        bool blocked[144];
        for (int cell = 0; cell < 144; ++cell) {
            sea[cell] = -1;
            blocked[cell] = cell / 12 == 0 || cell / 12 == 11 || cell % 12 == 0 || cell % 12 == 11;
        }
        bool fits = true;
        for (int ship = 0; ship < 10 && fits; ++ship) {
            const int length = kFleet[ship];
            fits = false;
            for (int attempts = 1; attempts <= 32000 && !fits; ++attempts) {
                const int start = random.Below(144);
                const bool horizontal = random.Below(2) == 0;
                if (horizontal ? start % 12 > 12 - length : start > 142 - 12 * length) continue;
                const int step = horizontal ? 1 : 12;
                bool free = true;
                for (int i = 0; i < length; ++i) free = free && !blocked[start + i * step];
                if (!free) continue;
                const int end = start + (length - 1) * step;
                for (int i = 0; i < length; ++i) sea[start + i * step] = 4 - length;
                for (int row = start / 12 - 1; row <= end / 12 + 1; ++row)
                    for (int column = start % 12 - 1; column <= end % 12 + 1; ++column)
                        blocked[row * 12 + column] = true;
                fits = true;
            }
        }
        if (!fits) continue;
        int rows[12] = {};
        int columns[12] = {};
        for (int cell = 0; cell < 144; ++cell)
            if (sea[cell] >= 0) {
                ++rows[cell / 12];
                ++columns[cell % 12];
            }
        bool empty = false;
        for (int line = 1; line <= 10; ++line)
            empty = empty || rows[line] == 0 || columns[line] == 0;
        if (empty) break;
    }
    // A cell of the type sought is never an earlier hint, which is of another type, so what is
    // shown needs no look.
    for (int type = 0; type < 4; ++type) {
        int cell = random.Below(144);
        while (sea[cell] != type) cell = random.Below(144);
        hints[type] = static_cast<std::int16_t>(cell);
    }
}

// Whether the floor still makes exactly the model's seas and hints from the same draws; a floor
// that drew differently would measure something else.
bool FloorMatchesModel() {
    ClockRandom modelRandom(99);
    ClockRandom floorRandom(99);
    ArdixBoard board(modelRandom);
    Sea sea;
    ArdixBoard::Hints hints;
    for (int round = 0; round < 200; ++round) {
        const ArdixBoard::Hints modelHints = board.NewPuzzle();
        BlindSea(floorRandom, sea, hints);
        if (hints != modelHints) return false;
        for (int cell = 0; cell < ArdixBoard::kCellCount; ++cell)
            if (board.SolutionOf(cell) != sea[static_cast<std::size_t>(cell)]) return false;
    }
    return true;
}

void BlindFloor(benchmark::State& state) {
    if (!FloorMatchesModel()) {
        state.SkipWithError("the floor no longer makes the model's seas");
        return;
    }
    ClockRandom random(42);
    Sea sea;
    ArdixBoard::Hints hints;
    for (auto _ : state) {
        BlindSea(random, sea, hints);
        benchmark::DoNotOptimize(hints.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BlindFloor)->Unit(benchmark::kMicrosecond);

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
