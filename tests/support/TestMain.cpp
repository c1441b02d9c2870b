// The main of every window test: a QApplication on the offscreen platform, the program's fonts,
// then GoogleTest.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>

#include "Fonts.h"
#include "TestServices.h"

namespace {

QtMessageHandler standardHandler = nullptr;

// The offscreen platform cannot raise windows or grab the keyboard and says so every time; that
// is no fault of the code under test, so it is kept out of the test output.
void QuietOffscreenWarnings(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    if (standardHandler != nullptr) {
        standardHandler(type, context, message);
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    standardHandler = qInstallMessageHandler(QuietOffscreenWarnings);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    tesmira::InstallFontSubstitutions();
    tesmira::RecordDragsInsteadOfRunningThem();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
