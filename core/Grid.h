// A rectangular board of cells numbered row x width + column from 0 at the top left, as every game
// numbers its cells. It answers the row, the column and the neighbour of a cell one step away, and
// never wraps: the cell right of a row's last cell is off the board, not the next row's first.
// Games keep their own order of directions, since their rules depend on it; they name a step by
// its row and column offsets.
#pragma once

#include <array>
#include <cstdint>

namespace tesmira {

class Grid {
public:
    static constexpr int kOffBoard = -1;

    constexpr Grid(int columns, int rows) : columns_(columns), rows_(rows) {}

    constexpr int Columns() const { return columns_; }
    constexpr int Rows() const { return rows_; }
    constexpr int CellCount() const { return columns_ * rows_; }

    constexpr bool Contains(int cell) const { return cell >= 0 && cell < CellCount(); }
    constexpr bool Contains(int row, int column) const {
        return row >= 0 && row < rows_ && column >= 0 && column < columns_;
    }

    constexpr int Row(int cell) const { return cell / columns_; }
    constexpr int Column(int cell) const { return cell % columns_; }
    // The cell at (row, column), or kOffBoard outside the board.
    constexpr int Cell(int row, int column) const {
        return Contains(row, column) ? row * columns_ + column : kOffBoard;
    }

    // The cell `rowStep` rows down and `columnStep` columns right of `cell`, or kOffBoard when
    // that leaves the board (or `cell` is not on it).
    constexpr int Neighbour(int cell, int rowStep, int columnStep) const {
        if (!Contains(cell)) return kOffBoard;
        return Cell(Row(cell) + rowStep, Column(cell) + columnStep);
    }

private:
    int columns_;
    int rows_;
};

// A step between neighbouring cells, for a game's own table of directions.
struct GridStep {
    int rows;
    int columns;
};

inline constexpr GridStep kUp{-1, 0};
inline constexpr GridStep kDown{1, 0};
inline constexpr GridStep kLeft{0, -1};
inline constexpr GridStep kRight{0, 1};

// The eight cells around a cell, in reading order: the row above, the two beside, the row below.
// For rules about touching, where the order does not matter.
inline constexpr std::array<GridStep, 8> kAround = {{
    {-1, -1},
    {-1, 0},
    {-1, 1},
    {0, -1},
    {0, 1},
    {1, -1},
    {1, 0},
    {1, 1},
}};

constexpr int Neighbour(const Grid& grid, int cell, GridStep step) {
    return grid.Neighbour(cell, step.rows, step.columns);
}

}  // namespace tesmira
