// Plays Pilune with whatever the fuzzer sends: new puzzles of any difficulty, claims on any cell
// and runs between any two cells, with a walk observer that now and then stops the run or starts
// a new puzzle under it. After every operation the marks must agree with the hidden pattern
// wherever a claim was right, the clue texts must describe the pattern, and a refused operation
// changes nothing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "PiluneBoard.h"
#include "RandomSource.h"

namespace tesmira {
namespace {

using Board = PiluneBoard;
constexpr int kSide = Board::kSide;

// Rebuilds the clue from the pattern, so that the board's own text is compared with an independent
// count. Runs are joined by dashes and closed by one space: cells 0, 1 and 3 filled give "2-1 ",
// an empty row gives " ".
std::string RowText(const Board& board, int row) {
    std::string text;
    int run = 0;
    bool first = true;
    // Goes one column past the edge; that extra step counts as empty and closes a run that reaches
    // the last cell.
    for (int column = 0; column <= kSide; ++column) {
        if (column < kSide && board.IsFilled(Board::CellOf(row, column))) {
            ++run;
        } else if (run > 0) {
            text += (first ? "" : "-") + std::to_string(run);
            first = false;
            run = 0;
        }
    }
    return text + ' ';
}

// Unlike a row's text, each run here is followed by two spaces, the last one too, so an empty
// column gives an empty string.
std::string ColumnText(const Board& board, int column) {
    std::string text;
    int run = 0;
    for (int row = 0; row <= kSide; ++row) {
        if (row < kSide && board.IsFilled(Board::CellOf(row, column))) {
            ++run;
        } else if (run > 0) {
            text += std::to_string(run) + "  ";
            run = 0;
        }
    }
    return text;
}

// Counts the runs in a row's text by its dashes: "2-1 " has one dash and so two runs. The blank
// text needs its own case, as it would otherwise count as one run.
int Runs(const std::string& rowText) {
    return rowText == " " ? 0
                          : static_cast<int>(std::count(rowText.begin(), rowText.end(), '-')) + 1;
}

// The marks agree with the pattern, and play goes on only while a cell is left unmarked.
void CheckMarks(const Board& board, bool generated) {
    int marked = 0;
    int filled = 0;
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        const Board::Mark mark = board.MarkOf(cell);
        filled += board.IsFilled(cell) ? 1 : 0;
        if (mark == Board::Mark::Unmarked) continue;
        ++marked;
        // Holds for each marked cell, also one claimed wrongly: its mark must show what the
        // pattern has there, not what was claimed.
        FUZZ_CHECK((mark == Board::Mark::MarkedFilled) == board.IsFilled(cell));
    }
    // Works one way only: a finished game may still have unmarked cells, since a wrong claim ends
    // it early.
    if (board.IsActive()) FUZZ_CHECK(marked < Board::kCellCount);
    for (int line = 0; line < kSide; ++line) {
        FUZZ_CHECK(board.RowClueText(line) == RowText(board, line));
        FUZZ_CHECK(board.ColumnClueText(line) == ColumnText(board, line));
        if (generated) FUZZ_CHECK(Runs(board.RowClueText(line)) <= Board::kMaxRuns);
    }
    // The difficulty isn't known here, so the count of any of the three passes; the new puzzle
    // operation checks the exact one.
    if (generated)
        FUZZ_CHECK(filled == Board::FilledCount(0) || filled == Board::FilledCount(1) ||
                   filled == Board::FilledCount(2));
}

}  // namespace
}  // namespace tesmira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesmira;
    FuzzInput input(data, size);
    // The seed takes the first eight bytes, before any argument is read.
    ClockRandom random(input.Seed());
    Board board(random);
    // Lays a puzzle before the loop, so that the first operations have a pattern to work on. The
    // argument may lie outside 0 to 2.
    board.NewPuzzle(input.Around(0, 2));
    for (int operations = 0; !input.Done() && operations < 400; ++operations) {
        const std::string before = board.ToText();
        const bool wasActive = board.IsActive();
        // Read before the operation is chosen, so this byte is used up even by operations that
        // make no claim.
        const Board::Claim claim =
            input.Byte() % 2 == 0 ? Board::Claim::Filled : Board::Claim::Empty;
        switch (input.Choice(5)) {
            case 0: {
                const int difficulty = input.Around(0, 2);
                board.NewPuzzle(difficulty);
                int filled = 0;
                for (int cell = 0; cell < Board::kCellCount; ++cell) {
                    filled += board.IsFilled(cell) ? 1 : 0;
                    FUZZ_CHECK(board.MarkOf(cell) == Board::Mark::Unmarked);
                }
                FUZZ_CHECK(board.IsActive());
                // A difficulty out of range counts as the nearest valid one: -2 must fill as many
                // cells as 0, and 4 as many as 2.
                FUZZ_CHECK(filled == Board::FilledCount(std::clamp(difficulty, 0, 2)));
                for (int column = 0; column < kSide; ++column) {
                    const std::string text = board.ColumnClueText(column);
                    // Two spaces follow each run, so "3  1  " has four spaces and two numbers.
                    const auto numbers = std::count(text.begin(), text.end(), ' ') / 2;
                    FUZZ_CHECK(numbers <= Board::kMaxRuns);
                }
                break;
            }
            case 1:
            case 2: {
                const int cell = input.Around(0, Board::kCellCount - 1);
                // Must be worked out before the claim, which changes the mark. The range tests
                // come first, so MarkOf is asked only about cells on the board.
                const bool open = wasActive && cell >= 0 && cell < Board::kCellCount &&
                                  board.MarkOf(cell) == Board::Mark::Unmarked;
                const Board::MarkOutcome outcome = board.MarkCell(cell, claim);
                if (!open) {
                    FUZZ_CHECK(outcome == Board::MarkOutcome::Ignored && board.ToText() == before);
                    break;
                }
                const bool right = board.IsFilled(cell) == (claim == Board::Claim::Filled);
                FUZZ_CHECK(board.MarkOf(cell) != Board::Mark::Unmarked);
                if (!right) FUZZ_CHECK(outcome == Board::MarkOutcome::Missed && !board.IsActive());
                // The activity is read after the claim: a right claim either leaves the game on or
                // has just won it.
                if (right)
                    FUZZ_CHECK(outcome == (board.IsActive() ? Board::MarkOutcome::Marked
                                                            : Board::MarkOutcome::Won));
                break;
            }
            case 3: {
                const int first = input.Around(0, Board::kCellCount - 1);
                const int second = input.Around(0, Board::kCellCount - 1);
                // Zero or a negative number never equals the step count, which starts at 1, so
                // such a walk is not stopped by the observer.
                const int stopAt = input.Around(0, kSide);  // walk steps before the observer stops it
                int steps = 0;
                int lastCell = -1;
                const Board::RangeResult result =
                    board.MarkRange(first, second, claim, [&](int cell, Board::MarkOutcome) {
                        // Strictly rising cells also mean that none is visited twice, whichever
                        // end was given first.
                        FUZZ_CHECK(cell > lastCell);  // always from the lower cell to the higher
                        lastCell = cell;
                        // With stopAt 3 the first two calls return true and the third returns
                        // false, which asks the walk to end.
                        return ++steps != stopAt;
                    });
                const bool onBoard = first >= 0 && first < Board::kCellCount && second >= 0 &&
                                     second < Board::kCellCount;
                if (result.outcome == Board::RangeOutcome::NotInLine ||
                    result.outcome == Board::RangeOutcome::Ignored) {
                    FUZZ_CHECK(steps == 0 && board.ToText() == before);
                }
                if (!onBoard || !wasActive) FUZZ_CHECK(steps == 0);
                if (onBoard && Board::RowOf(first) != Board::RowOf(second) &&
                    Board::ColumnOf(first) != Board::ColumnOf(second))
                    FUZZ_CHECK(result.outcome == Board::RangeOutcome::NotInLine);
                // The walk may end sooner than asked, but must not call the observer again once it
                // has returned false.
                if (stopAt > 0) FUZZ_CHECK(steps <= stopAt);
                break;
            }
            // Reads with any argument, the cell number serving as a row and column number too,
            // must leave the board as it was.
            default: {
                const int cell = input.Around(0, Board::kCellCount - 1);
                (void)board.IsFilled(cell);
                (void)board.MarkOf(cell);
                (void)board.RowClueText(cell);
                (void)board.ColumnClueText(cell);
                FUZZ_CHECK(board.ToText() == before);
                break;
            }
        }
        CheckMarks(board, true);
    }
    return 0;
}
