#include "GameTable.h"

#include <algorithm>
#include <cctype>

namespace tesmira {
namespace {

// The name with one blank between letters, in upper or lower case (the names are plain ASCII).
std::string Spaced(std::string_view name, bool upper) {
    std::string spaced;
    for (const char letter : name) {
        if (!spaced.empty()) spaced += ' ';
        const auto c = static_cast<unsigned char>(letter);
        spaced += static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return spaced;
}

static_assert(
    [] {
        for (int i = 0; i < kGameCount; ++i)
            if (IndexOf(kGames[static_cast<std::size_t>(i)].id) != i) return false;
        return true;
    }(),
    "the table lists the games in launcher order");

}  // namespace

const GameFrame& FrameOf(int game) {
    return kGames[static_cast<std::size_t>(std::clamp(game, 0, kGameCount - 1))];
}

std::string LauncherTitle(int game) {
    return "\u00B7  " + Spaced(FrameOf(game).name, true) + "  \u00B7";
}

std::string WindowCaption(int game) { return "  " + Spaced(FrameOf(game).name, false); }

}  // namespace tesmira
