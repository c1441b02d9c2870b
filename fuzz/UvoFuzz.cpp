// Plays Uvo with whatever the fuzzer sends: deals with any colour count, moves and group searches
// on any cell. After every operation the board must keep its own rules: values from 0 to the
// colours dealt, no tile above a gap, the empty columns at the right, and each outcome true of
// the board it leaves.
#include <array>
#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "RandomSource.h"
#include "UvoBoard.h"

namespace tesmira {
namespace {

constexpr int kColumns = UvoBoard::kColumns;
constexpr int kRows = UvoBoard::kRows;
constexpr int kCells = UvoBoard::kCellCount;

using Cells = std::array<std::int16_t, kCells>;

// Copies the values out through ValueAt, so a board before and after an operation can be compared
// with == even though the board itself has changed.
Cells Read(const UvoBoard& board) {
    Cells cells{};
    for (int cell = 0; cell < kCells; ++cell) cells[cell] = board.ValueAt(cell);
    return cells;
}

// Looks right and down from each tile, which is enough: a pair is found from its left or upper
// cell. The column test keeps the last cell of a row from pairing with the first of the next, and
// gaps are skipped so that two empty cells never count as a move.
bool AnyNeighboursAlike(const Cells& cells) {
    for (int cell = 0; cell < kCells; ++cell) {
        if (cells[cell] == 0) continue;
        if (cell % kColumns != kColumns - 1 && cells[cell + 1] == cells[cell]) return true;
        if (cell + kColumns < kCells && cells[cell + kColumns] == cells[cell]) return true;
    }
    return false;
}

// The region of `start` by a flood fill of its own, as a set of cells.
std::array<bool, kCells> Region(const Cells& cells, int start) {
    std::array<bool, kCells> in{};
    // A gap has no region. Without this, the fill would spread over the neighbouring gaps, since
    // they all hold 0.
    if (cells[start] == 0) return in;
    std::vector<int> stack = {start};
    // Cells are marked when pushed, not when popped, so a cell reached from two sides enters the
    // stack once.
    in[start] = true;
    while (!stack.empty()) {
        const int cell = stack.back();
        stack.pop_back();
        const int row = cell / kColumns;
        const int column = cell % kColumns;
        const int neighbours[4][2] = {
            {row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}};
        for (const auto& n : neighbours) {
            // Tested by row and column before the index is formed: column -1 would otherwise
            // become the last cell of the row above.
            if (n[0] < 0 || n[0] >= kRows || n[1] < 0 || n[1] >= kColumns) continue;
            const int next = n[0] * kColumns + n[1];
            if (!in[next] && cells[next] == cells[start]) {
                in[next] = true;
                stack.push_back(next);
            }
        }
    }
    return in;
}

// With colours at 0, before the first accepted deal, the range test demands a wholly empty board.
void CheckBoard(const Cells& cells, int colours) {
    bool emptyColumnSeen = false;
    for (int column = 0; column < kColumns; ++column) {
        bool gapBelow = false;
        // Walked from the bottom up, so one flag remembers a gap under the tiles still to come.
        for (int row = kRows - 1; row >= 0; --row) {
            const std::int16_t value = cells[row * kColumns + column];
            FUZZ_CHECK(value >= 0 && value <= colours);
            if (value == 0) gapBelow = true;
            FUZZ_CHECK(value == 0 || !gapBelow);  // no tile floats above a gap
        }
        // The loop above has ruled out tiles over a gap, so an empty bottom cell means an empty
        // column.
        const bool empty = cells[(kRows - 1) * kColumns + column] == 0;
        FUZZ_CHECK(!emptyColumnSeen || empty);  // the empty columns stand at the right
        emptyColumnSeen = emptyColumnSeen || empty;
    }
}

}  // namespace
}  // namespace tesmira

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesmira;
    FuzzInput input(data, size);
    ClockRandom random(input.Seed());
    UvoBoard board(random);
    int colours = 0;  // of the last deal; 0 before the first
    for (int operations = 0; !input.Done() && operations < 400; ++operations) {
        const Cells before = Read(board);
        const bool wasActive = board.IsActive();
        switch (input.Choice(4)) {
            case 0: {
                const int asked = input.Around(UvoBoard::kFewestColours, UvoBoard::kMostColours);
                const bool dealt = board.Deal(asked);
                // The limits are written out as numbers, so a change to the board's colour range
                // must be made here too.
                FUZZ_CHECK(dealt == (asked >= 3 && asked <= 5));
                if (dealt) {
                    // Taken over only when the deal is accepted; after a refusal the old tiles
                    // remain and so does their bound.
                    colours = asked;
                    FUZZ_CHECK(board.IsActive());
                    for (int cell = 0; cell < kCells; ++cell) FUZZ_CHECK(board.ValueAt(cell) >= 1);
                } else {
                    FUZZ_CHECK(Read(board) == before && board.IsActive() == wasActive);
                }
                break;
            }
            case 1: {
                const int cell = input.Around(0, kCells - 1);
                const UvoBoard::PlayOutcome outcome = board.Play(cell);
                const Cells after = Read(board);
                int removed = 0;
                int region = 0;
                // A cell off the board must not index the snapshot. Its region stays 0, which on
                // an active game fits no outcome but NoMove.
                if (cell >= 0 && cell < kCells) {
                    const auto in = Region(before, cell);
                    for (bool b : in) region += b ? 1 : 0;
                }
                // Counts tiles, not changed cells, because the remaining tiles may fall or shift.
                // With 40 tiles before and 37 after, removed is 3 wherever they now stand.
                for (int i = 0; i < kCells; ++i)
                    removed += (before[i] != 0 ? 1 : 0) - (after[i] != 0 ? 1 : 0);
                switch (outcome) {
                    case UvoBoard::PlayOutcome::NoMove:
                        FUZZ_CHECK(after == before && board.IsActive() == wasActive);
                        // An active game may refuse just a lone tile, a gap or a cell off the
                        // board; an inactive one may refuse any cell.
                        FUZZ_CHECK(!wasActive || region < 2);
                        break;
                    case UvoBoard::PlayOutcome::Moved:
                        FUZZ_CHECK(wasActive && region >= 2 && removed == region);
                        // The game goes on exactly while a pair is left, so Moved needs one and
                        // Stuck below needs none.
                        FUZZ_CHECK(board.IsActive() && AnyNeighboursAlike(after));
                        break;
                    case UvoBoard::PlayOutcome::Cleared:
                        FUZZ_CHECK(wasActive && region >= 2 && removed == region);
                        FUZZ_CHECK(!board.IsActive() && after == Cells{});
                        break;
                    case UvoBoard::PlayOutcome::Stuck:
                        FUZZ_CHECK(wasActive && region >= 2 && removed == region);
                        FUZZ_CHECK(!board.IsActive() && !AnyNeighboursAlike(after));
                        // An empty board has no alike neighbours either, so this is what tells
                        // Stuck from Cleared.
                        FUZZ_CHECK(after != Cells{});
                        break;
                    case UvoBoard::PlayOutcome::Interrupted:
                        FUZZ_CHECK(false);  // there is no observer to interrupt it
                        break;
                }
                // Each colour loses exactly its tiles of the removed group.
                if (outcome != UvoBoard::PlayOutcome::NoMove) {
                    // Tallies by value, before minus after. If a group of 3 of colour 2 goes, 12
                    // tiles of it become 9 and lost[2] is 3, with the other colours at 0. Index 0
                    // is left out of the comparison because the gaps grow by the same 3. Reading
                    // before[cell] is in range here, as these outcomes have already required a
                    // region of at least 2.
                    std::array<int, 10> lost{};
                    for (int i = 0; i < kCells; ++i) ++lost[static_cast<std::size_t>(before[i])];
                    for (int i = 0; i < kCells; ++i) --lost[static_cast<std::size_t>(after[i])];
                    for (int colour = 1; colour < 10; ++colour)
                        FUZZ_CHECK(lost[static_cast<std::size_t>(colour)] ==
                                   (colour == before[cell] ? region : 0));
                }
                break;
            }
            case 2: {
                const int cell = input.Around(0, kCells - 1);
                const std::vector<std::int16_t> group = board.GroupOf(cell);
                FUZZ_CHECK(Read(board) == before);
                // Leaves before front() is called, which is undefined on an empty vector.
                if (cell < 0 || cell >= kCells || before[cell] == 0) {
                    FUZZ_CHECK(group.empty());
                    break;
                }
                FUZZ_CHECK(group.front() == cell);
                const auto in = Region(before, cell);
                std::array<bool, kCells> seen{};
                int size = 0;
                for (bool b : in) size += b ? 1 : 0;
                // Equal size, membership and no repeats together prove the group is the same set
                // as the region, in any order after the first cell. Size alone would accept 5, 6,
                // 5 for a region of three.
                FUZZ_CHECK(static_cast<int>(group.size()) == size);
                for (const std::int16_t member : group) {
                    FUZZ_CHECK(member >= 0 && member < kCells && in[member] && !seen[member]);
                    seen[member] = true;
                }
                break;
            }
            default: {
                const int cell = input.Around(0, kCells - 1);
                const std::int16_t value = board.ValueAt(cell);
                FUZZ_CHECK(cell >= 0 && cell < kCells ? value == before[cell] : value == 0);
                break;
            }
        }
        // Reads the board afresh, so the searches and plain reads are followed by the same test as
        // deals and moves.
        CheckBoard(Read(board), colours);
    }
    return 0;
}
