#include "IndexedLabel.h"

#include <QMetaMethod>
#include <QMouseEvent>
#include <QPointer>

namespace tesmira {
namespace {

// The control that took the last left press. The toolkit tells a double click by time and
// distance only, so a quick click on the neighbouring control also arrives as one.
QPointer<IndexedLabel> lastLeftPress;

}  // namespace

IndexedLabel::IndexedLabel(QWidget* parent, int index) : QLabel(parent), index_(index) {
    setScaledContents(true);
}

void IndexedLabel::SetPicture(const QPixmap& picture) {
    if (picture.cacheKey() == pictureKey_) return;
    pictureKey_ = picture.cacheKey();
    setPixmap(picture);
}

bool IndexedLabel::Shows(const QPixmap& picture) const {
    return pictureKey_ != 0 && picture.cacheKey() == pictureKey_;
}

void IndexedLabel::SetColours(const QColor& background, const QColor& text) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, text);
    setPalette(colours);
    setAutoFillBackground(true);
    background_ = background;
}

void IndexedLabel::SetTransparent(const QColor& text) {
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, text);
    setPalette(colours);
    setAutoFillBackground(false);
    background_ = Qt::transparent;
}

void IndexedLabel::SetBackground(const QColor& background) {
    if (background == background_ && autoFillBackground()) return;
    SetColours(background, palette().color(QPalette::WindowText));
}

void IndexedLabel::connectNotify(const QMetaMethod& signal) {
    if (signal == QMetaMethod::fromSignal(&IndexedLabel::MouseMove)) setMouseTracking(true);
}

void IndexedLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
        lastLeftPress = this;
    }
    emit MouseDown(index_, event->button(), event->modifiers(), event->position().toPoint());
}

void IndexedLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // The handlers may have deleted other controls or hidden this one; only what is ours is read.
    const bool click = event->button() == Qt::LeftButton && leftPressed_ &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) leftPressed_ = false;
    emit MouseUp(index_, event->button(), event->modifiers(), event->position().toPoint());
    if (click) emit Click(index_);
}

void IndexedLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only the left button knows double clicks, and only on the control pressed just before.
    if (event->button() != Qt::LeftButton || lastLeftPress != this) {
        mousePressEvent(event);
        return;
    }
    event->accept();
    leftPressed_ = false;
    emit DblClick(index_);
}

void IndexedLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit MouseMove(index_, event->buttons(), event->modifiers(), event->position().toPoint());
}

}  // namespace tesmira
