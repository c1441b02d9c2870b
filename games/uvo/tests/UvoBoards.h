// Fixed Uvo boards for the tests, and their text for failure messages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "UvoBoard.h"

namespace tesmira {

using Cells = std::array<std::int16_t, UvoBoard::kCellCount>;

// A board from its bottom rows ('.' empty, digits colours); the rows above them are empty.
inline Cells Board(const std::vector<std::string>& bottomRows) {
    Cells cells{};
    const int firstRow = UvoBoard::kRows - static_cast<int>(bottomRows.size());
    for (std::size_t r = 0; r < bottomRows.size(); ++r)
        for (int c = 0; c < UvoBoard::kColumns; ++c) {
            const char mark = bottomRows[r].at(static_cast<std::size_t>(c));
            cells[static_cast<std::size_t>((firstRow + static_cast<int>(r)) * UvoBoard::kColumns +
                                           c)] =
                static_cast<std::int16_t>(mark == '.' ? 0 : mark - '0');
        }
    return cells;
}

// A full board of colours 1 and 2 in a checkerboard, where no two neighbours match.
inline Cells Checkerboard() {
    Cells cells{};
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell)
        cells[static_cast<std::size_t>(cell)] = static_cast<std::int16_t>(
            1 + (cell / UvoBoard::kColumns + cell % UvoBoard::kColumns) % 2);
    return cells;
}

inline Cells AllOneColour() {
    Cells cells{};
    cells.fill(1);
    return cells;
}

inline std::string Text(const Cells& cells) {
    ClockRandom unused(0);
    UvoBoard board(unused);
    board.Arrange(cells);
    return board.ToText();
}

}  // namespace tesmira
