/*
 * Paints outlines and straight lines as child widgets that let mouse events through. Setters store
 * new values and request a repaint, and the paint handlers work out the drawing from those values
 * each time. A shape fits itself to its widget's geometry, whereas a line derives its geometry
 * from its ends.
 */
#include "Shape.h"

#include <QPainter>
#include <algorithm>

#include "Twips.h"

namespace tesmira {

Shape::Shape(QWidget* parent, Kind kind) : QWidget(parent), kind_(kind) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::SetBorderColor(const QColor& colour) {
    if (colour == borderColor_) return;
    borderColor_ = colour;
    update();
}

void Shape::SetBorderWidth(int pixels) {
    // Zero and negative widths become 1, so the inset in paintEvent stays positive.
    borderWidth_ = std::max(1, pixels);
    update();
}

void Shape::SetFill(const QColor& colour) {
    fill_ = colour;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRectF box = rect();
    if (kind_ == Kind::Square || kind_ == Kind::Circle) {
        const qreal side = std::min(box.width(), box.height());
        // A 60 by 40 control gives side 40 and a box starting at (10, 0).
        box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    }
    const bool round = kind_ == Kind::Oval || kind_ == Kind::Circle;
    painter.setRenderHint(QPainter::Antialiasing, round);
    if (fill_.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_);
        round ? painter.drawEllipse(box) : painter.drawRect(box);
    }
    // The border lies inside the control, so a frame never reaches past its box.
    const qreal half = borderWidth_ / 2.0;
    // Qt centres a pen on its path, so width 3 moves the path in by 1.5.
    box.adjust(half, half, -half, -half);
    QPen pen(borderColor_, borderWidth_);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    round ? painter.drawEllipse(box) : painter.drawRect(box);
}

Line::Line(QWidget* parent, const QColor& colour, int widthPixels)
    : QWidget(parent), colour_(colour), width_(widthPixels) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::SetEnds(int x1, int y1, int x2, int y2) {
    ends_ = QLine(x1, y1, x2, y2);
    const QRect box = QRect(TwipsPoint(x1, y1), TwipsPoint(x2, y2)).normalized();
    // Without this margin the widget would clip the thickness of a level or upright line.
    setGeometry(box.adjusted(-width_, -width_, width_, width_));
    update();
}

void Line::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(colour_, width_, Qt::SolidLine, Qt::FlatCap));
    // The ends are in parent coordinates, but the painter starts at the widget's corner.
    const QPoint origin = pos();
    painter.drawLine(TwipsPoint(ends_.x1(), ends_.y1()) - origin,
                     TwipsPoint(ends_.x2(), ends_.y2()) - origin);
}

}  // namespace tesmira
