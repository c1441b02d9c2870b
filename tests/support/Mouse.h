// Mouse input for window tests, completing what QTest leaves out.
#pragma once

#include <QTest>

namespace tesmira {

// The whole event sequence of a real double click: press, release, double-click press, release.
// (QTest's own mouseDClick sends only the third and leaves the button held down.)
inline void DoubleClick(QWidget* widget, Qt::MouseButton button,
                        Qt::KeyboardModifiers modifiers = {}, QPoint pos = {}) {
    QTest::mousePress(widget, button, modifiers, pos);
    QTest::mouseRelease(widget, button, modifiers, pos);
    QTest::mouseDClick(widget, button, modifiers, pos);
    QTest::mouseRelease(widget, button, modifiers, pos);
}

}  // namespace tesmira
