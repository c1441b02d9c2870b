// The one place that knows every game's window.
#pragma once

#include "GameRegistry.h"

namespace tesmira {

// Registers the window of every game that has one; the others open as the bare frame.
void RegisterGames(GameRegistry& registry);

}  // namespace tesmira
