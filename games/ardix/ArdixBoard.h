// Ardix's board: a hidden fleet of ten straight ships (one of four cells, two of three, three of
// two, four of one) on a 10 by 10 sea, no two ships touching even at a corner. Every row and column
// shows how many ship cells it holds, one cell of each ship length is shown at the start, and the
// player uncovers the rest by shots and claims while the computer races on the same puzzle.
//
// The sea sits inside a 12 by 12 grid whose outer ring is always water, so that every sea cell has
// all eight neighbours and the rules can step by plain offsets (±1, ±12, ±11, ±13) without edge
// tests. The generator is blind: ships are dropped at random start cells and directions, largest
// first, each blocking itself and its margin; a ship that cannot be placed within 32000 attempts,
// or a fleet that leaves no row or column empty, throws the whole sea away. An empty line is what
// keeps every puzzle within reach of the first deductions.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "RandomSource.h"

namespace tesmira {

class ArdixBoard {
public:
    static constexpr int kSide = 12;  // grid side, frame included
    static constexpr int kCellCount = kSide * kSide;
    static constexpr int kSeaSide = 10;
    static constexpr int kFrameCells = kCellCount - kSeaSide * kSeaSide;
    static constexpr int kTypeCount = 4;
    static constexpr int kShipCellCount = 20;
    static constexpr int kAttemptLimit = 32000;
    // What SolutionOf answers for water; a ship cell answers its type 0 to 3.
    static constexpr std::int16_t kWater = -1;

    enum class View { Covered, Crossed, ShipShown, WaterShown };
    enum class ShotOutcome { Ignored, Hit, Miss };
    enum class ClaimOutcome { Ignored, ShipFound, Missed };

    struct ShotResult {
        ShotOutcome outcome;
        std::int16_t type;  // the ship type after Hit, else kWater
    };
    struct ClaimResult {
        ClaimOutcome outcome;
        std::int16_t type;  // the ship type after ShipFound, else kWater
    };

    using Hints = std::array<std::int16_t, kTypeCount>;  // one shown cell per ship type, by type

    explicit ArdixBoard(RandomSource& random);

    // Length of a ship of type 0 to 3.
    static constexpr int LengthOf(int type) { return kTypeCount - type; }
    static constexpr bool IsCell(int cell) { return cell >= 0 && cell < kCellCount; }
    // A cell of the 10 by 10 sea, not of the frame.
    static constexpr bool IsSeaCell(int cell) {
        return IsCell(cell) && cell / kSide >= 1 && cell / kSide <= kSeaSide && cell % kSide >= 1 &&
               cell % kSide <= kSeaSide;
    }
    // The grid cell of sea row and sea column 0 to 9.
    static constexpr int SeaCell(int seaRow, int seaColumn) {
        return kSide * (seaRow + 1) + seaColumn + 1;
    }

    // A new hidden fleet, every cell covered but the four hints, the game active. Returns the
    // hints so that the computer can learn them too.
    Hints NewPuzzle();

    std::int16_t SolutionOf(int cell) const;  // kWater outside the grid
    View ViewOf(int cell) const;              // Covered outside the grid
    // Ship cells in sea row or column 0 to 9; 0 for any other line.
    int RowCount(int seaRow) const;
    int ColumnCount(int seaColumn) const;
    bool IsActive() const { return active_; }
    // How many times the last NewPuzzle threw its sea away and began again.
    long long Restarts() const { return restarts_; }

    // The turn's one shot on a covered sea cell: it shows the cell's truth, a ship's face or a
    // cross for water. Anything else is Ignored.
    ShotResult Shoot(int cell);
    // A claim that a sea cell is a ship, whatever it shows. A ship cell is shown; on water the
    // game is lost and every water cell still covered or crossed shows as water.
    ClaimResult Claim(int cell);
    // The player's own note: a covered sea cell is crossed, a crossed one covered again.
    void ToggleMark(int cell);

    int ShipCellsShown() const;
    // Sea cells shown as ships or crossed: found ships, missed shots and the player's crosses.
    int PlayerProgress() const;
    // All twenty ship cells shown; the shot or claim that showed the last one ended the game.
    bool IsWon() const { return ShipCellsShown() == kShipCellCount; }
    // Ends the game without a winner on this board (the computer has won).
    void EndGame() { active_ = false; }

    // Test setup: this solution instead of a random one, 10 rows of 10 characters, '.' for water
    // and '0' to '3' for a ship of that type. Every cell is covered (no hints) and the game is
    // active. The fleet's shape is not checked, so that small positions can be tried; a malformed
    // picture changes nothing and returns false.
    bool LoadSolution(const std::vector<std::string>& rows);

    // The sea as text for test messages, one row a line followed by its count, then the column
    // counts. Covered cells show their truth ('.' water, '0' to '3' a ship), crossed ones 'x' on
    // water and 'X' on a ship, shown ships '#', shown water 'o'.
    std::string ToText() const;

private:
    bool PlaceFleet();
    void ComputeCounts();
    void ClearViews();

    RandomSource& random_;
    std::array<std::int16_t, kCellCount> solution_{};
    std::array<View, kCellCount> views_{};
    // The cells no ship may take: the frame, the ships placed and their margins. A ship that would
    // run off the right or the bottom edge always covers a frame cell of the last column or row,
    // so the frame alone turns it away; the tail past the grid's end, as long as the longest ship
    // (kTypeCount cells) going down from the last row, only keeps its cells inside the array.
    static constexpr int kBlockedCount = kCellCount + (kTypeCount - 1) * kSide;
    using Blocked = std::array<bool, kBlockedCount>;
    // Before the first ship: everything but the sea.
    static const Blocked kEmptySeaBlocked;

    Blocked blocked_{};
    std::array<int, kSeaSide> rowCounts_{};
    std::array<int, kSeaSide> columnCounts_{};
    bool active_ = false;
    long long restarts_ = 0;
};

}  // namespace tesmira
