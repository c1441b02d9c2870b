// Which window each game opens in. The program registers one window class per game by the id the
// class declares; the launcher asks the registry for the window of the button clicked. A game with
// no window of its own yet opens as the bare frame: its caption, icon and menu over an empty board.
#pragma once

#include <array>
#include <functional>

#include "GameTable.h"

namespace tesmira {

class GameWindow;
struct Services;

class GameRegistry {
public:
    // Builds the window of one game; the window runs its own load as it is built.
    using Factory = std::function<GameWindow*(Services&)>;

    template <class Window>
    void Register() {
        Register(Window::kGame,
                 [](Services& services) -> GameWindow* { return new Window(services); });
    }
    void Register(GameId game, Factory factory);

    bool IsRegistered(GameId game) const;
    GameWindow* Build(GameId game, Services& services) const;

private:
    std::array<Factory, kGameCount> factories_;
};

}  // namespace tesmira
