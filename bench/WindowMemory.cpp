// Memory kept by opening and closing a window again and again, as a player does from the
// launcher: each cycle builds the window, opens it, lets its first game start, closes it and lets
// it be deleted. A window that leaves something behind makes the resident memory grow with every
// cycle; the first cycles also fill the toolkit's one-time caches and let the allocator settle
// (its heap grows to hold the large images that it first gave their own mappings), so the figure
// that tells is the growth over the later cycles. A window with many pictures (Sirelo) takes a
// hundred cycles and more to settle: over 600 cycles its last 300 added 40 kB, against the 100 to
// 160 kB its cycles 100 to 200 add. So the run is 400 cycles and the second half is judged, where
// a window that keeps half a kilobyte a cycle already fails.
//
// Counters: the growth of the resident set over the first and over the second half of the cycles,
// and the resident set at the end, in kB. bench/memory.sh checks the second half.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "AboutWindow.h"
#include "Fonts.h"
#include "GameWindow.h"
#include "Games.h"
#include "RandomSource.h"
#include "Services.h"

namespace tesmira {
namespace {

constexpr int kCycles = 400;

// Message boxes that answer OK at once: no window of the cycle should ask anything, and a
// question must not stop the run.
class AnsweringDialogs : public Dialogs {
public:
    void Tell(QWidget*, const QString&, MessageIcon, const QString&) override {}
    bool Ask(QWidget*, const QString&, const QString&) override { return true; }
};

class NoShell : public ShellOpener {
public:
    void Open(const QUrl&) override {}
};

// What the program hands its windows, with the settings file in a folder of its own.
struct ProgramServices {
    QTemporaryDir folder;
    SettingsStore settings{folder.path().toStdString()};
    AnsweringDialogs dialogs;
    NoShell shell;
    Pictures pictures{qApp->devicePixelRatio()};
    std::uint64_t seed = 1;
    Services services{settings, dialogs, shell, pictures,
                      [this] { return std::make_unique<ClockRandom>(seed++); }};
};

ProgramServices& Program() {
    static ProgramServices program;
    return program;
}

long ResidentKilobytes() {
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs the event loop for a while, so that a window's timers fire and its first game is made.
void Settle(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        static_cast<int>(milliseconds - clock.elapsed()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One cycle of a game's window, built as the launcher builds it; false when the window outlived
// its closing.
bool OpenAndCloseGame(GameId game) {
    static const GameRegistry registry = [] {
        GameRegistry games;
        RegisterGames(games);
        return games;
    }();
    QPointer<GameWindow> window = registry.Build(game, Program().services);
    window->Open(QRect());
    Settle(20);
    window->close();
    Settle(5);
    return window.isNull();
}

bool OpenAndCloseAbout(GameId) {
    static QWidget launcher;  // lends its caption and icon, as the launcher does
    launcher.setWindowTitle(QStringLiteral("Tesmira Halvon 1.0"));
    launcher.setWindowIcon(Program().pictures.LauncherIcon());
    // The launcher keeps it on its stack while it is open.
    auto about = std::make_unique<FormBrontel>(Program().services, launcher);
    about->show();
    Settle(20);
    about->close();
    about.reset();
    Settle(5);
    return true;
}

void OpenAndClose(benchmark::State& state, bool (*cycle)(GameId), GameId game) {
    long before = 0;
    long halfway = 0;
    int done = 0;
    for (auto _ : state) {
        if (done == 0) before = ResidentKilobytes();
        if (done == kCycles / 2) halfway = ResidentKilobytes();
        if (!cycle(game)) state.SkipWithError("a closed window was not deleted");
        ++done;
    }
    const long after = ResidentKilobytes();
    state.counters["rss_first_half_kB"] = static_cast<double>(halfway - before);
    state.counters["rss_second_half_kB"] = static_cast<double>(after - halfway);
    state.counters["rss_end_kB"] = static_cast<double>(after);
}

#define TESMIRA_WINDOW_MEMORY(name, cycle, game) \
    BENCHMARK_CAPTURE(OpenAndClose, name, cycle, game)->Iterations(kCycles)->Unit(benchmark::kMillisecond)
TESMIRA_WINDOW_MEMORY(Fosko, OpenAndCloseGame, GameId::Fosko);
TESMIRA_WINDOW_MEMORY(Celvatine, OpenAndCloseGame, GameId::Celvatine);
TESMIRA_WINDOW_MEMORY(Pilune, OpenAndCloseGame, GameId::Pilune);
TESMIRA_WINDOW_MEMORY(Dova, OpenAndCloseGame, GameId::Dova);
TESMIRA_WINDOW_MEMORY(Sirelo, OpenAndCloseGame, GameId::Sirelo);
TESMIRA_WINDOW_MEMORY(Ardix, OpenAndCloseGame, GameId::Ardix);
TESMIRA_WINDOW_MEMORY(Uvo, OpenAndCloseGame, GameId::Uvo);
TESMIRA_WINDOW_MEMORY(Nerla, OpenAndCloseGame, GameId::Nerla);
TESMIRA_WINDOW_MEMORY(About, OpenAndCloseAbout, GameId::Fosko);

}  // namespace
}  // namespace tesmira

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    tesmira::InstallFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
