/*
 * Plays a seeded stream of mouse, key, menu and waiting events on a window. Run draws the kind of
 * event, and a helper draws the details from the same engine, sends the event and returns a text
 * for it, which goes to the caller's check. Since an event may close or delete the window, the
 * guarded pointer is tested again before the window is used further.
 */
#include "RandomInputDriver.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Mouse.h"

namespace tesmira {
namespace {

// A QLabel with the object name "score" gives "QLabel#score", and one without a name gives
// "QLabel".
QString Describe(const QWidget* widget) {
    if (widget == nullptr) return QStringLiteral("nothing");
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty()) name += QLatin1Char('#') + widget->objectName();
    return name;
}

// A positive number from the environment, or 0.
// The length of run the window tests are written around; the soak's count is measured in it.
constexpr std::uint64_t kUsualEvents = 3000;

// An unset variable, text that is no number and a number too large all give 0, which the callers
// take as not asked for.
std::uint64_t FromEnvironment(const char* name) {
    bool ok = false;
    const qulonglong value = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? value : 0;
}

// The search goes through all levels of children. Menus and widgets in another top-level window
// are left out, as are those that let the mouse through, since a click aimed at them would not be
// theirs.
std::vector<QWidget*> VisibleChildren(QWidget& window) {
    std::vector<QWidget*> children;
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isVisible() && !child->testAttribute(Qt::WA_TransparentForMouseEvents) &&
            child->window() == &window && qobject_cast<QMenu*>(child) == nullptr)
            children.push_back(child);
    }
    return children;
}

}  // namespace

// XOR with 0 leaves the seed as it is, so without the variable a test keeps its own event stream.
RandomInputDriver::RandomInputDriver(QWidget& window, FakeDialogs& dialogs, std::uint64_t seed)
    : window_(&window), random_(seed ^ FromEnvironment("TESMIRA_SOAK_SEED")) {
    // The dialogs draw from an engine of their own, so answering a question takes no number from
    // the event stream.
    dialogs.AnswerAtRandom(seed ^ 0x5eed);
    // A real message box runs a modal loop: timers and posted events go on meanwhile.
    dialogs.whileOpen = [] { QCoreApplication::processEvents(); };
}

int RandomInputDriver::Run(int events, const std::function<void(int, const std::string&)>& check) {
    // Lengthened in proportion, so that a test that plays in many short rounds soaks as long as
    // one that plays a single long run, rather than the soak's count over again in every round.
    const std::uint64_t soakEvents = FromEnvironment("TESMIRA_SOAK_EVENTS");
    if (soakEvents > 0) {
        // With 30000 soak events the factor is 10, and a round of 500 becomes 5000. A soak count
        // below 3000 gives factor 1, so a run is not shortened.
        const std::uint64_t factor = std::max<std::uint64_t>(1, soakEvents / kUsualEvents);
        events = static_cast<int>(std::min<std::uint64_t>(
            static_cast<std::uint64_t>(std::max(events, 0)) * factor, INT32_MAX));
    }
    const auto start = std::chrono::steady_clock::now();
    int step = 0;
    for (; step < events && window_ && window_->isVisible(); ++step) {
        std::string event;
        // Out of 100 rolls, about 35 move the pointer, 20 click at a point, 12 click a child, 5
        // double-click, 15 press a key, 8 trigger a menu command and 5 wait.
        const int kind = Pick(100);
        if (kind < 35) {
            event = MovePointer();
        } else if (kind < 55) {
            event = ClickSomewhere(false, false);
        } else if (kind < 67) {
            event = ClickSomewhere(true, false);
        } else if (kind < 72) {
            event = ClickSomewhere(Pick(2) == 0, true);
        } else if (kind < 87) {
            event = PressKey();
        } else if (kind < 95) {
            event = TriggerMenuCommand();
        } else {
            event = Wait();
        }
        // The hook may show the window again, in which case the event is checked as usual and the
        // run goes on. Otherwise the loop ends here, without a check and without counting this
        // event in the result.
        if (window_ && !window_->isVisible() && whenHidden_) whenHidden_();
        if (!window_ || !window_->isVisible()) break;
        check(step, event);
        if (::testing::Test::HasFatalFailure()) break;
    }
    if (soakEvents > 0) {
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Null when no test is running, hence the question marks below.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::printf("[soak] %s.%s: %d events in %.1f s, %.0f events/s\n",
                    test != nullptr ? test->test_suite_name() : "?",
                    test != nullptr ? test->name() : "?", step, seconds,
                    seconds > 0 ? step / seconds : 0.0);
        std::fflush(stdout);
    }
    return step;
}

QPoint RandomInputDriver::RandomPointIn(const QWidget& widget) {
    // The lower bound of 1 keeps the range from being empty, so a widget without width or height
    // gives coordinate 0.
    return {Pick(std::max(1, widget.width())), Pick(std::max(1, widget.height()))};
}

Qt::MouseButton RandomInputDriver::RandomButton() {
    // Twelve rolls in twenty give the left button, six the right and two the middle one.
    const int roll = Pick(20);
    if (roll < 12) return Qt::LeftButton;
    if (roll < 18) return Qt::RightButton;
    return Qt::MiddleButton;
}

