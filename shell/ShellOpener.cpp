/*
 * Delegates to Qt's desktop services, discarding the success flag openUrl returns.
 */
#include "ShellOpener.h"

#include <QDesktopServices>

namespace tesmira {

void DesktopShellOpener::Open(const QUrl& target) { QDesktopServices::openUrl(target); }

}  // namespace tesmira
