// Keyboard input for window tests, as a player without a mouse gives it: every key goes to the
// control that has the keyboard focus, and the board is reached through the keyboard cursor.
#pragma once

#include <QTest>
#include <QWidget>

#include "GameWindow.h"
#include "IndexedLabel.h"
#include "KeyboardCursor.h"

namespace tesmira {

// One key pressed and released on whatever has the focus in `window`.
inline void Key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = window.focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, key, modifiers);
}

// Walks the keyboard cursor onto `control` with arrow keys alone, the first one showing it.
// False when it cannot get there (the control is no keyboard target, or the walk is stuck).
inline bool WalkTo(GameWindow& window, const IndexedLabel& control) {
    KeyboardCursor& keys = window.Keys();
    const QWidget& board = window.Client();
    for (int step = 0; step < 400; ++step) {
        const IndexedLabel* at = keys.Target();
        if (at == &control) return true;
        if (at == nullptr) {
            Key(window, Qt::Key_Right);
            continue;
        }
        const QPoint offset =
            control.mapTo(&board, control.rect().center()) - at->mapTo(&board, at->rect().center());
        const bool across = std::abs(offset.x()) >= std::abs(offset.y());
        const Qt::Key first = across ? (offset.x() > 0 ? Qt::Key_Right : Qt::Key_Left)
                                     : (offset.y() > 0 ? Qt::Key_Down : Qt::Key_Up);
        Key(window, first);
        if (keys.Target() != at || offset.x() == 0 || offset.y() == 0) continue;
        // Straight on led nowhere: try the other way round.
        Key(window, across ? (offset.y() > 0 ? Qt::Key_Down : Qt::Key_Up)
                           : (offset.x() > 0 ? Qt::Key_Right : Qt::Key_Left));
        if (keys.Target() == at) return false;
    }
    return false;
}

// Walks onto `control` and presses `key` there (Space: a left click; X: the other button).
inline bool KeyOn(GameWindow& window, const IndexedLabel& control, Qt::Key key = Qt::Key_Space,
                  Qt::KeyboardModifiers modifiers = {}) {
    if (!WalkTo(window, control)) return false;
    Key(window, key, modifiers);
    return true;
}

}  // namespace tesmira
