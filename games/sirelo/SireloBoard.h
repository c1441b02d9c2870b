// Sirelo's model: three arch-shaped pieces hidden on a 10 by 10 board, apart from each other, and
// three pieces of the same shape that the player moves until they lie exactly on the hidden ones.
// A piece covers six cells of a 3 by 3 square: the top middle, the whole middle row and the two
// bottom corners, so the bottom middle stays open like the mouth of an arch. As clues, rays run
// from a cell to the board's edge in one of eight directions and count the hidden cells they
// cross; each ray also says whether the player's pieces give the same count along it.
//
// The generator drops the three hidden pieces blindly, redrawing a centre that is off the valid
// area or would overlap or touch an earlier piece (touching is judged on the board, so a cell at
// a row's end never touches the next row's start). It then fires the level's four opening rays and
// keeps the puzzle only when exactly one of them counts zero; otherwise it starts again from
// nothing, drawing on from the same source.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Grid.h"
#include "RandomSource.h"

namespace tesmira {

class SireloBoard {
public:
    static constexpr int kSide = 10;
    static constexpr int kCellCount = kSide * kSide;
    static constexpr int kPieceCount = 3;
    static constexpr int kPieceCells = 6;
    static constexpr int kDirectionCount = 8;
    static constexpr int kRaysPerGame = 5;
    static constexpr int kDifficultyCount = 3;
    static constexpr int kNoCell = Grid::kOffBoard;
    // Where the player's pieces 0, 1 and 2 start: each one's top cell fills the opening above it.
    static constexpr std::array<std::int16_t, kPieceCount> kStartCentres{34, 54, 74};

    // Directions in the order of the window's arrow buttons.
    enum Direction : std::int16_t {
        Up = 0,
        UpRight = 1,
        Right = 2,
        DownRight = 3,
        Down = 4,
        DownLeft = 5,
        Left = 6,
        UpLeft = 7,
    };

    enum class State { Plain, Crossed, RayStart, Uncovered };
    enum class CheckOutcome { Won, Missed, Ignored };

    // What a cell shows. Direction, count and agreement mean something only for a RayStart.
    struct Cell {
        State state = State::Plain;
        std::int16_t direction = 0;
        std::int16_t count = 0;  // hidden cells along the ray
        bool agrees = false;     // the player's pieces give the same count along it
        bool operator==(const Cell&) const = default;
    };

    explicit SireloBoard(RandomSource& random);

    // A new hidden arrangement for `difficulty` (0 "Inicial", 1 "Medio", 2 "Difícil"), the
    // player's pieces back at their start, the level's four opening rays fired, five rays left and
    // the game active. Any other difficulty is refused: false, and nothing changes.
    bool NewPuzzle(int difficulty);

    // A cell off the board reads as Plain.
    Cell CellState(int cell) const;
    // The centre of the player's piece 0 to 2; kNoCell for another number.
    std::int16_t CentreOf(int piece) const;
    // The hidden piece (1 to 3) covering `cell`, 0 for none or off the board.
    std::int16_t HiddenPieceAt(int cell) const;
    // Whether one of the player's pieces covers `cell`.
    bool IsOccupied(int cell) const;
    std::int16_t RaysLeft() const { return raysLeft_; }
    bool IsActive() const { return active_; }

    // A player's ray from `cell` in `direction` (0 to 7): the cell becomes its RayStart, whatever
    // it showed, and every ray's agreement is looked at again. Refused (false, nothing changed)
    // when the game is not active, no ray is left, or an argument is out of range.
    bool FireRay(int cell, int direction);

    // Moves the player's `piece` to `centre`. Refused (false, the piece stays) when the game is
    // not active, the centre is not in rows and columns 1 to 8, the piece number is out of range,
    // or the new place overlaps another of the player's pieces. A move onto its own centre is
    // accepted.
    bool MovePiece(int piece, int centre);

    // The player's private cross: a crossed cell becomes plain, any other becomes crossed, which
    // erases a ray for good. Allowed in any state of the game; a cell off the board is ignored.
    void ToggleMark(int cell);

    // The end of the game: Won when the player's pieces cover exactly the hidden cells, in any
    // order of the pieces. Every hidden cell is then Uncovered (dropping a ray or cross on it) and
    // the game is no longer active. Ignored, changing nothing, once the game is over: the marks a
    // player may still make then must stay as they are.
    CheckOutcome CheckArrangement();

    // The cells of a piece centred on `centre`, top to bottom and left to right.
    static std::array<std::int16_t, kPieceCells> PieceCells(int centre);
    // Rows and columns 1 to 8: a piece there lies wholly on the board.
    static bool IsValidCentre(int centre);
    // The cells a ray from `cell` in `direction` meets, in order, `cell` itself left out; the
    // count is how many there are (0 at the edge it runs to).
    struct Ray {
        std::array<std::int16_t, kSide - 1> cells{};
        int length = 0;
    };
    static Ray RayFrom(int cell, int direction);

    // Ten lines of three 10-character boards: the hidden pieces ('1' to '3'), the player's
    // occupancy ('#'), and what each cell shows ('.' plain, 'x' crossed, the direction digit of a
    // ray start, 'U' uncovered); then the rays left and whether the game is active.
    std::string ToText() const;

private:
    static constexpr Grid kGrid{kSide, kSide};

    static bool IsCellNumber(int cell) { return kGrid.Contains(cell); }
    // Steps 1 to 4 of a generation attempt; answers how many opening rays count zero.
    int TryArrangement(int difficulty);
    bool TouchesHiddenPiece(int centre) const;
    void PlacePlayersPieces();
    void SetOccupancy(int centre, bool occupied);
    int CountAlong(int cell, int direction, bool hidden) const;
    void StartRay(int cell, int direction);
    void RecomputeAgreement();

    RandomSource& random_;
    std::array<Cell, kCellCount> cells_{};
    std::array<std::int16_t, kCellCount> hidden_{};
    std::array<bool, kCellCount> occupied_{};
    std::array<std::int16_t, kPieceCount> centres_ = kStartCentres;
    std::int16_t raysLeft_ = 0;
    bool active_ = false;
};

}  // namespace tesmira
