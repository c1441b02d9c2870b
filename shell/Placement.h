// Centring a window on an area of the screen, frame included, keeping a window too large for
// the screen reachable.
#pragma once

#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace tesmira {

// The decoration the desktop has put around a window: none without a window manager, and none
// known yet before the window manager has framed it, which happens only after the window is shown.
inline QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

// Where a window whose frame is `frame` big goes to be centred on `area`: exactly centred when it
// fits on `screen`. Along a side where it is larger than the screen it starts at the screen's edge
// instead, so that its title bar and its left edge stay where the player can reach them; centred,
// they would be the first parts pushed off.
inline QPoint CentredTopLeft(const QSize& frame, const QRect& area, const QRect& screen) {
    QRect placed(QPoint(), frame);
    placed.moveCenter(area.center());
    QPoint topLeft = placed.topLeft();
    if (frame.width() > screen.width()) topLeft.setX(screen.left());
    if (frame.height() > screen.height()) topLeft.setY(screen.top());
    return topLeft;
}

// Until the window manager has framed `window`, its frame is taken to be `expected`, the frame of
// another window of ours, so that it opens in its place rather than lower by half a title bar.
inline void CentreOn(QWidget& window, const QRect& area, const QMargins& expected = {}) {
    const QMargins known = FrameMargins(window);
    const QRect frame = window.geometry().marginsAdded(known.isNull() ? expected : known);
    window.move(CentredTopLeft(frame.size(), area, window.screen()->availableGeometry()));
}

}  // namespace tesmira
