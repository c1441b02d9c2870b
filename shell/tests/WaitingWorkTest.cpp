// The frame's guarded actions: what "Nuevo" does while one runs, closing in the middle of one,
// and the paced wait that really waits without spending the processor.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <ctime>
#include <string>
#include <vector>

#include "GameWindow.h"
#include "TestServices.h"

namespace tesmira {
namespace {

using namespace std::chrono_literals;

// A game whose "action" is a loop of steps that wait between them, and whose new game records
// when it ran.
class StepWindow : public GameWindow {
public:
    explicit StepWindow(Services& services) : GameWindow(services, GameId::Uvo) {}
    using GameWindow::NewGameWhileAction;
    using GameWindow::Pause;
    using GameWindow::RunAction;
    using GameWindow::StartNewGame;
    using GameWindow::Yield;

    // Runs `steps` steps, each waiting with `wait` and calling `atStep` first.
    void Steps(int steps, NewGameWhileAction whileRunning, const std::function<bool()>& wait,
               const std::function<void(int)>& atStep = {}) {
        // The lambda captures the arguments by reference, which holds because RunAction returns
        // only after the body has ended; "unwound" is therefore logged last.
        RunAction(
            [&] {
                for (int step = 0; step < steps; ++step) {
                    if (atStep) atStep(step);
                    log.push_back("step " + std::to_string(step));
                    // A false answer means the action has to end. Nothing breaks the loop from
                    // outside, so the body must return by itself before a deferred new game can
                    // run.
                    if (!wait()) {
                        log.push_back("stopped");
                        return;
                    }
                }
                log.push_back("done");
            },
            whileRunning);
        log.push_back("unwound");
    }

    std::vector<std::string> log;
    int news = 0;
    std::function<void()> duringNewGame;

protected:
    void MnuNew_Click() override { StartNewGame(); }
    void NewGame() override {
        ++news;
        // A new game started by F2 with no other action running is expected to log plain "new
        // game" too, since it runs as an action itself.
        log.push_back(ActionUnderWay() ? "new game" : "new game outside an action");
        // The hook is emptied before it is called, so the new game that it provokes finds none and
        // the chain ends after two.
        if (duringNewGame) std::exchange(duringNewGame, nullptr)();
    }
};

class WaitingWork : public ::testing::Test {
protected:
    void SetUp() override { window = OpenWindow<StepWindow>(services); }
    // After the closing test the window is already gone, so CloseWindow gets a null pointer here.
    void TearDown() override { CloseWindow(window); }

    // Presses F2 from inside the action's next wait.
    void PressNuevoSoon() {
        // The zero timer fires only once events are processed, that is, inside the wait. With the
        // window as context, the press is dropped if the window is destroyed first.
        QTimer::singleShot(0, window, [w = window.data()] { QTest::keyClick(w, Qt::Key_F2); });
    }

