// Centring a window on an area of the screen, frame included.
#pragma once

#include <QRect>
#include <QWidget>

namespace tesmira {

inline void CentreOn(QWidget& window, const QRect& area) {
    QRect frame = window.frameGeometry();
    frame.moveCenter(area.center());
    window.move(frame.topLeft());
}

}  // namespace tesmira
