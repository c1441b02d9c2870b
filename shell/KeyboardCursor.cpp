#include "KeyboardCursor.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>

#include "IndexedLabel.h"

namespace tesmira {
namespace {

// The cursor is drawn this far outside the control, in the gap between cells, so that it never
// hides what the control shows.
constexpr int kOutset = 2;
constexpr Qt::KeyboardModifiers kMouseModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// A sentence for the screen reader, told as a notification; it is never shown on screen.
class Notice : public QWidget, public SpokenControl {
public:
    explicit Notice(QWidget* parent) : QWidget(parent) {
        SpeakForItself();
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    QString sentence;

    QAccessible::Role SpokenRole() const override { return QAccessible::Notification; }
    QString SpokenText(QAccessible::Text kind) const override {
        return kind == QAccessible::Name ? sentence : QString();
    }
};

const QString kDragCalledOff = QStringLiteral("Arrastre cancelado");

}  // namespace

KeyboardCursor::KeyboardCursor(QWidget& board, TabKey tab)
    : QWidget(&board),
      board_(board),
      tab_(tab),
      lastPointer_(QCursor::pos()),
      notices_{new Notice(&board), new Notice(&board), new Notice(&board), new Notice(&board)} {
    SpeakForItself();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(0, 0, 1, 1);
    qApp->installEventFilter(this);
}

KeyboardCursor::~KeyboardCursor() { qApp->removeEventFilter(this); }

void KeyboardCursor::SetTabOrder(std::vector<IndexedLabel*> order) {
    tabOrder_.assign(order.begin(), order.end());
}

std::vector<IndexedLabel*> KeyboardCursor::Targets() const {
    std::vector<IndexedLabel*> targets;
    for (IndexedLabel* label : board_.findChildren<IndexedLabel*>())
        if (IsTarget(*label)) targets.push_back(label);
    return targets;
}

bool KeyboardCursor::IsTarget(const IndexedLabel& label) const {
    return !label.KeyboardSkipped() && label.isVisibleTo(&board_) && label.isEnabled() &&
           !label.size().isEmpty() && !label.Covered();
}

QPoint KeyboardCursor::CentreOf(const QWidget& control) const {
    return control.mapTo(&board_, control.rect().center());
}

QWidget* KeyboardCursor::WidgetAt(QPoint boardPoint) const {
    QWidget* under = board_.childAt(boardPoint);
    return under != nullptr ? under : &board_;
}

IndexedLabel* KeyboardCursor::FirstTarget() const {
    // The board's cells are its most numerous controls of one size that show a picture, or lie
    // over one (a clue over its cell); a count beside them may have their size, but shows only a
    // text. The cursor starts on the top left one of them.
    const std::vector<IndexedLabel*> targets = Targets();
    using Kind = std::tuple<int, int, bool>;
    const auto kindOf = [](const IndexedLabel& label) {
        return Kind(label.width(), label.height(), label.ShowsPictureHere());
    };
    std::map<Kind, int> byKind;
    for (const IndexedLabel* label : targets) ++byKind[kindOf(*label)];
    IndexedLabel* first = nullptr;
    int most = 0;
    for (IndexedLabel* label : targets) {
        const int count = byKind[kindOf(*label)];
        const QPoint centre = CentreOf(*label);
        if (first == nullptr || count > most ||
            (count == most && std::pair(centre.y(), centre.x()) <
                                  std::pair(CentreOf(*first).y(), CentreOf(*first).x()))) {
            first = label;
            most = count;
        }
    }
    return first;
}

void KeyboardCursor::keyPressEvent(QKeyEvent* event) {
    const QPointer<KeyboardCursor> self = this;
    ++acting_;
    KeyPressed(event);
    if (self) --acting_;
}

void KeyboardCursor::KeyPressed(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & kMouseModifiers;
    const int key = event->key();
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    const bool act = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool other = key == Qt::Key_X;
    const bool escape = key == Qt::Key_Escape && carried_;
    if (!arrow && !act && !other && !escape) {
        QWidget::keyPressEvent(event);  // for the window: its menu keys, closing...
        return;
    }
    event->accept();
    // A key held down repeats a move, never a press: a held Enter is not click after click.
    if (event->isAutoRepeat() && !arrow) return;
    if (escape) {
        CallOffDrag(true);
        return;
    }
    if (!shown_) {
        Appear();  // the first key only shows the cursor
        return;
    }
    const bool stands = target_ && IsTarget(*target_);
    if (arrow) {
        // From where the cursor stood, also when its control has gone since.
        const int dx = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
        const int dy = key == Qt::Key_Up ? -1 : key == Qt::Key_Down ? 1 : 0;
        if (Move(dx, dy) || stands) return;
    }
    if (!stands) {
        // Its control lies under another now (a cell that took a piece): the key acts on that
        // one. Where its control went away (a clue removed, a tile gone) a press would hit
        // nothing, so the key only shows the cursor on the control nearest to where it stood.
        IndexedLabel* nearest = NearestTo(lastCentre_);
        if (nearest == nullptr) return;
        const bool covers =
            QRect(nearest->mapTo(&board_, QPoint(0, 0)), nearest->size()).contains(lastCentre_);
        ShowOn(nearest);
        if (arrow || !covers) {
            if (carried_)
                DragTo();
            else
                Hover();
            return;
        }
    }
    if (carried_) {
        if (act) Drop();
        return;
    }
    // A left press drags whatever the pointer would press there, which may be a piece the cursor
    // passes by that lies over the control it stands on.
    auto* pressed = qobject_cast<IndexedLabel*>(WidgetAt(lastCentre_));
    if (act && pressed != nullptr && !pressed->DragIcon().isNull())
        PickUp(*pressed);
    else
        Press(act ? Qt::LeftButton : Qt::RightButton, modifiers);
}

IndexedLabel* KeyboardCursor::NearestTo(QPoint boardPoint) const {
    IndexedLabel* nearest = nullptr;
    int best = 0;
    for (IndexedLabel* label : Targets()) {
        const int distance = (CentreOf(*label) - boardPoint).manhattanLength();
        if (nearest == nullptr || distance < best) {
            best = distance;
            nearest = label;
        }
    }
    return nearest;
}

void KeyboardCursor::Appear() {
    // Where the pointer was last, or where the cursor stood before its control went away, or
    // else the first cell.
    IndexedLabel* start = lastHovered_ && IsTarget(*lastHovered_) ? lastHovered_.data() : nullptr;
    if (start == nullptr && lastCentre_ != QPoint(-1, -1)) start = NearestTo(lastCentre_);
    // Where Tab walks the controls in an order, the first key starts at the first of them.
    if (start == nullptr && tab_ == TabKey::WalksControls)
        for (const QPointer<IndexedLabel>& label : tabOrder_)
            if (label && IsTarget(*label)) {
                start = label;
                break;
            }
    if (start == nullptr) start = FirstTarget();
    if (start == nullptr) return;
    ShowOn(start);
    if (carried_)
        DragTo();
    else
        Hover();
}

void KeyboardCursor::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Coming back to the board with Tab is a key on it too.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
        arriving_ = true;
        if (!shown_ || !target_ || !IsTarget(*target_)) Appear();
        arriving_ = false;
    }
    // The toolkit tells the reader of the cursor's own focus once this returns; the control the
    // cursor stands on is told after that, so that it is the one the reader keeps.
    QTimer::singleShot(0, this, [this] {
        if (HoldsFocus() && Target() != nullptr) TellFocus();
    });
    update();
}