    TestServices services;
    // Turns null when the window is deleted, which the closing test relies on.
    QPointer<StepWindow> window;
};

TEST_F(WaitingWork, NuevoDuringAnActionStopsItAndRunsOnceItHasUnwound) {
    const std::uint64_t before = window->GameSerial();
    window->Steps(
        5, StepWindow::NewGameWhileAction::Deferred, [&] { return window->Yield(); },
        [&](int step) {
            // Both presses are queued before step 1 is logged but arrive in its wait, so "step 1"
            // still appears and steps 2 to 4 never run.
            if (step == 1) {
                PressNuevoSoon();
                PressNuevoSoon();
            }
        });
    // "new game" comes before "unwound": the deferred game runs after the body returns but still
    // within RunAction.
    EXPECT_EQ(window->log,
              (std::vector<std::string>{"step 0", "step 1", "stopped", "new game", "unwound"}));
    EXPECT_EQ(window->news, 1) << "two presses, one new game";
    EXPECT_EQ(window->GameSerial(), before + 1);
    EXPECT_FALSE(window->ActionUnderWay());
}

TEST_F(WaitingWork, NuevoDuringARefusedActionIsDropped) {
    window->Steps(
        3, StepWindow::NewGameWhileAction::Refused, [&] { return window->Yield(); },
        [&](int) { PressNuevoSoon(); });
    EXPECT_EQ(window->log,
              (std::vector<std::string>{"step 0", "step 1", "step 2", "done", "unwound"}));
    EXPECT_EQ(window->news, 0);
    QTest::keyClick(window, Qt::Key_F2);
    EXPECT_EQ(window->news, 1) << "once the action is over, Nuevo works again";
}

TEST_F(WaitingWork, NuevoDuringANewGameStartsAnotherAfterIt) {
    window->duringNewGame = [&] {
        PressNuevoSoon();
        window->log.push_back(window->Yield() ? "went on" : "stopped");
    };
    QTest::keyClick(window, Qt::Key_F2);
    // The second F2 makes the first game's Yield answer false, and the next game starts only after
    // that one has returned.
    EXPECT_EQ(window->log, (std::vector<std::string>{"new game", "stopped", "new game"}));
    EXPECT_EQ(window->GameSerial(), 2u);
}

TEST_F(WaitingWork, ClosingDuringAPauseEndsItAtOnceAndTheWindowGoesWhenItHasUnwound) {
    services.Get().pace = 1.0;
    // Due 20 ms into a pause of 10 s, so the close arrives while the handler is still waiting.
    QTimer::singleShot(20, window, [w = window.data()] { w->close(); });
    QElapsedTimer clock;
    clock.start();
    window->Steps(1, StepWindow::NewGameWhileAction::Deferred, [&] {
        const bool goOn = window->Pause(10s);
        EXPECT_FALSE(window.isNull()) << "deleted under a handler that still runs";
        return goOn;
    });
    EXPECT_LT(clock.elapsed(), 5000) << "the pause did not end when the window closed";
    // The log lives in the window, so it must be read before FlushDeletes carries out the pending
    // deletion.
    EXPECT_EQ(window->log, (std::vector<std::string>{"step 0", "stopped", "unwound"}));
    EXPECT_EQ(window->news, 0);
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
}

// Processor time used by the whole process, not time elapsed: 2 s and 500000000 ns give 2.5. A
// sleeping wait adds almost nothing to it.
double ProcessSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

TEST_F(WaitingWork, APacedStepReallyWaitsWithEventsLiveAndTheProcessorIdle) {
    services.Get().pace = 1.0;
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);
    QElapsedTimer clock;
    clock.start();
    const double processorBefore = ProcessSeconds();
    window->Steps(2, StepWindow::NewGameWhileAction::Deferred,
                  [&] { return window->Pause(150ms); });
    const double processorSpent = ProcessSeconds() - processorBefore;
#ifdef Q_OS_WIN
    // A Windows timer may end a fraction of a millisecond early by the clock that measures it.
    EXPECT_GE(clock.elapsed(), 300 - 2);
#else
    // Two pauses of 150 ms make 300.
    EXPECT_GE(clock.elapsed(), 300);
#endif
    // A 10 ms ticker could fire about 30 times in 300 ms; asking for 10 leaves room for a busy
    // machine.
    EXPECT_GE(ticks, 10) << "events were held up while the step waited";
    // A wait that spun would use close to 0.3 s, twice this limit.
    EXPECT_LT(processorSpent, 0.15) << "the wait spent the processor";
    EXPECT_EQ(window->log, (std::vector<std::string>{"step 0", "step 1", "done", "unwound"}));
}

TEST_F(WaitingWork, WithoutPaceAPauseIsOneYield) {
    QElapsedTimer clock;
    clock.start();
    // The pace is left as the fixture sets it. Three real pauses would take 3000 ms, so ending
    // within 900 shows that not even one was waited out.
    window->Steps(3, StepWindow::NewGameWhileAction::Deferred, [&] { return window->Pause(1s); });
    EXPECT_LT(clock.elapsed(), 900);
    EXPECT_EQ(window->log.back(), "unwound");
    // Entries 0 to 2 are the three steps, so "done" at 3 shows that no pause stopped the action.
    EXPECT_EQ(window->log[3], "done");
}

}  // namespace
}  // namespace tesmira
