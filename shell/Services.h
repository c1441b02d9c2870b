// What every window gets from the desktop and the program, in one place, so that tests can hand
// in fakes: message boxes, the shell's open-document call, the settings store, the shared
// pictures, the source of random generators and the pace of the games' paced steps.
#pragma once

#include <functional>
#include <memory>

#include "Dialogs.h"
#include "Pictures.h"
#include "RandomSource.h"
#include "SettingsStore.h"
#include "ShellOpener.h"

namespace tesmira {

struct Services {
    SettingsStore& settings;
    Dialogs& dialogs;
    ShellOpener& shell;
    const Pictures& pictures;
    // A fresh generator for a window that loads: clock-seeded in the program, seeded in tests.
    std::function<std::unique_ptr<RandomSource>()> makeRandom;
    // Scales every paced wait of the games: 1 in the program, 0 in window tests, which then run
    // their paced steps with one yield each.
    double pace = 1.0;
};

}  // namespace tesmira
