// Fosko, the find-the-dominoes puzzle: the 28 tiles of a double-six set lie face up on a board of
// 56 cells, and the player has to find where each tile lies. The board shows only the pip value of
// every cell, never where one tile ends and the next begins; the player marks pairs of neighbouring
// cells until every tile has been marked exactly once. The double six is always given.
//
// The generator is blind random placement: the tiles are laid in set order, each on a random free
// cell and a free neighbour of it, and an attempt that leaves a tile with nowhere to go is thrown
// away whole. It never looks ahead, so a free cell cut off from every other free cell simply makes
// a later tile fail; the narrow arms of the first two boards make such restarts common, but each
// attempt is cheap. Because a tile can be marked once only, any full board wins, whether or not it
// matches the generated layout.
//
// Every operation takes any argument: a cell off the board is covered and holds no value, a tile
// or value out of range is unmarked and counts 0, and a request that is not allowed is refused
// with nothing changed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "RandomSource.h"

namespace tesmira {

class FoskoPuzzle {
public:
    // Which neighbour a domino starting at a cell takes: the cell to its right or the one below.
    enum class Orientation { Horizontal, Vertical };

    // What the cursor shows at a cell: nothing, a green frame that may be marked, or a red one.
    enum class CursorState { Hidden, Valid, Invalid };

    // Ignored: not allowed now (the puzzle is over, or the cursor is not Valid there); nothing
    // changed.
    enum class PlaceOutcome { Placed, TileAlreadyMarked, Solved, Ignored };

    static constexpr int kWidth = 10;
    static constexpr int kCellCount = 100;
    static constexpr int kTileCount = 28;
    static constexpr int kSlotCount = 28;
    static constexpr int kValueCount = 7;
    static constexpr int kGivenTile = 27;  // the double six
    static constexpr int kGivenSlot = 0;
    static constexpr int kDifficultyCount = 3;

    // Two cells of the board, in the order they were laid or marked.
    struct Domino {
        std::int16_t first;
        std::int16_t second;
        bool operator==(const Domino&) const = default;
    };

    // Called at the start of every generation attempt; returning false abandons the generation
    // (the window does so when it was closed meanwhile).
    using AttemptHook = std::function<bool()>;

    explicit FoskoPuzzle(RandomSource& random);

    // Lays a new random layout on the board of `difficulty` (0 "Fácil" cross, 1 "Medio" diamond,
    // 2 "Difícil" block) and starts play on it. True once the layout stands; false when the hook
    // abandoned it or the difficulty is not one of the three, and the puzzle is then not Active.
    bool NewPuzzle(int difficulty, const AttemptHook& beforeAttempt = {});

    // Whether a domino may start at `cell`, as the cursor shows it. It does not look at whether
    // the tile of the two values is still free: only PlaceDomino finds that out.
    CursorState EvaluatePlacement(int cell, Orientation orientation) const;
    // Marks the domino at `cell` into slot CursorSlot() and moves CursorSlot to the lowest empty
    // slot; Solved when none is left, which ends the puzzle.
    PlaceOutcome PlaceDomino(int cell, Orientation orientation);
    // Takes back the player's domino covering `cell`, giving the slot it held; nothing for a cell
    // without one (the given tile included). CursorSlot and the orientation do not change.
    std::optional<int> RemoveDomino(int cell);
    // True when the player has marked at least one domino.
    bool NeedsResetConfirmation() const;
    // Takes back every player domino, as right after generation. False (and nothing changes) when
    // the puzzle is not Active.
    bool ResetPuzzle();
    // The generated layout, one pair per tile in set order, the first cell holding the smaller
    // value. Asking for it ends the puzzle; nothing when the puzzle is not Active.
    std::optional<std::array<Domino, kTileCount>> SolutionPairs();

    // Read access.
    int Difficulty() const { return difficulty_; }
    bool Playable(int cell) const;
    // The pip value of a playable cell once a layout stands; -1 otherwise.
    int Value(int cell) const;
    // True for off-board cells and for cells inside a marked domino, the given tile included.
    bool Covered(int cell) const;
    std::optional<int> CoveringSlot(int cell) const;
    std::optional<Domino> SlotDomino(int slot) const;
    // False for a tile outside 0 to 27.
    bool Marked(int tile) const { return tile >= 0 && tile < kTileCount && marked_[Index(tile)]; }
    // The cells of `value` not yet inside a marked domino; 0 for a value outside 0 to 6.
    int Counter(int value) const {
        return value >= 0 && value < kValueCount ? counters_[Index(value)] : 0;
    }
    int CursorSlot() const { return cursorSlot_; }
    Orientation CurrentOrientation() const { return orientation_; }
    // Anything but Horizontal is taken as Vertical.
    void SetOrientation(Orientation orientation) {
        orientation_ = orientation == Orientation::Horizontal ? Orientation::Horizontal
                                                              : Orientation::Vertical;
    }
    bool Active() const { return active_; }
    // The generated layout, read without ending the puzzle (for drawing checks and tests).
    const std::array<Domino, kTileCount>& Solution() const { return solution_; }
    // How many attempts the last generation took.
    long long Attempts() const { return attempts_; }

    // The board as text: one row per line, "." off the board, the value of a free cell, the value
    // in brackets for a covered one; then the counters, the cursor slot and the orientation.
    std::string ToText() const;

    // The tile made of two values, whichever comes first: 0-0 is 0, 0-1 is 1, ... 6-6 is 27; -1
    // when a value is outside 0 to 6.
    static int TileOf(int x, int y);
    // The first and the smaller value of a tile, and its second; -1 for a tile outside 0 to 27.
    static int FirstValue(int tile);
    static int SecondValue(int tile);
    // The partner of `cell` for a domino in `orientation`: the next cell to its right or below
    // it, which may lie past the board's last cell; -1 for a cell off the board.
    static int Partner(int cell, Orientation orientation);
    static bool OnBoard(int cell) { return cell >= 0 && cell < kCellCount; }

private:
    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }

    void StartAttempt(std::string_view mask);
    bool LayTile(int tile);
    void StartPlay();

    RandomSource& random_;
    int difficulty_ = 0;
    std::array<bool, kCellCount> playable_{};
    std::array<std::int8_t, kCellCount> value_{};
    std::array<bool, kCellCount> covered_{};
    std::array<bool, kCellCount> free_{};  // while generating: not yet part of a tile
    std::array<std::int8_t, kCellCount> slotOf_{};
    std::array<std::optional<Domino>, kSlotCount> slots_{};
    std::array<bool, kTileCount> marked_{};
    std::array<Domino, kTileCount> solution_{};
    std::array<int, kValueCount> counters_{};
    int cursorSlot_ = 1;
    Orientation orientation_ = Orientation::Horizontal;
    bool active_ = false;
    long long attempts_ = 0;
};

}  // namespace tesmira
