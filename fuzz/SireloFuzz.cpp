// Plays Sirelo with whatever the fuzzer sends: new puzzles of any difficulty, rays from any cell
// in any direction, any piece moved to any centre, crosses on any cell, the check, and every read
// with any argument. Each new arrangement must keep the rules it was made by; after every
// operation the player's pieces must lie whole and apart on the board, every ray shown must count
// the hidden cells along its line and say truly whether the player's pieces count the same, and a
// refused operation changes nothing.
#include <array>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "RandomSource.h"
#include "SireloBoard.h"

namespace tesmira {
namespace {

using Board = SireloBoard;
using State = Board::State;
constexpr int kSide = Board::kSide;
constexpr int kCells = Board::kCellCount;

bool OnBoard(int cell) { return cell >= 0 && cell < kCells; }

// The board's direction d as row and column steps: up first, then clockwise.
constexpr int kRowStep[Board::kDirectionCount] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kColumnStep[Board::kDirectionCount] = {0, 1, 1, 1, 0, -1, -1, -1};

// The cells of a ray from `cell` in `direction`, walked here by rows and columns.
template <class Counted>
int CountAlong(int cell, int direction, Counted counted) {
    int count = 0;
    int row = cell / kSide + kRowStep[direction];
    int column = cell % kSide + kColumnStep[direction];
    for (; row >= 0 && row < kSide && column >= 0 && column < kSide;
         row += kRowStep[direction], column += kColumnStep[direction])
        count += counted(row * kSide + column) ? 1 : 0;
    return count;
}

bool Touch(int a, int b) {
    const int rows = a / kSide - b / kSide;
    const int columns = a % kSide - b % kSide;
    return rows >= -1 && rows <= 1 && columns >= -1 && columns <= 1;
}

// The arch around a centre in rows and columns 1 to 8: the top middle, the middle row, the two
// bottom corners.
std::array<int, Board::kPieceCells> Arch(int centre) {
    return {centre - kSide, centre - 1, centre, centre + 1, centre + kSide - 1, centre + kSide + 1};
}

std::string Snapshot(const Board& board) {
    std::string text = board.ToText();
    for (int cell = 0; cell < kCells; ++cell) {
        const Board::Cell c = board.CellState(cell);
        text += std::to_string(c.count) + (c.agrees ? "y" : "n") + std::to_string(c.direction);
    }
    for (int piece = 0; piece < Board::kPieceCount; ++piece)
        text += ' ' + std::to_string(board.CentreOf(piece));
    return text;
}

void CheckBoard(const Board& board) {
    // The player's pieces: three whole arches on valid centres, apart, and nothing else occupied.
    std::array<int, kCells> covering{};
    for (int piece = 0; piece < Board::kPieceCount; ++piece) {
        const int centre = board.CentreOf(piece);
        FUZZ_CHECK(Board::IsValidCentre(centre));
        const auto cells = Board::PieceCells(centre);
        const auto arch = Arch(centre);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            FUZZ_CHECK(cells[i] == arch[i]);
            ++covering[static_cast<std::size_t>(arch[i])];
        }
    }
    for (int cell = 0; cell < kCells; ++cell) {
        FUZZ_CHECK(covering[static_cast<std::size_t>(cell)] <= 1);
        FUZZ_CHECK(board.IsOccupied(cell) == (covering[static_cast<std::size_t>(cell)] == 1));
    }
    // Every ray shown counts the hidden cells truly and knows whether the pieces agree.
    for (int cell = 0; cell < kCells; ++cell) {
        const Board::Cell c = board.CellState(cell);
        if (c.state != State::RayStart) {
            FUZZ_CHECK(c.direction == 0 && c.count == 0 && !c.agrees);
            if (c.state == State::Uncovered) FUZZ_CHECK(board.HiddenPieceAt(cell) != 0);
            continue;
        }
        FUZZ_CHECK(c.direction >= 0 && c.direction < Board::kDirectionCount);
        const int hidden =
            CountAlong(cell, c.direction, [&](int n) { return board.HiddenPieceAt(n) != 0; });
        const int occupied =
            CountAlong(cell, c.direction, [&](int n) { return board.IsOccupied(n); });
        FUZZ_CHECK(c.count == hidden);
        FUZZ_CHECK(c.agrees == (occupied == hidden));
    }
    FUZZ_CHECK(board.RaysLeft() >= 0 && board.RaysLeft() <= Board::kRaysPerGame);
}

// A fresh arrangement: three arches numbered 1 to 3 on valid centres, not touching even at a
// corner; the player's pieces at their start; the level's four opening rays shown, exactly one of
// them counting zero; five rays left.
void CheckArrangement(const Board& board, int difficulty) {
    FUZZ_CHECK(board.IsActive() && board.RaysLeft() == Board::kRaysPerGame);
    for (int piece = 0; piece < Board::kPieceCount; ++piece)
        FUZZ_CHECK(board.CentreOf(piece) == Board::kStartCentres[static_cast<std::size_t>(piece)]);
    std::array<int, Board::kPieceCount + 1> cellsOf{};
    for (int cell = 0; cell < kCells; ++cell) {
        const std::int16_t piece = board.HiddenPieceAt(cell);
        FUZZ_CHECK(piece >= 0 && piece <= Board::kPieceCount);
        ++cellsOf[static_cast<std::size_t>(piece)];
        for (int other = 0; other < kCells; ++other) {
            const std::int16_t near = board.HiddenPieceAt(other);
            if (piece != 0 && near != 0 && near != piece) FUZZ_CHECK(!Touch(cell, other));
        }
    }
    for (int piece = 1; piece <= Board::kPieceCount; ++piece) {
        FUZZ_CHECK(cellsOf[static_cast<std::size_t>(piece)] == Board::kPieceCells);
        int centre = -1;
        for (int cell = 0; cell < kCells && centre < 0; ++cell) {
            if (!Board::IsValidCentre(cell)) continue;
            bool whole = true;
            for (const int n : Arch(cell)) whole = whole && board.HiddenPieceAt(n) == piece;
            if (whole) centre = cell;
        }
        FUZZ_CHECK(centre >= 0);
    }
    // The level's opening rays, down, left, right and up, nearer the corners the harder it is.
    constexpr int kOpenings[Board::kDifficultyCount][4] = {
        {2, 29, 70, 97}, {1, 19, 80, 98}, {0, 9, 90, 99}};
    constexpr int kOpeningDirections[4] = {Board::Down, Board::Left, Board::Right, Board::Up};
    for (int i = 0; i < 4; ++i) {
        const Board::Cell c = board.CellState(kOpenings[difficulty][i]);
        FUZZ_CHECK(c.state == State::RayStart && c.direction == kOpeningDirections[i]);
    }
    int rays = 0;
    int zeros = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const Board::Cell c = board.CellState(cell);
        FUZZ_CHECK(c.state == State::Plain || c.state == State::RayStart);
        if (c.state != State::RayStart) continue;
        ++rays;
        zeros += c.count == 0 ? 1 : 0;
    }
    FUZZ_CHECK(rays == 4 && zeros == 1);
}

}  // namespace
}  // namespace tesmira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesmira;
    FuzzInput input(data, size);
    ClockRandom random(input.Seed());
    Board board(random);
    CheckBoard(board);
    const int first = input.Around(0, Board::kDifficultyCount - 1);
    if (board.NewPuzzle(first)) CheckArrangement(board, first);
    for (int operations = 0; !input.Done() && operations < 300; ++operations) {
        const std::string before = Snapshot(board);
        const Board copy = board;
        const bool wasActive = board.IsActive();
        const int cell = input.Around(0, kCells - 1);
        bool unchanged = false;  // whether the operation must have changed nothing
        switch (input.Choice(8)) {
            case 0: {
                const int difficulty = input.Around(0, Board::kDifficultyCount - 1);
                const bool made = board.NewPuzzle(difficulty);
                FUZZ_CHECK(made == (difficulty >= 0 && difficulty < Board::kDifficultyCount));
                if (made) CheckArrangement(board, difficulty);
                unchanged = !made;
                break;
            }
            case 1:
            case 2: {
                const int direction = input.Around(0, Board::kDirectionCount - 1);
                const bool fired = board.FireRay(cell, direction);
                FUZZ_CHECK(fired == (wasActive && copy.RaysLeft() > 0 && OnBoard(cell) &&
                                     direction >= 0 && direction < Board::kDirectionCount));
                if (fired) {
                    const Board::Cell c = board.CellState(cell);
                    FUZZ_CHECK(c.state == State::RayStart && c.direction == direction);
                    FUZZ_CHECK(board.RaysLeft() == copy.RaysLeft() - 1);
                }
                unchanged = !fired;
                break;
            }
            case 3:
            case 4: {
                const int piece = input.Around(0, Board::kPieceCount - 1);
                const bool pieceValid = piece >= 0 && piece < Board::kPieceCount;
                bool free = Board::IsValidCentre(cell) && pieceValid;
                for (int other = 0; other < Board::kPieceCount && free; ++other) {
                    if (other == piece) continue;
                    for (const int a : Arch(cell))
                        for (const int b : Arch(copy.CentreOf(other))) free = free && a != b;
                }
                const bool moved = board.MovePiece(piece, cell);
                FUZZ_CHECK(moved == (wasActive && free));
                if (moved) FUZZ_CHECK(board.CentreOf(piece) == cell);
                for (int other = 0; other < Board::kPieceCount; ++other)
                    if (other != piece) FUZZ_CHECK(board.CentreOf(other) == copy.CentreOf(other));
                unchanged = !moved;
                break;
            }
            case 5: {
                board.ToggleMark(cell);
                if (!OnBoard(cell)) {
                    unchanged = true;
                    break;
                }
                const State was = copy.CellState(cell).state;
                FUZZ_CHECK(board.CellState(cell).state ==
                           (was == State::Crossed ? State::Plain : State::Crossed));
                break;
            }
            case 6: {
                // The check ends the game, so it comes rarely.
                if (input.Byte() % 8 != 0) {
                    unchanged = true;
                    break;
                }
                bool covered = true;
                for (int piece = 0; piece < Board::kPieceCount; ++piece)
                    for (const int n : Arch(copy.CentreOf(piece)))
                        covered = covered && copy.HiddenPieceAt(n) != 0;
                const auto outcome = board.CheckArrangement();
                if (!wasActive) {
                    FUZZ_CHECK(outcome == Board::CheckOutcome::Ignored);
                    unchanged = true;
                    break;
                }
                FUZZ_CHECK((outcome == Board::CheckOutcome::Won) == covered);
                FUZZ_CHECK(!board.IsActive());
                for (int n = 0; n < kCells; ++n) {
                    const bool hidden = board.HiddenPieceAt(n) != 0;
                    if (hidden)
                        FUZZ_CHECK(board.CellState(n).state == State::Uncovered);
                    else
                        FUZZ_CHECK(board.CellState(n) == copy.CellState(n));
                }
                break;
            }
            default: {
                const int direction = input.Around(0, Board::kDirectionCount - 1);
                const Board::Ray ray = Board::RayFrom(cell, direction);
                const bool valid =
                    OnBoard(cell) && direction >= 0 && direction < Board::kDirectionCount;
                FUZZ_CHECK(ray.length ==
                           (valid ? CountAlong(cell, direction, [](int) { return true; }) : 0));
                for (int i = 0; i < ray.length; ++i) FUZZ_CHECK(OnBoard(ray.cells[i]));
                const auto cells = Board::PieceCells(cell);
                if (Board::IsValidCentre(cell)) {
                    for (const std::int16_t n : cells) FUZZ_CHECK(OnBoard(n));
                }
                (void)board.CellState(cell);
                (void)board.CentreOf(cell);
                (void)board.HiddenPieceAt(cell);
                (void)board.IsOccupied(cell);
                unchanged = true;
                break;
            }
        }
        if (unchanged) FUZZ_CHECK(Snapshot(board) == before);
        CheckBoard(board);
    }
    return 0;
}
