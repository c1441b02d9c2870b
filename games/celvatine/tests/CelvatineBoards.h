// Cells of a Celvatine board that the window tests place green faces on: the layout's own greens,
// and for each rule a player can break, the greens whose last one breaks it. Shared by the tests
// that play with the mouse and those that play with the keys.
#pragma once

#include <cstdlib>
#include <vector>

#include "CelvatinePuzzle.h"

namespace tesmira::celvatine_boards {

inline bool Touch(int a, int b) {
    return a != b && std::abs(a / 10 - b / 10) <= 1 && std::abs(a % 10 - b % 10) <= 1;
}

inline std::vector<int> LayoutGreens(const CelvatinePuzzle& puzzle) {
    std::vector<int> greens;
    for (int cell = 0; cell < puzzle.CellCount(); ++cell)
        if (puzzle.IsLayoutGreen(cell)) greens.push_back(cell);
    return greens;
}

inline bool BesideBlue(const CelvatinePuzzle& puzzle, int cell) {
    const int row = cell / 10, column = cell % 10;
    return (row > 0 && puzzle.IsBlue(cell - 10)) ||
           (row + 1 < puzzle.Rows() && puzzle.IsBlue(cell + 10)) ||
           (column > 0 && puzzle.IsBlue(cell - 1)) || (column < 9 && puzzle.IsBlue(cell + 1));
}

// One more green than its clue allows along a row (or a column): cells beside a blue one, none
// touching the one before, each across a line that takes another green. Only the last one breaks
// a rule, and only the count of its line. Empty when the board has no such line.
inline std::vector<int> OverflowingLine(const CelvatinePuzzle& puzzle, bool alongARow) {
    const int lines = alongARow ? puzzle.Rows() : CelvatinePuzzle::kColumns;
    const int length = alongARow ? CelvatinePuzzle::kColumns : puzzle.Rows();
    for (int line = 0; line < lines; ++line) {
        const int clue = alongARow ? puzzle.RowClue(line) : puzzle.ColumnClue(line);
        std::vector<int> cells;
        for (int along = 0; along < length && static_cast<int>(cells.size()) <= clue; ++along) {
            const int cell = alongARow ? line * 10 + along : along * 10 + line;
            const int across = alongARow ? puzzle.ColumnClue(along) : puzzle.RowClue(along);
            if (puzzle.IsBlue(cell) || !BesideBlue(puzzle, cell) || across < 1) continue;
            if (!cells.empty() && Touch(cells.back(), cell)) continue;
            cells.push_back(cell);
        }
        if (static_cast<int>(cells.size()) == clue + 1) return cells;
    }
    return {};
}

// A cell that is not blue, has no blue one beside it and touches none of `greens`; -1 if none.
inline int LonelyCell(const CelvatinePuzzle& puzzle, const std::vector<int>& greens = {}) {
    for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
        if (puzzle.IsBlue(cell)) continue;
        bool ok = true;
        const int row = cell / 10, column = cell % 10;
        for (int other = 0; other < puzzle.CellCount() && ok; ++other) {
            const bool beside = Touch(cell, other) && (other / 10 == row || other % 10 == column);
            if (beside && puzzle.IsBlue(other)) ok = false;
        }
        for (int green : greens) ok = ok && !Touch(cell, green);
        if (ok) return cell;
    }
    return -1;
}

// A rule a player can break, the greens to place on `puzzle` whose last one breaks it (empty when
// this board has no place for it), and what the player is told.
struct RuleBreak {
    const char* name;
    std::vector<int> (*greens)(const CelvatinePuzzle& puzzle);
    const char* message;
};

inline const RuleBreak kRuleBreaks[] = {
    {"a corner of another green",
     [](const CelvatinePuzzle& puzzle) {
         const int green = LayoutGreens(puzzle).front();
         for (int cell = 0; cell < puzzle.CellCount(); ++cell)
             if (!puzzle.IsBlue(cell) && Touch(cell, green) && cell / 10 != green / 10 &&
                 cell % 10 != green % 10)
                 return std::vector<int>{green, cell};
         return std::vector<int>{};
     },
     "Está pegada a otra verde."},
    {"no blue cell beside",
     [](const CelvatinePuzzle& puzzle) {
         const int cell = LonelyCell(puzzle);
         return cell < 0 ? std::vector<int>{} : std::vector<int>{cell};
     },
     "No está pegada a una azul."},
    {"one more than its row's clue",
     [](const CelvatinePuzzle& puzzle) { return OverflowingLine(puzzle, true); },
     "Has rebasado el nº de células en esa fila."},
    {"one more than its column's clue",
     [](const CelvatinePuzzle& puzzle) { return OverflowingLine(puzzle, false); },
     "Has rebasado el nº de células en esa columna."},
};

}  // namespace tesmira::celvatine_boards
