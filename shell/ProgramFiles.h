// Where the program finds the files it keeps outside itself. The build folder holds them beside
// the program, as the game has always had them; an installed program has its manual in its data
// folder (../share/tesmira from bin/) and, since it may not write beside itself, its settings in
// the user's configuration folder.
#pragma once

#include <QString>
#include <string>

namespace tesmira {

// The document `name` beside the program when it is there, else the installed one, else (when
// neither exists) the path beside the program, which the shell then fails to open quietly.
QString HelpDocumentPath(const QString& programFolder, const QString& name);

// True when the program runs from an installed copy: its manual lies in the data folder and not
// beside it, as it does in the build folder.
bool RunsInstalled(const QString& programFolder, const QString& helpDocument);

// The user's configuration folder for Tesmira (~/.config/Tesmira on Linux), where the settings
// go when the program's folder cannot take them.
std::string UserSettingsFolder();

}  // namespace tesmira
