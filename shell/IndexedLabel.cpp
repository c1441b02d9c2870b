#include "IndexedLabel.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <unordered_map>

#include "KeyboardCursor.h"

namespace tesmira {
namespace {

// The control that took the last left press. The toolkit tells a double click by time and
// distance only, so a quick click on the neighbouring control also arrives as one.
QPointer<IndexedLabel> lastLeftPress;

// The format alone marks a drag as the program's own; its data is the index of the dragged control
// as decimal text.
constexpr char kDragFormat[] = "application/x-tesmira-control";

// The data of the drag a control of this program is running: the desktop hands the very same
// object to this program's own windows, and never to another program's.
QPointer<QMimeData> runningDrag;

// One runner serves all controls. The default blocks in the drag's own event loop until the drop,
// and SetDragRunner() replaces it for every control at once.
IndexedLabel::DragRunner& Runner() {
    static IndexedLabel::DragRunner runner = [](IndexedLabel&, QDrag& drag) {
        drag.exec(Qt::MoveAction);
    };
    return runner;
}

// Keyed by QPixmap::cacheKey(): copies of a picture share its key and so its name, while a picture
// that is drawn on afterwards gets a new key and has none.
std::unordered_map<qint64, QString>& SpokenNames() {
    static std::unordered_map<qint64, QString> names;
    return names;
}

}  // namespace

void SetSpokenName(const QPixmap& picture, const QString& name, QObject* owner) {
    const qint64 key = picture.cacheKey();
    SpokenNames()[key] = name;
    if (owner != nullptr)
        QObject::connect(owner, &QObject::destroyed, [key] { SpokenNames().erase(key); });
}

QString SpokenName(const QPixmap& picture) {
    const auto found = SpokenNames().find(picture.cacheKey());
    return found == SpokenNames().end() ? QString() : found->second;
}

// Rows and columns count from 0 in the code and from 1 in speech: (0, 2) gives "Fila 1, columna
// 3".
QString CellName(int row, int column) {
    return QStringLiteral("Fila %1, columna %2").arg(row + 1).arg(column + 1);
}

bool IsOwnDrag(const QDropEvent& event) {
    return runningDrag != nullptr && event.mimeData() == runningDrag.data();
}

void IndexedLabel::SetDragRunner(DragRunner runner) { Runner() = std::move(runner); }

IndexedLabel::IndexedLabel(QWidget* parent, int index) : QLabel(parent), index_(index) {
    SpeakForItself();
    setScaledContents(true);
}

void IndexedLabel::SetPicture(const QPixmap& picture) {
    if (picture.cacheKey() == pictureKey_) return;
    pictureKey_ = picture.cacheKey();
    pictureName_ = SpokenName(picture);
    setPixmap(picture);
    TellReaderChanged();
}

void IndexedLabel::setText(const QString& text) {
    if (text == QLabel::text()) return;
    QLabel::setText(text);
    TellReaderChanged();
}

void IndexedLabel::TellReaderChanged() {
    if (KeyboardCursor* cursor = KeyboardCursor::Of(*this)) cursor->ControlChanged();
}

QAccessible::Role IndexedLabel::SpokenRole() const {
    const KeyboardCursor* cursor = KeyboardCursor::Of(*this);
    if (cursor == nullptr || KeyboardSkipped())
        return TakesInput() ? QAccessible::Button : QAccessible::StaticText;
    return cursor->ControlRole();
}

QString IndexedLabel::SpokenText(QAccessible::Text kind) const {
    // A control its window did not name is called by what it says ("Hecho por el equipo
    // Tesmira"), and its text is not said twice.
    const bool named = !accessibleName().isEmpty();
    if (kind == QAccessible::Name) return named ? accessibleName() : text().simplified();
    if (kind != QAccessible::Description) return {};
    const KeyboardCursor* cursor = KeyboardCursor::Of(*this);
    if (cursor != nullptr && cursor->Target() == this) return cursor->TargetDescription();
    if (!named) return pictureKey_ != 0 ? pictureName_ : spokenState_;
    return SpokenHere();
}

void IndexedLabel::AdjustSpokenState(QAccessible::State& state) const {
    const KeyboardCursor* cursor = KeyboardCursor::Of(*this);
    if (cursor == nullptr) return;
    if (!KeyboardSkipped()) state.focusable = true;
    state.focused = cursor->Target() == this && cursor->HoldsFocus();
    // One node for one place on the board: the control on top speaks for what lies beneath.
    if (Covered()) state.invisible = true;
}

bool IndexedLabel::ShowsPictureHere() const {
    if (pictureKey_ != 0) return true;
    QWidget* parent = parentWidget();
    if (parent == nullptr) return false;
    const QPoint centre = geometry().center();
    for (QObject* child : parent->children()) {
        if (child == this) break;
        const auto* below = qobject_cast<const IndexedLabel*>(child);
        if (below != nullptr && below->pictureKey_ != 0 && !below->KeyboardSkipped() &&
            below->isVisibleTo(parent) && below->geometry().contains(centre))
            return true;
    }
    return false;
}

// Connections to DragOver or DragDrop alone don't count: a control that is merely a drop target
// stays static text.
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
    TellReaderChanged();
}

