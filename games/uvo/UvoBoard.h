// Uvo's board: 16 columns by 12 rows dealt full of tiles in three to five colours. A move removes
// a group of two or more orthogonally connected tiles of one colour, lets the tiles above the gaps
// fall and closes up the columns that became empty. The game is won on an empty board and lost
// when no two neighbouring tiles share a colour.
//
// The window animates a move from the model's own steps, so every write to a cell is reported in
// the order it happens, including the many writes of the fall and the close-up that leave a cell
// as it was: a shift copies a whole column stretch one row down whether or not there is a tile in
// it. The group search reports each cell it takes from its queue as well, so that the window may
// let events run during it. Either observer may answer false to stop the operation where it
// stands; the board is then left half changed and inactive until the next deal.
//
// Every operation takes any argument: a cell off the board is an empty cell (value 0, no group,
// NoMove), and a colour count or an arrangement out of range is refused and changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RandomSource.h"

namespace tesmira {

class UvoBoard {
public:
    static constexpr int kColumns = 16;
    static constexpr int kRows = 12;
    static constexpr int kCellCount = kColumns * kRows;
    static constexpr int kFewestColours = 3;
    static constexpr int kMostColours = 5;

    enum class PlayOutcome {
        NoMove,       // a lone tile, an empty cell or a game that is over: nothing changed
        Moved,        // a group was removed and moves remain
        Cleared,      // the board is empty: won
        Stuck,        // tiles remain but no two neighbours share a colour: lost
        Interrupted,  // an observer stopped the move half way; the board waits for a new deal
    };

    // Which step of an operation wrote a cell.
    enum class Step {
        Deal,        // a dealt tile
        Remove,      // a tile of the removed group
        FallFill,    // a fall shift: the cell takes the value of the cell above it
        FallEmpty,   // a fall shift: the cell above is emptied, completing that shifted cell
        CloseFill,   // a close-up slide: the cell takes the value of the cell to its right
        CloseEmpty,  // a close-up slide: the cell to its right is emptied
    };

    struct CellChange {
        std::int16_t cell;
        std::int16_t value;
        Step step;
        bool operator==(const CellChange&) const = default;
    };

    // Sees every single-cell write; false stops the operation at once.
    using ChangeObserver = std::function<bool(const CellChange&)>;
    // Sees every cell the group search takes from its queue (duplicates included); false stops.
    using SearchObserver = std::function<bool(std::int16_t cell)>;

    explicit UvoBoard(RandomSource& random);

    void SetChangeObserver(ChangeObserver observer) { changeObserver_ = std::move(observer); }
    void SetSearchObserver(SearchObserver observer) { searchObserver_ = std::move(observer); }

    // Fills cells 0 to 191 in order with colours 1 to `colours` and makes the game active. A
    // fresh board is not tested for moves. False, drawing nothing and changing nothing, for a
    // colour count outside 3 to 5.
    bool Deal(int colours);

    // 0 for an empty cell and for a cell off the board, else the tile's colour.
    std::int16_t ValueAt(int cell) const { return OnBoard(cell) ? cells_[Index(cell)] : 0; }
    bool IsActive() const { return active_; }
    // Whether a group has been removed since the last deal.
    bool HasMoved() const { return moved_; }

    // The region of `cell`'s colour connected to it, in breadth-first order from `cell`; empty for
    // an empty cell or one off the board. The board is not changed.
    std::vector<std::int16_t> GroupOf(int cell);

    // One move on `cell`: removal, fall, close-up, then the end tests. NoMove off the board.
    PlayOutcome Play(int cell);

    // For tests and benchmarks: this arrangement (0 empty, else a colour), active as after a
    // deal. Tests may use colours up to 9, one digit each in ToText; false, changing nothing,
    // when a value is outside 0 to 9.
    bool Arrange(const std::array<std::int16_t, kCellCount>& cells);

    static bool OnBoard(int cell) { return cell >= 0 && cell < kCellCount; }

    // Twelve lines of sixteen characters, '.' for an empty cell, else the colour digit.
    std::string ToText() const;

private:
    static int Column(int cell) { return cell % kColumns; }
    static std::size_t Index(int cell) { return static_cast<std::size_t>(cell); }

    // Writes and reports one cell; false when the observer asks to stop.
    bool Write(int cell, std::int16_t value, Step step);
    // The group search proper; false when the observer stopped it.
    bool Search(int start, std::vector<std::int16_t>& group);
    // The fall of one column's tiles to its bottom, and the close-up of the empty columns.
    bool Fall(int column);
    bool CloseUp();
    bool AnyNeighboursAlike() const;

    RandomSource& random_;
    std::array<std::int16_t, kCellCount> cells_{};
    std::array<std::int16_t, kCellCount> work_{};  // the search's copy, emptied as it goes
    std::vector<std::int16_t> queue_;
    bool active_ = false;
    bool moved_ = false;
    ChangeObserver changeObserver_;
    SearchObserver searchObserver_;
};

}  // namespace tesmira
