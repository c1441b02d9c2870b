// The eight games as the program knows them, in launcher order: the index of a game is its button,
// its entry in the levels table and settings file, and the symbol of its pictures. This table is
// the one place that names the games and counts them; the settings store, the frame, the launcher
// and the help document read it. Standard library only, so the settings store stays Qt-free.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tesmira {

enum class GameId { Fosko, Celvatine, Pilune, Dova, Sirelo, Ardix, Uvo, Nerla };
inline constexpr int kGameCount = 8;

struct GameFrame {
    GameId id;
    std::string_view name;    // "Fosko": the settings key, and the titles and caption come from it
    std::string_view folder;  // "fosko": where its sources, pictures and help fragment live
    bool hasReset;            // "Reiniciar" in the "Juego" menu
    bool hasSolution;         // "Solución" in the "Juego" menu
    int clientWidthTwips;     // client area when the window opens
    int clientHeightTwips;
    bool centreOnLauncher;  // centred on the launcher's area rather than on the screen
};

// Client sizes in twips; Celvatine and Nerla set theirs again when they load.
inline constexpr std::array<GameFrame, kGameCount> kGames = {{
    {GameId::Fosko, "Fosko", "fosko", true, true, 3255, 4185, true},
    {GameId::Celvatine, "Celvatine", "celvatine", true, false, 3345, 5475, false},
    {GameId::Pilune, "Pilune", "pilune", false, false, 5280, 5880, false},
    {GameId::Dova, "Dova", "dova", false, false, 3390, 4095, false},
    {GameId::Sirelo, "Sirelo", "sirelo", false, false, 2910, 3810, false},
    {GameId::Ardix, "Ardix", "ardix", false, false, 6225, 3600, false},
    {GameId::Uvo, "Uvo", "uvo", false, false, 4530, 3825, false},
    {GameId::Nerla, "Nerla", "nerla", true, false, 6735, 5220, true},
}};

constexpr int IndexOf(GameId game) { return static_cast<int>(game); }

// The entry of game `game` (0 to 7); any other index is clamped into the table.
const GameFrame& FrameOf(int game);
inline const GameFrame& FrameOf(GameId game) { return FrameOf(IndexOf(game)); }

// "·  F O S K O  ·" in UTF-8: the launcher's title for a game.
std::string LauncherTitle(int game);
// "  f o s k o": the caption of a game's window.
std::string WindowCaption(int game);

}  // namespace tesmira
