// Layouts are written in twips, as the windows were designed; this is the one place that turns
// them into Qt's logical pixels (15 twips per pixel). Qt scales logical pixels on high-DPI screens.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <cmath>

namespace tesmira {

inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) {
    return static_cast<int>(twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                                       : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel));
}
constexpr int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

inline QPoint TwipsPoint(int x, int y) { return {TwipsToPixels(x), TwipsToPixels(y)}; }
inline QSize TwipsSize(int width, int height) {
    return {TwipsToPixels(width), TwipsToPixels(height)};
}
inline QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsPoint(left, top), TwipsSize(width, height)};
}

// A widget's rectangle in its parent, in twips, for tests and for layouts that place one control
// relative to another.
inline QRect GeometryInTwips(const QWidget& widget) {
    const QRect g = widget.geometry();
    return {PixelsToTwips(g.x()), PixelsToTwips(g.y()), PixelsToTwips(g.width()),
            PixelsToTwips(g.height())};
}

inline void PlaceInTwips(QWidget& widget, int left, int top, int width, int height) {
    widget.setGeometry(TwipsRect(left, top, width, height));
}
inline void PlaceInTwips(QWidget& widget, const QRect& twips) {
    PlaceInTwips(widget, twips.x(), twips.y(), twips.width(), twips.height());
}
inline void MoveInTwips(QWidget& widget, int left, int top) { widget.move(TwipsPoint(left, top)); }
inline void ResizeInTwips(QWidget& widget, int width, int height) {
    widget.resize(TwipsSize(width, height));
}

}  // namespace tesmira