Qt::KeyboardModifiers RandomInputDriver::RandomModifiers() {
    if (Pick(10) < 7) return Qt::NoModifier;
    static const Qt::KeyboardModifier kModifiers[] = {Qt::ShiftModifier, Qt::ControlModifier,
                                                      Qt::AltModifier};
    Qt::KeyboardModifiers modifiers = kModifiers[Pick(3)];
    // The second draw may pick the same key again, so fewer than a quarter of these cases hold two
    // modifiers.
    if (Pick(4) == 0) modifiers |= kModifiers[Pick(3)];
    return modifiers;
}

std::string RandomInputDriver::MovePointer() {
    const QPoint point = RandomPointIn(*window_);
    QTest::mouseMove(window_, point);
    return "move to " + std::to_string(point.x()) + "," + std::to_string(point.y());
}

std::string RandomInputDriver::ClickSomewhere(bool onAChild, bool twice) {
    // Guarded, because the mouse move or the press can delete the widget before the next event is
    // sent to it.
    QPointer<QWidget> target;
    QPoint local;
    if (onAChild) {
        const std::vector<QWidget*> children = VisibleChildren(*window_);
        if (children.empty()) return "no child to click";
        target = children[static_cast<std::size_t>(Pick(static_cast<int>(children.size())))];
        local = RandomPointIn(*target);
    } else {
        const QPoint point = RandomPointIn(*window_);
        // Where no child lies under the point, the window itself is clicked. The point is then
        // turned into the target's own coordinates: for a child at 20,10 the point 25,30 becomes
        // 5,20.
        QWidget* child = window_->childAt(point);
        target = child != nullptr ? child : window_.data();
        local = target->mapFrom(window_, point);
    }
    const Qt::MouseButton button = RandomButton();
    const Qt::KeyboardModifiers modifiers = RandomModifiers();
    // Put together before any event is sent, while the target still exists.
    const std::string description =
        std::string(twice ? "double click " : "click ") + std::to_string(int(button)) + " mod " +
        std::to_string(int(modifiers)) + " on " + Describe(target).toStdString() + " at " +
        std::to_string(local.x()) + "," + std::to_string(local.y());
    // Move there first, as a hand on a mouse does.
    if (window_ && target) QTest::mouseMove(target, local);
    // The move alone may have deleted the target, and then there is nothing left to press.
    if (!target) return description;
    if (twice) {
        DoubleClick(target, button, modifiers, local);
    } else {
        QTest::mousePress(target, button, modifiers, local);
        // The press may have hidden or deleted what was pressed; the release then goes to the
        // window, so that no button is left held down.
        QWidget* releaseTarget = target ? target.data() : window_.data();
        if (releaseTarget != nullptr) QTest::mouseRelease(releaseTarget, button, modifiers, local);
    }
    return description;
}

std::string RandomInputDriver::PressKey() {
    static const Qt::Key kKeys[] = {Qt::Key_F1,     Qt::Key_F2,    Qt::Key_Escape, Qt::Key_Space,
                                    Qt::Key_Return, Qt::Key_Left,  Qt::Key_Right,  Qt::Key_Up,
                                    Qt::Key_Down,   Qt::Key_Tab,   Qt::Key_A,      Qt::Key_5,
                                    Qt::Key_X,      Qt::Key_Enter, Qt::Key_Backtab};
    const Qt::Key key = kKeys[Pick(static_cast<int>(std::size(kKeys)))];
    QWidget* focus = QApplication::focusWidget();
    // When the focus is nowhere or in another top-level window, the key goes to the window under
    // test.
    QWidget* target = focus != nullptr && focus->window() == window_ ? focus : window_.data();
    // Alt is masked out of the draw, so Ctrl with Alt becomes Ctrl, and Alt alone becomes no
    // modifier.
    QTest::keyClick(target, key, RandomModifiers() & ~Qt::AltModifier);
    return "key " + std::to_string(int(key)) + " on " + Describe(target).toStdString();
}

std::string RandomInputDriver::TriggerMenuCommand() {
    auto* main = qobject_cast<QMainWindow*>(window_.data());
    if (main == nullptr) return "no menu";
    std::vector<QAction*> commands;
    // Gathered anew on each call, because earlier events may have enabled or disabled commands.
    for (QAction* menuAction : main->menuBar()->actions())
        if (QMenu* menu = menuAction->menu())
            for (QAction* action : menu->actions())
                if (!action->isSeparator() && action->isEnabled()) commands.push_back(action);
    if (commands.empty()) return "no menu command";
    QAction* command = commands[static_cast<std::size_t>(Pick(static_cast<int>(commands.size())))];
    // The text is read before the trigger, since the command may change or delete its own action.
    const std::string description = "menu " + command->text().toStdString();
    command->trigger();
    return description;
}

std::string RandomInputDriver::Wait() {
    // The wait runs the event loop for 0 to 3 ms, so timers and posted events get their turn
    // between inputs.
    const int milliseconds = Pick(4);
    QTest::qWait(milliseconds);
    return "wait " + std::to_string(milliseconds) + " ms";
}

}  // namespace tesmira