void KeyboardCursor::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

IndexedLabel* KeyboardCursor::Neighbour(const IndexedLabel& start, int dx, int dy) const {
    return AheadOf(CentreOf(start), dx, dy);
}

IndexedLabel* KeyboardCursor::AheadOf(QPoint from, int dx, int dy) const {
    // The nearest control whose centre lies within 45 degrees of the direction; one straight
    // ahead wins over one as near but off to the side.
    IndexedLabel* best = nullptr;
    int bestScore = 0;
    int bestAside = 0;
    for (IndexedLabel* label : Targets()) {
        const QPoint offset = CentreOf(*label) - from;
        const int along = offset.x() * dx + offset.y() * dy;
        const int aside = std::abs(offset.x() * dy - offset.y() * dx);
        if (along <= 0 || aside > along) continue;
        const int score = along + 2 * aside;
        // On a tie the one straighter ahead: across a hole in the board, the cell beyond it
        // rather than the diagonal neighbour.
        if (best == nullptr || score < bestScore || (score == bestScore && aside < bestAside)) {
            best = label;
            bestScore = score;
            bestAside = aside;
        }
    }
    return best;
}

bool KeyboardCursor::Move(int dx, int dy) {
    const QPoint from = target_ && IsTarget(*target_) ? CentreOf(*target_) : lastCentre_;
    IndexedLabel* best = AheadOf(from, dx, dy);
    if (best == nullptr) return false;
    ShowOn(best);
    if (carried_)
        DragTo();
    else
        Hover();
    return true;
}

