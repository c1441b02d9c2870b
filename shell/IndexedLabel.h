// One element of a control array: a label that shows a picture or a text, knows its index and
// reports its mouse events to the window with that index. It never passes a click on to the
// widget behind it, as a control on a form does not.
//
// Its events follow the form designer's conventions: MouseDown and MouseUp for any button; Click
// for a left press and release on the control; on a left double click the second press raises
// only DblClick, not a second MouseDown or Click; other buttons have no double click, and a quick
// second click on another control is a plain press there. MouseMove
// turns on mouse tracking as soon as it is connected; a control without a MouseMove handler
// swallows pointer moves, so the window behind it sees none.
//
// Drag and drop: a control given a drag icon starts a drag at a left press ("drag mode
// automatic"), and takes no MouseDown or Click for that press. A drag of this program passing over
// a control raises DragOver, dropped on it DragDrop; a control with neither connected lets the
// drag through to what lies behind it, in the end to the game window's client area. DragEnded
// tells the window that a drag it started is over, also when it was dropped outside the window
// or called off, so that what the window recorded for it never outlives it.
//
// The keyboard cursor (KeyboardCursor) raises the same signals, so a window cannot tell the two
// ways in apart. A screen reader hears a control's accessible name, which its window gives it,
// and what it shows now: the spoken name of its picture, its state and its text.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <functional>

#include "SpokenControl.h"

class QDrag;
class QDropEvent;
class QMetaMethod;

namespace tesmira {

class IndexedLabel : public QLabel, public SpokenControl {
    Q_OBJECT

public:
    explicit IndexedLabel(QWidget* parent, int index = 0);

    int Index() const { return index_; }

    // Shows a picture stretched to the control.
    void SetPicture(const QPixmap& picture);
    // Shows a text; a screen reader is told when the control under the keyboard cursor changes.
    void setText(const QString& text);
    // Whether the picture shown is `picture` (or a copy of it).
    bool Shows(const QPixmap& picture) const;

    // Background colour (opaque) and text colour.
    void SetColours(const QColor& background, const QColor& text);
    // A transparent background that lets what is behind show through, with this text colour.
    void SetTransparent(const QColor& text);
    void SetBackground(const QColor& background);
    QColor Background() const { return background_; }

    // Makes a left press start a drag showing `icon`; a null picture makes it a plain control.
    void SetDragIcon(const QPixmap& icon) { dragIcon_ = icon; }
    const QPixmap& DragIcon() const { return dragIcon_; }

    // Carries out a drag the control started. The desktop's own by default; window tests, which
    // cannot run a desktop drag offscreen, put in theirs.
    using DragRunner = std::function<void(IndexedLabel& source, QDrag& drag)>;
    static void SetDragRunner(DragRunner runner);

    // The keyboard cursor passes this control by: a background, a decoration, a bar.
    void SetKeyboardSkipped(bool skipped = true) { keyboardSkipped_ = skipped; }
    bool KeyboardSkipped() const { return keyboardSkipped_; }
    // Whether a press or a move here does anything: a handler is connected or a drag starts here.
    bool TakesInput() const;
    // Whether it shows a picture, or lies over a control that shows one at its centre and that it
    // speaks for (a clue over its cell; not a counter beside the face the cursor skips).
    bool ShowsPictureHere() const;

    // A word for the screen reader where a colour alone tells the state ("cumplida").
    void SetSpokenState(const QString& state);
    const QString& SpokenState() const { return spokenState_; }
    // What a screen reader hears in place of the text shown, where that is cut short ("Jug"
    // for "Jugador"); an empty one says nothing of it.
    void SetSpokenText(const QString& text);
    // What a screen reader hears the control show now: its picture, its state and its text.
    QString Spoken() const;
    // What it shows with the controls beneath it at its centre: a clue and the cell under it.
    QString SpokenHere() const;
    // Another keyboard-reachable control lies over this one at its centre, so the mouse cannot
    // reach it there and the one on top speaks for both (a clue over a cell, a piece over the
    // board). Controls the cursor skips do not count: the launcher's emblem comes and goes over
    // its figure.
    bool Covered() const;

    QAccessible::Role SpokenRole() const override;
    QString SpokenText(QAccessible::Text kind) const override;
    void AdjustSpokenState(QAccessible::State& state) const override;

signals:
    void MouseDown(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseUp(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);
    void MouseMove(int index, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers,
                   QPoint pos);
    void Click(int index);
    void DblClick(int index);
    // A drag of this program over the control, and dropped on it at `pos` (pixels, inside it).
    void DragOver(int index);
    void DragDrop(int index, QPoint pos);
    // A drag this control started is over, dropped or not: after its DragDrop, if there was one.
    void DragEnded(int index);

protected:
    void connectNotify(const QMetaMethod& signal) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void TellReaderChanged();

    int index_;
    qint64 pictureKey_ = 0;
    QString pictureName_;                   // what a screen reader calls the picture shown
    Qt::KeyboardModifiers pressModifiers_;  // those of the last left press, for a double click
    QColor background_;
    bool leftPressed_ = false;
    QPixmap dragIcon_;
    bool keyboardSkipped_ = false;
    QString spokenState_;
    QString spokenText_;
    bool textSpokenAs_ = false;  // spokenText_ is said in place of the text
};

// Whether a drag event carries a drag started by one of this program's controls.
bool IsOwnDrag(const QDropEvent& event);

// The words a screen reader says for a picture ("cara verde", "vacía"), given where the picture
// is made; every copy of it says the same. They are forgotten when `owner` is destroyed (a
// window's own pictures go with the window); without an owner they are kept for good.
void SetSpokenName(const QPixmap& picture, const QString& name, QObject* owner = nullptr);
QString SpokenName(const QPixmap& picture);

// The accessible name of a board cell, "Fila 3, columna 5", from its row and column counted from
// 0 at the top left.
QString CellName(int row, int column);

}  // namespace tesmira
