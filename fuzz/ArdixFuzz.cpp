// Plays Ardix with whatever the fuzzer sends: new fleets, shots, claims and crosses on any cell,
// the end of the game, and the computer's side of the race (its start from any hints, passes of
// its rules, whole turns stopped at any pass, its shots) with every read taking any argument. Each
// new fleet must be the one the rules describe; after every operation the sea must show only what
// the player has found, and everything the computer knows must be true of the fleet, the ships it
// completed filling their slots exactly. A refused operation changes nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ArdixBoard.h"
#include "ArdixComputer.h"
#include "FuzzInput.h"
#include "RandomSource.h"

namespace tesmira {
namespace {

using Board = ArdixBoard;
using Computer = ArdixComputer;
using View = Board::View;
constexpr int kSide = Board::kSide;
constexpr int kCells = Board::kCellCount;
constexpr int kSea = Board::kSeaSide;

std::string BoardSnapshot(const Board& board) {
    std::string text = board.ToText() + (board.IsActive() ? "a" : "-");
    for (int cell = 0; cell < kCells; ++cell)
        text += static_cast<char>('0' + static_cast<int>(board.ViewOf(cell)));
    return text;
}

// The 'd' or '.' in front of each orientation keeps neighbouring cells' numbers apart, and the
// comma does the same for the slots: without it, 1 then 12 would read the same as 11 then 2.
std::string ComputerSnapshot(const Computer& computer) {
    std::string text = computer.ToText() + (computer.FirstTurn() ? "f" : "-");
    for (int cell = 0; cell < kCells; ++cell) {
        text += computer.Done(cell) ? 'd' : '.';
        text += std::to_string(static_cast<int>(computer.OrientationOf(cell)));
    }
    for (const std::int16_t slot : computer.SlotsOf()) text += std::to_string(slot) + ',';
    return text;
}

// A fresh fleet: ten straight ships of lengths 4, 3, 3, 2, 2, 2, 1, 1, 1, 1 in the sea, each of
// its own type, no two touching even at a corner; the counts of every line; a line left empty.
void CheckFleet(const Board& board) {
    // Cells are visited in rising order, so the first cell met of a ship is its leftmost or
    // topmost one; marking the rest as seen makes each ship be walked and counted once.
    std::array<bool, kCells> seen{};
    std::array<int, Board::kTypeCount> ships{};
    for (int cell = 0; cell < kCells; ++cell) {
        const std::int16_t type = board.SolutionOf(cell);
        if (!Board::IsSeaCell(cell)) FUZZ_CHECK(type == Board::kWater);
        if (type == Board::kWater || seen[static_cast<std::size_t>(cell)]) continue;
        FUZZ_CHECK(type >= 0 && type < Board::kTypeCount);
        // The ship starting here runs right or down; its cells are all of its type.
        const int length = Board::LengthOf(type);
        const bool across = length > 1 && board.SolutionOf(cell + 1) == type;
        const int step = across ? 1 : kSide;
        std::vector<int> shipCells;
        for (int i = 0; i < length; ++i) {
            const int n = cell + i * step;
            FUZZ_CHECK(Board::IsSeaCell(n) && board.SolutionOf(n) == type);
            seen[static_cast<std::size_t>(n)] = true;
            shipCells.push_back(n);
        }
        // The run must end where its length says: a three-cell ship that starts at n and runs
        // right covers n to n + 2, so n + 3 has to be water.
        FUZZ_CHECK(board.SolutionOf(cell + length * step) == Board::kWater);
        // Everything around the ship, corners included, is water.
        for (const int n : shipCells)
            for (const int offset : {-13, -12, -11, -1, 1, 11, 12, 13}) {
                // The offsets belong to a board twelve cells wide: from cell 40 (row 3, column 4),
                // -13 gives 27 (row 2, column 3). A ship's own cells are each other's neighbours,
                // so they are left out before water is demanded.
                const int around = n + offset;
                bool own = false;
                for (const int m : shipCells) own = own || m == around;
                if (!own) FUZZ_CHECK(board.SolutionOf(around) == Board::kWater);
            }
        ++ships[static_cast<std::size_t>(type)];
    }
    // Type numbers run from the longest ship down, so type t has t + 1 ships: one of four cells,
    // two of three, three of two and four of one, ten in all.
    for (int type = 0; type < Board::kTypeCount; ++type)
        FUZZ_CHECK(ships[static_cast<std::size_t>(type)] == type + 1);
    bool emptyLine = false;
    for (int line = 0; line < kSea; ++line) {
        int row = 0;
        int column = 0;
        for (int i = 0; i < kSea; ++i) {
            row += board.SolutionOf(Board::SeaCell(line, i)) != Board::kWater ? 1 : 0;
            column += board.SolutionOf(Board::SeaCell(i, line)) != Board::kWater ? 1 : 0;
        }
        FUZZ_CHECK(board.RowCount(line) == row && board.ColumnCount(line) == column);
        emptyLine = emptyLine || row == 0 || column == 0;
    }
    FUZZ_CHECK(emptyLine);
}

// Recounts cell by cell what the board reports as totals, and holds each view against the hidden
// fleet. It runs after every operation, so it may only demand what is true both during a game and
// after its end.
void CheckViews(const Board& board) {
    int shipsShown = 0;
    int progress = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        const View view = board.ViewOf(cell);
        const bool water = board.SolutionOf(cell) == Board::kWater;
        // Cells outside the sea are never crossed or shown as a ship; they may show water, because
        // a failed claim uncovers water over the whole board.
        if (!Board::IsSeaCell(cell)) FUZZ_CHECK(view == View::Covered || view == View::WaterShown);
        if (view == View::ShipShown) FUZZ_CHECK(!water);
        if (view == View::WaterShown) FUZZ_CHECK(water && !board.IsActive());
        shipsShown += view == View::ShipShown ? 1 : 0;
        // A cross counts as progress whether or not it is right: a cell the player marked can
        // still hide a ship.
        progress += view == View::ShipShown || view == View::Crossed ? 1 : 0;
    }
    FUZZ_CHECK(board.ShipCellsShown() == shipsShown && board.PlayerProgress() == progress);
    // Shown ship cells alone decide a win, all 4 + 6 + 6 + 4 = 20 of the fleet; crosses play no
    // part, and a won game must no longer be active.
    FUZZ_CHECK(board.IsWon() == (shipsShown == Board::kShipCellCount));
    if (board.IsWon()) FUZZ_CHECK(!board.IsActive());
}

// The computer knows only the truth, and each ship it completed fills slots of its type.
void CheckKnowledge(const Computer& computer, const Board& board) {
    std::array<int, Board::kTypeCount> done{};
    for (int cell = 0; cell < kCells; ++cell) {
        const std::int16_t know = computer.Know(cell);
        const std::int16_t type = board.SolutionOf(cell);
        if (!Board::IsSeaCell(cell)) FUZZ_CHECK(know == Computer::kWater);
        if (know != Computer::kUnknown)
            FUZZ_CHECK(know == (type == Board::kWater ? Computer::kWater : Computer::ShipOf(type)));
        if (computer.Done(cell)) {
            FUZZ_CHECK(type != Board::kWater && know == Computer::ShipOf(type));
            ++done[static_cast<std::size_t>(type)];
        }
    }
    // Slots 0-3 hold the four-cell ship, 4-9 the three-cell ones, 10-15 the two-cell ones and
    // 16-19 the single cells.
    constexpr int kFirstSlot[Board::kTypeCount + 1] = {0, 4, 10, 16, 20};
    // The slots of a type run from kFirstSlot[type] up to, not including, the next entry. One
    // completed three-cell ship has three done cells and must fill exactly three of slots 4 to 9,
    // with the other three empty.
    for (int type = 0; type < Board::kTypeCount; ++type) {
        int filled = 0;
        for (int slot = kFirstSlot[type]; slot < kFirstSlot[type + 1]; ++slot) {
            const std::int16_t entry = computer.SlotsOf()[static_cast<std::size_t>(slot)];
            FUZZ_CHECK(entry == Computer::kEmptySlot || entry == type);
            filled += entry == type ? 1 : 0;
        }
        FUZZ_CHECK(filled == done[static_cast<std::size_t>(type)]);
    }
    int known = 0;
    for (int cell = 0; cell < kCells; ++cell)
        known += Board::IsSeaCell(cell) && computer.Know(cell) != Computer::kUnknown ? 1 : 0;
    FUZZ_CHECK(computer.ComputerProgress() == known);
}

}  // namespace
}  // namespace tesmira

