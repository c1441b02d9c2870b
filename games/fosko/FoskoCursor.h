// The two-cell cursor of the Fosko window as state: the cell it stands on, whether it shows and
// whether it shows green (a domino may be marked there) or red, and the last cell the pointer was
// seen over. The window decides every mark and take-back from this, never from the frame it
// draws, and draws the frame from it. The orientation is the puzzle's.
#pragma once

#include <cstdint>

#include "FoskoPuzzle.h"

namespace tesmira {

class FoskoCursor {
public:
    // LastHoverCell after a domino was marked or taken back: no cell, so the next move over any
    // cell evaluates the cursor again.
    static constexpr std::int16_t kNoHoverCell = 150;

    int Cell() const { return cell_; }
    bool Shown() const { return shown_; }
    bool Valid() const { return valid_; }
    std::int16_t LastHoverCell() const { return lastHoverCell_; }

    // The pointer moved onto `cell`. False when it was already there, and nothing changed.
    bool Hover(const FoskoPuzzle& puzzle, int cell);
    // The pointer left the board for the panel or the window.
    void Leave();
    // A right click on `cell`: the puzzle's orientation turns, and the cursor follows it there.
    void Turn(FoskoPuzzle& puzzle, int cell);
    // A domino was marked at the cursor (the next cursor starts hidden and green) or taken back.
    void Marked();
    void TakenBack() { lastHoverCell_ = kNoHoverCell; }
    // A new or reset puzzle.
    void Restart();

private:
    int cell_ = 0;
    bool shown_ = false;
    bool valid_ = true;
    std::int16_t lastHoverCell_ = 0;
};

}  // namespace tesmira
