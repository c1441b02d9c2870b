// Plays Celvatine with whatever the fuzzer sends: new puzzles of any difficulty, green marks and
// crosses on any cell, line cross-outs of any row or column, clearing, and every read with any
// argument. Each new layout must keep the rules it was made by; after every operation the marks
// must agree with the counter, a game still on must break no rule, an outcome must be the first
// rule the mark breaks, and a refused operation changes nothing.
#include <array>
#include <cstdint>
#include <string>

#include "CelvatinePuzzle.h"
#include "FuzzInput.h"
#include "RandomSource.h"

namespace tesmira {
namespace {

using Puzzle = CelvatinePuzzle;
using Mark = Puzzle::CellMark;
using Outcome = Puzzle::GreenOutcome;

constexpr int kColumns = Puzzle::kColumns;

std::string Snapshot(const Puzzle& puzzle) {
    return puzzle.ToText() + std::to_string(puzzle.ErrorCell()) + (puzzle.IsActive() ? "a" : "-") +
           std::to_string(puzzle.Difficulty());
}

// The cells around `cell` (eight of them when `corners`, else the four beside it) that satisfy
// `wanted`, counted on the board's rows and columns.
template <class Wanted>
int Around(const Puzzle& puzzle, int cell, bool corners, Wanted wanted) {
    int found = 0;
    const int row = cell / kColumns;
    const int column = cell % kColumns;
    for (int r = row - 1; r <= row + 1; ++r)
        for (int c = column - 1; c <= column + 1; ++c) {
            if (r < 0 || r >= puzzle.Rows() || c < 0 || c >= kColumns) continue;
            if (r == row && c == column) continue;
            if (!corners && r != row && c != column) continue;
            if (wanted(r * kColumns + c)) ++found;
        }
    return found;
}

int GreensInRow(const Puzzle& puzzle, int row) {
    int greens = 0;
    for (int c = 0; c < kColumns; ++c)
        greens += puzzle.MarkOf(row * kColumns + c) == Mark::GreenMark ? 1 : 0;
    return greens;
}

int GreensInColumn(const Puzzle& puzzle, int column) {
    int greens = 0;
    for (int r = 0; r < puzzle.Rows(); ++r)
        greens += puzzle.MarkOf(r * kColumns + column) == Mark::GreenMark ? 1 : 0;
    return greens;
}

// A fresh layout: as many blue as green cells, each green beside a blue and touching no other
// green, each blue with a green beside it, the last cell never blue, the clues counting the
// greens, a zero clue somewhere, nothing marked.
void CheckLayout(const Puzzle& puzzle, int difficulty) {
    const int expected = difficulty >= 1 ? 1 : 0;
    FUZZ_CHECK(puzzle.Difficulty() == expected);
    FUZZ_CHECK(puzzle.Rows() == (expected == 1 ? 16 : 8));
    FUZZ_CHECK(puzzle.IsActive() && puzzle.ErrorCell() == Puzzle::kNoCell);
    FUZZ_CHECK(!puzzle.HasMarks() && puzzle.GreensLeft() == puzzle.BlueCount());
    int blue = 0;
    int green = 0;
    const auto isBlue = [&](int c) { return puzzle.IsBlue(c); };
    const auto isGreen = [&](int c) { return puzzle.IsLayoutGreen(c); };
    for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
        FUZZ_CHECK(!(puzzle.IsBlue(cell) && puzzle.IsLayoutGreen(cell)));
        if (puzzle.IsBlue(cell)) {
            ++blue;
            FUZZ_CHECK(Around(puzzle, cell, false, isGreen) >= 1);
        }
        if (puzzle.IsLayoutGreen(cell)) {
            ++green;
            FUZZ_CHECK(Around(puzzle, cell, false, isBlue) >= 1);
            FUZZ_CHECK(Around(puzzle, cell, true, isGreen) == 0);
        }
    }
    FUZZ_CHECK(blue == puzzle.BlueCount() && green == puzzle.BlueCount());
    FUZZ_CHECK(!puzzle.IsBlue(puzzle.CellCount() - 1));
    bool zero = false;
    for (int row = 0; row < puzzle.Rows(); ++row) {
        int greens = 0;
        for (int c = 0; c < kColumns; ++c) greens += isGreen(row * kColumns + c) ? 1 : 0;
        FUZZ_CHECK(puzzle.RowClue(row) == greens);
        zero = zero || greens == 0;
    }
    for (int column = 0; column < kColumns; ++column) {
        int greens = 0;
        for (int r = 0; r < puzzle.Rows(); ++r) greens += isGreen(r * kColumns + column) ? 1 : 0;
        FUZZ_CHECK(puzzle.ColumnClue(column) == greens);
        zero = zero || greens == 0;
    }
    FUZZ_CHECK(zero);
}

void CheckMarks(const Puzzle& puzzle) {
    int greens = 0;
    bool any = false;
    for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
        const Mark mark = puzzle.MarkOf(cell);
        if (puzzle.IsBlue(cell)) FUZZ_CHECK(mark == Mark::Unmarked);
        any = any || mark != Mark::Unmarked;
        if (mark != Mark::GreenMark) continue;
        ++greens;
        // While the game is on, every green mark so far has kept every rule.
        if (puzzle.IsActive()) {
            FUZZ_CHECK(Around(puzzle, cell, true,
                              [&](int c) { return puzzle.MarkOf(c) == Mark::GreenMark; }) == 0);
            FUZZ_CHECK(Around(puzzle, cell, false, [&](int c) { return puzzle.IsBlue(c); }) >= 1);
        }
    }
    FUZZ_CHECK(puzzle.HasMarks() == any);
    FUZZ_CHECK(puzzle.GreensLeft() == puzzle.BlueCount() - greens);
    if (puzzle.IsActive()) {
        FUZZ_CHECK(puzzle.GreensLeft() > 0);
        for (int row = 0; row < puzzle.Rows(); ++row)
            FUZZ_CHECK(GreensInRow(puzzle, row) <= puzzle.RowClue(row));
        for (int column = 0; column < kColumns; ++column)
            FUZZ_CHECK(GreensInColumn(puzzle, column) <= puzzle.ColumnClue(column));
    }
    if (puzzle.ErrorCell() != Puzzle::kNoCell) {
        FUZZ_CHECK(!puzzle.IsActive());
        FUZZ_CHECK(puzzle.MarkOf(puzzle.ErrorCell()) == Mark::GreenMark);
    }
    // Nothing lies beyond the board of the moment.
    for (int cell = puzzle.CellCount(); cell < Puzzle::kMaxCellCount; ++cell)
        FUZZ_CHECK(puzzle.MarkOf(cell) == Mark::Unmarked && !puzzle.IsBlue(cell));
}

