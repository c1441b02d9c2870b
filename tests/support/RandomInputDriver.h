// A seeded stream of random player input on one window: pointer moves, clicks and double clicks
// with any button and modifier, key presses (the keyboard cursor's among them), menu commands and
// short waits that let timers run, with the fake message boxes answering at random. Game window
// tests run a few thousand events and check after each one that what the window shows agrees
// with its model.
//
// The soak run (scripts/soak) uses the same tests for longer: with TESMIRA_SOAK_EVENTS set, every
// Run is lengthened by TESMIRA_SOAK_EVENTS / 3000, so that a test written for 3000 events sends
// about that many, and one that plays 400 rounds of 8 events as many in all (TESMIRA_SOAK_SEED,
// when set, is mixed into the seed); it prints how many events it sent per second.
#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "FakeDialogs.h"

namespace tesmira {

class RandomInputDriver {
public:
    RandomInputDriver(QWidget& window, FakeDialogs& dialogs, std::uint64_t seed);

    // Sends `events` events; after each one, while the window is open, `check` runs with the step
    // number and a description of the event for failure messages. Stops early if the window
    // closes or `check` reports a failure (gtest's HasFatalFailure). Returns the events sent.
    int Run(int events, const std::function<void(int step, const std::string& event)>& check);

    // Called when an event has hidden the window (the launcher hides while a game is open); the
    // run goes on if the window is visible again afterwards.
    void WhenHidden(std::function<void()> bringBack) { whenHidden_ = std::move(bringBack); }

private:
    std::string MovePointer();
    std::string ClickSomewhere(bool onAChild, bool twice);
    std::string PressKey();
    std::string TriggerMenuCommand();
    std::string Wait();

    QPoint RandomPointIn(const QWidget& widget);
    Qt::MouseButton RandomButton();
    Qt::KeyboardModifiers RandomModifiers();
    int Pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

    QPointer<QWidget> window_;
    std::mt19937_64 random_;
    std::function<void()> whenHidden_;
};

}  // namespace tesmira
