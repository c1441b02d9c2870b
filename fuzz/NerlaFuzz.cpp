// Plays Nerla with whatever the fuzzer sends: new puzzles with any colour count, claims on and
// off the path on any cell, restarts, and every read with any argument. Each new puzzle must keep
// the rules it was made by: a path that runs from the left column to the right one without running
// alongside itself, a code that gives every colour its own number and letter, and clues that are
// true of the path. After every operation frames and hidden clues must agree with the path, a game
// still on must not be won already, and a refused operation changes nothing.
#include <array>
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "NerlaBoard.h"
#include "RandomSource.h"

namespace tesmira {
namespace {

using Board = NerlaBoard;
using Frame = Board::Frame;
using Outcome = Board::ClickOutcome;
constexpr int kColumns = Board::kColumns;
constexpr int kRows = Board::kRows;
constexpr int kCells = Board::kCellCount;

std::string Snapshot(const Board& board) {
    return board.ToText() + (board.IsActive() ? "a" : "-") + std::to_string(board.Colours());
}

int PathNeighbours(const Board& board, int cell) {
    const int row = cell / kColumns;
    const int column = cell % kColumns;
    int count = 0;
    if (row > 0) count += board.IsOnPath(cell - kColumns) ? 1 : 0;
    if (row < kRows - 1) count += board.IsOnPath(cell + kColumns) ? 1 : 0;
    if (column > 0) count += board.IsOnPath(cell - 1) ? 1 : 0;
    if (column < kColumns - 1) count += board.IsOnPath(cell + 1) ? 1 : 0;
    return count;
}

// A fresh puzzle: the path, the code, the clues and the start as the rules make them.
void CheckPuzzle(const Board& board, int colours) {
    FUZZ_CHECK(board.IsActive() && board.Colours() == colours && board.WorkCount() == 1);
    // The path is one chain without side branches or cells running alongside it: two ends, every
    // other cell between exactly two path cells; one end in the left column, the only path cell
    // of the right column the other end.
    int pathCells = 0;
    int ends = 0;
    int rightColumn = 0;
    int leftEnds = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        if (!board.IsOnPath(cell)) continue;
        ++pathCells;
        const int neighbours = PathNeighbours(board, cell);
        FUZZ_CHECK(neighbours == 1 || neighbours == 2);
        if (neighbours == 1) {
            ++ends;
            leftEnds += cell % kColumns == 0 ? 1 : 0;
        }
        if (cell % kColumns == kColumns - 1) {
            ++rightColumn;
            FUZZ_CHECK(neighbours == 1);
        }
    }
    FUZZ_CHECK(ends == 2 && leftEnds == 1 && rightColumn == 1);
    // A chain with two ends is connected only if it is one walk: walk it from the left end.
    int walked = 0;
    {
        int previous = -1;
        int at = -1;
        for (int row = 0; row < kRows && at < 0; ++row) {
            const int cell = row * kColumns;
            if (board.IsOnPath(cell) && PathNeighbours(board, cell) == 1) at = cell;
        }
        while (at >= 0) {
            ++walked;
            int next = -1;
            for (const int step : {-kColumns, kColumns, -1, 1}) {
                const int n = at + step;
                if (n < 0 || n >= kCells || n == previous || !board.IsOnPath(n)) continue;
                if ((step == 1 || step == -1) && n / kColumns != at / kColumns) continue;
                next = n;
            }
            previous = at;
            at = next;
            FUZZ_CHECK(walked <= pathCells);
        }
    }
    FUZZ_CHECK(walked == pathCells);
    for (int row = 0; row < kRows; ++row) {
        int run = 0;
        for (int column = 0; column < kColumns; ++column) {
            run = board.IsOnPath(row * kColumns + column) ? run + 1 : 0;
            FUZZ_CHECK(run <= Board::kLongestRun);
        }
    }
    // The code: each colour a number and a letter of its own, 1 to N.
    std::array<bool, Board::kMaxColours + 1> numbers{};
    std::array<bool, Board::kMaxColours + 1> letters{};
    for (int colour = 1; colour <= colours; ++colour) {
        const int number = board.CodeNumber(colour);
        const int letter = board.CodeLetter(colour);
        FUZZ_CHECK(number >= 1 && number <= colours && !numbers[static_cast<std::size_t>(number)]);
        FUZZ_CHECK(letter >= 1 && letter <= colours && !letters[static_cast<std::size_t>(letter)]);
        numbers[static_cast<std::size_t>(number)] = letters[static_cast<std::size_t>(letter)] =
            true;
    }
    // Path cells pair a colour with its own label, the others with another colour's.
    for (int cell = 0; cell < kCells; ++cell) {
        const Board::Clue& clue = board.ClueOf(cell);
        FUZZ_CHECK(clue.colour >= 1 && clue.colour <= colours);
        const bool number = clue.kind == Board::Kind::Number;
        const int own = number ? board.CodeNumber(clue.colour) : board.CodeLetter(clue.colour);
        FUZZ_CHECK(clue.value >= 1 && clue.value <= colours);
        FUZZ_CHECK((clue.value == own) == board.IsOnPath(cell));
        const char label = static_cast<char>((number ? '0' : '@') + clue.value);
        FUZZ_CHECK(clue.text == std::string(" ") + label);
    }
    const int start = board.StartCell();
    FUZZ_CHECK(start >= 0 && start % kColumns == 0 && board.IsOnPath(start));
    FUZZ_CHECK(board.FrameOf(start) == Frame::FrameGreen);
}

void CheckPlay(const Board& board) {
    int pathCells = 0;
    int green = 0;
    int red = 0;
    int hidden = 0;
    bool offPathShown = false;
    bool pathUnframed = false;
    for (int cell = 0; cell < kCells; ++cell) {
        const bool onPath = board.IsOnPath(cell);
        const Frame frame = board.FrameOf(cell);
        pathCells += onPath ? 1 : 0;
        green += frame == Frame::FrameGreen ? 1 : 0;
        red += frame == Frame::FrameRed ? 1 : 0;
        hidden += board.IsHidden(cell) ? 1 : 0;
        // Only the path is framed green, only a wrong claim on the path red, only clues off the
        // path are removed.
        if (frame == Frame::FrameGreen) FUZZ_CHECK(onPath);
        if (frame == Frame::FrameRed) FUZZ_CHECK(!onPath && !board.IsActive());
        if (board.IsHidden(cell)) FUZZ_CHECK(!onPath);
        offPathShown = offPathShown || (!onPath && !board.IsHidden(cell));
        pathUnframed = pathUnframed || (onPath && frame != Frame::FrameGreen);
    }
    FUZZ_CHECK(red <= 1);
    FUZZ_CHECK(board.WorkCount() == green + hidden);
    if (pathCells == 0) return;  // no puzzle yet
    FUZZ_CHECK(board.FrameOf(board.StartCell()) == Frame::FrameGreen);
    // A game still on has something left to do both ways.
    if (board.IsActive()) FUZZ_CHECK(offPathShown && pathUnframed);
    // Removing a clue removes its twins: no clue shown matches a hidden one.
    for (int cell = 0; cell < kCells; ++cell) {
        if (!board.IsHidden(cell)) continue;
        for (int other = 0; other < kCells; ++other) {
            if (board.IsHidden(other)) continue;
            const Board::Clue& a = board.ClueOf(cell);
            const Board::Clue& b = board.ClueOf(other);
            FUZZ_CHECK(a.colour != b.colour || a.text != b.text);
        }
    }
}

}  // namespace
}  // namespace tesmira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesmira;
    FuzzInput input(data, size);
    ClockRandom random(input.Seed());
    Board board(random);
    CheckPlay(board);
    const int first = input.Around(Board::kMinColours, Board::kMaxColours);
    if (board.NewPuzzle(first)) CheckPuzzle(board, first);
    for (int operations = 0; !input.Done() && operations < 300; ++operations) {
        const std::string before = Snapshot(board);
        const Board copy = board;
        const bool wasActive = board.IsActive();
        const int cell = input.Around(0, kCells - 1);
        const bool open = wasActive && cell >= 0 && cell < kCells && cell != copy.StartCell() &&
                          !copy.IsHidden(cell);
        bool unchanged = false;  // whether the operation must have changed nothing
        switch (input.Choice(6)) {
            case 0: {
                const int colours = input.Around(Board::kMinColours, Board::kMaxColours);
                const bool made = board.NewPuzzle(colours);
                FUZZ_CHECK(made == (colours >= 4 && colours <= 8));
                if (made) CheckPuzzle(board, colours);
                unchanged = !made;
                break;
            }
            case 1:
            case 2: {
                const Outcome outcome = board.ClaimOnPath(cell);
                if (!open) {
                    FUZZ_CHECK(outcome == Outcome::Ignored);
                    unchanged = true;
                    break;
                }
                if (!copy.IsOnPath(cell)) {
                    FUZZ_CHECK(outcome == Outcome::Missed && !board.IsActive());
                    FUZZ_CHECK(board.FrameOf(cell) == Frame::FrameRed);
                    for (int n = 0; n < kCells; ++n) {
                        if (copy.IsOnPath(n)) FUZZ_CHECK(board.FrameOf(n) == Frame::FrameGreen);
                        FUZZ_CHECK(board.IsHidden(n) == copy.IsHidden(n));
                    }
                    break;
                }
                FUZZ_CHECK(outcome == Outcome::Toggled || outcome == Outcome::Won);
                FUZZ_CHECK(board.IsActive() == (outcome == Outcome::Toggled));
                if (outcome == Outcome::Toggled)
                    FUZZ_CHECK((board.FrameOf(cell) == Frame::FrameGreen) ==
                               (copy.FrameOf(cell) != Frame::FrameGreen));
                break;
            }
            case 3:
            case 4: {
                const Outcome outcome = board.ClaimOffPath(cell);
                if (!open) {
                    FUZZ_CHECK(outcome == Outcome::Ignored);
                    unchanged = true;
                    break;
                }
                if (copy.IsOnPath(cell)) {
                    FUZZ_CHECK(outcome == Outcome::Missed && !board.IsActive());
                    for (int n = 0; n < kCells; ++n) {
                        FUZZ_CHECK(board.FrameOf(n) ==
                                   (copy.IsOnPath(n) ? Frame::FrameGreen : copy.FrameOf(n)));
                        FUZZ_CHECK(board.IsHidden(n) == copy.IsHidden(n));
                    }
                    break;
                }
                FUZZ_CHECK(outcome == Outcome::Removed || outcome == Outcome::Won);
                FUZZ_CHECK(board.IsActive() == (outcome == Outcome::Removed));
                FUZZ_CHECK(board.IsHidden(cell));
                if (outcome == Outcome::Removed) {
                    const Board::Clue& removed = copy.ClueOf(cell);
                    for (int n = 0; n < kCells; ++n) {
                        const Board::Clue& clue = copy.ClueOf(n);
                        const bool twin =
                            clue.colour == removed.colour && clue.text == removed.text;
                        FUZZ_CHECK(board.IsHidden(n) == (copy.IsHidden(n) || twin));
                        FUZZ_CHECK(board.FrameOf(n) == copy.FrameOf(n));
                    }
                }
                break;
            }
            default: {
                if (input.Byte() % 2 == 0) {
                    board.Restart();
                    if (!wasActive) {
                        unchanged = true;
                        break;
                    }
                    for (int n = 0; n < kCells; ++n) {
                        const bool framed = n % kColumns == 0 && board.IsOnPath(n);
                        FUZZ_CHECK(!board.IsHidden(n));
                        FUZZ_CHECK(board.FrameOf(n) ==
                                   (framed ? Frame::FrameGreen : Frame::FrameNone));
                    }
                    FUZZ_CHECK(board.IsActive());
                    break;
                }
                const int any = input.Around(0, Board::kMaxColours + 1);
                const Board::Clue& clue = board.ClueOf(cell);
                if (cell < 0 || cell >= kCells) {
                    FUZZ_CHECK(clue.colour == 0 && clue.text.empty());
                    FUZZ_CHECK(board.FrameOf(cell) == Frame::FrameNone && !board.IsHidden(cell) &&
                               !board.IsOnPath(cell));
                }
                if (any < 1 || any > board.Colours())
                    FUZZ_CHECK(board.CodeNumber(any) == 0 && board.CodeLetter(any) == 0);
                (void)board.CodeNumber(cell);
                (void)board.CodeLetter(cell);
                unchanged = true;
                break;
            }
        }
        if (unchanged) FUZZ_CHECK(Snapshot(board) == before);
        CheckPlay(board);
    }
    return 0;
}