// The outcome a green mark just placed on `cell` must have had: the first rule it breaks.
Outcome ExpectedOutcome(const Puzzle& puzzle, int cell) {
    const auto green = [&](int c) { return puzzle.MarkOf(c) == Mark::GreenMark; };
    if (Around(puzzle, cell, true, green) > 0) return Outcome::TouchesGreen;
    if (Around(puzzle, cell, false, [&](int c) { return puzzle.IsBlue(c); }) == 0)
        return Outcome::NoBlueBeside;
    const int row = cell / kColumns;
    const int column = cell % kColumns;
    if (GreensInRow(puzzle, row) > puzzle.RowClue(row)) return Outcome::RowOverflow;
    if (GreensInColumn(puzzle, column) > puzzle.ColumnClue(column)) return Outcome::ColumnOverflow;
    return puzzle.GreensLeft() == 0 ? Outcome::Won : Outcome::Placed;
}

// After a cross-out of the line from `start` by `step`, `count` cells: every unmarked cell of it
// that is not blue is crossed, and no other cell has changed.
void CheckCrossedOut(const Puzzle& puzzle, const Puzzle& before, int start, int step, int count) {
    std::array<bool, Puzzle::kMaxCellCount> inLine{};
    for (int i = 0, cell = start; i < count; ++i, cell += step)
        inLine[static_cast<std::size_t>(cell)] = true;
    for (int cell = 0; cell < Puzzle::kMaxCellCount; ++cell) {
        const Mark was = before.MarkOf(cell);
        const bool crossed =
            inLine[static_cast<std::size_t>(cell)] && !before.IsBlue(cell) && was == Mark::Unmarked;
        FUZZ_CHECK(puzzle.MarkOf(cell) == (crossed ? Mark::CrossMark : was));
    }
    FUZZ_CHECK(puzzle.IsActive() && puzzle.ErrorCell() == before.ErrorCell());
}

}  // namespace
}  // namespace tesmira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesmira;
    FuzzInput input(data, size);
    ClockRandom random(input.Seed());
    Puzzle puzzle(random);
    const int first = input.Around(0, Puzzle::kDifficultyCount - 1);
    puzzle.NewPuzzle(first);
    CheckLayout(puzzle, first);
    for (int operations = 0; !input.Done() && operations < 300; ++operations) {
        const std::string before = Snapshot(puzzle);
        const Puzzle copy = puzzle;  // the state before, for the checks that compare cells
        const bool wasActive = puzzle.IsActive();
        bool unchanged = false;  // whether the operation must have changed nothing
        switch (input.Choice(9)) {
            case 0: {
                const int difficulty = input.Around(0, Puzzle::kDifficultyCount - 1);
                puzzle.NewPuzzle(difficulty);
                CheckLayout(puzzle, difficulty);
                break;
            }
            case 1:
            case 2:
            case 3: {
                const int cell = input.Around(0, puzzle.CellCount() - 1);
                const bool onBoard = cell >= 0 && cell < puzzle.CellCount();
                const Outcome outcome = puzzle.PlaceOrLiftGreen(cell);
                if (!wasActive || !onBoard || copy.IsBlue(cell)) {
                    FUZZ_CHECK(outcome == Outcome::Ignored);
                    unchanged = true;
                    break;
                }
                if (copy.MarkOf(cell) == Mark::GreenMark) {
                    FUZZ_CHECK(outcome == Outcome::Lifted && puzzle.IsActive());
                    FUZZ_CHECK(puzzle.MarkOf(cell) == Mark::Unmarked);
                    break;
                }
                FUZZ_CHECK(puzzle.MarkOf(cell) == Mark::GreenMark);  // a broken rule leaves it
                FUZZ_CHECK(outcome == ExpectedOutcome(puzzle, cell));
                const bool broken = outcome != Outcome::Placed && outcome != Outcome::Won;
                FUZZ_CHECK(puzzle.IsActive() == (outcome == Outcome::Placed));
                FUZZ_CHECK(puzzle.ErrorCell() == (broken ? cell : Puzzle::kNoCell));
                break;
            }
            case 4: {
                const int cell = input.Around(0, puzzle.CellCount() - 1);
                const bool onBoard = cell >= 0 && cell < puzzle.CellCount();
                const bool changed = puzzle.CycleCross(cell);
                FUZZ_CHECK(changed == (wasActive && onBoard && !copy.IsBlue(cell)));
                if (changed)
                    FUZZ_CHECK(
                        puzzle.MarkOf(cell) ==
                        (copy.MarkOf(cell) == Mark::CrossMark ? Mark::Unmarked : Mark::CrossMark));
                unchanged = !changed;
                break;
            }
            case 5: {
                const int row = input.Around(0, puzzle.Rows() - 1);
                puzzle.CrossOutRow(row);
                if (!wasActive || row < 0 || row >= puzzle.Rows())
                    unchanged = true;
                else
                    CheckCrossedOut(puzzle, copy, row * kColumns, 1, kColumns);
                break;
            }
            case 6: {
                const int column = input.Around(0, kColumns - 1);
                puzzle.CrossOutColumn(column);
                if (!wasActive || column < 0 || column >= kColumns)
                    unchanged = true;
                else
                    CheckCrossedOut(puzzle, copy, column, kColumns, puzzle.Rows());
                break;
            }
            case 7:
                puzzle.ClearMarks();
                if (wasActive)
                    FUZZ_CHECK(!puzzle.HasMarks() && puzzle.IsActive());
                else
                    unchanged = true;
                break;
            default: {
                const int any = input.Around(0, Puzzle::kMaxCellCount - 1);
                (void)puzzle.RowClue(any);
                (void)puzzle.ColumnClue(any);
                (void)puzzle.IsBlue(any);
                (void)puzzle.IsLayoutGreen(any);
                (void)puzzle.MarkOf(any);
                (void)Puzzle::RowsOf(any);
                (void)Puzzle::BlueCountOf(any);
                unchanged = true;
                break;
            }
        }
        if (unchanged) FUZZ_CHECK(Snapshot(puzzle) == before);
        CheckMarks(puzzle);
    }
    return 0;
}
