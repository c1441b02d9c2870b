// What a press on a Pilune cell asks for, decided from the pending corner of a run rather than
// from anything on screen: a plain press claims one cell and drops a corner picked before; with
// Shift, Ctrl or Alt held, the first press picks a corner and the second claims the whole straight
// run between the two. The corner stays pending through the run, until the window drops it.
#pragma once

#include <cstdint>

namespace tesmira {

class PiluneCorner {
public:
    enum class Action { MarkCell, PickCorner, MarkRun };

    struct Press {
        Action action;
        std::int16_t first;   // the corner picked before, for MarkRun; else the cell pressed
        std::int16_t second;  // the cell pressed
    };

    Press OnPress(int cell, bool withModifier) {
        const auto pressed = static_cast<std::int16_t>(cell);
        if (!withModifier) {
            pending_ = false;
            return {Action::MarkCell, pressed, pressed};
        }
        if (!pending_) {
            pending_ = true;
            cell_ = pressed;
            return {Action::PickCorner, pressed, pressed};
        }
        return {Action::MarkRun, cell_, pressed};
    }

    void Drop() { pending_ = false; }
    bool Pending() const { return pending_; }
    std::int16_t Cell() const { return cell_; }

private:
    bool pending_ = false;
    std::int16_t cell_ = 0;
};

}  // namespace tesmira
