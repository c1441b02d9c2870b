// Uvo's model without a window: a deal, the group search on the largest group there is (a board
// of one colour), and whole games played to their end by always clicking the first cell that
// has a move. No observer is set, so the figures are the model's own cost.
#include <benchmark/benchmark.h>

#include "UvoBoard.h"

namespace tesmira {
namespace {

void Deal(benchmark::State& state) {
    ClockRandom random(1);
    UvoBoard board(random);
    const int colours = static_cast<int>(state.range(0));
    for (auto _ : state) {
        board.Deal(colours);
        benchmark::DoNotOptimize(board.ValueAt(191));
    }
}
BENCHMARK(Deal)->Arg(3)->Arg(5)->Unit(benchmark::kMicrosecond);

void GroupOfWholeBoard(benchmark::State& state) {
    ClockRandom random(1);
    UvoBoard board(random);
    std::array<std::int16_t, UvoBoard::kCellCount> oneColour{};
    oneColour.fill(1);
    board.Arrange(oneColour);
    for (auto _ : state) {
        const std::vector<std::int16_t> group = board.GroupOf(0);
        benchmark::DoNotOptimize(group.data());
        if (group.size() != UvoBoard::kCellCount) state.SkipWithError("not the whole board");
    }
}
BENCHMARK(GroupOfWholeBoard)->Unit(benchmark::kMicrosecond);

// The first cell with a same-coloured neighbour to its right or below: no cell before it has
// any same-coloured neighbour, so it is the first cell whose group has two tiles or more.
int FirstPlayableCell(const UvoBoard& board) {
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell) {
        const std::int16_t colour = board.ValueAt(cell);
        if (colour == 0) continue;
        if ((cell + 1) % UvoBoard::kColumns != 0 && board.ValueAt(cell + 1) == colour) return cell;
        if (cell + UvoBoard::kColumns < UvoBoard::kCellCount &&
            board.ValueAt(cell + UvoBoard::kColumns) == colour)
            return cell;
    }
    return -1;
}

void WholeGame(benchmark::State& state) {
    ClockRandom random(1);
    UvoBoard board(random);
    const int colours = static_cast<int>(state.range(0));
    std::int64_t moves = 0;
    for (auto _ : state) {
        board.Deal(colours);
        UvoBoard::PlayOutcome outcome = UvoBoard::PlayOutcome::Moved;
        while (outcome == UvoBoard::PlayOutcome::Moved) {
            const int cell = FirstPlayableCell(board);
            if (cell < 0) break;  // a fresh deal without any pair
            outcome = board.Play(cell);
            ++moves;
        }
    }
    state.counters["moves/game"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeGame)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tesmira
