/*
 * Renders the widget into a PNG when the environment names a folder, and otherwise reports success
 * without writing anything.
 */
#include "ManualPicture.h"

#include <QDir>
#include <QPixmap>

namespace tesmira {

bool SaveManualPicture(QWidget& window, const QString& game) {
    const QString folder = qEnvironmentVariable("TESMIRA_MANUAL_PICTURES");
    if (folder.isEmpty()) return true;
    QDir().mkpath(folder);
    return window.grab().save(QDir(folder).filePath(game + QStringLiteral(".png")));
}

}  // namespace tesmira
