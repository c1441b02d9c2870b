/*
 * Keeps the cursor in step with the puzzle as the pointer moves, the orientation turns or a domino
 * is marked. Hover drops repeats of the last cell, so whatever changes the board under a resting
 * pointer must reset that memory.
 */
#include "FoskoCursor.h"

namespace tesmira {

bool FoskoCursor::Hover(const FoskoPuzzle& puzzle, int cell) {
    if (cell == lastHoverCell_) return false;
    lastHoverCell_ = static_cast<std::int16_t>(cell);
    const FoskoPuzzle::CursorState state =
        puzzle.EvaluatePlacement(cell, puzzle.CurrentOrientation());
    if (state == FoskoPuzzle::CursorState::Hidden) {
        shown_ = false;
        return true;
    }
    valid_ = state == FoskoPuzzle::CursorState::Valid;
    cell_ = cell;
    shown_ = true;
    return true;
}

void FoskoCursor::Leave() {
    shown_ = false;
    // Cell 0 can stand for no cell because it lies off all three boards.
    lastHoverCell_ = 0;
}

void FoskoCursor::Turn(FoskoPuzzle& puzzle, int cell) {
    using Orientation = FoskoPuzzle::Orientation;
    const Orientation turned = puzzle.CurrentOrientation() == Orientation::Horizontal
                                   ? Orientation::Vertical
                                   : Orientation::Horizontal;
    // The turn stands even when the cursor is then hidden, as at cell 94 turned vertical, whose
    // partner would be 104.
    puzzle.SetOrientation(turned);

    const int partner = FoskoPuzzle::Partner(cell, turned);
    if (partner >= FoskoPuzzle::kCellCount) {
        shown_ = false;
        return;
    }
    // Over a marked domino the cursor turns unseen.
    if (puzzle.Covered(cell)) return;
    valid_ = puzzle.EvaluatePlacement(cell, turned) != FoskoPuzzle::CursorState::Invalid;
    // With the partner covered the cursor turns red where it stands.
    if (puzzle.Covered(partner)) return;
    cell_ = cell;
    shown_ = true;
}

void FoskoCursor::Marked() {
    shown_ = false;
    valid_ = true;
    lastHoverCell_ = kNoHoverCell;
}

void FoskoCursor::Restart() {
    shown_ = false;
    valid_ = true;
    lastHoverCell_ = 0;
}

}  // namespace tesmira
