#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The data folder as seen from the program's folder; the install rules set it.
#ifndef TESMIRA_DATA_FROM_PROGRAM
#define TESMIRA_DATA_FROM_PROGRAM "../share/tesmira"
#endif

namespace tesmira {

namespace {

QString Beside(const QString& programFolder, const QString& name) {
    return QDir(programFolder).filePath(name);
}

QString Installed(const QString& programFolder, const QString& name) {
    return QDir::cleanPath(
        QDir(programFolder)
            .filePath(QStringLiteral(TESMIRA_DATA_FROM_PROGRAM) + QLatin1Char('/') + name));
}

}  // namespace

QString HelpDocumentPath(const QString& programFolder, const QString& name) {
    const QString beside = Beside(programFolder, name);
    if (QFileInfo(beside).isFile()) return beside;
    const QString installed = Installed(programFolder, name);
    return QFileInfo(installed).isFile() ? installed : beside;
}

bool RunsInstalled(const QString& programFolder, const QString& helpDocument) {
    return !QFileInfo(Beside(programFolder, helpDocument)).isFile() &&
           QFileInfo(Installed(programFolder, helpDocument)).isFile();
}

std::string UserSettingsFolder() {
    // The application's own configuration folder, spelt out so that it does not hang on the
    // application name having been set first.
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Qt passes a relative XDG_CONFIG_HOME through, which would put the file wherever the
    // program was started from; such a value is to be ignored, as if it were not set.
    if (!config.isEmpty() && QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config.isEmpty() ? std::string() : (config + QStringLiteral("/Tesmira")).toStdString();
}

}  // namespace tesmira
