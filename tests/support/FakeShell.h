// The shell's open-document call for tests: records what was asked to be opened.
#pragma once

#include <QUrl>
#include <vector>

#include "ShellOpener.h"

namespace tesmira {

class FakeShell : public ShellOpener {
public:
    void Open(const QUrl& target) override { opened.push_back(target); }
    std::vector<QUrl> opened;
};

}  // namespace tesmira
