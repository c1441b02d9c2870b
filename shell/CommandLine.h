// The program's command line. Tesmira takes no arguments of its own but answers --help and
// --version as desktop programs do, and refuses what it does not know, before any window or
// display is needed. Qt's own options (-platform, -style, ...) pass through to the application.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tesmira {

struct CommandLineAnswer {
    int exitCode;
    QString output;  // for standard output
    QString error;   // for standard error
};

// What the arguments (the program's name first) ask for: an answer to print before exiting, or
// nothing when the program should start.
std::optional<CommandLineAnswer> AnswerCommandLine(const QStringList& arguments);

// For main, before the application object exists: reads the arguments with a short-lived
// QCoreApplication, prints the answer if there is one and gives the exit code.
std::optional<int> AnswerCommandLine(int argc, char* argv[]);

}  // namespace tesmira
