// How long Pilune takes to make a puzzle on each difficulty. A pattern with a line of more than
// five runs is thrown away whole, so the time per puzzle depends on how many attempts it takes;
// the "attempts" counter reports the average number of patterns drawn per puzzle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "PiluneBoard.h"
#include "RandomSource.h"

namespace {

using tesmira::PiluneBoard;

// Follows the generator's draws to count its attempts: each value picks a cell as the generator
// does, a cell already picked is redrawn, and an attempt is over when `filledCount` are picked.
class AttemptCounter : public tesmira::RandomSource {
public:
    AttemptCounter(std::uint64_t seed, int filledCount) : source_(seed), count_(filledCount) {}

    double Next() override {
        const double value = source_.Next();
        const int cell = std::min(static_cast<int>(std::floor(value * PiluneBoard::kCellCount)),
                                  PiluneBoard::kCellCount - 1);
        if (!picked_[static_cast<std::size_t>(cell)]) {
            picked_[static_cast<std::size_t>(cell)] = true;
            if (++filled_ == count_) {
                ++attempts;
                picked_.fill(false);
                filled_ = 0;
            }
        }
        return value;
    }

    std::uint64_t attempts = 0;

private:
    tesmira::ClockRandom source_;
    int count_;
    int filled_ = 0;
    std::array<bool, PiluneBoard::kCellCount> picked_{};
};

void NewPuzzle(benchmark::State& state) {
    const int difficulty = static_cast<int>(state.range(0));
    AttemptCounter random(42, PiluneBoard::FilledCount(difficulty));
    PiluneBoard board(random);
    std::uint64_t puzzles = 0;
    for (auto _ : state) {
        board.NewPuzzle(difficulty);
        benchmark::DoNotOptimize(board.RowClueText(0).data());
        ++puzzles;
    }
    state.counters["attempts"] =
        static_cast<double>(random.attempts) / static_cast<double>(puzzles);
}
BENCHMARK(NewPuzzle)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
