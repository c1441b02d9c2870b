// Tesmira's start: it builds the desktop services, registers the games' windows and runs the
// launcher's start-up sequence.
#include <QApplication>
#include <memory>

#include "Dialogs.h"
#include "Fonts.h"
#include "GameRegistry.h"
#include "Games.h"
#include "LauncherWindow.h"
#include "Pictures.h"
#include "ProgramFiles.h"
#include "RandomSource.h"
#include "SettingsStore.h"
#include "ShellOpener.h"

int main(int argc, char* argv[]) {
    tesmira::FontConfigurationReader fontConfiguration;
    QApplication app(argc, argv);
    fontConfiguration.Wait();
    // The application name is also the class of every window on X11, which the menu entry's
    // StartupWMClass names; the desktop file name ties the windows to the entry on Wayland.
    QApplication::setApplicationName(QStringLiteral("Tesmira"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TESMIRA_APP_ID));
    QApplication::setQuitOnLastWindowClosed(false);  // the launcher alone ends the program
    tesmira::InstallFontSubstitutions();

    // An installed program keeps its levels in the user's folder, not beside itself.
    const QString programFolder = QCoreApplication::applicationDirPath();
    tesmira::SettingsStore settings(programFolder.toStdString(), tesmira::UserSettingsFolder(),
                                    tesmira::RunsInstalled(programFolder, tesmira::kHelpDocument));
    tesmira::MessageBoxDialogs dialogs;
    tesmira::DesktopShellOpener shell;
    const tesmira::Pictures pictures(app.devicePixelRatio());
    tesmira::Services services{
        settings, dialogs, shell, pictures, [] { return std::make_unique<tesmira::ClockRandom>(); },
        1.0};

    tesmira::GameRegistry games;
    tesmira::RegisterGames(games);
    tesmira::Form1 launcher(services, games);
    QObject::connect(&launcher, &tesmira::Form1::Unloaded, &app, &QCoreApplication::quit);
    launcher.Form_Load();
    launcher.ShowActive();
    const int result = app.exec();
    // A save that found another copy holding the settings file's lock is written now.
    settings.WritePendingBeforeExit();
    return result;
}