bool KeyboardCursor::focusNextPrevChild(bool next) {
    // A drag carried off the board would be drawn where no key reaches it: Tab calls it off first.
    if (carried_) {
        CallOffDrag(true);
        return true;
    }
    if (tab_ == TabKey::LeavesBoard) return QWidget::focusNextPrevChild(next);
    std::vector<IndexedLabel*> order;
    for (const QPointer<IndexedLabel>& label : tabOrder_)
        if (label && IsTarget(*label)) order.push_back(label);
    if (order.empty()) return true;
    auto at = std::find(order.begin(), order.end(), Target());
    IndexedLabel* to = nullptr;
    if (at == order.end())
        to = next ? order.front() : order.back();
    else if (next)
        to = std::next(at) == order.end() ? order.front() : *std::next(at);
    else
        to = at == order.begin() ? order.back() : *std::prev(at);
    ShowOn(to);
    Hover();
    return true;
}

void KeyboardCursor::ShowOn(IndexedLabel* target) {
    const bool moved = target != target_ || !shown_;
    shown_ = true;
    target_ = target;
    lastCentre_ = CentreOf(*target);
    Place();
    // Told once the pointer's move there has had its effect (a hover frame drawn), so that the
    // words go with the focus and are not said again as a change.
    focusPending_ = focusPending_ || moved;
}

void KeyboardCursor::Tell() {
    if (focusPending_ && arriving_) return;  // told once the focus has come, see focusInEvent
    if (focusPending_) {
        focusPending_ = false;
        TellFocus();
    } else {
        SpeakChanges();
    }
}

void KeyboardCursor::Hide() {
    if (!shown_) return;
    shown_ = false;
    update();
}

void KeyboardCursor::Place() {
    if (!shown_ || !target_) {
        update();
        return;
    }
    QRect area(target_->mapTo(&board_, QPoint(0, 0)), target_->size());
    area.adjust(-kOutset, -kOutset, kOutset, kOutset);
    if (carried_) {
        QRect icon(QPoint(0, 0), carried_->DragIcon().deviceIndependentSize().toSize());
        icon.moveCenter(area.center());
        area = area.united(icon);
    }
    setGeometry(area);
    raise();
    update();
}

void KeyboardCursor::paintEvent(QPaintEvent*) {
    // Drawn while it is the window's keyboard focus (keys reach it then, even in a window the
    // desktop has not activated), or carries a drag.
    if (!shown_ || !target_ || !(window()->focusWidget() == this || carried_)) return;
    // Not around a control that has gone (a cell of another board), until a key moves it on.
    if (!target_->isVisibleTo(&board_)) return;
    QPainter painter(this);
    QRect frame(target_->mapTo(&board_, QPoint(0, 0)) - pos(), target_->size());
    frame.adjust(-kOutset, -kOutset, kOutset, kOutset);
    // Black under white dashes: seen on black and on grey alike, and like no frame a game draws.
    const QRectF line = QRectF(frame).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(Qt::black, 2));
    painter.drawRect(line);
    QPen dashes(Qt::white, 2, Qt::CustomDashLine);
    dashes.setDashPattern({2, 2});
    painter.setPen(dashes);
    painter.drawRect(line);
    if (carried_) {
        const QPixmap& icon = carried_->DragIcon();
        QRect place(QPoint(0, 0), icon.deviceIndependentSize().toSize());
        place.moveCenter(frame.center());
        painter.drawPixmap(place, icon);
    }
}

