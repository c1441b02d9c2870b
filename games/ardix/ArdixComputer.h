// Ardix's computer player. It solves the same sea as the player on a knowledge board of its own,
// by a fixed list of deduction rules tried from the top after every application: full lines are
// water elsewhere (A, B), a ship's diagonal neighbours are water (C), lines whose covered cells
// must all be ships are uncovered (D, E), and known ship cells are grown into whole ships (F) by
// deciding their direction, measuring the room around them and the gap patterns beside them.
// Between turns of deduction it fires one shot into the line with the least slack, where a random
// shot most likely teaches something. Every ship cell it knows is deduced or shot, so it never
// claims wrongly; it wins once it knows every cell.
//
// Knowledge is kept as the small numbers the rules compare: 100 unknown, 0 water, type + 1 for a
// ship, so that "the same type" is plain equality, water included. The window paces the solver:
// a hook runs before every pass of the rules and may stop the turn where it stands.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ArdixBoard.h"
#include "RandomSource.h"

namespace tesmira {

class ArdixComputer {
public:
    static constexpr std::int16_t kUnknown = 100;
    static constexpr std::int16_t kWater = 0;
    static constexpr std::int16_t ShipOf(int type) { return static_cast<std::int16_t>(type + 1); }
    static constexpr bool IsShip(std::int16_t know) { return know >= 1 && know <= 4; }

    static constexpr std::int16_t kNoCell = 1000;  // an empty entry of ShipCells
    static constexpr int kSlotCount = 20;
    static constexpr std::int16_t kEmptySlot = -1;  // else the slot holds a ship type
    static constexpr int kNoShot = -1;

    enum class Orientation : std::int16_t { Undecided = 100, Horizontal = 0, Vertical = 1 };
    enum class Outcome {
        Continue,     // cells are still unknown
        ComputerWon,  // the whole sea is known
        TooEasy,      // the whole sea became known in the opening turn of a game the computer began
        Stopped,      // the step hook stopped the turn
    };
    // Which rule a pass applied, for tests and for anyone pacing the solver.
    enum class Rule { None, A, B, C, D, E, F1, F2, F4, F5, F6 };

    using Slots = std::array<std::int16_t, kSlotCount>;
    using ShipList = std::array<std::int16_t, 4>;
    // Called before every pass of the rules; false ends the turn at once (the window went away or
    // the game it was playing is over).
    using StepHook = std::function<bool()>;

    explicit ArdixComputer(const ArdixBoard& board);

    // Forgets everything: every sea cell unknown, the frame water, each hint a ship of its type
    // (hint i is of type i), nothing done or oriented, every slot empty, not the opening turn.
    // Hints that are not the board's ship cells of their types change nothing and return false.
    bool StartGame(const ArdixBoard::Hints& hints);

    // Applies the first rule that adds knowledge, again and again, until none does.
    Outcome Deduce(const StepHook& stepHook = {});
    // One pass: the first rule that adds knowledge is applied once. Rule::None when none did.
    Rule DeduceStep();
    // The turn's shot, into the line with the least slack; the cell shot, or kNoShot when no cell
    // is unknown.
    int ComputerShot(RandomSource& random);

    // Known cells of the sea, 0 to 100.
    int ComputerProgress() const;
    const Slots& SlotsOf() const { return slots_; }

    // Counts the cells in line with `cell` that hold the same knowledge, the cell included, and
    // lists them after entry 0 of ShipCells (which stays kNoCell). For a ship cell that is the
    // known part of its ship; the list keeps the first three found and the walks stop at the grid.
    std::int16_t Pegadas(int cell);

    std::int16_t Know(int cell) const;  // kWater outside the grid
    bool Done(int cell) const;
    Orientation OrientationOf(int cell) const;
    const ShipList& ShipCells() const { return shipCells_; }
    std::int16_t RoomLength() const { return roomLength_; }
    bool FirstTurn() const { return firstTurn_; }
    void SetFirstTurn(bool firstTurn) { firstTurn_ = firstTurn; }

    // Test setup: this knowledge instead of a fresh game's, 10 rows of 10 characters, '?' unknown,
    // '.' water and '0' to '3' a ship of that type; the frame is water, nothing is done or
    // oriented, every slot is empty. A malformed picture changes nothing and returns false.
    bool Arrange(const std::vector<std::string>& rows);

    // The knowledge as text for test messages, in the characters Arrange reads.
    std::string ToText() const;

private:
    struct LineTally {
        int unknown = 0;
        int ships = 0;
    };
    LineTally TallyRow(int seaRow) const;
    LineTally TallyColumn(int seaColumn) const;

    void Set(int cell, std::int16_t know);
    bool RuleFullLines(bool columns);
    bool RuleCorners();
    bool RuleForcedLines(bool columns);
    Rule RuleShips();
    Rule GrowShip(int cell);
    void FindOrientation(int cell);
    void MeasureRoom(int cell);
    bool GapPatterns(int cell, int type);
    void CompleteShip();
    void FillSlots(int type);
    void Clear();

    const ArdixBoard& board_;
    std::array<std::int16_t, ArdixBoard::kCellCount> know_{};
    std::array<bool, ArdixBoard::kCellCount> done_{};
    std::array<Orientation, ArdixBoard::kCellCount> orientation_{};
    ShipList shipCells_{};
    std::int16_t roomLength_ = 0;
    bool firstTurn_ = false;
    Slots slots_{};
};

}  // namespace tesmira
