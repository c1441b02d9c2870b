// Fixed Ardix fleets for the tests: pictures of the sea ('.' water, '0' to '3' a ship of that type)
// and the random values that make the generator draw them.
#pragma once

#include <string>
#include <vector>

#include "ArdixBoard.h"
#include "ScriptedRandom.h"

namespace tesmira {

// A legal fleet laid out in rows: the 4-ship, the 3-ships, the 2-ships and the singles in sea rows
// 0, 2, 4 and 6, every other row and columns 8 and 9 empty.
inline const std::vector<std::string> kRowsFleet = {
    "0000......",  //
    "..........",  //
    "111.111...",  //
    "..........",  //
    "22.22.22..",  //
    "..........",  //
    "3.3.3.3...",  //
    "..........",  //
    "..........",  //
    "..........",  //
};

// One drawn start cell and direction (1 across, 2 down) of a placing attempt.
struct Attempt {
    int start;
    int direction;
};

inline void AddAttempts(std::vector<double>& values, const std::vector<Attempt>& attempts) {
    for (const Attempt& a : attempts) {
        values.push_back(ScriptedRandom::Choosing(a.start, ArdixBoard::kCellCount));
        values.push_back(ScriptedRandom::Choosing(a.direction - 1, 2));
    }
}

inline void AddCells(std::vector<double>& values, const std::vector<int>& cells) {
    for (const int cell : cells)
        values.push_back(ScriptedRandom::Choosing(cell, ArdixBoard::kCellCount));
}

// The placing attempts of kRowsFleet, one per ship, all accepted.
inline const std::vector<Attempt> kRowsFleetAttempts = {
    {13, 1}, {37, 1}, {41, 1}, {61, 1}, {64, 1}, {67, 1}, {85, 1}, {87, 2}, {89, 1}, {91, 2},
};

// Hint draws that land on kRowsFleet's ship of each type at once: cells 14, 38, 62 and 91.
inline const std::vector<int> kRowsFleetHints = {14, 38, 62, 91};

}  // namespace tesmira