void KeyboardCursor::SendMouse(QWidget* receiver, QEvent::Type type, Qt::MouseButton button,
                               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    const QPoint centre = lastCentre_;
    const QPointF local = receiver->mapFrom(&board_, centre);
    const QPointF scene = receiver->mapTo(receiver->window(), local.toPoint());
    const QPointF global = board_.mapToGlobal(centre);
    QMouseEvent event(type, local, scene, global, button, buttons, modifiers);
    ++sending_;
    QApplication::sendEvent(receiver, &event);
    --sending_;
}

void KeyboardCursor::Hover() {
    // Whatever the pointer would be over at the control's centre hears it move there.
    const QPointer<KeyboardCursor> self = this;
    SendMouse(WidgetAt(lastCentre_), QEvent::MouseMove, Qt::NoButton, Qt::NoButton,
              QGuiApplication::keyboardModifiers() & kMouseModifiers);
    if (self) Tell();
}

void KeyboardCursor::Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    const QPointer<QWidget> receiver = WidgetAt(lastCentre_);
    const bool doubleClick = button == Qt::LeftButton && lastButton_ == Qt::LeftButton &&
                             lastPressed_ == receiver && lastModifiers_ == modifiers &&
                             lastPress_.isValid() &&
                             lastPress_.elapsed() < QApplication::doubleClickInterval();
    // A third press after a double click starts again, as with the mouse.
    lastPressed_ = doubleClick ? nullptr : receiver.data();
    lastButton_ = button;
    lastModifiers_ = modifiers;
    lastPress_.start();
    const QPointer<KeyboardCursor> self = this;
    SendMouse(receiver, doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress,
              button, button, modifiers);
    if (!self) return;
    if (receiver) SendMouse(receiver, QEvent::MouseButtonRelease, button, Qt::NoButton, modifiers);
    if (!self) return;
    Place();
    Tell();
}

// The drop target at the cursor, as the desktop finds it under the pointer: the control there,
// or the nearest one behind it that takes drops; the board itself in the end.
static QWidget* DropTargetAt(QWidget* under, QWidget& board) {
    while (under != &board && !under->acceptDrops()) under = under->parentWidget();
    return under;
}

void KeyboardCursor::PickUp(IndexedLabel& source) {
    carried_ = &source;
    lastPressed_ = nullptr;
    Place();
    DragTo();
}

void KeyboardCursor::DragTo() {
    auto* over = qobject_cast<IndexedLabel*>(DropTargetAt(WidgetAt(lastCentre_), board_));
    if (over != nullptr) emit over->DragOver(over->Index());
    Place();
    Tell();
}

void KeyboardCursor::Drop() {
    const QPointer<IndexedLabel> source = carried_;
    carried_ = nullptr;
    const QPointer<KeyboardCursor> self = this;
    QWidget* target = DropTargetAt(WidgetAt(lastCentre_), board_);
    if (auto* label = qobject_cast<IndexedLabel*>(target))
        emit label->DragDrop(label->Index(), label->mapFrom(&board_, lastCentre_));
    else if (boardDrop_)
        boardDrop_();
    if (source) emit source->DragEnded(source->Index());
    if (!self) return;
    Place();
    Tell();
}

void KeyboardCursor::CallOffDrag(bool byKey) {
    const QPointer<IndexedLabel> source = carried_;
    carried_ = nullptr;
    if (byKey) Announce(kDragCalledOff);
    if (source) emit source->DragEnded(source->Index());
    Place();
    Tell();
}

QString KeyboardCursor::TargetName() const {
    const IndexedLabel* target = Target();
    return target != nullptr ? target->accessibleName() : QStringLiteral("Tablero");
}

QString KeyboardCursor::TargetDescription() const {
    const IndexedLabel* target = Target();
    if (target == nullptr) return {};
    QStringList parts;
    if (carried_) parts << QStringLiteral("llevando %1").arg(carried_->accessibleName());
    if (const QString here = target->SpokenHere(); !here.isEmpty()) parts << here;
    return parts.join(QStringLiteral(", "));
}

KeyboardCursor* KeyboardCursor::Of(const QWidget& control) {
    for (const QWidget* board = control.parentWidget(); board != nullptr;
         board = board->parentWidget())
        if (auto* cursor = board->findChild<KeyboardCursor*>(QString(), Qt::FindDirectChildrenOnly))
            return cursor;
    return nullptr;
}

