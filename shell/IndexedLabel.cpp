#include "IndexedLabel.h"

#include <QDrag>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>

namespace tesmira {
namespace {

// The control that took the last left press. The toolkit tells a double click by time and
// distance only, so a quick click on the neighbouring control also arrives as one.
QPointer<IndexedLabel> lastLeftPress;

constexpr char kDragFormat[] = "application/x-tesmira-control";

// The data of the drag a control of this program is running: the desktop hands the very same
// object to this program's own windows, and never to another program's.
QPointer<QMimeData> runningDrag;

IndexedLabel::DragRunner& Runner() {
    static IndexedLabel::DragRunner runner = [](IndexedLabel&, QDrag& drag) {
        drag.exec(Qt::MoveAction);
    };
    return runner;
}

}  // namespace

bool IsOwnDrag(const QDropEvent& event) {
    return runningDrag != nullptr && event.mimeData() == runningDrag.data();
}

void IndexedLabel::SetDragRunner(DragRunner runner) { Runner() = std::move(runner); }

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
    if (signal == QMetaMethod::fromSignal(&IndexedLabel::DragOver) ||
        signal == QMetaMethod::fromSignal(&IndexedLabel::DragDrop))
        setAcceptDrops(true);
}

void IndexedLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && !dragIcon_.isNull()) {
        auto* mime = new QMimeData;
        mime->setData(kDragFormat, QByteArray::number(index_));
        QPointer<QDrag> drag = new QDrag(this);
        drag->setMimeData(mime);
        // The icon is the pointer itself while the drag moves, wherever it is over, rather than
        // a picture carried beside the desktop's own drag pointer. The desktop still carries a
        // window for the drag's picture, and without a compositor even a transparent pixel of it
        // shows as a white one: it is kept beyond the top left of every screen instead.
        QPixmap nothing(1, 1);
        nothing.fill(Qt::transparent);
        drag->setPixmap(nothing);
        const QSize desktop = screen()->virtualGeometry().size();
        drag->setHotSpot(QPoint(desktop.width() + 1, desktop.height() + 1));
        for (const Qt::DropAction action : {Qt::MoveAction, Qt::IgnoreAction})
            drag->setDragCursor(dragIcon_, action);
        const QPointer<IndexedLabel> self = this;
        runningDrag = mime;
        Runner()(*this, *drag);
        runningDrag = nullptr;
        if (drag) drag->deleteLater();
        if (self) emit DragEnded(index_);
        return;
    }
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

void IndexedLabel::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void IndexedLabel::dragMoveEvent(QDragMoveEvent* event) {
    if (!IsOwnDrag(*event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit DragOver(index_);
}

void IndexedLabel::dropEvent(QDropEvent* event) {
    if (!IsOwnDrag(*event)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit DragDrop(index_, event->position().toPoint());
}

void IndexedLabel::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit MouseMove(index_, event->buttons(), event->modifiers(), event->position().toPoint());
}

}  // namespace tesmira
