// The eight games as the shell knows them, in launcher order: the index of a game is its button,
// its entry in the levels table and the symbol of its pictures.
#pragma once

#include <QSize>
#include <QString>
#include <array>

namespace tesmira {

enum class GameId { Fosko, Celvatine, Pilune, Dova, Sirelo, Ardix, Uvo, Nerla };
inline constexpr int kGameCount = 8;

struct GameFrame {
    const char* name;       // "Fosko": the titles and the caption are made from it
    bool hasReset;          // "Reiniciar" in the "Juego" menu
    bool hasSolution;       // "Solución" in the "Juego" menu
    QSize clientTwips;      // client area when the window opens
    bool centreOnLauncher;  // centred on the launcher's area rather than on the screen
};

const GameFrame& FrameOf(int game);
inline const GameFrame& FrameOf(GameId game) { return FrameOf(static_cast<int>(game)); }

// "·  F O S K O  ·": the launcher's title for a game.
QString LauncherTitle(int game);
// "  f o s k o": the caption of a game's window.
QString WindowCaption(int game);

}  // namespace tesmira
