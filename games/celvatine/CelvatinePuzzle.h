// Celvatine's model: a board of 10 columns and 8 or 16 rows shows some blue cells, and the player
// turns as many other cells green, so that every green cell lies beside a blue one (up, down, left
// or right), no two green cells touch even at a corner, and every row and column holds as many
// green cells as its clue says. Crosses are the player's private notes. Each green mark is checked
// as it is placed: the first broken rule ends the game, the last green mark that breaks none wins.
//
// The generator is blind: it draws a free cell for each blue cell and tries its four neighbours,
// starting after a random one, for a green cell that touches no other green cell. A blue cell
// that needs more than 200 draws throws the whole attempt away, and so does a finished layout in
// which every row and every column holds a green cell, since a puzzle without a zero clue gives
// the player nowhere to start. The layout's green cells only make the clues: any arrangement that
// keeps the rules wins.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Grid.h"
#include "RandomSource.h"

namespace tesmira {

class CelvatinePuzzle {
public:
    static constexpr int kColumns = 10;
    static constexpr int kMaxRows = 16;
    static constexpr int kMaxCellCount = kColumns * kMaxRows;
    static constexpr int kDifficultyCount = 2;
    // Draws one blue cell may take before its attempt is thrown away.
    static constexpr int kDrawLimit = 200;
    static constexpr int kNoCell = -1;

    enum class CellMark { Unmarked, GreenMark, CrossMark };

    enum class GreenOutcome {
        Ignored,       // not allowed now (game over, a blue cell, off the board): nothing changed
        Lifted,        // a green mark was taken away
        Placed,        // a green mark was added and kept every rule
        Won,           // as Placed, and it was the last one: the game is over
        TouchesGreen,  // the four rule breaks: the green mark stays and the game is over
        NoBlueBeside,
        RowOverflow,
        ColumnOverflow,
    };

    explicit CelvatinePuzzle(RandomSource& random);

    // Rows of a difficulty (0 "Sencillo" 8, 1 "Avanzado" 16) and its count of blue cells, which is
    // also the count of green cells to place (16 or 32). A difficulty other than 0 or 1 is taken
    // as the nearest one.
    static constexpr int RowsOf(int difficulty) { return difficulty >= 1 ? 16 : 8; }
    static constexpr int BlueCountOf(int difficulty) {
        return kColumns * RowsOf(difficulty) / 80 * 16;
    }

    // A new hidden layout and its clues; every mark cleared, the game active.
    void NewPuzzle(int difficulty);

    // Test setup: this layout instead of a random one, one string of 10 characters per row of the
    // difficulty, 'B' for a blue cell, 'g' for a green cell of the layout, '.' for an empty one.
    // It must hold exactly BlueCountOf(difficulty) of each; the zero-clue rule is not applied.
    // The game is then active with nothing marked. Anything malformed changes nothing and gives
    // false.
    bool Arrange(int difficulty, const std::vector<std::string>& rows);

    int Difficulty() const { return difficulty_; }
    int Rows() const { return grid_.Rows(); }
    int CellCount() const { return grid_.CellCount(); }
    int BlueCount() const { return BlueCountOf(difficulty_); }
    const Grid& Board() const { return grid_; }

    // Green cells of the layout in a row (0 to Rows() - 1) or a column (0 to 9); 0 outside.
    int RowClue(int row) const;
    int ColumnClue(int column) const;

    bool IsBlue(int cell) const;
    // Whether the hidden layout has a green cell here (for tests and checks of the generator).
    bool IsLayoutGreen(int cell) const;
    CellMark MarkOf(int cell) const;

    // The left button: lifts a green mark, or places one on an unmarked or crossed cell and checks
    // it against the rules in a fixed order, the first failure deciding the outcome.
    GreenOutcome PlaceOrLiftGreen(int cell);
    // The right button: unmarked and green become crossed, crossed becomes unmarked. True when the
    // mark changed; false on a blue cell, off the board or once the game is over.
    bool CycleCross(int cell);
    // Crosses every unmarked cell of a line that is not blue, in increasing cell order; green
    // marks and crosses stay.
    void CrossOutRow(int row);
    void CrossOutColumn(int column);

    // True when any cell holds a green mark or a cross.
    bool HasMarks() const;
    // While the game is on: every mark back to unmarked; the layout and clues stay.
    void ClearMarks();

    // Green cells still to place: the blue count less the green marks.
    int GreensLeft() const;
    bool IsActive() const { return active_; }
    // The cell whose green mark broke a rule, kNoCell before any did in this game.
    int ErrorCell() const { return errorCell_; }
    // How many attempts the last NewPuzzle made before one was kept.
    long long Attempts() const { return attempts_; }

    // The board as text: one line per row, 'B' blue, 'G' green mark, 'x' cross, 'g' an unmarked
    // green cell of the layout, '.' anything else, then the row clue; a last line of the column
    // clues.
    std::string ToText() const;

private:
    enum class Layout : std::uint8_t { Empty, Blue, Green };

    static std::size_t Slot(int cell) { return static_cast<std::size_t>(cell); }
    bool OnBoard(int cell) const { return grid_.Contains(cell); }
    void StartAttempt();
    // The generator on a board of `Rows` rows fixed at compile time, so that its cell arithmetic
    // folds into constants: it runs for every draw, a few hundred of them a puzzle.
    template <int Rows>
    void LayOut();
    // One blue cell and the green cell made for it; false when kDrawLimit draws found no place.
    template <int Rows>
    bool PlaceBlueWithGreen();
    void ComputeClues();
    bool HasZeroClue() const;
    void StartPlay();
    int GreenMarksInLine(int start, int step, int count) const;

    RandomSource& random_;
    int difficulty_ = 0;
    Grid grid_{kColumns, 8};
    std::array<Layout, kMaxCellCount> layout_{};
    // The generator's note of the cells that touch a green cell of the layout, even at a corner,
    // kept as each green is placed so that a candidate is judged by one look instead of eight.
    std::array<bool, kMaxCellCount> nearGreen_{};
    std::array<CellMark, kMaxCellCount> marks_{};
    std::array<int, kMaxRows> rowClues_{};
    std::array<int, kColumns> columnClues_{};
    bool active_ = false;
    int errorCell_ = kNoCell;
    long long attempts_ = 0;
};

}  // namespace tesmira
