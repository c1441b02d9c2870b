// Tesmira's start: the one place that knows all eight games. It builds the desktop services, hands
// the launcher one window factory per button and runs the launcher's start-up sequence.
#include <QApplication>
#include <memory>

#include "CommandLine.h"
#include "Dialogs.h"
#include "Fonts.h"
#include "FoskoWindow.h"
#include "GameWindow.h"
#include "LauncherWindow.h"
#include "Pictures.h"
#include "PiluneWindow.h"
#include "ProgramFiles.h"
#include "RandomSource.h"
#include "SettingsStore.h"
#include "ShellOpener.h"
#include "UvoWindow.h"

namespace {

using tesmira::GameId;
using tesmira::GameWindow;
using tesmira::Services;

// A game whose window is still the bare frame: caption, icon, menu and an empty board.
tesmira::GameFactory Frame(GameId game) {
    return [game](Services& services) { return new GameWindow(services, game); };
}

// A game with a window of its own.
template <class Window>
tesmira::GameFactory Game() {
    return [](Services& services) { return new Window(services); };
}

}  // namespace

int main(int argc, char* argv[]) {
    if (const std::optional<int> exitCode = tesmira::AnswerCommandLine(argc, argv))
        return *exitCode;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tesmira"));
    QApplication::setQuitOnLastWindowClosed(false);  // the launcher alone ends the program
    tesmira::InstallFontSubstitutions();

    // An installed program keeps its levels in the user's folder, not beside itself.
    const QString programFolder = QCoreApplication::applicationDirPath();
    tesmira::SettingsStore settings(programFolder.toStdString(), tesmira::UserSettingsFolder(),
                                    tesmira::RunsInstalled(programFolder, tesmira::kHelpDocument));
    tesmira::MessageBoxDialogs dialogs;
    tesmira::DesktopShellOpener shell;
    const tesmira::Pictures pictures(app.devicePixelRatio());
    Services services{settings, dialogs, shell, pictures,
                      [] { return std::make_unique<tesmira::ClockRandom>(); }};

    tesmira::Form1 launcher(services, {
                                          Game<tesmira::Fosko>(),
                                          Frame(GameId::Celvatine),
                                          Game<tesmira::Pilune>(),
                                          Frame(GameId::Dova),
                                          Frame(GameId::Sirelo),
                                          Frame(GameId::Ardix),
                                          Game<tesmira::Uvo>(),
                                          Frame(GameId::Nerla),
                                      });
    QObject::connect(&launcher, &tesmira::Form1::Unloaded, &app, &QCoreApplication::quit);
    launcher.Form_Load();
    launcher.show();
    return app.exec();
}