// The seed is taken from the input first and the rest is read as operations. The limit of 200
// operations bounds the work one input can cause.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tesmira;
    FuzzInput input(data, size);
    ClockRandom random(input.Seed());
    Board board(random);
    Computer computer(board);
    // The board and the computer have to start over together: knowledge left from the last fleet
    // would fail CheckKnowledge against the new one. Each type gets one hint, shown to the player
    // and told to the computer, so both sides begin with one known cell per type.
    const auto newGame = [&] {
        const Board::Hints hints = board.NewPuzzle();
        CheckFleet(board);
        FUZZ_CHECK(board.IsActive() && board.ShipCellsShown() == Board::kTypeCount);
        for (int type = 0; type < Board::kTypeCount; ++type) {
            const int hint = hints[static_cast<std::size_t>(type)];
            FUZZ_CHECK(board.SolutionOf(hint) == type && board.ViewOf(hint) == View::ShipShown);
        }
        FUZZ_CHECK(computer.StartGame(hints));
        FUZZ_CHECK(computer.ComputerProgress() == Board::kTypeCount);
    };
    newGame();
    for (int operations = 0; !input.Done() && operations < 200; ++operations) {
        // The snapshots tell whether anything changed; the copy still answers how a cell looked
        // before the operation, which the board itself can no longer tell afterwards.
        const std::string boardBefore = BoardSnapshot(board);
        const std::string computerBefore = ComputerSnapshot(computer);
        const Board copy = board;
        const bool wasActive = board.IsActive();
        // Not confined to the board: Around can give values beyond its two bounds, so the refusal
        // of cells outside the sea is exercised as well.
        const int cell = input.Around(0, kCells - 1);
        // Both start as true and are cleared only where a change is allowed, so a case that leaves
        // early for a refused operation keeps the demand that nothing changed.
        bool boardUnchanged = true;  // whether the operation must have left each side as it was
        bool computerUnchanged = true;
        switch (input.Choice(12)) {
            case 0:
                newGame();
                boardUnchanged = computerUnchanged = false;
                break;
            case 1:
            case 2: {
                const Board::ShotResult shot = board.Shoot(cell);
                const bool open =
                    wasActive && Board::IsSeaCell(cell) && copy.ViewOf(cell) == View::Covered;
                if (!open) {
                    FUZZ_CHECK(shot.outcome == Board::ShotOutcome::Ignored);
                    break;
                }
                const std::int16_t type = copy.SolutionOf(cell);
                FUZZ_CHECK(shot.type == type);
                FUZZ_CHECK(shot.outcome == (type == Board::kWater ? Board::ShotOutcome::Miss
                                                                  : Board::ShotOutcome::Hit));
                // A miss leaves the same cross that a player's own mark does, so ToggleMark can
                // take it off again and open the cell to another shot.
                FUZZ_CHECK(board.ViewOf(cell) ==
                           (type == Board::kWater ? View::Crossed : View::ShipShown));
                boardUnchanged = false;
                break;
            }
            case 3: {
                // A claim on water ends the game, so claims come less often than shots.
                if (input.Byte() % 2 != 0) break;
                const Board::ClaimResult claim = board.Claim(cell);
                // Unlike a shot, a claim is accepted on any sea cell of a running game whatever
                // its view, a crossed or already shown one too.
                if (!wasActive || !Board::IsSeaCell(cell)) {
                    FUZZ_CHECK(claim.outcome == Board::ClaimOutcome::Ignored);
                    break;
                }
                boardUnchanged = false;
                const std::int16_t type = copy.SolutionOf(cell);
                if (type != Board::kWater) {
                    FUZZ_CHECK(claim.outcome == Board::ClaimOutcome::ShipFound &&
                               claim.type == type);
                    FUZZ_CHECK(board.ViewOf(cell) == View::ShipShown);
                    break;
                }
                FUZZ_CHECK(claim.outcome == Board::ClaimOutcome::Missed && !board.IsActive());
                // A claim on water uncovers the remaining water but not the fleet: ship cells keep
                // the view they had, so a ship cell wrongly crossed stays crossed.
                for (int n = 0; n < kCells; ++n) {
                    const View was = copy.ViewOf(n);
                    const bool showsWater = copy.SolutionOf(n) == Board::kWater &&
                                            (was == View::Covered || was == View::Crossed);
                    FUZZ_CHECK(board.ViewOf(n) == (showsWater ? View::WaterShown : was));
                }
                break;
            }
            case 4: {
                board.ToggleMark(cell);
                const View was = copy.ViewOf(cell);
                if (!wasActive || !Board::IsSeaCell(cell) ||
                    (was != View::Covered && was != View::Crossed))
                    break;
                FUZZ_CHECK(board.ViewOf(cell) ==
                           (was == View::Covered ? View::Crossed : View::Covered));
                boardUnchanged = false;
                break;
            }
            case 5:
                if (input.Byte() % 4 != 0) break;
                board.EndGame();
                FUZZ_CHECK(!board.IsActive());
                boardUnchanged = !wasActive;
                break;
            case 6: {
                // Hints the computer is told: near the board's own hints or anywhere.
                Board::Hints hints{};
                for (std::int16_t& hint : hints)
                    hint = static_cast<std::int16_t>(input.Around(0, kCells - 1));
                // Any cell of a ship of the right type will do, not just the one the board gave. A
                // single wrong hint makes StartGame refuse them all and keep what the computer
                // knew.
                bool valid = true;
                for (int type = 0; type < Board::kTypeCount; ++type) {
                    const int hint = hints[static_cast<std::size_t>(type)];
                    valid = valid && Board::IsSeaCell(hint) && board.SolutionOf(hint) == type;
                }
                const bool started = computer.StartGame(hints);
                FUZZ_CHECK(started == valid);
                if (started) FUZZ_CHECK(computer.ComputerProgress() == Board::kTypeCount);
                computerUnchanged = !started;
                break;
            }
            case 7:
            case 8: {
                const Computer::Rule rule = computer.DeduceStep();
                computerUnchanged = rule == Computer::Rule::None;
                break;
            }
            case 9: {
                // A turn stopped after any number of passes, the opening turn or another.
                const int passes = input.Around(0, 8);
                computer.SetFirstTurn(input.Byte() % 2 == 0);
                int steps = 0;
                // The callback agrees `passes` times and then refuses. With passes = 3 it answers
                // yes, yes, yes, no, leaving steps at 4; with -2 the first answer is no and steps
                // is 1. Hence the clamp to zero, plus one, expected below of a stopped turn.
                const Computer::Outcome outcome = computer.Deduce([&] { return steps++ < passes; });
                bool unknown = false;
                for (int n = 0; n < kCells; ++n)
                    unknown = unknown || computer.Know(n) == Computer::kUnknown;
                if (outcome == Computer::Outcome::Continue) FUZZ_CHECK(unknown);
                // Knowing every cell ends the race either way; on the opening turn it means the
                // puzzle was too easy, on a later one that the computer won.
                if (outcome == Computer::Outcome::ComputerWon ||
                    outcome == Computer::Outcome::TooEasy) {
                    FUZZ_CHECK(!unknown);
                    FUZZ_CHECK((outcome == Computer::Outcome::TooEasy) == computer.FirstTurn());
                }
                if (outcome == Computer::Outcome::Stopped)
                    FUZZ_CHECK(steps == (passes > 0 ? passes : 0) + 1);
                computer.SetFirstTurn(false);
                computerUnchanged = false;
                break;
            }
            case 10: {
                const int progress = computer.ComputerProgress();
                const int shot = computer.ComputerShot(random);
                // A shot must settle exactly one unknown cell. Once the whole sea is known there
                // is nothing left to aim at, and the call has to return kNoShot and leave the
                // computer unchanged.
                if (progress == kSea * kSea) {
                    FUZZ_CHECK(shot == Computer::kNoShot);
                } else {
                    FUZZ_CHECK(Board::IsSeaCell(shot) &&
                               computer.ComputerProgress() == progress + 1);
                    computerUnchanged = false;
                }
                break;
            }
            // Reads with any cell number, on the board or off it. Apart from that of Pegadas,
            // their results are thrown away: they only have to return and leave both snapshots
            // equal.
            default: {
                // Pegadas only lists cells; what the computer knows stays as it was.
                const int count = computer.Pegadas(cell);
                if (Board::IsCell(cell)) {
                    FUZZ_CHECK(count >= 1 && computer.ShipCells()[0] == Computer::kNoCell);
                    for (const std::int16_t listed : computer.ShipCells())
                        FUZZ_CHECK(listed == Computer::kNoCell || Board::IsCell(listed));
                } else {
                    FUZZ_CHECK(count == 0);
                }
                (void)board.SolutionOf(cell);
                (void)board.ViewOf(cell);
                (void)board.RowCount(cell);
                (void)board.ColumnCount(cell);
                (void)computer.Know(cell);
                (void)computer.Done(cell);
                (void)computer.OrientationOf(cell);
                (void)Board::IsSeaCell(cell);
                break;
            }
        }
        if (boardUnchanged) FUZZ_CHECK(BoardSnapshot(board) == boardBefore);
        if (computerUnchanged) FUZZ_CHECK(ComputerSnapshot(computer) == computerBefore);
        CheckViews(board);
        CheckKnowledge(computer, board);
    }
    return 0;
}
