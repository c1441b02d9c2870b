// Outlines and lines drawn over a window: frames, circles and separators. The mouse passes
// through them to whatever lies behind.
#pragma once

#include <QColor>
#include <QWidget>

namespace tesmira {

class Shape : public QWidget {
    Q_OBJECT

public:
    // Square and Circle are drawn as the largest square or circle centred in the control.
    enum class Kind { Rectangle, Square, Oval, Circle };

    Shape(QWidget* parent, Kind kind);

    Kind ShapeKind() const { return kind_; }
    QColor BorderColor() const { return borderColor_; }
    void SetBorderColor(const QColor& colour);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int pixels);
    // A solid fill inside the border; without one the shape is an outline only.
    void SetFill(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind_;
    QColor borderColor_ = Qt::black;
    int borderWidth_ = 1;
    QColor fill_ = Qt::transparent;
};

// A straight line between two points of the parent, given in twips.
class Line : public QWidget {
    Q_OBJECT

public:
    Line(QWidget* parent, const QColor& colour, int widthPixels);

    void SetEnds(int x1, int y1, int x2, int y2);
    // The two ends in the parent, in twips, as given.
    QLine EndsInTwips() const { return ends_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    int width_;
    QLine ends_;
};

}  // namespace tesmira