QAccessible::Role KeyboardCursor::ControlRole() const {
    return tab_ == TabKey::WalksControls ? QAccessible::Button : QAccessible::Cell;
}

QString KeyboardCursor::SpokenText(QAccessible::Text kind) const {
    if (kind == QAccessible::Name) return TargetName();
    if (kind == QAccessible::Description) return TargetDescription();
    return {};
}

QObject* KeyboardCursor::SpokenFocus() const { return Target(); }

void KeyboardCursor::AdjustSpokenState(QAccessible::State& state) const {
    // While it stands on a control, that control holds the focus for the reader.
    state.focused = HoldsFocus() && Target() == nullptr;
}

void KeyboardCursor::TellFocus() {
    focusPending_ = false;
    IndexedLabel* target = Target();
    if (target == nullptr) return;
    spokenWords_ = TargetDescription();
    if (!HoldsFocus()) return;
    QAccessibleEvent focus(target, QAccessible::Focus);
    TellReader(focus);
}

void KeyboardCursor::ControlChanged() {
    // What a key does is told once it is done, not step by step as a fall or a run is drawn.
    if (!shown_ || changesQueued_ || acting_ > 0) return;
    changesQueued_ = true;
    QTimer::singleShot(0, this, &KeyboardCursor::SpeakChanges);
}

void KeyboardCursor::SpeakChanges() {
    changesQueued_ = false;
    if (!shown_ || !target_) return;
    if (!IsTarget(*target_)) {
        // Its control went away under it (a clue removed, a group gone): what lies there now is
        // what the cursor stands on.
        IndexedLabel* nearest = NearestTo(lastCentre_);
        if (nearest != nullptr &&
            QRect(nearest->mapTo(&board_, QPoint(0, 0)), nearest->size()).contains(lastCentre_)) {
            ShowOn(nearest);
            Tell();
            return;
        }
        // Nothing lies there now: what the control that went says of itself ("vacía").
        const QString words = target_->Spoken();
        if (words == spokenWords_) return;
        spokenWords_ = words;
        if (HoldsFocus()) Announce(words);
        return;
    }
    const QString words = TargetDescription();
    if (words == spokenWords_) return;
    spokenWords_ = words;
    // Said as a sentence: a reader drops a name change of a cell, and the toolkit sends a
    // description change without the new words.
    if (HoldsFocus()) Announce(words);
}

void KeyboardCursor::Announce(const QString& sentence) {
    if (sentence.isEmpty()) return;
    // A reader drops an event that a newer one of the same kind from the same object follows
    // closely, so sentences said one after the other come from different objects in turn.
    auto* notice = static_cast<Notice*>(notices_[nextNotice_]);
    nextNotice_ = (nextNotice_ + 1) % notices_.size();
    notice->sentence = sentence;
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    TellReader(shown);
}

bool KeyboardCursor::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // The control under the cursor shown or hidden: drawn or not with it. A control being
    // destroyed is no longer one (its hide is the last thing it hears).
    if (type == QEvent::Hide || type == QEvent::Show) {
        const auto* label = qobject_cast<IndexedLabel*>(watched);
        if (label != nullptr && label == target_) update();
    }
    if (sending_ == 0 && watched->isWidgetType() &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
         type == QEvent::MouseMove)) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == &board_ || board_.isAncestorOf(widget)) {
            auto* label = qobject_cast<IndexedLabel*>(widget);
            if (type == QEvent::MouseMove) {
                // Only a pointer that moved counts: one that lay idle where the window opened
                // says nothing of where the player is.
                const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                if (at != lastPointer_) {
                    // The move reaches the nearest control that follows the pointer, so the
                    // control under it is looked up.
                    QWidget* under = board_.childAt(board_.mapFromGlobal(at));
                    if (auto* hovered = qobject_cast<IndexedLabel*>(under)) lastHovered_ = hovered;
                }
                lastPointer_ = at;
            } else {
                if (label != nullptr) lastHovered_ = label;
                // The mouse is back on the board: the cursor gives way to it.
                if (carried_) CallOffDrag(false);
                Hide();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tesmira
