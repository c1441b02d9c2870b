// Opening a document or a link with the program the desktop has registered for it, behind an
// interface so that tests can see what was asked. The result is never examined: when nothing can
// open it, nothing is shown and the program goes on.
#pragma once

#include <QUrl>

namespace tesmira {

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual void Open(const QUrl& target) = 0;
};

class DesktopShellOpener : public ShellOpener {
public:
    void Open(const QUrl& target) override;
};

}  // namespace tesmira
