// Dova's model: five chess pieces (king, queen, knight, bishop, rook) hidden on five random cells
// of a 5 by 5 board. The player sees which cells are occupied, probes up to five empty cells for a
// clue (the sum of the attackers' distances, or their count) and then places each piece on its
// cell; the first wrong piece loses, the fifth right one wins. Pieces attack as in chess but
// through one another: nothing blocks a ray, so a clue depends only on where each piece stands.
// The arrangement is drawn blindly and never checked: the clues need not pin it down, and the game
// judges only against the pieces as they stand.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Grid.h"
#include "RandomSource.h"

namespace tesmira {

class DovaBoard {
public:
    static constexpr int kSide = 5;
    static constexpr int kCellCount = kSide * kSide;
    static constexpr int kPieceCount = 5;
    static constexpr int kProbes = 5;
    // No piece, no clue, no cell: the answer of a query about nothing.
    static constexpr std::int16_t kNone = -1;

    // Piece numbers, which are also the pieces' colours in the row of faces.
    enum class Piece : std::int16_t { King = 0, Queen = 1, Knight = 2, Bishop = 3, Rook = 4 };
    // `Simple` sums the attackers' distances ("Secillo"), `Advanced` counts them ("Avanzado").
    enum class ClueMode { Simple, Advanced };
    enum class ProbeOutcome { Ignored, Shown };
    enum class PlaceOutcome { Ignored, Placed, Missed, Won };

    static constexpr std::int16_t Number(Piece piece) { return static_cast<std::int16_t>(piece); }

    explicit DovaBoard(RandomSource& random);

    // A new arrangement, drawn piece by piece from king to rook, and a fresh game in `mode`.
    void NewPuzzle(ClueMode mode);

    // Test setup: the pieces on these cells (king, queen, knight, bishop, rook in this order) and
    // a fresh game in `mode`, as after NewPuzzle. Cells that are off the board or not five
    // different ones change nothing and return false.
    bool Arrange(const std::array<int, kPieceCount>& cellOfPiece, ClueMode mode);

    bool IsOccupied(int cell) const;
    // The hidden piece number of a cell, kNone on an empty cell; the window shows it only once
    // the game has ended.
    std::int16_t ContentOf(int cell) const;
    // The piece the player dropped on a cell, kNone if none.
    std::int16_t PlacedPieceOf(int cell) const;
    // The clue a probe showed on a cell, kNone before it was probed.
    std::int16_t ClueOf(int cell) const;
    bool IsCrossed(int cell) const;
    bool IsPiecePlaced(int piece) const;

    int ProbesLeft() const { return probesLeft_; }
    int PlacedCount() const { return placedCount_; }
    bool IsActive() const { return active_; }
    bool IsRevealed() const { return revealed_; }
    // The cell of the wrong piece that lost the game, kNone otherwise.
    std::int16_t WrongCell() const { return wrongCell_; }
    ClueMode Mode() const { return mode_; }

    // Shows the clue of an empty, unprobed cell while probes are left; uses up one probe.
    ProbeOutcome Probe(int cell);
    // Sets the player's cross on an empty cell (with or without a clue); true if it was set.
    bool Cross(int cell);
    // Drops piece `piece` on an occupied cell without a placed piece: a wrong piece ends the game
    // at once, the fifth right one wins it.
    PlaceOutcome PlacePiece(int piece, int cell);
    // True once a cell has a clue or a piece has been placed; crosses do not count.
    bool HasProgress() const;

    // The clue of `cell` in `mode` for the pieces as they stand, whatever the cell's state; 0 for
    // a cell off the board.
    std::int16_t ComputeClue(int cell, ClueMode mode) const;

    // Five rows of five cells, three characters a cell: the hidden piece (K Q N B R, '.' when
    // empty), the player's mark ('-' for none, the placed piece in lower case, the clue in hex)
    // and 'x' when crossed. A last line gives the counters.
    std::string ToText() const;

private:
    static constexpr Grid kGrid{kSide, kSide};

    static bool IsCell(int cell) { return kGrid.Contains(cell); }
    static bool IsPiece(int piece) { return piece >= 0 && piece < kPieceCount; }
    // The loss or the win: nothing more is accepted and the true pieces are shown.
    void EndGame(std::int16_t wrongCell);
    void StartGame(ClueMode mode);

    RandomSource& random_;
    std::array<std::int16_t, kCellCount> content_{};
    std::array<std::int16_t, kCellCount> placed_{};
    std::array<std::int16_t, kCellCount> clue_{};
    std::array<bool, kCellCount> crossed_{};
    std::array<bool, kPieceCount> piecePlaced_{};
    ClueMode mode_ = ClueMode::Simple;
    int probesLeft_ = 0;
    int placedCount_ = 0;
    bool active_ = false;
    bool revealed_ = false;
    std::int16_t wrongCell_ = kNone;
};

}  // namespace tesmira
