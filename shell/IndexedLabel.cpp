#include "IndexedLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDrag>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <unordered_map>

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

std::unordered_map<qint64, QString>& SpokenNames() {
    static std::unordered_map<qint64, QString> names;
    return names;
}

// What a screen reader is told of a control: the name its window gave it, and what it shows now,
// read at the moment it asks, so it is never out of date.
class IndexedLabelAccessible : public QAccessibleWidget {
public:
    explicit IndexedLabelAccessible(IndexedLabel* label)
        : QAccessibleWidget(label,
                            label->TakesInput() ? QAccessible::Button : QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        const auto* label = static_cast<const IndexedLabel*>(widget());
        if (kind == QAccessible::Name) return label->accessibleName();
        if (kind == QAccessible::Description) return label->Spoken();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* IndexedLabelFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("tesmira::IndexedLabel") && object->isWidgetType())
        return new IndexedLabelAccessible(static_cast<IndexedLabel*>(object));
    return nullptr;
}

void TellReaderDescriptionChanged(QObject* control) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void SetSpokenName(const QPixmap& picture, const QString& name) {
    SpokenNames()[picture.cacheKey()] = name;
}

QString SpokenName(const QPixmap& picture) {
    const auto found = SpokenNames().find(picture.cacheKey());
    return found == SpokenNames().end() ? QString() : found->second;
}

QString CellName(int row, int column) {
    return QStringLiteral("Fila %1, columna %2").arg(row + 1).arg(column + 1);
}

bool IsOwnDrag(const QDropEvent& event) {
    return runningDrag != nullptr && event.mimeData() == runningDrag.data();
}

void IndexedLabel::SetDragRunner(DragRunner runner) { Runner() = std::move(runner); }

IndexedLabel::IndexedLabel(QWidget* parent, int index) : QLabel(parent), index_(index) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(IndexedLabelFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setScaledContents(true);
}

void IndexedLabel::SetPicture(const QPixmap& picture) {
    if (picture.cacheKey() == pictureKey_) return;
    pictureKey_ = picture.cacheKey();
    setPixmap(picture);
    TellReaderDescriptionChanged(this);
}

bool IndexedLabel::TakesInput() const {
    if (!dragIcon_.isNull()) return true;
    for (const QMetaMethod& signal : {QMetaMethod::fromSignal(&IndexedLabel::MouseDown),
                                      QMetaMethod::fromSignal(&IndexedLabel::MouseUp),
                                      QMetaMethod::fromSignal(&IndexedLabel::MouseMove),
                                      QMetaMethod::fromSignal(&IndexedLabel::Click),
                                      QMetaMethod::fromSignal(&IndexedLabel::DblClick)})
        if (isSignalConnected(signal)) return true;
    return false;
}

void IndexedLabel::SetSpokenState(const QString& state) {
    if (state == spokenState_) return;
    spokenState_ = state;
    TellReaderDescriptionChanged(this);
}

QString IndexedLabel::Spoken() const {
    QStringList parts;
    if (pictureKey_ != 0) {
        const auto found = SpokenNames().find(pictureKey_);
        if (found != SpokenNames().end() && !found->second.isEmpty()) parts << found->second;
    }
    if (!spokenState_.isEmpty()) parts << spokenState_;
    const QString shown = text().simplified();
    if (!shown.isEmpty()) parts << shown;
    return parts.join(QStringLiteral(", "));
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
        // a picture carried beside the desktop's own drag pointer.
        QPixmap nothing(1, 1);
        nothing.fill(Qt::transparent);
#ifdef Q_OS_WIN
        // Windows makes one pointer bitmap of the drag's picture and its pointer, reaching from
        // the one to the other: the icon is that picture, centred on the hot spot as a pointer
        // made from it would be, and the pointer drawn over it a transparent pixel.
        drag->setPixmap(dragIcon_);
        drag->setHotSpot((QPointF(dragIcon_.deviceIndependentSize().width(),
                                  dragIcon_.deviceIndependentSize().height()) /
                          2)
                             .toPoint());
        for (const Qt::DropAction action : {Qt::MoveAction, Qt::IgnoreAction})
            drag->setDragCursor(nothing, action);
#else
        // The desktop carries a window for the drag's picture, and without a compositor even a
        // transparent pixel of it shows as a white one: it is kept beyond the top left of every
        // screen instead.
        drag->setPixmap(nothing);
        const QSize desktop = screen()->virtualGeometry().size();
        drag->setHotSpot(QPoint(desktop.width() + 1, desktop.height() + 1));
        for (const Qt::DropAction action : {Qt::MoveAction, Qt::IgnoreAction})
            drag->setDragCursor(dragIcon_, action);
#endif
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
