// Plays Dova with whatever the fuzzer sends: new puzzles in any clue mode, probes and crosses on
// any cell, any piece dropped on any cell, arrangements of any five cells, and every read with any
// argument. After every operation the board must hold its five pieces once each, every clue shown
// must be the one worked out here on a plain chess board where nothing blocks, the counters must
// agree with the cells, the game must end exactly as its placements say, and a refused operation
// changes nothing.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "DovaBoard.h"
#include "FuzzInput.h"
#include "RandomSource.h"

namespace tesmira {
namespace {

using Board = DovaBoard;
using Mode = Board::ClueMode;
constexpr int kSide = Board::kSide;
constexpr int kCells = Board::kCellCount;
// One empty value serves the cell contents, the dropped piece, the shown clue and the wrong cell,
// so the checks below compare all four with it.
constexpr std::int16_t kNone = Board::kNone;

// The mode letter is added to the board's text so that a refused call which altered only the mode
// would still fail the comparison in the main loop.
std::string Snapshot(const Board& board) {
    return board.ToText() + (board.Mode() == Mode::Advanced ? "A" : "S");
}

// Whether the piece on `from` attacks `to` on an empty board, and how far it reaches to do so:
// one step for the king, two for the knight, the number of steps along the line for the others.
int Reach(std::int16_t piece, int from, int to) {
    // Cells are numbered row by row, so division gives the row and the remainder the column. If
    // the side were 8, cells 10 and 27 would lie at row 1, column 2 and row 3, column 3: two rows
    // and one column apart, which is a knight's move.
    const int rows = std::abs(from / kSide - to / kSide);
    const int columns = std::abs(from % kSide - to % kSide);
    if (from == to) return 0;
    const bool straight = rows == 0 || columns == 0;
    const bool diagonal = rows == columns;
    // The larger difference is the step count on either kind of line: 0 rows and 5 columns give 5,
    // 3 rows and 3 columns give 3.
    const int steps = rows > columns ? rows : columns;
    switch (static_cast<Board::Piece>(piece)) {
        case Board::Piece::King:
            return steps == 1 ? 1 : 0;
        case Board::Piece::Queen:
            return straight || diagonal ? steps : 0;
        case Board::Piece::Knight:
            return (rows == 1 && columns == 2) || (rows == 2 && columns == 1) ? 2 : 0;
        case Board::Piece::Bishop:
            return diagonal ? steps : 0;
        case Board::Piece::Rook:
            return straight ? steps : 0;
    }
    // Reached only by a value that is none of the five pieces; it then adds nothing to a clue.
    return 0;
}

// Recomputes a clue from the cell contents alone, without asking the board's own clue code. A king
// one step away and a rook four steps along a row give 1 + 4 = 5 as the sum and 2 as the count;
// Advanced takes the count, any other mode the sum.
std::int16_t ClueHere(const Board& board, int cell, Mode mode) {
    int sum = 0;
    int count = 0;
    for (int at = 0; at < kCells; ++at) {
        const std::int16_t piece = board.ContentOf(at);
        if (piece == kNone) continue;
        const int reach = Reach(piece, at, cell);
        sum += reach;
        count += reach > 0 ? 1 : 0;
    }
    return static_cast<std::int16_t>(mode == Mode::Advanced ? count : sum);
}

// Tallies pieces, drops and clues in one pass over the cells, then holds the board's counters and
// end state against those tallies. It runs after refused operations too.
void CheckBoard(const Board& board) {
    std::array<int, Board::kPieceCount> seen{};
    std::array<int, Board::kPieceCount> dropped{};
    int clues = 0;
    int right = 0;
    int wrong = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const std::int16_t content = board.ContentOf(cell);
        const std::int16_t placed = board.PlacedPieceOf(cell);
        const std::int16_t clue = board.ClueOf(cell);
        FUZZ_CHECK(board.IsOccupied(cell) == (content != kNone));
        if (content != kNone) {
            // The range is checked before the value is used as an index, since the tally has one
            // slot per piece.
            FUZZ_CHECK(content >= 0 && content < Board::kPieceCount);
            ++seen[static_cast<std::size_t>(content)];
            // Occupied cells take no clue and no cross.
            FUZZ_CHECK(clue == kNone && !board.IsCrossed(cell));
        }
        if (placed != kNone) {
            FUZZ_CHECK(content != kNone && placed >= 0 && placed < Board::kPieceCount);
            ++dropped[static_cast<std::size_t>(placed)];
            // A drop is right only if it names the hidden piece: piece 2 dropped on a cell that
            // holds piece 4 counts as wrong, and the board must then report that cell.
            ++(placed == content ? right : wrong);
            if (placed != content) FUZZ_CHECK(board.WrongCell() == cell);
        }
        if (clue != kNone) {
            ++clues;
            FUZZ_CHECK(clue == ClueHere(board, cell, board.Mode()));
            FUZZ_CHECK(clue == board.ComputeClue(cell, board.Mode()));
        }
    }
    for (const int count : seen) FUZZ_CHECK(count == 1);
    for (int piece = 0; piece < Board::kPieceCount; ++piece) {
        FUZZ_CHECK(dropped[static_cast<std::size_t>(piece)] <= 1);
        FUZZ_CHECK(board.IsPiecePlaced(piece) == (dropped[static_cast<std::size_t>(piece)] == 1));
    }
    // Each shown clue costs exactly one probe, so the clues on the board account for all probes
    // spent.
    FUZZ_CHECK(board.ProbesLeft() == Board::kProbes - clues);
    FUZZ_CHECK(board.PlacedCount() == right);
    // Crosses do not count as progress; only clues and dropped pieces do.
    FUZZ_CHECK(board.HasProgress() == (clues > 0 || right + wrong > 0));
    // The first wrong piece or the fifth right one ends the game and shows the pieces.
    FUZZ_CHECK(wrong <= 1);
    const bool over = wrong == 1 || right == Board::kPieceCount;
    if (over) FUZZ_CHECK(!board.IsActive() && board.IsRevealed());
    if (board.IsActive()) FUZZ_CHECK(!board.IsRevealed() && board.WrongCell() == kNone);
    // This holds for a won game as well, where the board is no longer active.
    if (wrong == 0) FUZZ_CHECK(board.WrongCell() == kNone);
}

}  // namespace
}  // namespace tesmira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesmira;
    FuzzInput input(data, size);
    ClockRandom random(input.Seed());
    Board board(random);
    board.NewPuzzle(static_cast<Mode>(input.Around(0, 1)));
    // The cap bounds the work a single long input can cause.
    for (int operations = 0; !input.Done() && operations < 300; ++operations) {
        const std::string before = Snapshot(board);
        // Expected results are worked out from this copy, because the operation may already have
        // changed the cells and counters they depend on.
        const Board copy = board;
        const bool wasActive = board.IsActive();
        // Read before the operation is chosen, so it is consumed even by operations that ignore
        // it. Moving this read would change how saved inputs play out.
        const int cell = input.Around(0, kCells - 1);
        bool unchanged = false;  // whether the operation must have changed nothing
        const auto onBoard = [](int c) { return c >= 0 && c < kCells; };
        switch (input.Choice(8)) {
            case 0: {
                const int mode = input.Around(0, 1);
                board.NewPuzzle(static_cast<Mode>(mode));
                FUZZ_CHECK(board.IsActive() && !board.HasProgress());
                FUZZ_CHECK(board.ProbesLeft() == Board::kProbes && board.PlacedCount() == 0);
                // Any value other than 1 must end up as Simple.
                FUZZ_CHECK(board.Mode() == (mode == 1 ? Mode::Advanced : Mode::Simple));
                // Crosses need their own check, since HasProgress says nothing about them.
                for (int c = 0; c < kCells; ++c) FUZZ_CHECK(!board.IsCrossed(c));
                break;
            }
            case 1:
            case 2: {
                const auto outcome = board.Probe(cell);
                // A probe counts only in a running game, on an empty board cell without a clue,
                // while probes remain.
                const bool open = wasActive && onBoard(cell) && !copy.IsOccupied(cell) &&
                                  copy.ClueOf(cell) == kNone && copy.ProbesLeft() > 0;
                FUZZ_CHECK((outcome == Board::ProbeOutcome::Shown) == open);
                if (open) FUZZ_CHECK(board.ProbesLeft() == copy.ProbesLeft() - 1);
                unchanged = !open;
                break;
            }
            case 3: {
                const bool crossed = board.Cross(cell);
                FUZZ_CHECK(crossed == (wasActive && onBoard(cell) && !copy.IsOccupied(cell)));
                if (crossed) FUZZ_CHECK(board.IsCrossed(cell));
                // Crossing a crossed cell succeeds but must alter nothing, so it is held to the
                // same snapshot as a refusal.
                unchanged = !crossed || copy.IsCrossed(cell);
                break;
            }
            case 4:
            case 5: {
                const int piece = input.Around(0, Board::kPieceCount - 1);
                const auto outcome = board.PlacePiece(piece, cell);
                // A drop on an empty cell is refused rather than counted as a miss, and so is a
                // piece already dropped or a cell already filled.
                const bool open = wasActive && piece >= 0 && piece < Board::kPieceCount &&
                                  !copy.IsPiecePlaced(piece) && copy.IsOccupied(cell) &&
                                  copy.PlacedPieceOf(cell) == kNone;
                if (!open) {
                    FUZZ_CHECK(outcome == Board::PlaceOutcome::Ignored);
                    unchanged = true;
                    break;
                }
                FUZZ_CHECK(board.PlacedPieceOf(cell) == piece);
                const bool right = copy.ContentOf(cell) == piece;
                // The count is taken from before the drop: with five pieces, a right drop after
                // four right ones wins, after two it is merely placed, and a wrong one misses in
                // either case.
                const auto expected = !right ? Board::PlaceOutcome::Missed
                                      : copy.PlacedCount() == Board::kPieceCount - 1
                                          ? Board::PlaceOutcome::Won
                                          : Board::PlaceOutcome::Placed;
                FUZZ_CHECK(outcome == expected);
                FUZZ_CHECK(board.IsActive() == (expected == Board::PlaceOutcome::Placed));
                break;
            }
            case 6: {
                // The index is the piece and the value its cell.
                std::array<int, Board::kPieceCount> cells{};
                for (int& c : cells) c = input.Around(0, kCells - 1);
                const int mode = input.Around(0, 1);
                bool valid = true;
                for (std::size_t i = 0; i < cells.size(); ++i) {
                    valid = valid && onBoard(cells[i]);
                    // Each cell is compared with those before it, so 3, 9, 3 fails at the third
                    // entry.
                    for (std::size_t j = 0; j < i; ++j) valid = valid && cells[i] != cells[j];
                }
                // The expected result ignores whether a game was running: a valid arrangement is
                // accepted after a finished game too and starts a fresh one.
                const bool arranged = board.Arrange(cells, static_cast<Mode>(mode));
                FUZZ_CHECK(arranged == valid);
                if (arranged) {
                    for (std::size_t piece = 0; piece < cells.size(); ++piece)
                        FUZZ_CHECK(board.ContentOf(cells[piece]) == static_cast<int>(piece));
                    FUZZ_CHECK(board.IsActive() && !board.HasProgress());
                }
                unchanged = !arranged;
                break;
            }
            default: {
                const int any = input.Around(0, Board::kPieceCount - 1);
                // Clues can be computed for any mode value and for occupied cells as well; only 1
                // selects the count. Off the board the answer is 0, not the empty value.
                for (const int mode : {0, 1, any}) {
                    const std::int16_t clue = board.ComputeClue(cell, static_cast<Mode>(mode));
                    if (onBoard(cell))
                        FUZZ_CHECK(clue == ClueHere(board, cell,
                                                    mode == 1 ? Mode::Advanced : Mode::Simple));
                    else
                        FUZZ_CHECK(clue == 0);
                }
                if (!onBoard(cell))
                    FUZZ_CHECK(board.ContentOf(cell) == kNone &&
                               board.PlacedPieceOf(cell) == kNone && board.ClueOf(cell) == kNone &&
                               !board.IsCrossed(cell) && !board.IsOccupied(cell));
                (void)board.IsPiecePlaced(any);
                (void)board.IsPiecePlaced(cell);
                unchanged = true;
                break;
            }
        }
        if (unchanged) FUZZ_CHECK(Snapshot(board) == before);
        CheckBoard(board);
    }
    return 0;
}
