// Centring a window on an area of the screen, frame included.
#pragma once

#include <QMargins>
#include <QRect>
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

// Until the window manager has framed `window`, its frame is taken to be `expected`, the frame of
// another window of ours, so that it opens in its place rather than lower by half a title bar.
inline void CentreOn(QWidget& window, const QRect& area, const QMargins& expected = {}) {
    const QMargins known = FrameMargins(window);
    QRect frame = window.geometry().marginsAdded(known.isNull() ? expected : known);
    frame.moveCenter(area.center());
    window.move(frame.topLeft());
}

}  // namespace tesmira
