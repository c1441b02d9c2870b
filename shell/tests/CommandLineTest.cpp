// The command line: --help and --version answer and stop, Qt's own options pass through, and
// anything else is refused with a clear message and a failing exit code.
#include <gtest/gtest.h>

#include "CommandLine.h"

namespace tesmira {
namespace {

TEST(CommandLine, AnswersHelpAndVersionAndRefusesWhatItDoesNotKnow) {
    struct Case {
        QStringList arguments;  // after the program's name
        int exitCode;           // -1: the program starts
        const char* output;     // a line the answer holds
        const char* error;
    };
    const Case cases[] = {
        {{}, -1, "", ""},
        {{"-platform", "offscreen"}, -1, "", ""},
        {{"-style", "fusion", "-reverse"}, -1, "", ""},
        {{"--help"}, 0, "Uso: tesmira [opciones]", ""},
        {{"-h"}, 0, "  -v, --version  Muestra la versión y termina.", ""},
        {{"--version"}, 0, "Tesmira 1.0\n", ""},
        {{"-v", "-platform", "offscreen"}, 0, "Tesmira 1.0\n", ""},
        {{"--bogus"}, 1, "", "tesmira: opción desconocida: --bogus\n"},
        {{"-x"}, 1, "", "tesmira: opción desconocida: -x\n"},
        {{"partida.ini"}, 1, "", "tesmira: argumento inesperado: partida.ini\n"},
        {{"-platform"}, 1, "", "Usa «tesmira --help» para ver las opciones."},
    };
    for (const Case& c : cases) {
        const QStringList arguments = QStringList{"tesmira"} + c.arguments;
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const std::optional<CommandLineAnswer> answer = AnswerCommandLine(arguments);
        if (c.exitCode < 0) {
            EXPECT_FALSE(answer.has_value());
            continue;
        }
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->exitCode, c.exitCode);
        EXPECT_TRUE(answer->output.contains(QString::fromUtf8(c.output)))
            << answer->output.toStdString();
        EXPECT_TRUE(answer->error.contains(QString::fromUtf8(c.error)))
            << answer->error.toStdString();
        EXPECT_EQ(answer->output.isEmpty(), c.exitCode != 0) << "answers go to one stream only";
    }
}

}  // namespace
}  // namespace tesmira
