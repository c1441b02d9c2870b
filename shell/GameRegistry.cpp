/*
 * Keeps one factory per game, indexed by the game's position; an empty slot falls back to the bare
 * frame.
 */
#include "GameRegistry.h"

#include "GameWindow.h"

namespace tesmira {

// A second registration of the same game replaces the first.
void GameRegistry::Register(GameId game, Factory factory) {
    factories_[static_cast<std::size_t>(IndexOf(game))] = std::move(factory);
}

bool GameRegistry::IsRegistered(GameId game) const {
    return static_cast<bool>(factories_[static_cast<std::size_t>(IndexOf(game))]);
}

GameWindow* GameRegistry::Build(GameId game, Services& services) const {
    const Factory& factory = factories_[static_cast<std::size_t>(IndexOf(game))];
    return factory ? factory(services) : new GameWindow(services, game);
}

}  // namespace tesmira
