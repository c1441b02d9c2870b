// The keyboard's way into a board: a cursor that stands on one of the board's controls, drawn as
// a frame around it, and turns keys into the very signals the mouse raises there, so that a game
// cannot tell the two apart and writes no key handling of its own.
//
// The arrow keys move it to the nearest control in that direction, hovering there as the pointer
// would; Space or Enter is a left click, X a click of the other button, Shift, Ctrl or Alt held
// with them as with the mouse, and two presses within the desktop's double-click time a double
// click. On a control that starts drags, Space or Enter picks the drag up, the arrows carry it
// (each control passed over hears DragOver), Space or Enter drops it and Escape calls it off.
//
// The cursor holds the board's keyboard focus, and a screen reader is told that the control it
// stands on has it: each control reached reports the focus with its words already current. What a
// key changes there is told at once; what it changes elsewhere the window says in a sentence
// (Announce). Held keys repeat only the arrows: a held Space or Enter is one press. It is drawn
// only once a key was pressed on the board, and hides as soon as the mouse is pressed there.
#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include "SpokenControl.h"

namespace tesmira {

class IndexedLabel;

class KeyboardCursor : public QWidget, public SpokenControl {
    Q_OBJECT

public:
    // What Tab does on the board: leave it for the window's other controls (a game), or walk the
    // board's controls in the order given by SetTabOrder (the launcher).
    enum class TabKey { LeavesBoard, WalksControls };

    KeyboardCursor(QWidget& board, TabKey tab);
    ~KeyboardCursor() override;

    void SetTabOrder(std::vector<IndexedLabel*> order);
    // Where a drag dropped on the bare board goes (the window's own drop handler).
    void SetBoardDrop(std::function<void()> drop) { boardDrop_ = std::move(drop); }

    bool IsShown() const { return shown_; }
    // Whether keys reach it: the window's keyboard focus, even in a window the desktop has not
    // activated.
    bool HoldsFocus() const { return window()->focusWidget() == this; }
    // The control the cursor stands on, while it is shown.
    IndexedLabel* Target() const { return shown_ ? target_.data() : nullptr; }
    // The control whose drag the keyboard carries, if any.
    IndexedLabel* Carried() const { return carried_.data(); }

    // The controls the cursor may stand on now.
    std::vector<IndexedLabel*> Targets() const;
    // Where an arrow key in direction (dx, dy) leads from `start`; nullptr when nowhere.
    IndexedLabel* Neighbour(const IndexedLabel& start, int dx, int dy) const;
    // The words a screen reader hears for the control under the cursor: its own and those of the
    // controls beneath it there.
    QString TargetName() const;
    QString TargetDescription() const;

    // The cursor of the board that `control` lies on, if it has one.
    static KeyboardCursor* Of(const QWidget& control);
    // What the controls the cursor reaches are to a screen reader: cells of a board, or buttons.
    QAccessible::Role ControlRole() const;
    // A control of the board changed what it shows; the reader hears it if the cursor is on it.
    void ControlChanged();
    // Says `sentence` to a screen reader at once, whatever has the focus.
    void Announce(const QString& sentence);
    // Tells the reader now what changed under the cursor, rather than once the key is done.
    void SpeakChanges();

    QAccessible::Role SpokenRole() const override { return QAccessible::Grouping; }
    QString SpokenText(QAccessible::Text kind) const override;
    void AdjustSpokenState(QAccessible::State& state) const override;
    QObject* SpokenFocus() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeyPressed(QKeyEvent* event);
    void Appear();
    bool Move(int dx, int dy);
    IndexedLabel* AheadOf(QPoint from, int dx, int dy) const;
    void ShowOn(IndexedLabel* target);
    void Hide();
    IndexedLabel* FirstTarget() const;
    IndexedLabel* NearestTo(QPoint boardPoint) const;
    bool IsTarget(const IndexedLabel& label) const;
    QPoint CentreOf(const QWidget& control) const;
    QWidget* WidgetAt(QPoint boardPoint) const;

    void Hover();
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void SendMouse(QWidget* receiver, QEvent::Type type, Qt::MouseButton button,
                   Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    void PickUp(IndexedLabel& source);
    void DragTo();
    void Drop();
    // `byKey`: Escape or Tab, which a screen reader is told of; not the mouse taking over.
    void CallOffDrag(bool byKey);
    void Place();
    // Tells the reader of the control reached, or else of what changed under the cursor.
    void Tell();
    void TellFocus();

    QWidget& board_;
    TabKey tab_;
    std::vector<QPointer<IndexedLabel>> tabOrder_;
    std::function<void()> boardDrop_;
    bool shown_ = false;
    QPointer<IndexedLabel> target_;
    QPoint lastCentre_{-1, -1};           // where the cursor stood last, in board coordinates
    QPointer<IndexedLabel> lastHovered_;  // the control last under the moving pointer
    QPoint lastPointer_;                  // where the pointer was last seen, on the screen
    QPointer<IndexedLabel> carried_;
    QPointer<QWidget> lastPressed_;  // for double clicks: the control and time of the last press
    Qt::MouseButton lastButton_ = Qt::NoButton;
    Qt::KeyboardModifiers lastModifiers_;
    QElapsedTimer lastPress_;
    int sending_ = 0;      // events of our own under way, which are no sign of the mouse
    QString spokenWords_;  // what the reader was last told the control under the cursor shows
    bool changesQueued_ = false;
    bool focusPending_ = false;        // the cursor reached a control the reader is not yet told of
    bool arriving_ = false;            // the focus is coming to the board
    int acting_ = 0;                   // keys being handled
    std::array<QWidget*, 4> notices_;  // where sentences for the reader come from, in turn
    std::size_t nextNotice_ = 0;
};

}  // namespace tesmira