void IndexedLabel::SetSpokenText(const QString& text) {
    textSpokenAs_ = true;
    spokenText_ = text;
    TellReaderChanged();
}

QString IndexedLabel::Spoken() const {
    QStringList parts;
    if (pictureKey_ != 0 && !pictureName_.isEmpty()) parts << pictureName_;
    if (!spokenState_.isEmpty()) parts << spokenState_;
    const QString shown = textSpokenAs_ ? spokenText_ : text().simplified();
    if (!shown.isEmpty()) parts << shown;
    return parts.join(QStringLiteral(", "));
}

QString IndexedLabel::SpokenHere() const {
    QStringList parts;
    if (const QString own = Spoken(); !own.isEmpty()) parts << own;
    QWidget* parent = parentWidget();
    if (parent == nullptr) return parts.join(QStringLiteral(", "));
    const QPoint centre = geometry().center();
    for (QObject* child : parent->children()) {
        if (child == this) break;  // in stacking order: those before it lie beneath it
        const auto* below = qobject_cast<const IndexedLabel*>(child);
        if (below == nullptr || !below->isVisibleTo(parent) || !below->geometry().contains(centre))
            continue;
        if (const QString spoken = below->Spoken(); !spoken.isEmpty()) parts << spoken;
    }
    return parts.join(QStringLiteral(", "));
}

bool IndexedLabel::Covered() const {
    QWidget* parent = parentWidget();
    if (parent == nullptr) return false;
    const QPoint centre = geometry().center();
    const QObjectList& siblings = parent->children();  // in stacking order, the top one last
    auto above = std::find(siblings.begin(), siblings.end(), this);
    if (above == siblings.end()) return false;
    for (++above; above != siblings.end(); ++above) {
        const auto* other = qobject_cast<const IndexedLabel*>(*above);
        if (other != nullptr && !other->KeyboardSkipped() && other->isVisibleTo(parent) &&
            other->geometry().contains(centre))
            return true;
    }
    return false;
}

bool IndexedLabel::Shows(const QPixmap& picture) const {
    // A null picture has key 0, so without the first test an empty control would claim to show it.
    return pictureKey_ != 0 && picture.cacheKey() == pictureKey_;
}

void IndexedLabel::SetColours(const QColor& background, const QColor& text) {
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, text);
    setPalette(colours);
    // Without this the label would not paint the Window colour set above.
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
    // The fill is tested too, because a transparent control has to go through SetColours() to be
    // painted again.
    if (background == background_ && autoFillBackground()) return;
    SetColours(background, palette().color(QPalette::WindowText));
}

// Without tracking, moves arrive only while a button is held. A control nobody listens to for
// drops doesn't accept them, which leaves the drag to the widget beneath, such as the window's
// client area.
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
        // The drag belongs to the program rather than to this control: closing the window during
        // the drag deletes the control while the drag's own event loop still runs, and the drag
        // is read again once that loop ends. The control going away ends its drag at once.
        QPointer<QDrag> drag = new QDrag(QCoreApplication::instance());
        connect(this, &QObject::destroyed, drag, [] { QDrag::cancel(); });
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
        pressModifiers_ = event->modifiers();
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
    // Only the left button knows double clicks, and only on the control pressed just before with
    // the same keys held: a Shift click followed by a plain one is two different commands.
    if (event->button() != Qt::LeftButton || lastLeftPress != this ||
        event->modifiers() != pressModifiers_) {
        mousePressEvent(event);
        return;
    }
    event->accept();
    leftPressed_ = false;
    emit DblClick(index_);
}

// Qt delivers moves and the drop only where the entry was accepted. Sharing the handler also makes
// DragOver fire on entry.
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
    // Passes the buttons held down, since a move event has no single button that caused it.
    emit MouseMove(index_, event->buttons(), event->modifiers(), event->position().toPoint());
}

}  // namespace tesmira
