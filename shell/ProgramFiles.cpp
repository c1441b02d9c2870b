#include "ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The data folder as seen from the program's folder; the install rules set it.
#ifndef TESMIRA_DATA_FROM_PROGRAM
#define TESMIRA_DATA_FROM_PROGRAM "../share/tesmira"
#endif

namespace tesmira {

QString HelpDocumentPath(const QString& programFolder, const QString& name) {
    const QDir program(programFolder);
    const QString beside = program.filePath(name);
    if (QFileInfo(beside).isFile()) return beside;
    const QString installed = QDir::cleanPath(
        program.filePath(QStringLiteral(TESMIRA_DATA_FROM_PROGRAM) + QLatin1Char('/') + name));
    if (QFileInfo(installed).isFile()) return installed;
    const QString shared = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                  QStringLiteral("tesmira/") + name);
    return shared.isEmpty() ? beside : shared;
}

std::string UserSettingsFolder() {
    // The application's own configuration folder, spelt out so that it does not hang on the
    // application name having been set first.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return config.isEmpty() ? std::string() : (config + QStringLiteral("/Tesmira")).toStdString();
}

}  // namespace tesmira
