// The puzzles that fixed seeds give, as text: for each game, one clock generator per seed deals a
// new game at every level in turn, as a window does when the player switches levels, and each
// puzzle is printed with its model's ToText. The texts kept in expected/ were made by the Linux
// build; every other build (the Windows one under Wine, a faster generator) must give them byte
// for byte, since a seed stands for the same puzzle everywhere.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tesmira {

// The games' folder names, in launcher order; expected/<name>.txt holds each one's texts.
const std::vector<std::string_view>& SeededGames();

// Every seeded puzzle of `game`, in the form of expected/<game>.txt; empty for an unknown game.
std::string SeedTexts(std::string_view game);

}  // namespace tesmira
