// Pilune's model: a 15 by 15 nonogram that is checked at every mark. A hidden pattern of filled
// cells is drawn at random; each row and column shows the lengths of its runs of filled cells, and
// the player claims every cell as filled or empty. The first wrong claim loses, 225 right claims
// win. The generator places the pattern blindly and throws the whole of it away whenever a line
// would need more than five numbers, since the clue labels of the window hold no more than that.
//
// Every operation takes any argument: a cell off the board is empty and unmarked and a mark on it
// is Ignored, a line off the board has no clue text, and a difficulty out of range is the nearest.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Grid.h"
#include "RandomSource.h"

namespace tesmira {

class PiluneBoard {
public:
    static constexpr int kSide = 15;
    static constexpr int kCellCount = kSide * kSide;
    static constexpr int kMaxRuns = 5;

    enum class Mark { Unmarked, MarkedFilled, MarkedEmpty };
    enum class Claim { Filled, Empty };
    enum class MarkOutcome { Ignored, Marked, Won, Missed };
    enum class RangeOutcome { NotInLine, Ignored, Marked, Won, Missed };

    struct RangeResult {
        RangeOutcome outcome;
        int cell;  // the cell whose outcome this is (the missed one after Missed); -1 for none
    };

    // Called after each cell a run marks, before the walk goes on; returning false stops the walk
    // there (the caller has gone away or another game was asked for).
    using MarkObserver = std::function<bool(int cell, MarkOutcome outcome)>;

    explicit PiluneBoard(RandomSource& random);

    // Filled cells of a difficulty (0 "Fácil", 1 "Medio", 2 "Difícil").
    static int FilledCount(int difficulty);

    // A new hidden pattern with the difficulty's number of filled cells, all cells unmarked and
    // the game active. A difficulty outside 0 to 2 is taken as the nearest one.
    void NewPuzzle(int difficulty);

    // The clue texts the window shows: "3-1-10 " for a row, "3  1  10  " for a column; a line
    // without filled cells reads " " as a row and "" as a column.
    const std::string& RowClueText(int row) const;
    const std::string& ColumnClueText(int column) const;

    bool IsFilled(int cell) const;
    Mark MarkOf(int cell) const;
    // Whether any cell of this puzzle has been claimed.
    bool HasMarks() const;
    bool IsActive() const { return active_; }
    // How many patterns the last NewPuzzle drew before one kept to five runs a line.
    long long Attempts() const { return attempts_; }

    // One claim on one cell. A wrong claim marks the cell as what it really is and ends the game.
    MarkOutcome MarkCell(int cell, Claim claim);

    // The same claim on the straight run between two cells of one row or one column, walked from
    // the lower cell number to the higher whatever the order of the corners. Marked cells are
    // skipped; the walk stops when the game ends or the observer says so.
    RangeResult MarkRange(int first, int second, Claim claim, const MarkObserver& observer = {});

    // Test setup: loads a fixed pattern instead of a random one, 15 rows of 15 characters with '#'
    // for a filled cell. The game is then active with every cell unmarked. A malformed picture
    // changes nothing and returns false. The five-runs rule of the generator is not applied, so
    // that tests can show any line.
    bool LoadPattern(const std::vector<std::string>& rows);

    // The board as text for test messages: per cell '#' filled and '.' empty while unmarked, 'O'
    // marked filled, 'x' marked empty; each row followed by its clue text.
    std::string ToText() const;

    static constexpr Grid kGrid{kSide, kSide};
    static int CellOf(int row, int column) { return kGrid.Cell(row, column); }
    static int RowOf(int cell) { return kGrid.Row(cell); }
    static int ColumnOf(int cell) { return kGrid.Column(cell); }
    static bool IsCell(int cell) { return cell >= 0 && cell < kCellCount; }

private:
    // The most runs a line of kSide cells can have: every other cell filled.
    static constexpr int kMostRunsInLine = (kSide + 1) / 2;
    using RunLengths = std::array<int, kMostRunsInLine>;

    // The runs of the line of kSide cells starting at `start`, `step` apart: returns their count
    // and, when `lengths` is given, their lengths in reading order.
    int LineRuns(int start, int step, RunLengths* lengths) const;
    bool WithinRunLimit() const;
    void ComputeClueTexts();
    void ClearMarks();

    RandomSource& random_;
    std::array<bool, kCellCount> filled_{};
    std::array<Mark, kCellCount> marks_{};
    std::array<std::string, kSide> rowClues_;
    std::array<std::string, kSide> columnClues_;
    int correctMarks_ = 0;
    bool active_ = false;
    long long attempts_ = 0;
};

}  // namespace tesmira
