/*
 * Checks the board's puzzle generator and rules of play against a 12 by 12 grid whose outer ring
 * of cells is a water frame around the 10 by 10 sea. Random seas are judged by helpers that
 * rebuild the ships from the solution, while scripted draws pin down how many random numbers the
 * generator takes and in what order. The play tests start from the fixed fleet kRowsFleet, so
 * their cells have known contents. Refused actions are checked mostly by comparing ToText before
 * and after. Cell numbers run row by row: sea row r, column c is 13 + 12 * r + c.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "ArdixBoard.h"
#include "ArdixFleets.h"
#include "ScriptedRandom.h"

namespace tesmira {
namespace {

using View = ArdixBoard::View;

// The sea's solution alone as a picture ('.' water, digits types), for comparing fleets.
std::vector<std::string> SolutionPicture(const ArdixBoard& board) {
    // Reads only SolutionOf, so revealed hints leave no trace here. ToText would not do for the
    // comparison, as it draws a shown ship cell as '#' and adds the line counts.
    std::vector<std::string> rows;
    for (int row = 0; row < ArdixBoard::kSeaSide; ++row) {
        std::string line;
        for (int column = 0; column < ArdixBoard::kSeaSide; ++column) {
            const std::int16_t type = board.SolutionOf(ArdixBoard::SeaCell(row, column));
            line += type == ArdixBoard::kWater ? '.' : static_cast<char>('0' + type);
        }
        rows.push_back(line);
    }
    return rows;
}

// The ships of a solution as straight runs: since ships never touch, even at a corner, every
// group of ship cells joined through any of the eight neighbours is one ship.
struct Ship {
    // Types run from 0 to 3 and the length falls as the type rises: type 0 has four cells, type 3
    // has one.
    int type;
    int length;
    // Also false when the group mixes types, which is how two different ships touching each other
    // would show up.
    bool straight;
};

// Flood fill: the first unseen ship cell starts a group, which then grows through its neighbours.
// Cells are visited in ascending order, so ships come out sorted by their lowest cell.
std::vector<Ship> ShipsOf(const ArdixBoard& board) {
    std::vector<Ship> ships;
    std::set<int> seen;
    for (int cell = 0; cell < ArdixBoard::kCellCount; ++cell) {
        if (board.SolutionOf(cell) == ArdixBoard::kWater || seen.count(cell) != 0) continue;
        // The group doubles as the work queue: cells are appended while the loop below walks it.
        // That loop goes by index because push_back may move the storage and would invalidate
        // iterators.
        std::vector<int> group{cell};
        seen.insert(cell);
        bool oneType = true;
        for (std::size_t i = 0; i < group.size(); ++i)
            for (const int offset : {-13, -12, -11, -1, 1, 11, 12, 13}) {
                // The offsets need no check for running past a row's end, since the frame's water
                // lies between the last sea column and the first one of the next row.
                const int next = group[i] + offset;
                if (!ArdixBoard::IsCell(next) || board.SolutionOf(next) == ArdixBoard::kWater ||
                    seen.count(next) != 0)
                    continue;
                oneType = oneType && board.SolutionOf(next) == board.SolutionOf(cell);
                seen.insert(next);
                group.push_back(next);
            }
        // Cells were added in order of discovery; sorting puts the lowest and highest at the ends,
        // so that the span can be taken.
        std::sort(group.begin(), group.end());
        const int span = group.back() - group.front();
        const int n = static_cast<int>(group.size());
        // A ship lying across has a span one less than its length, as cells 13 to 16 give 3 for
        // four cells. One going down steps by 12, as 13, 25, 37, 49 give 36. A single cell has
        // span 0 and fits both forms.
        const bool straight =
            oneType &&
            ((span == n - 1 && group.front() / 12 == group.back() / 12) || span == 12 * (n - 1));
        ships.push_back({board.SolutionOf(cell), n, straight});
    }
    return ships;
}

// Runs many games on one board, so it also shows that NewPuzzle leaves nothing of the previous sea
// behind. ASSERT stops at the first bad sea, and its text is printed with the failure.
TEST(ArdixBoard, EveryGeneratedSeaHoldsTheFleetApartWithAnEmptyLineAndFourHints) {
    ClockRandom random(11);
    ArdixBoard board(random);
    for (int game = 0; game < 2000; ++game) {
        const ArdixBoard::Hints hints = board.NewPuzzle();
        const std::string text = board.ToText();
        ASSERT_TRUE(board.IsActive());

        std::vector<Ship> ships = ShipsOf(board);
        // Two ships that touched would merge into one group, so the count of ten also proves that
        // they lie apart.
        ASSERT_EQ(ships.size(), 10u) << text;
        std::array<int, 4> perType{};
        for (const Ship& ship : ships) {
            ASSERT_TRUE(ship.straight) << text;
            ASSERT_EQ(ship.length, ArdixBoard::LengthOf(ship.type)) << text;
            ++perType[static_cast<std::size_t>(ship.type)];
        }
        // One ship of four cells, two of three, three of two and four of one: 4 + 6 + 6 + 4 = 20
        // ship cells, the total that the row and column sums must each reach.
        ASSERT_EQ(perType, (std::array<int, 4>{1, 2, 3, 4})) << text;

        int rowSum = 0;
        int columnSum = 0;
        bool emptyLine = false;
        // One pass checks row and column of the same number: the published counts are compared
        // with a fresh count of the solution.
        for (int line = 0; line < ArdixBoard::kSeaSide; ++line) {
            int inRow = 0;
            int inColumn = 0;
            for (int i = 0; i < ArdixBoard::kSeaSide; ++i) {
                inRow += board.SolutionOf(ArdixBoard::SeaCell(line, i)) != ArdixBoard::kWater;
                inColumn += board.SolutionOf(ArdixBoard::SeaCell(i, line)) != ArdixBoard::kWater;
            }
            ASSERT_EQ(board.RowCount(line), inRow) << text;
            ASSERT_EQ(board.ColumnCount(line), inColumn) << text;
            rowSum += inRow;
            columnSum += inColumn;
            emptyLine = emptyLine || inRow == 0 || inColumn == 0;
        }
        ASSERT_EQ(rowSum, 20);
        ASSERT_EQ(columnSum, 20);
        ASSERT_TRUE(emptyLine) << text;

        for (int cell = 0; cell < ArdixBoard::kCellCount; ++cell) {
            if (!ArdixBoard::IsSeaCell(cell)) {
                ASSERT_EQ(board.SolutionOf(cell), ArdixBoard::kWater) << "frame cell " << cell;
            }
            // Only the four hints may be uncovered at the start; any other cell, frame included,
            // must be covered.
            const bool hint = std::find(hints.begin(), hints.end(), cell) != hints.end();
            ASSERT_EQ(board.ViewOf(cell), hint ? View::ShipShown : View::Covered) << text;
        }
        // Hints are indexed by ship type, so the entry at position 2 must be a cell of a type 2
        // ship. Since the types differ, the four cells differ as well.
        for (int type = 0; type < ArdixBoard::kTypeCount; ++type)
            ASSERT_EQ(board.SolutionOf(hints[static_cast<std::size_t>(type)]), type) << text;
        ASSERT_EQ(board.ShipCellsShown(), 4);
        // Hints count as progress, so a new puzzle begins at 4 and not at 0.
        ASSERT_EQ(board.PlayerProgress(), 4);
    }
}

// Three puzzles in turn from one seed, the third after a restart: it is only this one when the
// first two used up exactly their own draws.
TEST(ArdixBoard, ASeedGivesTheSamePuzzlesInTurn) {
    // The expected values below hang on this seed and on the exact order of draws. Drawing one
    // number more, or in another order, changes them even when the puzzles stay legal.
    ClockRandom random(58);
    ArdixBoard board(random);
    std::vector<ArdixBoard::Hints> hints;
    std::vector<long long> restarts;
    for (int round = 0; round < 3; ++round) {
        hints.push_back(board.NewPuzzle());
        restarts.push_back(board.Restarts());
    }
    EXPECT_EQ(hints, (std::vector<ArdixBoard::Hints>{
                         {18, 57, 118, 85}, {45, 39, 53, 94}, {56, 113, 128, 109}}));
    EXPECT_EQ(restarts, (std::vector<long long>{0, 0, 1}));
    // The picture is the third puzzle's, with '#' at its hints. Hint 56 is 13 + 12 * 3 + 7, so it
    // stands in row 3, column 7. Each row ends with its count and the last line holds the column
    // counts.
    EXPECT_EQ(board.ToText(),
              ".......... 0\n.111...0.. 4\n.....3.0.. 2\n..3....#.. 2\n....3..0.. 2\n"
              ".......... 0\n..2.1...22 4\n..2.1..... 2\n#...#..2.. 3\n.......#.. 1\n"
              "1141410611\n");
}

// The draws of one NewPuzzle, each case a script the generator must use up exactly.
struct DrawCase {
    const char* name;
    // All draws in one flat list: two for each attempt, start cell and direction, then one for
    // each hint cell tried.
    std::vector<double> values;
    // How many times the sea must be begun again before the fleet is accepted.
    long long restarts;
};

// The draws that lead straight to kRowsFleet and its hints. Attempts passed in go ahead of the
// fleet's own.
std::vector<double> RowsFleetScript(const std::vector<Attempt>& before = {}) {
    std::vector<double> values;
    AddAttempts(values, before);
    AddAttempts(values, kRowsFleetAttempts);
    AddCells(values, kRowsFleetHints);
    return values;
}

// A legal fleet that leaves no row and no column empty, so that it must be thrown away.
const std::vector<Attempt> kFleetWithoutEmptyLine = {
    {13, 2}, {73, 1}, {100, 1}, {121, 1}, {18, 1}, {45, 2}, {67, 1}, {94, 1}, {116, 1}, {40, 1},
};

// Each script ends in the same fleet and the same hints, so the cases differ only in the draws
// spent on the way and in the restarts. In an attempt, direction 1 goes right and 2 goes down.
TEST(ArdixBoard, TheGeneratorDrawsStartThenDirectionAndRetriesAsItSays) {
    std::vector<DrawCase> cases;
    cases.push_back({"every attempt fits", RowsFleetScript(), 0});

    // Off the sea to the right (column 10 is not <= 8 for four cells), too low for four cells
    // down, from the grid's last cells to the right and down (past cell 143), over a blocked frame
    // cell, and over the margin of the placed 4-ship.
    {
        std::vector<double> values;
        // The last attempt, {13, 1}, succeeds and lays the 4-ship on cells 13 to 16. The fleet's
        // own first attempt is therefore left out when the rest is added below.
        AddAttempts(values, {{10, 1}, {95, 2}, {143, 1}, {140, 2}, {143, 2}, {0, 1}, {13, 1}});
        AddAttempts(values, {{26, 1}, {25, 2}});  // the 3-ship tries cells next to the 4-ship
        AddAttempts(values,
                    std::vector<Attempt>(kRowsFleetAttempts.begin() + 1, kRowsFleetAttempts.end()));
        AddCells(values, kRowsFleetHints);
        cases.push_back({"refused starts cost their two draws and are tried again", values, 0});
    }
    {
        // The hint of type 0 first draws water, then a cell of the wrong type.
        std::vector<double> values;
        // Cell 0 is frame water and 38 belongs to a type 1 ship, so both are refused for type 0
        // and 14 is taken. The second 38 is then accepted for type 1: a refused cell is not barred
        // from later hints.
        AddAttempts(values, kRowsFleetAttempts);
        AddCells(values, {0, 38, 14, 38, 62, 91});
        cases.push_back({"a hint is drawn again until it lands on its type", values, 0});
    }
    {
        // 31999 failed attempts and a good one: the 32000th attempt is still made. The next ship
        // counts its attempts from 0 again.
        std::vector<Attempt> failed(31999, {0, 1});
        std::vector<double> values;
        AddAttempts(values, failed);
        AddAttempts(values, {kRowsFleetAttempts[0]});
        AddAttempts(values, failed);
        AddAttempts(values,
                    std::vector<Attempt>(kRowsFleetAttempts.begin() + 1, kRowsFleetAttempts.end()));
        AddCells(values, kRowsFleetHints);
        cases.push_back({"32000 attempts a ship are allowed, counted for each ship", values, 0});
    }
    {
        // 32000 failed attempts: the 32001st is not drawn, the sea starts again.
        std::vector<double> values;
        AddAttempts(values, std::vector<Attempt>(32000, {0, 1}));
        const std::vector<double> rest = RowsFleetScript();
        values.insert(values.end(), rest.begin(), rest.end());
        cases.push_back(
            {"a ship that does not fit in 32000 attempts starts the sea again", values, 1});
    }
    {
        // A second failure after the restart: a fleet that blocks every line; then kRowsFleet.
        std::vector<double> values;
        AddAttempts(values, {{13, 1}});
        AddAttempts(values, std::vector<Attempt>(32000, {13, 1}));  // the 3-ship hits the 4-ship
        // Every ship of this fleet fits, so the second restart comes from the empty-line check
        // alone. The script has no hint draws between this fleet and the next, which fixes that
        // check before the hints.
        AddAttempts(values, kFleetWithoutEmptyLine);
        const std::vector<double> rest = RowsFleetScript();
        values.insert(values.end(), rest.begin(), rest.end());
        cases.push_back({"a sea without an empty line is thrown away too", values, 2});
    }

    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom random(c.values);
        ArdixBoard board(random);
        const ArdixBoard::Hints hints = board.NewPuzzle();
        // Compares the draws used with the script's length, so a generator that stops short fails
        // just like one that asks for too much.
        EXPECT_EQ(random.Used(), c.values.size()) << "no draw more or less";
        EXPECT_EQ(SolutionPicture(board), kRowsFleet) << board.ToText();
        EXPECT_EQ(hints, (ArdixBoard::Hints{14, 38, 62, 91}));
        EXPECT_EQ(board.Restarts(), c.restarts);
        EXPECT_TRUE(board.IsActive());
    }
}

// A refused picture must leave the loaded sea untouched, so the three bad ones are tried on a
// board that already holds a good one.
TEST(ArdixBoard, LoadSolutionRefusesMalformedPictures) {
    ClockRandom random(1);
    ArdixBoard board(random);
    ASSERT_TRUE(board.LoadSolution(kRowsFleet));
    const std::string before = board.ToText();
    std::vector<std::string> shortRow = kRowsFleet;
    // Nine characters where a row needs ten. The other two bad pictures have a digit above the
    // highest type, 3, and nine rows in place of ten.
    shortRow[3] = ".........";
    std::vector<std::string> badMark = kRowsFleet;
    badMark[5][5] = '4';
    for (const auto& rows : {shortRow, badMark, std::vector<std::string>(9, "..........")})
        EXPECT_FALSE(board.LoadSolution(rows));
    EXPECT_EQ(board.ToText(), before);
    EXPECT_EQ(board.RowCount(0), 4);
    EXPECT_EQ(board.ColumnCount(0), 4);
    EXPECT_EQ(board.ColumnCount(9), 0);
}

// Each test gets a fresh board with kRowsFleet loaded. Unlike NewPuzzle, LoadSolution shows no
// hints, so progress and shown ship cells start from 0.
class ArdixPlayTest : public ::testing::Test {
protected:
    ArdixPlayTest() { board.LoadSolution(kRowsFleet); }

    static int Sea(int row, int column) { return ArdixBoard::SeaCell(row, column); }

    // Must stay declared before the board, which is constructed from it: members are initialised
    // in order of declaration.
    ClockRandom random{1};
    ArdixBoard board{random};
};

TEST_F(ArdixPlayTest, ShotsShowTheTruthOfACoveredCellOnly) {
    EXPECT_EQ(board.Shoot(Sea(1, 1)).outcome, ArdixBoard::ShotOutcome::Miss);
    EXPECT_EQ(board.ViewOf(Sea(1, 1)), View::Crossed);
    const ArdixBoard::ShotResult hit = board.Shoot(Sea(2, 5));
    EXPECT_EQ(hit.outcome, ArdixBoard::ShotOutcome::Hit);
    EXPECT_EQ(hit.type, 1);
    EXPECT_EQ(board.ViewOf(Sea(2, 5)), View::ShipShown);

    board.ToggleMark(Sea(0, 0));  // a crossed ship cell is not covered
    const std::string before = board.ToText();
    // The first three cells are already crossed or shown, 0, 11 and 143 are corners of the frame,
    // and -1 and 144 lie just outside the grid.
    for (const int cell : {Sea(1, 1), Sea(2, 5), Sea(0, 0), 0, 11, 143, -1, 144})
        EXPECT_EQ(board.Shoot(cell).outcome, ArdixBoard::ShotOutcome::Ignored) << cell;
    EXPECT_EQ(board.ToText(), before);
    // Progress counts crosses as well as shown ships: the miss, the hit and the mark on a ship
    // make 3, though only the hit counts as a ship cell shown.
    EXPECT_EQ(board.PlayerProgress(), 3);
    EXPECT_EQ(board.ShipCellsShown(), 1);
}

TEST_F(ArdixPlayTest, MarksToggleOnCoveredAndCrossedCellsOnlyAndCountAsProgress) {
    board.ToggleMark(Sea(1, 1));  // water
    board.ToggleMark(Sea(0, 1));  // a ship: a cross is only a note
    EXPECT_EQ(board.ViewOf(Sea(1, 1)), View::Crossed);
    EXPECT_EQ(board.ViewOf(Sea(0, 1)), View::Crossed);
    EXPECT_EQ(board.PlayerProgress(), 2);
    EXPECT_EQ(board.ShipCellsShown(), 0) << "a crossed ship cell is not found";
    board.ToggleMark(Sea(1, 1));
    EXPECT_EQ(board.ViewOf(Sea(1, 1)), View::Covered);
    EXPECT_EQ(board.PlayerProgress(), 1);

    board.Claim(Sea(0, 2));
    // None of these may change: the first is a shown ship, 0 and 12 are frame cells, the last two
    // are off the grid. Progress stays at 2, one for the remaining cross and one for the claimed
    // ship.
    for (const int cell : {Sea(0, 2), 0, 12, -5, 200}) board.ToggleMark(cell);
    EXPECT_EQ(board.ViewOf(Sea(0, 2)), View::ShipShown);
    EXPECT_EQ(board.ViewOf(0), View::Covered) << "the frame is never played";
    EXPECT_EQ(board.PlayerProgress(), 2);
}

TEST_F(ArdixPlayTest, AClaimShowsAShipEvenWhenCrossedAndChangesNothingOnAShownOne) {
    board.ToggleMark(Sea(4, 3));
    const ArdixBoard::ClaimResult found = board.Claim(Sea(4, 3));
    EXPECT_EQ(found.outcome, ArdixBoard::ClaimOutcome::ShipFound);
    EXPECT_EQ(found.type, 2);
    EXPECT_EQ(board.ViewOf(Sea(4, 3)), View::ShipShown);
    const std::string before = board.ToText();
    // Claiming a shown ship again still answers ShipFound, so that outcome does not mean that a
    // new cell was uncovered.
    EXPECT_EQ(board.Claim(Sea(4, 3)).outcome, ArdixBoard::ClaimOutcome::ShipFound);
    EXPECT_EQ(board.ToText(), before);
    EXPECT_TRUE(board.IsActive());
    // The frame is water in the solution, yet claiming it is ignored and does not lose the game.
    // 13 - 12 is cell 1, right above the sea's first cell.
    for (const int cell : {0, 13 - 12, 143, -1, 144})
        EXPECT_EQ(board.Claim(cell).outcome, ArdixBoard::ClaimOutcome::Ignored) << cell;
    EXPECT_EQ(board.ToText(), before);
}

TEST_F(ArdixPlayTest, AClaimOnWaterLosesAndLeavesOnlyTheMissingShipsCovered) {
    // Water crossed by a missed shot still loses; covered and crossed ship cells stay as they are.
    board.Claim(Sea(0, 0));
    // This cell and the one claimed above are ships, set apart from the covered ones so that the
    // loop can skip them and their views can be checked at the end.
    board.ToggleMark(Sea(2, 0));
    board.Shoot(Sea(9, 9));
    EXPECT_EQ(board.Claim(Sea(9, 9)).outcome, ArdixBoard::ClaimOutcome::Missed);
    EXPECT_FALSE(board.IsActive());
    // Every cell of the grid, the frame's water included.
    for (int cell = 0; cell < ArdixBoard::kCellCount; ++cell) {
        const bool ship = board.SolutionOf(cell) != ArdixBoard::kWater;
        const View view = board.ViewOf(cell);
        if (!ship) {
            EXPECT_EQ(view, View::WaterShown) << "cell " << cell << "\n" << board.ToText();
        }
        if (ship && cell != Sea(0, 0) && cell != Sea(2, 0)) {
            EXPECT_EQ(view, View::Covered) << board.ToText();
        }
    }
    EXPECT_EQ(board.ViewOf(Sea(0, 0)), View::ShipShown);
    EXPECT_EQ(board.ViewOf(Sea(2, 0)), View::Crossed);
    EXPECT_FALSE(board.IsWon());
}

TEST_F(ArdixPlayTest, TheTwentiethShipCellWinsByShotOrByClaimAndEndsTheGame) {
    // The second pass reloads the fleet on a board whose game is already won, so it also relies on
    // LoadSolution starting play afresh.
    for (const bool byShot : {true, false}) {
        SCOPED_TRACE(byShot ? "by shot" : "by claim");
        board.LoadSolution(kRowsFleet);
        // Cell 91, a ship of a single cell. Leaving it out makes the loop below stop at 19 of the
        // 20 ship cells.
        const int last = Sea(6, 6);
        for (int cell = 0; cell < ArdixBoard::kCellCount; ++cell)
            if (cell != last && board.SolutionOf(cell) != ArdixBoard::kWater) board.Claim(cell);
        EXPECT_EQ(board.ShipCellsShown(), 19);
        EXPECT_FALSE(board.IsWon());
        EXPECT_TRUE(board.IsActive());
        if (byShot)
            EXPECT_EQ(board.Shoot(last).outcome, ArdixBoard::ShotOutcome::Hit);
        else
            EXPECT_EQ(board.Claim(last).outcome, ArdixBoard::ClaimOutcome::ShipFound);
        EXPECT_TRUE(board.IsWon());
        EXPECT_FALSE(board.IsActive());

        const std::string over = board.ToText();
        EXPECT_EQ(board.Shoot(Sea(9, 9)).outcome, ArdixBoard::ShotOutcome::Ignored);
        // Still covered water: in a running game this claim would lose, so Ignored shows that a
        // won game can no longer be lost.
        EXPECT_EQ(board.Claim(Sea(9, 9)).outcome, ArdixBoard::ClaimOutcome::Ignored);
        board.ToggleMark(Sea(9, 9));
        EXPECT_EQ(board.ToText(), over);
    }
}

TEST_F(ArdixPlayTest, EndGameStopsThePlayerAndKeepsTheViews) {
    board.ToggleMark(Sea(1, 1));
    // Ends the game with ships still covered, unlike a win or a wrong claim. Afterwards claims and
    // marks do nothing, but the progress already made can still be read.
    board.EndGame();
    const std::string over = board.ToText();
    EXPECT_EQ(board.Claim(Sea(1, 2)).outcome, ArdixBoard::ClaimOutcome::Ignored);
    board.ToggleMark(Sea(1, 1));
    EXPECT_EQ(board.ToText(), over);
    EXPECT_EQ(board.PlayerProgress(), 1);
}

TEST(ArdixBoard, QueriesOutsideTheirRangesAnswerNeutrally) {
    ClockRandom random(1);
    ArdixBoard board(random);
    board.LoadSolution(kRowsFleet);
    // Lines run from 0 to 9 and cells from 0 to 143, so 10 and 144 are the first values past each
    // range. The answers match an empty line and an untouched water cell.
    for (const int line : {-1, 10, 1000}) {
        EXPECT_EQ(board.RowCount(line), 0);
        EXPECT_EQ(board.ColumnCount(line), 0);
    }
    for (const int cell : {-1, 144, 30000}) {
        EXPECT_EQ(board.SolutionOf(cell), ArdixBoard::kWater);
        EXPECT_EQ(board.ViewOf(cell), View::Covered);
    }
}

}  // namespace
}  // namespace tesmira
