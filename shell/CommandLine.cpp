/*
 * Decides from the arguments alone whether the program starts or prints something and ends. The
 * overload taking a list only decides: a parsing error comes first, then help, version and a stray
 * positional argument, and an empty optional lets the start go on. The overload taking argc and
 * argv gets that list from Qt, passes it on and writes the resulting texts to their streams. The
 * exit code is 0 for help or version and 1 for a refusal.
 */
#include "CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#ifndef TESMIRA_VERSION
// A build that sets this must give a quoted string, because QStringLiteral accepts only a literal.
#define TESMIRA_VERSION "1.0"
#endif

namespace tesmira {
namespace {

// The options that QGuiApplication and QApplication take for themselves, with whether they take
// a value, so that the parser lets them through to the application.
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true},
    {"qwindowtitle", true},    {"display", true},
    {"session", true},         {"style", true},
    {"stylesheet", true},      {"name", true},
    {"title", true},           {"reverse", false},
    {"widgetcount", false},    {"nograb", false},
    {"dograb", false},         {"sync", false},
};

QString HelpText(const QString& program) {
    return QStringLiteral(
               "Uso: %1 [opciones]\n"
               "\n"
               "Tesmira Halvon %2: ocho juegos de lógica.\n"
               "\n"
               "Opciones:\n"
               "  -h, --help     Muestra esta ayuda y termina.\n"
               "  -v, --version  Muestra la versión y termina.\n"
               "\n"
               "Admite también las opciones propias de Qt, como -platform o -style.\n")
        .arg(program, QStringLiteral(TESMIRA_VERSION));
}

}  // namespace

std::optional<CommandLineAnswer> AnswerCommandLine(const QStringList& arguments) {
    const QString program = QStringLiteral("tesmira");
    QCommandLineParser parser;
    // "-platform offscreen", as Qt spells its options, is one option and not eight letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Muestra esta ayuda."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Muestra la versión."));
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption& qt : kQtOptions) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        // A value name is what makes the parser take the next word as the value. Without it,
        // "offscreen" in "-platform offscreen" would be left as a positional argument and refused
        // below.
        if (qt.takesValue) option.setValueName(QStringLiteral("valor"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const QString tryHelp = QStringLiteral("Usa «%1 --help» para ver las opciones.\n").arg(program);
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Parsing can fail with no unknown name, as when -platform comes last without its value,
        // so the list is checked before first(). An unknown "-x" is reported as "-x", but "-foo"
        // as "--foo", since it was read as a long option.
        const QString what =
            unknown.isEmpty()
                ? QStringLiteral("falta el valor de una opción")
                : QStringLiteral("opción desconocida: %1%2")
                      .arg(unknown.first().size() == 1 ? QStringLiteral("-") : QStringLiteral("--"),
                           unknown.first());
        return CommandLineAnswer{1, {}, QStringLiteral("%1: %2\n").arg(program, what) + tryHelp};
    }
    // Help wins over version, and both over a stray argument: "-v -h extra" prints the help.
    if (parser.isSet(help)) return CommandLineAnswer{0, HelpText(program), {}};
    if (parser.isSet(version))
        return CommandLineAnswer{
            0, QStringLiteral("Tesmira %1\n").arg(QStringLiteral(TESMIRA_VERSION)), {}};
    if (!parser.positionalArguments().isEmpty()) {
        return CommandLineAnswer{1,
                                 {},
                                 QStringLiteral("%1: argumento inesperado: %2\n")
                                         .arg(program, parser.positionalArguments().first()) +
                                     tryHelp};
    }
    return std::nullopt;
}

std::optional<int> AnswerCommandLine(int argc, char* argv[]) {
    if (argc <= 1) return std::nullopt;  // the usual start, from a menu
    // QCoreApplication keeps a reference to the count, so the variable must outlive reader. Reader
    // itself is gone on return, which leaves room for the real application object, as Qt allows
    // one at a time.
    int count = argc;
    const QCoreApplication reader(count, argv);
    const std::optional<CommandLineAnswer> answer =
        AnswerCommandLine(QCoreApplication::arguments());
    if (!answer) return std::nullopt;
    std::fputs(answer->output.toLocal8Bit().constData(), stdout);
    std::fputs(answer->error.toLocal8Bit().constData(), stderr);
    return answer->exitCode;
}

}  // namespace tesmira
