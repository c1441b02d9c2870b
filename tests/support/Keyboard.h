// Keyboard input for window tests, as a player without a mouse gives it: every key goes to the
// control that has the keyboard focus, and the board is reached through the keyboard cursor.
#pragma once

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameWindow.h"
#include "IndexedLabel.h"
#include "KeyboardCursor.h"

namespace tesmira {

// One key pressed and released on whatever has the focus in `window`.
inline void Key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QWidget* focus = window.focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, key, modifiers);
}

// Walks the keyboard cursor onto `control` with arrow keys alone, the first one showing it, by
// the fewest keys the cursor's own moves allow. False when it cannot get there (the control is no
// keyboard target, or no way of arrow keys leads to it).
inline bool WalkTo(GameWindow& window, const IndexedLabel& control) {
    KeyboardCursor& keys = window.Keys();
    if (keys.Target() == &control) return true;
    const std::vector<IndexedLabel*> targets = keys.Targets();
    if (keys.Target() == nullptr ||
        std::find(targets.begin(), targets.end(), keys.Target()) == targets.end())
        Key(window, Qt::Key_Right);  // shows the cursor, or puts it back on a control
    const IndexedLabel* start = keys.Target();
    if (start == nullptr) return false;
    if (start == &control) return true;
    // A search through the moves the arrow keys would make from here, then those keys pressed.
    struct Step {
        Qt::Key key;
        int dx, dy;
    };
    constexpr Step kSteps[] = {
        {Qt::Key_Left, -1, 0}, {Qt::Key_Right, 1, 0}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 0, 1}};
    std::map<const IndexedLabel*, std::pair<const IndexedLabel*, Qt::Key>> cameFrom;
    std::deque<const IndexedLabel*> queue{start};
    cameFrom[start] = {nullptr, Qt::Key_unknown};
    while (!queue.empty() && cameFrom.count(&control) == 0) {
        const IndexedLabel* at = queue.front();
        queue.pop_front();
        for (const Step& step : kSteps) {
            const IndexedLabel* next = keys.Neighbour(*at, step.dx, step.dy);
            if (next == nullptr || cameFrom.count(next) != 0) continue;
            cameFrom[next] = {at, step.key};
            queue.push_back(next);
        }
    }
    if (cameFrom.count(&control) == 0) return false;
    std::vector<Qt::Key> path;
    for (const IndexedLabel* at = &control; at != start; at = cameFrom[at].first)
        path.push_back(cameFrom[at].second);
    for (auto key = path.rbegin(); key != path.rend(); ++key) Key(window, *key);
    return keys.Target() == &control;
}

// Walks onto `control` and presses `key` there (Space: a left click; X: the other button).
inline bool KeyOn(GameWindow& window, const IndexedLabel& control, Qt::Key key = Qt::Key_Space,
                  Qt::KeyboardModifiers modifiers = {}) {
    if (!WalkTo(window, control)) return false;
    Key(window, key, modifiers);
    return true;
}

// Tab until `control` has the focus in `window`; false when it never comes there.
inline bool TabTo(QWidget& window, const QWidget& control) {
    for (int tab = 0; tab < 10 && window.focusWidget() != &control; ++tab) Key(window, Qt::Key_Tab);
    return window.focusWidget() == &control;
}

// A drag with keys alone: the cursor walks onto `from`, picks up what a press there drags (the
// control itself, or a piece lying over it), carries it onto `to` and ends it there with `end`
// (Space drops, Escape calls it off). The control picked up, or null when there was none or the
// walk to `to` failed.
inline const IndexedLabel* KeyDrag(GameWindow& window, const IndexedLabel& from,
                                   const IndexedLabel& to, Qt::Key end = Qt::Key_Space) {
    if (!KeyOn(window, from)) return nullptr;
    const IndexedLabel* carried = window.Keys().Carried();
    if (carried == nullptr || !WalkTo(window, to)) return nullptr;
    Key(window, end);
    return carried;
}

// What a screen reader hears of `object`: its accessible name or its description.
inline std::string Heard(QObject* object, QAccessible::Text kind) {
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(object);
    return control != nullptr ? control->text(kind).toStdString() : "(none)";
}

// What it hears of the window's focused object, the control under the keyboard cursor.
inline std::string HeardAtCursor(QWidget* window, QAccessible::Text kind) {
    QAccessibleInterface* focus = QAccessible::queryAccessibleInterface(window)->focusChild();
    return focus != nullptr ? focus->text(kind).toStdString() : "(no focus)";
}

// One step of what a screen reader hears along a game: the keys pressed, then the name and the
// description of the control under the cursor.
struct HeardStep {
    const char* doing;
    std::function<void()> keys;
    const char* name;
    const char* description;
};

inline void ExpectHeard(QWidget* window, const std::vector<HeardStep>& steps) {
    for (const HeardStep& step : steps) {
        step.keys();
        if (::testing::Test::HasFatalFailure()) return;
        using Words = std::pair<std::string, std::string>;
        const Words heard(HeardAtCursor(window, QAccessible::Name),
                          HeardAtCursor(window, QAccessible::Description));
        EXPECT_EQ(heard, Words(step.name, step.description)) << step.doing;
    }
}

// What a screen reader is told while it lives: every accessibility event, with the words of its
// object read at the moment it was sent, as a reader asking back at once would hear them.
class ReaderEvents {
public:
    struct Told {
        QAccessible::Event type;
        QObject* object;
        std::string name;
        std::string description;
        QAccessible::Role role;
    };

    ReaderEvents() {
        SetReaderListener([this](QAccessibleEvent& event) { Record(event); });
    }
    ~ReaderEvents() { SetReaderListener({}); }
    ReaderEvents(const ReaderEvents&) = delete;
    ReaderEvents& operator=(const ReaderEvents&) = delete;

    std::vector<Told> told;

    // The events of one kind, oldest first.
    std::vector<Told> Of(QAccessible::Event type) const {
        std::vector<Told> found;
        for (const Told& event : told)
            if (event.type == type) found.push_back(event);
        return found;
    }
    // The sentences announced, in order.
    std::vector<std::string> Sentences() const {
        std::vector<std::string> sentences;
        for (const Told& event : Of(QAccessible::ObjectShow))
            if (event.role == QAccessible::Notification) sentences.push_back(event.name);
        return sentences;
    }

private:
    void Record(QAccessibleEvent& event) {
        QAccessibleInterface* object = event.accessibleInterface();
        Told told{event.type(), event.object(), "", "", QAccessible::NoRole};
        if (object != nullptr) {
            told.name = object->text(QAccessible::Name).toStdString();
            told.description = object->text(QAccessible::Description).toStdString();
            told.role = object->role();
        }
        this->told.push_back(told);
    }
};

}  // namespace tesmira
