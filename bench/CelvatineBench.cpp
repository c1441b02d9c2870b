// How long Celvatine takes to lay a new layout on each board, against the floor of the plainest
// generator that makes the same draws, how many blind attempts that takes on average, and what the
// checks of a whole solved game cost: every green of the layout placed in reading order, the last
// one winning. NewPuzzle over BlindFloor, board by board, is the generator's overhead; run both
// interleaved for a fair ratio (one command):
//   celvatine_bench --benchmark_filter='NewPuzzle|BlindFloor' --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "CelvatinePuzzle.h"

namespace {

using tesmira::CelvatinePuzzle;

using Cells = std::array<char, CelvatinePuzzle::kMaxCellCount>;

// The floor for NewPuzzle: the plainest generator that makes the same draws in the same order and
// throws attempts away at the same points, on bare arrays, so that the ratio of the two shows what
// the model's own bookkeeping costs on top of the draws. Every call in it is inlined, the draws
// included, so that the floor never pays for a call the compiler happened to keep.
[[gnu::flatten]] int BlindLayout(tesmira::RandomSource& random, int rows, Cells& cells) {
    const int count = 10 * rows;
    const int blues = count / 80 * 16;
    for (int attempts = 1;; ++attempts) {
        cells.fill('.');
        bool placed = true;
        for (int k = 0; k < blues && placed; ++k) {
            placed = false;
            for (int draws = 1; draws <= 200 && !placed; ++draws) {
                const int c = random.Below(count - 1);
                if (cells[c] != '.') continue;
                cells[c] = 'B';
                int direction = random.Below(4) + 1;
                for (int tried = 0; tried < 4 && !placed; ++tried) {
                    direction = direction % 4 + 1;
                    int t = -1;
                    if (direction == 1 && c >= 10) t = c - 10;
                    if (direction == 2 && (c + 1) % 10 != 0) t = c + 1;
                    if (direction == 3 && c < count - 10) t = c + 10;
                    if (direction == 4 && c % 10 != 0) t = c - 1;
                    if (t < 0 || cells[t] != '.') continue;
                    bool greenAround = false;
                    for (int row = t / 10 - 1; row <= t / 10 + 1; ++row)
                        for (int column = t % 10 - 1; column <= t % 10 + 1; ++column)
                            if (row >= 0 && row < rows && column >= 0 && column < 10 &&
                                cells[row * 10 + column] == 'g')
                                greenAround = true;
                    if (greenAround) continue;
                    cells[t] = 'g';
                    placed = true;
                }
                if (!placed) cells[c] = '.';
            }
        }
        if (!placed) continue;
        int rowClues[16] = {};
        int columnClues[10] = {};
        for (int cell = 0; cell < count; ++cell)
            if (cells[cell] == 'g') {
                ++rowClues[cell / 10];
                ++columnClues[cell % 10];
            }
        bool zero = false;
        for (int row = 0; row < rows; ++row) zero = zero || rowClues[row] == 0;
        for (int column = 0; column < 10; ++column) zero = zero || columnClues[column] == 0;
        if (zero) return attempts;
    }
}

// Whether the floor still lays exactly the model's layouts from the same draws; a floor that drew
// differently would measure something else.
bool FloorMatchesModel(int difficulty) {
    tesmira::ClockRandom modelRandom(99);
    tesmira::ClockRandom floorRandom(99);
    CelvatinePuzzle puzzle(modelRandom);
    Cells cells;
    for (int round = 0; round < 50; ++round) {
        puzzle.NewPuzzle(difficulty);
        if (BlindLayout(floorRandom, puzzle.Rows(), cells) != puzzle.Attempts()) return false;
        for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
            const char expected = puzzle.IsBlue(cell)          ? 'B'
                                  : puzzle.IsLayoutGreen(cell) ? 'g'
                                                               : '.';
            if (cells[static_cast<std::size_t>(cell)] != expected) return false;
        }
    }
    return true;
}

void BlindFloor(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    if (!FloorMatchesModel(difficulty)) {
        state.SkipWithError("the floor no longer lays the model's layouts");
        return;
    }
    tesmira::ClockRandom random(20240601);
    Cells cells;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BlindLayout(random, CelvatinePuzzle::RowsOf(difficulty), cells));
        benchmark::ClobberMemory();
    }
    state.SetLabel(difficulty == 0 ? "Sencillo" : "Avanzado");
}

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

BENCHMARK(BlindFloor)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(NewPuzzle)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK(SolveLayout)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);
