/*
 * Checks the computer player's deduction rules, its choice of shot and whole games. A drawn
 * picture holds solution and knowledge together; SolutionOf and KnowledgeOf split it, Load hands
 * the solution to the board and then the knowledge to the computer, and ExpectSteps runs a fixed
 * list of passes and compares the text left behind. A pass applies one rule, so a position must
 * offer work to the tested rule and none to the rules tried earlier; Sea10 arranges that with
 * unknown cells around a small region. The last test plays generated puzzles to their end and
 * compares what the computer knows with the solution.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ArdixBoard.h"
#include "ArdixComputer.h"
#include "ArdixFleets.h"
#include "ScriptedRandom.h"

namespace tesmira {
namespace {

using Rule = ArdixComputer::Rule;
using Outcome = ArdixComputer::Outcome;
using Orientation = ArdixComputer::Orientation;

// Cells are numbered through a grid of 12 by 12 that puts a frame one cell wide around the sea, so
// Sea(0, 0) is 13 and Sea(9, 9) is 130. Plain numbers in the expectations, such as 131 to 133, are
// frame cells that have no sea row and column.
int Sea(int row, int column) { return ArdixBoard::SeaCell(row, column); }

// Positions are drawn in one picture of solution and knowledge together: '.' known water, '~'
// unknown water, '0' to '3' a known ship of that type, 'a' to 'd' an unknown one of type 0 to 3.
std::vector<std::string> SolutionOf(const std::vector<std::string>& picture) {
    std::vector<std::string> rows = picture;
    // Only the marks for unknown cells change: '~' becomes '.', and a letter becomes the digit as
    // far from '0' as the letter is from 'a', so 'c' gives '2'. The known marks already show the
    // truth and pass through.
    for (std::string& row : rows)
        for (char& c : row)
            c = c == '~' ? '.' : c >= 'a' && c <= 'd' ? static_cast<char>('0' + c - 'a') : c;
    return rows;
}

std::vector<std::string> KnowledgeOf(const std::vector<std::string>& picture) {
    std::vector<std::string> rows = picture;
    // Unknown ships and unknown water both give '?', so the computer gets no hint of which is
    // which. Every other character passes through and counts as known from the start.
    for (std::string& row : rows)
        for (char& c : row) c = c == '~' || (c >= 'a' && c <= 'd') ? '?' : c;
    return rows;
}

std::string Text(const std::vector<std::string>& rows) {
    std::string text;
    // The last row ends in a newline too, because the result is compared as a whole with the
    // computer's ToText().
    for (const std::string& row : rows) text += row + '\n';
    return text;
}

// A whole sea around a 7 by 7 region that shows one rule at work, placed in the top left corner or
// in the bottom left one. Every line through the region also gets one unknown ship cell and two
// unknown water cells outside it, and the corner of the sea left over gets the same, so that no
// line count is met or forced and the line rules keep quiet while the region's own cells decide.
std::vector<std::string> Sea10(const std::vector<std::string>& region, bool atBottom = false) {
    std::vector<std::string> rows(10, std::string(10, '.'));
    // At the bottom the region takes sea rows 3 to 9, so its middle row 3 becomes sea row 6. That
    // matters for a rule whose reach depends on the row in the sea and not just on the shape
    // around the ship.
    const int top = atBottom ? 3 : 0;
    const int noiseTop = atBottom ? 0 : 7;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            rows[static_cast<std::size_t>(top + r)][static_cast<std::size_t>(c)] =
                region[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
    // The noise ships are all singles, 17 of them, and some touch at the corners, so a sea built
    // here is no legal fleet. The board has to accept such a solution for these tests to work.
    auto noise = [&](int row, int column, bool ship) {
        rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = ship ? 'd' : '~';
    };
    for (int i = 0; i < 7; ++i)
        for (int k = 0; k < 3; ++k) {
            // Line i has its ship at place i % 3, so region row 4 goes on as ~d~ in columns 7 to
            // 9. The line thereby lacks one more ship, which keeps it from being full, and has
            // three more unknown cells, which leaves two to spare and keeps it from being forced.
            noise(top + i, 7 + k, k == i % 3);
            noise(noiseTop + k, i, k == i % 3);
        }
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 3; ++k) noise(noiseTop + k, 7 + j, j == k);
    return rows;
}

class ArdixComputerTest : public ::testing::Test {
protected:
    // The solution goes in first because the knowledge is read against it: the ship counts of the
    // lines, and the type that a forced line or a hit reveals, come from the board.
    void Load(const std::vector<std::string>& picture) {
        ASSERT_TRUE(board.LoadSolution(SolutionOf(picture)));
        ASSERT_TRUE(computer.Arrange(KnowledgeOf(picture)));
    }
    // One pass of the rules on this position; checks which rule applied and what it knew after.
    void ExpectSteps(const std::vector<std::string>& before, const std::vector<Rule>& rules,
                     const std::vector<std::string>& after) {
        Load(before);
        // Each listed rule stands for exactly one pass, so the list fixes the number of passes as
        // well as their order. The comparison of the whole text afterwards also catches a pass
        // that named the right rule but learnt too much.
        for (const Rule rule : rules) EXPECT_EQ(computer.DeduceStep(), rule) << computer.ToText();
        EXPECT_EQ(computer.ToText(), Text(KnowledgeOf(after)));
    }

    // Members are built in the order they are declared, and the board takes the random source and
    // the computer takes the board, so these three must keep this order.
    ClockRandom random{1};
    ArdixBoard board{random};
    ArdixComputer computer{board};
};

TEST_F(ArdixComputerTest, LineRulesFillOneLineAPassInColumnThenRowOrder) {
    // A, B: a line whose ships are all known is water elsewhere; the first such column goes first,
    // then rows, one line an application.
    std::vector<std::string> full = kRowsFleet;
    // Columns 8 and 9 and row 7 hold no ship, so all three are full with a count of 0. If the row
    // went first it would fill both cells at once; that (7, 9) stays unknown shows that column 8
    // went first and that the pass ended there.
    full[7][8] = '~';
    full[7][9] = '~';
    std::vector<std::string> afterA = full;
    afterA[7][8] = '.';
    ExpectSteps(full, {Rule::A}, afterA);

    std::vector<std::string> rowOnly = kRowsFleet;
    // Column 0 now misses one ship and has three unknown cells, so neither column rule fits. Row 0
    // is forced, with one ship missing and one unknown cell, yet row 7 is filled first, so B is
    // tried before E. Row 9 is just as full as row 7 and waits for a later pass.
    rowOnly[0][0] = 'a';  // column 0 and row 0 are one ship short
    rowOnly[7][0] = '~';
    rowOnly[9][0] = '~';
    std::vector<std::string> afterB = rowOnly;
    afterB[7][0] = '.';
    ExpectSteps(rowOnly, {Rule::B}, afterB);
}

TEST_F(ArdixComputerTest, ForcedLinesLearnTheTypesFromTheSolution) {
    // D: column 0 lacks two ship cells of different ships and has two unknown cells.
    std::vector<std::string> column = kRowsFleet;
    // Column 0 counts 4 ships, of which rows 4 and 6 are known, so the two unknown cells must be
    // the two missing ones. One pass learns both, each with its own type. Rows 0 and 2 are forced
    // as well, and D answering shows that columns come before rows here too.
    column[0][0] = 'a';
    column[2][0] = 'b';
    ExpectSteps(column, {Rule::D}, kRowsFleet);

    // E: row 1 is forced, no column is: each column of it has an unknown water cell below, and
    // the rows of those have an unknown ship cell of their own.
    const std::vector<std::string> row = {
        "..........",  //
        ".d.c......",  //
        "..........",  //
        "..........",  //
        ".~...d.~..",  //
        "..........",  //
        "..........",  //
        "...~.~.d..",  //
        "..........",  //
        "..........",  //
    };
    // Row 1 counts 2 and has 2 unknown cells. Columns 1, 3, 5 and 7 each count 1 with 2 unknown
    // cells, and rows 4 and 7 count 1 with 3, so no other line is forced and the pass can only
    // come from row 1.
    std::vector<std::string> afterE = row;
    afterE[1] = ".3.2......";
    ExpectSteps(row, {Rule::E}, afterE);

    // A line with as many unknown cells as missing ships but nothing unknown is left alone.
    ExpectSteps(kRowsFleet, {Rule::F1}, kRowsFleet);
}

TEST_F(ArdixComputerTest, CornersTurnToWaterOneShipCellAPass) {
    const std::vector<std::string> corners = {
        "..........",  //
        ".3.3......",  //
        "..~.~.d...",  //
        "..........",  //
        "..........",  //
        "..........",  //
        "..d...~...",  //
        "..........",  //
        "....d.~...",  //
        "..........",  //
    };
    std::vector<std::string> first = corners;
    first[2][2] = '.';
    ExpectSteps(corners, {Rule::C}, first);
    // Once (2, 2) is water, column 2 counts 1 ship and has one unknown cell left, so D could
    // apply. That the second pass is C again shows that corners are tried before forced lines. The
    // cell (2, 2) is a corner of both singles; the first pass used it up, and the second ship cell
    // still has (2, 4) to give.
    std::vector<std::string> second = first;
    second[2][4] = '.';
    ExpectSteps(corners, {Rule::C, Rule::C}, second);
}

TEST_F(ArdixComputerTest, AShipWhoseCellsAreAllKnownIsCompletedWithItsMargin) {
    // F1: two singles and a 2-ship, completed in cell order, each in its own pass.
    const std::vector<std::string> before = Sea10({
        "..~....",  //
        ".~3~...",  //
        "..~....",  //
        ".......",  //
        "~22~.~.",  //
        "....~3~",  //
        ".....~.",  //
    });
    // The diagonal neighbours of the ships are drawn as known water, which leaves the corner rule
    // nothing to do. The unknown cells are the ones straight beside the ships, and those are what
    // completing a ship turns into water.
    Load(before);
    EXPECT_EQ(computer.DeduceStep(), Rule::F1);
    EXPECT_TRUE(computer.Done(Sea(1, 2)));
    EXPECT_EQ(computer.Know(Sea(0, 2)), ArdixComputer::kWater);
    EXPECT_EQ(computer.Know(Sea(1, 1)), ArdixComputer::kWater);
    EXPECT_EQ(computer.Know(Sea(4, 0)), ArdixComputer::kUnknown) << "one ship a pass";
    EXPECT_EQ(computer.DeduceStep(), Rule::F1);
    EXPECT_EQ(computer.DeduceStep(), Rule::F1);
    EXPECT_EQ(computer.ToText(), Text(KnowledgeOf(Sea10({
                                     ".......",  //
                                     "..3....",  //
                                     ".......",  //
                                     ".......",  //
                                     ".22....",  //
                                     ".....3.",  //
                                     ".......",  //
                                 }))));
    ArdixComputer::Slots slots{};
    // A slot holds the type number of its ship, and 0 is the type of the 4-ship, so an array of
    // zeros would read as slots full of that ship. Empty slots need their own mark.
    slots.fill(ArdixComputer::kEmptySlot);
    // The slots are grouped by type: 0 to 3 for the 4-ship, 4 to 9 for the 3-ships, 10 to 15 for
    // the 2-ships and 16 to 19 for the singles. The first completed ship of a type takes the first
    // places of its group.
    slots[10] = slots[11] = 2;
    slots[16] = slots[17] = 3;
    EXPECT_EQ(computer.SlotsOf(), slots);
    EXPECT_EQ(computer.DeduceStep(), Rule::None) << "the noise is beyond every rule";
}

TEST_F(ArdixComputerTest, SlotsFillInTheirGroupsAsShipsAreCompleted) {
    // Every cell known: each pass completes the next ship in cell order, the hook runs before each
    // pass and once more before the pass that finds nothing.
    Load(kRowsFleet);
    std::vector<ArdixComputer::Slots> seen;
    const Outcome outcome = computer.Deduce([&] {
        seen.push_back(computer.SlotsOf());
        return true;
    });
    EXPECT_EQ(outcome, Outcome::ComputerWon);
    // Ten ships take ten passes and the eleventh finds nothing, so the hook runs 11 times. Entry k
    // of the list shows the slots after k ships, which makes entry 0 the empty panel.
    ASSERT_EQ(seen.size(), 11u);
    const char* expected[] = {
        "....................", "0000................", "0000111.............",
        "0000111111..........", "000011111122........", "00001111112222......",
        "0000111111222222....", "00001111112222223...", "000011111122222233..",
        "0000111111222222333.", "00001111112222223333",
    };
    for (std::size_t pass = 0; pass < seen.size(); ++pass) {
        std::string text;
        for (const std::int16_t slot : seen[pass])
            text += slot == ArdixComputer::kEmptySlot ? '.' : static_cast<char>('0' + slot);
        EXPECT_EQ(text, expected[pass]) << "before pass " << pass;
    }
    for (const int cell : {Sea(0, 0), Sea(2, 6), Sea(6, 6)}) EXPECT_TRUE(computer.Done(cell));
}

TEST_F(ArdixComputerTest, TheSolvedSeaIsTooEasyOnlyInTheComputersOpeningTurn) {
    for (const bool firstTurn : {true, false}) {
        Load(kRowsFleet);
        // The position is the same both times and only this flag differs. It is set after Load so
        // that the flag under test is the one in force when the deduction runs.
        computer.SetFirstTurn(firstTurn);
        EXPECT_EQ(computer.Deduce(), firstTurn ? Outcome::TooEasy : Outcome::ComputerWon);
    }
    // A first turn by itself is not enough for the early ending. Here the region is known water
    // and just the noise is unknown, so the passes run dry with the sea unsolved.
    Load(Sea10({".......", ".......", ".......", ".......", ".......", ".......", "......."}));
    computer.SetFirstTurn(true);
    EXPECT_EQ(computer.Deduce(), Outcome::Continue) << "the noise stays unknown";
}

TEST_F(ArdixComputerTest, TheHookCanStopTheTurnBeforeAnyPass) {
    Load(kRowsFleet);
    int calls = 0;
    // The hook answers true twice and false on its third call, so two passes run: the first
    // completes the 4-ship, the second the 3-ship at (2, 0). The 3-ship at (2, 4) would have been
    // the third and would have filled slots 7 to 9.
    EXPECT_EQ(computer.Deduce([&] { return ++calls < 3; }), Outcome::Stopped);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(computer.Done(Sea(2, 0))) << "two passes ran";
    EXPECT_FALSE(computer.Done(Sea(2, 4)));
    EXPECT_EQ(computer.SlotsOf()[7], ArdixComputer::kEmptySlot);

    EXPECT_EQ(computer.Deduce([] { return false; }), Outcome::Stopped);
    EXPECT_FALSE(computer.Done(Sea(2, 4))) << "not even one pass";
}

// Deciding a direction: each case a 3-ship cell and the test that decides it.
struct OrientationCase {
    const char* name;
    std::vector<std::string> region;
    int cell;
    Orientation orientation;
    std::vector<std::string> after;  // the region after the pass that decided
};

// In the first case column 3 holds the drawn ship cell and one noise ship, 2 in all, and a 3-ship
// standing in it would need 3, so it must lie across. In the third case the single below raises
// that count to 3, so the count no longer decides and a later test has to. Each region is drawn so
// that the tests before the one it names stay undecided.
TEST_F(ArdixComputerTest, FindOrientationDecidesByTheFirstTestThatRulesOneWayOut) {
    // Every line of the region holds one ship cell more than drawn, from the noise outside it.
    const OrientationCase cases[] = {
        {"its column holds fewer ship cells than the ship: across",
         {".......", ".......", "...~...", ".~b1b~.", "...~...", ".......", "......."},
         Sea(3, 3),
         Orientation::Horizontal,
         {".......", ".......", ".......", ".~b1b~.", ".......", ".......", "......."}},
        {"its row holds fewer ship cells than the ship: down, even with water beside it already",
         {".......", "...~...", "...b...", ".~.1.~.", "...b...", "...~...", "......."},
         Sea(3, 3),
         Orientation::Vertical,
         {".......", "...~...", "...b...", ".~.1.~.", "...b...", "...~...", "......."}},
        {"a ship of another type takes a column cell it would need: across",
         {".......", ".......", "...~...", ".~b1b~.", "...~...", "...3...", "......."},
         Sea(3, 3),
         Orientation::Horizontal,
         {".......", ".......", ".......", ".~b1b~.", ".......", "...3...", "......."}},
        {"a ship of its type too far down the column: across",
         {".......", "...~...", ".~b1b~.", "...~...", ".......", "...1...", "......."},
         Sea(2, 3),
         Orientation::Horizontal,
         {".......", ".......", ".~b1b~.", ".......", ".......", "...1...", "......."}},
        {"a ship of another type in the row: down",
         {".......", "...~...", "...b...", "..~1~2.", "...b...", "...~...", "......."},
         Sea(3, 3),
         Orientation::Vertical,
         {".......", "...~...", "...b...", "...1.2.", "...b...", "...~...", "......."}},
        {"too little room across: down",
         {".......", "...~...", "...b...", "d..1~.d", "...b...", "...~...", "......."},
         Sea(3, 3),
         Orientation::Vertical,
         {".......", "...~...", "...b...", "d..1..d", "...b...", "...~...", "......."}},
        {"too little room down: across",
         {"...d...", ".......", ".......", "..b1b..", "...~...", ".......", "...d..."},
         Sea(3, 3),
         Orientation::Horizontal,
         {"...d...", ".......", ".......", "..b1b..", ".......", ".......", "...d..."}},
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Deciding a direction also turns the unknown cells on both flanks of the ship cell into
        // water, which is the difference between region and after. Unknown cells further along the
        // ship's own line stay unknown.
        ExpectSteps(Sea10(c.region), {Rule::F2}, Sea10(c.after));
        EXPECT_EQ(computer.OrientationOf(c.cell), c.orientation);
    }

    // Room both ways and counts to spare: it stays undecided and nothing applies.
    Load(Sea10({"...d...", "...~...", "...~...", ".~b1b~.", "...~...", "...~...", "...d..."}));
    // Row 3 and column 3 both count 4 ships, enough for a 3-ship, and offer 5 and 7 cells of room.
    // No way can be ruled out, and a guess here would put something untrue into the knowledge.
    EXPECT_EQ(computer.DeduceStep(), Rule::None) << computer.ToText();
    EXPECT_EQ(computer.OrientationOf(Sea(3, 3)), Orientation::Undecided);
}

// Room is counted up to the nearest known water. In the first case the ship has columns 2 to 4,
// exactly its 3 cells, so all are learnt. In the second it has columns 1 to 5, which is too many,
// but with water at column 0 the ship has to start at column 1 and ends at 3. Column 4 then
// becomes water as its margin, and column 5 stays unknown.
TEST_F(ArdixComputerTest, AnOrientedShipIsCompletedWhenItsRoomOrOneEndIsKnown) {
    struct Case {
        const char* name;
        std::vector<std::string> region;
        Rule completion;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"room for exactly the ship across (F4)",
         {".......", ".......", "...~...", "..b1b..", "...~...", ".......", "......."},
         Rule::F4,
         {".......", ".......", ".......", "..111..", ".......", ".......", "......."}},
        {"water to its left: the ship runs right (F5)",
         {".......", ".......", ".~.....", ".1bb~~.", ".~.....", ".......", "......."},
         Rule::F5,
         {".......", ".......", ".......", ".111.~.", ".......", ".......", "......."}},
        {"water to its right: the ship runs left (F5)",
         {".......", ".......", ".....~.", ".~~bb1.", ".....~.", ".......", "......."},
         Rule::F5,
         {".......", ".......", ".......", ".~.111.", ".......", ".......", "......."}},
        {"water above: the ship runs down (F5)",
         {".......", "..~1~..", "...b...", "...b...", "...~...", "...~...", "......."},
         Rule::F5,
         {".......", "...1...", "...1...", "...1...", ".......", "...~...", "......."}},
        {"water below: the ship runs up (F5)",
         {".......", "...~...", "...~...", "...b...", "...b...", "..~1~..", "......."},
         Rule::F5,
         {".......", "...~...", ".......", "...1...", "...1...", "...1...", "......."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The direction comes first in its own pass, since both completions follow from the room
        // along a single line and mean nothing while the ship could still lie either way.
        ExpectSteps(Sea10(c.region), {Rule::F2, c.completion}, Sea10(c.after));
        ArdixComputer::Slots slots{};
        slots.fill(ArdixComputer::kEmptySlot);
        slots[4] = slots[5] = slots[6] = 1;
        EXPECT_EQ(computer.SlotsOf(), slots) << "the first 3-ship";
    }
}

// In the first case the ship cell is in column 3 with one free cell to its left, so the 3-ship
// covers columns 2 to 4 or 3 to 5. Column 4 is in both and is learnt; columns 2 and 5 are in one
// each and stay unknown. A 4-ship in the same place covers 2 to 5 or 3 to 6, which gives columns 4
// and 5.
TEST_F(ArdixComputerTest, GapPatternsReachOutFromTheShortSide) {
    // After its direction is decided, a 3-ship or 4-ship cell with little room on one side before
    // water must reach into the other side.
    struct Case {
        const char* name;
        std::vector<std::string> region;
        bool atBottom;
        std::vector<Rule> rules;
        std::vector<std::string> after;
    };
    const std::vector<Rule> pattern = {Rule::F2, Rule::F6};
    const Case cases[] = {
        {"H1, 3-ship",
         {".......", ".......", "...~...", "..~1bb.", "...~...", ".......", "......."},
         false,
         pattern,
         {".......", ".......", ".......", "..~11b.", ".......", ".......", "......."}},
        {"H1, 4-ship",
         {".......", ".......", "...~...", "..~0aaa", "...~...", ".......", "......."},
         false,
         pattern,
         {".......", ".......", ".......", "..~000a", ".......", ".......", "......."}},
        {"H2, 4-ship",
         {".......", ".......", "...~...", ".~a0aa.", "...~...", ".......", "......."},
         false,
         pattern,
         {".......", ".......", ".......", ".~a00a.", ".......", ".......", "......."}},
        {"H3, 3-ship",
         {".......", ".......", "...~...", ".bb1~..", "...~...", ".......", "......."},
         false,
         pattern,
         {".......", ".......", ".......", ".b11~..", ".......", ".......", "......."}},
        {"H3, 4-ship",
         {".......", ".......", "....~..", ".aaa0~.", "....~..", ".......", "......."},
         false,
         pattern,
         {".......", ".......", ".......", ".a000~.", ".......", ".......", "......."}},
        {"H4, 4-ship",
         {".......", ".......", "...~...", "~~a0aa.", "...~...", ".......", "......."},
         false,
         pattern,
         {".......", ".......", ".......", "~~00aa.", ".......", ".......", "......."}},
        {"V1, 3-ship",
         {".......", ".......", "...~...", "..~1~..", "...b...", "...b...", "......."},
         false,
         pattern,
         {".......", ".......", "...~...", "...1...", "...1...", "...b...", "......."}},
        {"V1, 4-ship",
         {".......", ".......", "...~...", "..~0~..", "...a...", "...a...", "...a..."},
         false,
         pattern,
         {".......", ".......", "...~...", "...0...", "...0...", "...0...", "...a..."}},
        {"V2, 4-ship",
         {".......", "...~...", "...a...", "..~0~..", "...a...", "...a...", "......."},
         false,
         pattern,
         {".......", "...~...", "...a...", "...0...", "...0...", "...a...", "......."}},
        {"V3, 3-ship",
         {".......", "...b...", "...b...", "..~1~..", "...~...", ".......", "......."},
         false,
         pattern,
         {".......", "...b...", "...1...", "...1...", "...~...", ".......", "......."}},
        {"V3, 4-ship",
         {".......", "...a...", "...a...", "...a...", "..~0~..", "...~...", "......."},
         false,
         pattern,
         {".......", "...a...", "...0...", "...0...", "...0...", "...~...", "......."}},
        {"V4, 4-ship in sea row 6",
         {"...~...", "...~...", "...a...", "..~0~..", "...a...", "...a...", "......."},
         true,
         pattern,
         {"...~...", "...~...", "...0...", "...0...", "...a...", "...a...", "......."}},
        {"the same shape in sea row 7 is past the last pattern's bound: nothing more applies",
         {".......", "...~...", "...~...", "...a...", "..~0~..", "...a...", "...a..."},
         true,
         {Rule::F2, Rule::None},
         {".......", "...~...", "...~...", "...a...", "...0...", "...a...", "...a..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The region's position is part of the case. For V4 the ship cell in region row 3 is in
        // sea row 6; the ship covers sea rows 3 to 6, 4 to 7 or 5 to 8, so row 5 joins it in all
        // three. The following case has that shape one row lower and expects no pattern to fit.
        ExpectSteps(Sea10(c.region, c.atBottom), c.rules, Sea10(c.after, c.atBottom));
    }
}

TEST_F(ArdixComputerTest, PegadasCountsTheKnownCellsInLineWithACell) {
    Load(kRowsFleet);
    struct Case {
        int cell;
        int count;
        ArdixComputer::ShipList cells;
    };
    constexpr std::int16_t no = ArdixComputer::kNoCell;
    const auto at = [](int row, int column) { return static_cast<std::int16_t>(Sea(row, column)); };
    const Case cases[] = {
        {Sea(0, 1), 4, {no, at(0, 2), at(0, 3), at(0, 0)}},  // right first, then left
        {Sea(2, 6), 3, {no, at(2, 5), at(2, 4), no}},
        {Sea(6, 4), 1, {no, no, no, no}},
        // Water runs on through the frame and across row ends, up to the grid's edge or a ship:
        // 13 cells right, 38 left, 10 up and 1 down. The list keeps the first three.
        {Sea(9, 9), 63, {no, 131, 132, 133}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // The count includes the cell itself: a 4-ship cell gives 4 and lists its three others,
        // and a single gives 1 with an empty list. The first entry of the list is kNoCell in all
        // these cases, so the found cells begin at index 1.
        EXPECT_EQ(computer.Pegadas(c.cell), c.count);
        EXPECT_EQ(computer.ShipCells(), c.cells);
    }
    const ArdixComputer::ShipList before = computer.ShipCells();
    // These are the numbers just outside the grid of 144 cells. The count is 0 and the list of the
    // previous call stays, so a caller has to look at the count before it reads the list.
    for (const int cell : {-1, 144}) {
        EXPECT_EQ(computer.Pegadas(cell), 0);
        EXPECT_EQ(computer.ShipCells(), before);
    }
}

// A random source that always answers the same value, as a broken one might.
class StuckRandom : public RandomSource {
public:
    // A draw of 0.0 picks the first of any number of choices, so in a line of ten it names the
    // first cell again and again.
    double Next() override { return 0.0; }
};

// Slack is the number of unknown cells less the ships still missing. In the first case row 7 has 1
// unknown cell and misses nothing, slack 1, while column 2 has 3. In the last case row 0 has one
// unknown cell and one missing ship, slack 0, and is passed over; column 0 has 2 and 1, slack 1,
// and beats row 1 by the tie rule.
TEST_F(ArdixComputerTest, TheShotGoesIntoTheLineWithTheLeastSlackColumnsOnATie) {
    struct Case {
        const char* name;
        std::vector<std::string> unknown;  // kRowsFleet with these cells unknown ('~', 'a'..'d')
        std::vector<double> draws;
        int shot;
        std::int16_t learnt;
    };
    constexpr auto ten = [](int k) { return ScriptedRandom::Choosing(k, 10); };
    const Case cases[] = {
        {"row 7 has slack 1, column 2 slack 3: the row, drawn until an unknown cell",
         {"7:..~.......", "8:..~.......", "9:..~......."},
         {ten(0), ten(5), ten(2)},
         Sea(7, 2),
         ArdixComputer::kWater},
        {"row 7 and column 2 both slack 1: the column",
         {"7:..~......."},
         {ten(7)},
         Sea(7, 2),
         ArdixComputer::kWater},
        {"columns 2 and 5 tie: the earlier one",
         {"7:.....~....", "8:..~......."},
         {ten(8)},
         Sea(8, 2),
         ArdixComputer::kWater},
        {"a line whose unknown cells are all ships has no slack; a hit learns the type",
         {"0:a.........", "1:~........."},
         {ten(0)},
         Sea(0, 0),
         ArdixComputer::ShipOf(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> picture = kRowsFleet;
        for (const std::string& line : c.unknown) {
            const std::string cells = line.substr(2);
            // The digit before the colon is the sea row and the cells start two characters in. A
            // dot means that the fleet's own cell stays, so it does not turn a ship into water.
            std::string& row = picture[static_cast<std::size_t>(line[0] - '0')];
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (cells[i] != '.') row[i] = cells[i];
        }
        Load(picture);
        ScriptedRandom draws(c.draws);
        EXPECT_EQ(computer.ComputerShot(draws), c.shot);
        // The number of draws is part of the result. In the first case places 0 and 5 of the row
        // are known and are drawn again, so three draws are used; one more or less would shift the
        // random stream for everything after it.
        EXPECT_EQ(draws.Used(), c.draws.size());
        EXPECT_EQ(computer.Know(c.shot), c.learnt);
    }
}

TEST_F(ArdixComputerTest, AShotWithoutSlackOrWithAStuckSourceStillEnds) {
    // Knowledge that contradicts the counts (ship cells known as water in both lines of the one
    // unknown cell) leaves no line with slack: the first unknown cell is shot.
    std::vector<std::string> wrong = KnowledgeOf(kRowsFleet);
    // Row 0 counts 4 and knows 3 ships, so it misses 1 and has 1 unknown cell. Column 5 counts 1,
    // knows none and also has 1 unknown cell. Both have slack 0, so no line is chosen and nothing
    // is drawn. One picture cannot hold such a contradiction, so solution and knowledge are loaded
    // apart.
    wrong[0][0] = '.';
    wrong[2][5] = '.';
    wrong[0][5] = '?';
    ASSERT_TRUE(board.LoadSolution(kRowsFleet));
    ASSERT_TRUE(computer.Arrange(wrong));
    ScriptedRandom none({});
    EXPECT_EQ(computer.ComputerShot(none), Sea(0, 5));
    EXPECT_EQ(none.Used(), 0u);

    // A source that keeps drawing the same known cell gives up and takes the line's first unknown.
    std::vector<std::string> picture = kRowsFleet;
    // Row 7 and column 4 both have slack 1, so the column is taken. The stuck source keeps naming
    // its first cell, (0, 4), which is known, and a loop without a limit on its draws would not
    // return.
    picture[7][4] = '~';
    Load(picture);
    StuckRandom stuck;
    EXPECT_EQ(computer.ComputerShot(stuck), Sea(7, 4));

    EXPECT_EQ(computer.ComputerShot(stuck), ArdixComputer::kNoShot) << "nothing left to shoot";
}

TEST_F(ArdixComputerTest, StartGameKnowsTheHintsAndBadArgumentsChangeNothing) {
    ClockRandom seeded(5);
    ArdixBoard generated(seeded);
    ArdixComputer player(generated);
    const ArdixBoard::Hints hints = generated.NewPuzzle();
    ASSERT_TRUE(player.StartGame(hints));
    // Progress is the number of known sea cells out of 100, so the four hints alone give 4. The
    // frame is known as well but does not count.
    EXPECT_EQ(player.ComputerProgress(), 4);
    for (int type = 0; type < 4; ++type)
        EXPECT_EQ(player.Know(hints[static_cast<std::size_t>(type)]), ArdixComputer::ShipOf(type));
    EXPECT_EQ(player.Know(0), ArdixComputer::kWater) << "the frame";

    const std::string before = player.ToText();
    // The hints stand in type order, so exchanging two gives real ship cells of the wrong type.
    // This shows that the types are checked against the solution and not just the cell numbers.
    // The comparison of the text shows that the check comes before the game is changed.
    ArdixBoard::Hints swapped = hints;
    std::swap(swapped[0], swapped[1]);
    for (const ArdixBoard::Hints& bad :
         {swapped, ArdixBoard::Hints{-1, hints[1], hints[2], hints[3]},
          ArdixBoard::Hints{hints[0], hints[1], hints[2], 144}})
        EXPECT_FALSE(player.StartGame(bad));
    EXPECT_EQ(player.ToText(), before);

    std::vector<std::string> shortRow = KnowledgeOf(kRowsFleet);
    shortRow[4].pop_back();
    std::vector<std::string> badMark = KnowledgeOf(kRowsFleet);
    badMark[4][4] = 'x';
    for (const auto& rows : {shortRow, badMark, std::vector<std::string>(11, "??????????")})
        EXPECT_FALSE(player.Arrange(rows));
    EXPECT_EQ(player.ToText(), before);
    for (const int cell : {-1, 144, 5000}) {
        EXPECT_EQ(player.Know(cell), ArdixComputer::kWater);
        EXPECT_FALSE(player.Done(cell));
        EXPECT_EQ(player.OrientationOf(cell), Orientation::Undecided);
    }
}

// The computer alone, as the window drives it: deduce, then shot and deduce until the game ends.
TEST(ArdixComputer, AloneItSolvesEverySeaKnowingOnlyTheTruth) {
    ClockRandom random(2024);
    ArdixBoard board(random);
    ArdixComputer computer(board);
    int tooEasy = 0;
    for (int game = 0; game < 3000; ++game) {
        computer.StartGame(board.NewPuzzle());
        computer.SetFirstTurn(game % 2 == 0);
        // Soundness means that each cell the computer claims to know agrees with the solution;
        // unknown cells are skipped, as they are no claim. Board and computer number ships
        // differently, so a type from the solution goes through ShipOf before it is compared.
        auto sound = [&] {
            for (int cell = 0; cell < ArdixBoard::kCellCount; ++cell) {
                const std::int16_t know = computer.Know(cell);
                const std::int16_t truth = board.SolutionOf(cell);
                if (know == ArdixComputer::kUnknown) continue;
                if (know != (truth == ArdixBoard::kWater ? ArdixComputer::kWater
                                                         : ArdixComputer::ShipOf(truth)))
                    return false;
            }
            return true;
        };
        int progress = computer.ComputerProgress();
        Outcome outcome = computer.Deduce([&] {
            // Knowledge only grows, one pass at a time.
            const int now = computer.ComputerProgress();
            // The first call comes before any pass, so an equal value has to count as growth. If
            // knowledge shrank, the hook would end the deduction and the check against Stopped
            // further down would fail.
            const bool grows = now >= progress;
            progress = now;
            return grows;
        });
        ASSERT_TRUE(sound()) << board.ToText() << computer.ToText();
        int shots = 0;
        while (outcome == Outcome::Continue) {
            // The flag is cleared before the first shot, because a sea solved after a shot is a
            // win and not one that was too easy.
            computer.SetFirstTurn(false);
            ASSERT_NE(computer.ComputerShot(random), ArdixComputer::kNoShot);
            // Four of the 100 cells are known from the hints, so at most 96 shots can each uncover
            // a new one. The limit also ends the loop if shots stopped teaching anything.
            ASSERT_LE(++shots, 96) << "every shot uncovers an unknown cell";
            outcome = computer.Deduce();
            ASSERT_TRUE(sound()) << board.ToText() << computer.ToText();
        }
        ASSERT_NE(outcome, Outcome::Stopped);
        if (outcome == Outcome::TooEasy) {
            ++tooEasy;
            EXPECT_EQ(shots, 0);
        }
        EXPECT_EQ(computer.ComputerProgress(), 100);
        for (const std::int16_t slot : computer.SlotsOf())
            ASSERT_NE(slot, ArdixComputer::kEmptySlot) << "every ship completed";
    }
    EXPECT_GT(tooEasy, 0) << "some seas fall in the opening turn";
}

}  // namespace
}  // namespace tesmira
