/*
 * Pins Grid's numbering and edge rules on two fixed boards, 10 by 8 and 16 by 12, covering cells
 * and steps both on and off the board.
 */
#include <gtest/gtest.h>

#include "Grid.h"

namespace tesmira {
namespace {

TEST(Grid, NumbersCellsRowByRow) {
    constexpr Grid grid(10, 8);
    static_assert(grid.CellCount() == 80);
    EXPECT_EQ(grid.Cell(0, 0), 0);
    EXPECT_EQ(grid.Cell(2, 3), 23);
    EXPECT_EQ(grid.Row(79), 7);
    EXPECT_EQ(grid.Column(79), 9);
    EXPECT_EQ(grid.Cell(8, 0), Grid::kOffBoard);
    EXPECT_EQ(grid.Cell(0, 10), Grid::kOffBoard);
    EXPECT_EQ(grid.Cell(-1, 0), Grid::kOffBoard);
}

TEST(Grid, NeighboursNeverWrapOrLeaveTheBoard) {
    constexpr Grid grid(16, 12);
    struct Case {
        int cell;
        GridStep step;
        int expected;
    };
    // With 16 columns, cell 30 is row 1, column 14, so one step down and right gives 2 x 16 + 15 =
    // 47; from 31 the same step leaves the board.
    const Case cases[] = {
        {17, kUp, 1},     {17, kDown, 33},  {17, kLeft, 16},    {17, kRight, 18},
        {15, kRight, -1}, {16, kLeft, -1},  {5, kUp, -1},       {191, kDown, -1},
        {31, {1, 1}, -1}, {30, {1, 1}, 47}, {16, {-1, -1}, -1}, {0, {2, 3}, 35},
        {-1, kRight, -1}, {192, kUp, -1},   {176, kUp, 160},    {175, {0, -15}, 160},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Neighbour(grid, c.cell, c.step), c.expected)
            << "cell " << c.cell << " step " << c.step.rows << "," << c.step.columns;
}

}  // namespace
}  // namespace tesmira
