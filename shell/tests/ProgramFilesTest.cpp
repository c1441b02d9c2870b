// Where "Ayuda" finds the manual: beside the program in the build folder, in the data folder once
// installed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ProgramFiles.h"

namespace tesmira {
namespace {

// The installed layout with a data folder apart from the program's is Linux's; on Windows the
// manual is installed beside the program.
#ifndef Q_OS_WIN
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(ProgramFiles, HelpIsTheDocumentBesideTheProgramElseTheInstalledOneWhichMarksAnInstall) {
    QTemporaryDir prefix;
    const QString bin = prefix.filePath("bin") + '/';
    const QString beside = prefix.filePath("bin/Instrucciones.htm");
    const QString installed = prefix.filePath("share/tesmira/Instrucciones.htm");
    QDir().mkpath(bin);
    EXPECT_EQ(HelpDocumentPath(bin, "Instrucciones.htm"), beside) << "neither: the one beside";
    EXPECT_FALSE(RunsInstalled(bin, "Instrucciones.htm"));
    Touch(installed);
    EXPECT_EQ(HelpDocumentPath(bin, "Instrucciones.htm"), installed);
    EXPECT_TRUE(RunsInstalled(bin, "Instrucciones.htm"));
    Touch(beside);
    EXPECT_EQ(HelpDocumentPath(bin, "Instrucciones.htm"), beside) << "the build folder's first";
    EXPECT_FALSE(RunsInstalled(bin, "Instrucciones.htm")) << "a build folder with an install";
}

// XDG_CONFIG_HOME moves the folder only where the desktop follows the XDG rules; Windows keeps
// it where the system says.
TEST(ProgramFiles, TheUserSettingsFolderIsTesmirasConfigurationFolder) {
    QTemporaryDir home;
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    EXPECT_EQ(UserSettingsFolder(), (home.path() + "/Tesmira").toStdString());
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(UserSettingsFolder(), (QDir::homePath() + "/.config/Tesmira").toStdString())
        << "a relative XDG_CONFIG_HOME is ignored";
    qputenv("XDG_CONFIG_HOME", saved);
}
#endif

}  // namespace
}  // namespace tesmira
