// The services a window gets in the program, replaced for tests: fake dialogs and shell, a
// settings store in a temporary folder, the real pictures, and random generators with fixed
// seeds. Plus the few steps every window test takes to open and close a window.
#pragma once

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "FakeDialogs.h"
#include "FakeShell.h"
#include "GameWindow.h"
#include "Services.h"

namespace tesmira {

class IndexedLabel;

// Built once per test program; rendering them takes a moment.
const Pictures& TestPictures();

class TestServices {
public:
    // Windows get generators seeded with `seed`, `seed` + 1, ... in the order they load.
    explicit TestServices(std::uint64_t seed = 1);
    TestServices(const TestServices&) = delete;
    TestServices& operator=(const TestServices&) = delete;

    Services& Get() { return services_; }
    SettingsStore& Settings() { return settings_; }

    // The settings file as it stands, byte for byte ("" when there is none).
    std::string SettingsFileText() const;
    // Writes the settings file and reads it into Levels, as a start-up would.
    void LoadSettingsFile(const std::string& text);

    FakeDialogs dialogs;
    FakeShell shell;

private:
    QTemporaryDir folder_;
    SettingsStore settings_;
    std::uint64_t nextSeed_;
    Services services_;
};

// The settings file of a player who chose `level` in `game` and nothing anywhere else.
std::string SettingsFileWith(GameId game, std::int16_t level);

// Builds a game window (its load runs), opens it as the launcher would and waits until it is on
// screen. The window deletes itself when closed; the pointer then turns null after FlushDeletes.
template <class Window, class... Arguments>
QPointer<Window> OpenWindow(TestServices& services, Arguments&&... arguments) {
    QPointer<Window> window = new Window(services.Get(), std::forward<Arguments>(arguments)...);
    window->Open(QRect());
    [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(window);
    return window;
}

// A desktop drag cannot run offscreen: every test program records the control that started one
// instead (set up by the tests' main), and tests play the drag's events themselves, either after
// the press or, to see what happens once the drag is over, from inside it.
void RecordDragsInsteadOfRunningThem();
IndexedLabel* LastDragSource();
void PlayDuringNextDrag(std::function<void()> events);

// The events the desktop sends a window of this program while one of its controls' drags passes
// over it, played from inside that drag (PlayDuringNextDrag). The window itself routes each one
// to the control under the point, as it does for a real drag: the topmost control there that
// takes drops, else the one behind it, in the end the client area.
class DesktopDrag {
public:
    explicit DesktopDrag(QWidget& window) : window_(window) {}
    ~DesktopDrag();
    // The drag moves to `at` (pixels in `over`, its centre by default); the first move enters.
    void MoveTo(const QWidget& over, std::optional<QPoint> at = std::nullopt);
    // Dropped where it last moved to.
    void Drop();

private:
    QWidget& window_;
    QPoint last_;
    bool inside_ = false;
};

// Runs the deletions that closed windows left for the event loop.
void FlushDeletes();

// Closes a window if it is still open and lets it go.
void CloseWindow(QWidget* window);

}  // namespace tesmira
