/*
 * Plays the board model through its public calls and checks results, remaining tiles and, above
 * all, the exact sequence of reported writes. Arrangements are drawn as text rows or edited from a
 * checkerboard, handed over with Arrange, changed by Play and compared again through ToText. Where
 * random deals are wanted, a seeded source supplies them, and a scripted source pins the draw
 * arithmetic. The write log grows across calls, so a test clears it at the point from which it
 * wants to count; Arrange adds nothing to it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "ScriptedRandom.h"
#include "UvoBoard.h"
#include "UvoBoards.h"

namespace tesmira {
namespace {

using Outcome = UvoBoard::PlayOutcome;
using Step = UvoBoard::Step;

// Gives each test a new board whose writes are logged. The observer answers true, so no operation
// stops early unless a test installs its own observer, which then replaces this one and must do
// its own logging.
class UvoBoardTest : public ::testing::Test {
protected:
    UvoBoardTest() {
        board.SetChangeObserver([this](const UvoBoard::CellChange& change) {
            changes.push_back(change);
            return true;
        });
    }

    // The board keeps a reference to this source, so the source has to be declared first: it is
    // then built before the board and destroyed after it.
    ClockRandom random{7};
    UvoBoard board{random};
    std::vector<UvoBoard::CellChange> changes;
};

TEST_F(UvoBoardTest, DealFillsEveryCellInOrderWithColoursOneToN) {
    for (int colours = 3; colours <= 5; ++colours) {
        std::set<int> seen;
        for (int game = 0; game < 40; ++game) {
            changes.clear();
            board.Deal(colours);
            EXPECT_TRUE(board.IsActive());
            // Has to be an ASSERT, since the loop below indexes the log by cell number and would
            // run past its end if writes were missing.
            ASSERT_EQ(changes.size(), 192u);
            for (int cell = 0; cell < UvoBoard::kCellCount; ++cell) {
                const std::int16_t value = board.ValueAt(cell);
                ASSERT_GE(value, 1) << board.ToText();
                ASSERT_LE(value, colours) << board.ToText();
                seen.insert(value);
                EXPECT_EQ(
                    changes[static_cast<std::size_t>(cell)],
                    (UvoBoard::CellChange{static_cast<std::int16_t>(cell), value, Step::Deal}));
            }
        }
        // Forty deals of 192 cells are 7680 draws for each colour count, so a colour that never
        // appears points to a wrong range and not to bad luck.
        EXPECT_EQ(static_cast<int>(seen.size()), colours) << "every colour turns up";
    }
}

TEST(UvoBoard, DealDrawsFloorOfUTimesNPlusOne) {
    std::vector<double> values(UvoBoard::kCellCount, 0.0);
    values[0] = 0.0;
    values[1] = 0.19999;
    // The values sit on both sides of a colour boundary. With five colours 0.19999 gives 0.99995,
    // floor 0, colour 1, while 0.2 gives exactly 1, colour 2. At the top 0.99999 gives 4.99995 and
    // stays at colour 5. The last draw, 0.61, gives 3.05 and so colour 4 in cell 191, which shows
    // one draw per cell in cell order.
    values[2] = 0.2;
    values[3] = 0.99999;
    values[191] = 0.61;
    ScriptedRandom random(values);
    UvoBoard board(random);
    board.Deal(5);
    EXPECT_EQ(random.Used(), 192u);
    EXPECT_EQ(board.ValueAt(0), 1);
    EXPECT_EQ(board.ValueAt(1), 1);
    EXPECT_EQ(board.ValueAt(2), 2);
    EXPECT_EQ(board.ValueAt(3), 5);
    EXPECT_EQ(board.ValueAt(191), 4);
}

TEST_F(UvoBoardTest, TheSearchQueuesACellOnceForEachNeighbourThatFindsIt) {
    // A 2 x 2 block of colour 3 in the top left corner of a checkerboard.
    Cells cells = Checkerboard();
    for (int cell : {0, 1, 16, 17}) cells[static_cast<std::size_t>(cell)] = 3;
    board.Arrange(cells);
    std::vector<std::int16_t> taken;
    board.SetSearchObserver([&](std::int16_t cell) {
        taken.push_back(cell);
        return true;
    });
    EXPECT_EQ(board.GroupOf(0), (std::vector<std::int16_t>{0, 16, 1, 17}));
    // Cell 17 is queued by 16 and again by 1, because neither finds it taken yet. The observer
    // sees both, but the group keeps only the first. The order also fixes that the neighbour below
    // is queued before the one to the right.
    EXPECT_EQ(taken, (std::vector<std::int16_t>{0, 16, 1, 17, 17}));
    EXPECT_EQ(board.ToText(), Text(cells)) << "the search leaves the board alone";
    EXPECT_TRUE(changes.empty());
}

// A closed ring makes the search run both ways round and meet on the far side. With 16 cells, the
// one eight steps from the start is reached from both sides and queued twice, so a duplicate
// slipping into the group would show in its size.
TEST_F(UvoBoardTest, ARingIsFoundOncePerCellFromAnyOfItsCells) {
    const Cells cells = Board({
        "2111112.........",
        "21...12.........",
        "21.3.12.........",
        "21...12.........",
        "2111112.........",
    });
    board.Arrange(cells);
    std::set<std::int16_t> ring;
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell)
        if (cells[static_cast<std::size_t>(cell)] == 1)
            ring.insert(static_cast<std::int16_t>(cell));
    ASSERT_EQ(ring.size(), 16u);
    for (const std::int16_t start : ring) {
        const std::vector<std::int16_t> group = board.GroupOf(start);
        ASSERT_FALSE(group.empty());
        EXPECT_EQ(group.front(), start);
        EXPECT_EQ(group.size(), ring.size()) << "no cell twice, from " << start;
        EXPECT_EQ(std::set<std::int16_t>(group.begin(), group.end()), ring);
    }
    EXPECT_TRUE(board.GroupOf(0).empty()) << "an empty cell has no group";
    // The picture's five rows are rows 7 to 11, so its middle tile is in row 9, column 3. It
    // touches only empty cells and forms a group of one.
    EXPECT_EQ(board.GroupOf(9 * 16 + 3), (std::vector<std::int16_t>{9 * 16 + 3})) << "the centre";
}

TEST_F(UvoBoardTest, ARowsEndNeverJoinsTheNextRowsStart) {
    // Cell 175 (row 10, column 15) and cell 176 (row 11, column 0) are both colour 1.
    const Cells cells = Board({
        "...............1",
        "1232323232323232",
    });
    board.Arrange(cells);
    EXPECT_EQ(board.GroupOf(175).size(), 1u);
    EXPECT_EQ(board.GroupOf(176).size(), 1u);
    // Neither tile has a partner, and nor has any other tile here, yet the answer is NoMove and
    // not Stuck: the end tests run only after a removal.
    EXPECT_EQ(board.Play(175), Outcome::NoMove);
    EXPECT_EQ(board.Play(176), Outcome::NoMove);
    EXPECT_EQ(board.ToText(), Text(cells));
    EXPECT_TRUE(changes.empty());
}

// One move with its expected result. Rows are drawn from the bottom up to row 11, so the cell
// number depends on how many are given: the first character is cell 176 with one row, 160 with two
// and 80 with six.
struct MoveCase {
    const char* name;
    std::vector<std::string> before;
    int cell;
    Outcome outcome;
    std::vector<std::string> after;  // bottom rows, the same count as before
};

TEST_F(UvoBoardTest, MovesRemoveFallAndCloseUp) {
    // In the third case column 0 holds two tiles of colour 1. Once they are gone, columns 1 to 3
    // move to 0 to 2, and the 5 from column 15 crosses the eleven empty columns to land in column
    // 3.
    const MoveCase cases[] = {
        {"a group of two; the tiles above fall keeping their order",
         {"2...............", "3...............", "1...............", "1455............"},
         176,
         Outcome::Moved,
         {"................", "................", "2...............", "3455............"}},
        {"a gap in the middle: only the tiles above it fall",
         {"4...............", "5...............", "1...............", "1...............",
          "2...............", "3422............"},
         128,
         Outcome::Moved,
         {"................", "................", "4...............", "5...............",
          "2...............", "3422............"}},
        {"emptying column 0 slides the others left and closes every gap",
         {"1..4............", "1234...........5"},
         176,
         Outcome::Moved,
         {"..4.............", "2345............"}},
        {"emptying two adjacent columns slides the rest two places",
         {"...3............", "2114455........."},
         177,
         Outcome::Moved,
         {".3..............", "24455..........."}},
        {"an emptied column 15 stays empty",
         {"...............1", "2233445566778891"},
         191,
         Outcome::Moved,
         {"................", "223344556677889."}},
        {"a lone tile is refused",
         {"1223............"},
         176,
         Outcome::NoMove,
         {"1223............"}},
        {"an empty cell is refused",
         {"1223............"},
         0,
         Outcome::NoMove,
         {"1223............"}},
        {"no two neighbours alike: stuck",
         {"1223............"},
         177,
         Outcome::Stuck,
         {"13.............."}},
        {"the last tiles: cleared",
         {"1...............", "11.............."},
         177,
         Outcome::Cleared,
         {"................", "................"}},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The same board serves all cases. Arrange makes it active again, even after a case that
        // ended the game.
        board.Arrange(Board(c.before));
        changes.clear();
        EXPECT_EQ(board.Play(c.cell), c.outcome);
        EXPECT_EQ(board.ToText(), Text(Board(c.after)));
        // NoMove is also the answer of a finished game, so the refused cases must show that the
        // board is still live.
        EXPECT_EQ(board.IsActive(), c.outcome == Outcome::Moved || c.outcome == Outcome::NoMove);
        if (c.outcome == Outcome::NoMove) {
            EXPECT_TRUE(changes.empty());
        }
    }
}

TEST_F(UvoBoardTest, AGameThatIsOverAcceptsNoMove) {
    EXPECT_EQ(board.Play(0), Outcome::NoMove) << "nothing dealt yet";
    board.Arrange(Board({"1223............"}));
    EXPECT_EQ(board.Play(177), Outcome::Stuck);
    EXPECT_FALSE(board.IsActive());
    const std::string over = board.ToText();
    changes.clear();
    for (int cell = 0; cell < UvoBoard::kCellCount; ++cell) board.Play(cell);
    EXPECT_EQ(board.ToText(), over);
    EXPECT_TRUE(changes.empty());
}

TEST_F(UvoBoardTest, AMoveReportsEveryWriteInOrderEvenAnEmptyCellOverAnEmptyCell) {
    // An L of colour 3 in a full checkerboard: cells 19 and 20 (row 1) and 36 (row 2). Column 3
    // loses one tile and column 4 two, under tiles of colour 2 (cell 3) and 1 (cell 4).
    Cells cells = Checkerboard();
    for (int cell : {19, 20, 36}) cells[static_cast<std::size_t>(cell)] = 3;
    board.Arrange(cells);
    // The checkerboard had no pair, but the fall creates one: the 2 from cell 3 lands in cell 19
    // beside the 2 in cell 18, so moves remain.
    EXPECT_EQ(board.Play(19), Outcome::Moved);
    using C = UvoBoard::CellChange;
    // Removals follow the search order, then the columns fall from left to right, each from its
    // lowest gap upwards. Columns without a gap write nothing, and there are no close-up steps
    // because no column was emptied. The window depends on each shift ending with a FallEmpty in
    // row 0: it pauses there if the shift carried a tile, here once for column 3 and twice for
    // column 4.
    const std::vector<C> expected = {
        {19, 0, Step::Remove},
        {20, 0, Step::Remove},
        {36, 0, Step::Remove},
        // Column 3: one shift fills cell 19 from cell 3; row 0 has nothing above to shift.
        {19, 2, Step::FallFill},
        {3, 0, Step::FallEmpty},
        // Column 4, cell 36: the first shift copies the empty cell 20 down, so a second is needed.
        {36, 0, Step::FallFill},
        {20, 0, Step::FallEmpty},
        {20, 1, Step::FallFill},
        {4, 0, Step::FallEmpty},
        {36, 1, Step::FallFill},
        {20, 0, Step::FallEmpty},
        {20, 0, Step::FallFill},
        {4, 0, Step::FallEmpty},
        // Cell 20 is empty for good: one shift that moves nothing ends its turn.
        {20, 0, Step::FallFill},
        {4, 0, Step::FallEmpty},
    };
    EXPECT_EQ(changes, expected);
}

TEST_F(UvoBoardTest, TheObserverCanStopADealOrAMoveWhereItStands) {
    int allowed = 10;
    board.SetChangeObserver([&](const UvoBoard::CellChange& change) {
        changes.push_back(change);
        // The write is logged before the answer, and the count reaches zero on the last one
        // allowed. With 10, the tenth write is made, logged and then refused, so the log holds
        // exactly ten entries.
        return --allowed > 0;
    });
    board.Deal(3);
    EXPECT_EQ(changes.size(), 10u);
    EXPECT_FALSE(board.IsActive()) << "a half-dealt board is no game";

    board.Arrange(Board({"1...............", "1...............", "1223............"}));
    changes.clear();
    allowed = 5;  // the three removals and the first shifted cell of the fall
    EXPECT_EQ(board.Play(176), Outcome::Interrupted);
    EXPECT_EQ(changes.size(), 5u);
    EXPECT_FALSE(board.IsActive());
    // Cells 177 and 178 are still a pair of colour 2, untouched by the stopped move, so only the
    // inactive board can explain the refusal.
    EXPECT_EQ(board.Play(177), Outcome::NoMove);

    board.Arrange(Board({"1223............"}));
    // Refuses the first cell taken. The search comes before any write and empties only its own
    // copy, so the arrangement must survive whole.
    board.SetSearchObserver([](std::int16_t) { return false; });
    changes.clear();
    EXPECT_EQ(board.Play(177), Outcome::Interrupted);
    EXPECT_TRUE(changes.empty()) << "stopped in the search: nothing was removed";
    EXPECT_EQ(board.ToText(), Text(Board({"1223............"})));
}

TEST(UvoBoard, PlayedToTheEndEveryGameEndsClearedOrStuck) {
    ClockRandom random(3);
    UvoBoard board(random);
    int cleared = 0;
    for (int game = 0; game < 200; ++game) {
        board.Deal(3);
        Outcome outcome = Outcome::Moved;
        int moves = 0;
        while (outcome == Outcome::Moved) {
            // Takes the first cell in number order that belongs to a group, so the game played
            // depends on the seed alone.
            int cell = 0;
            while (cell < UvoBoard::kCellCount && board.GroupOf(cell).size() < 2) ++cell;
            ASSERT_LT(cell, UvoBoard::kCellCount) << "a move was promised\n" << board.ToText();
            outcome = board.Play(cell);
            ASSERT_NE(outcome, Outcome::NoMove);
            // Also bounds the loop: 192 tiles removed at least two at a time allow 96 moves at
            // most.
            ASSERT_LE(++moves, 96) << "every move removes at least two tiles";
        }
        // Whatever is left stands packed at the bottom left, with no tile floating.
        for (int cell = 0; cell < UvoBoard::kCellCount - 16; ++cell) {
            if (board.ValueAt(cell) != 0) {
                ASSERT_NE(board.ValueAt(cell + 16), 0) << board.ToText();
            }
        }
        // Once the columns are packed, the bottom row alone tells which are empty. A tile at 176 +
        // column needs one at 175 + column to its left; column 0 has no left neighbour and is
        // skipped.
        for (int column = 1; column < UvoBoard::kColumns; ++column) {
            if (board.ValueAt(176 + column) != 0) {
                ASSERT_NE(board.ValueAt(175 + column), 0) << board.ToText();
            }
        }
        if (outcome == Outcome::Cleared) ++cleared;
        EXPECT_FALSE(board.IsActive());
    }
    // Makes sure the winning end was reached at least once, since games that all got stuck would
    // pass the checks above.
    EXPECT_GT(cleared, 0) << "some games are won";
}

// Arguments a caller should never pass are answered, never thrown at, and change nothing.
TEST_F(UvoBoardTest, AnyArgumentIsAnsweredWithoutChangingAnything) {
    // Starts from a full, active board, so that a refusal cannot come from an empty cell or a
    // finished game.
    board.Deal(4);
    const std::string before = board.ToText();
    changes.clear();
    // Covers the cells just outside each end and the extremes of int, where adding or subtracting
    // a row before the range test would overflow.
    for (const int bad : {-17, -16, -1, 192, 200, 208, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(board.ValueAt(bad), 0);
        EXPECT_TRUE(board.GroupOf(bad).empty());
        EXPECT_EQ(board.Play(bad), Outcome::NoMove);
    }
    for (const int colours : {-1, 0, 1, 2, 6, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(colours);
        EXPECT_FALSE(board.Deal(colours));
    }
    for (const std::int16_t value : {-1, 10, 32767}) {
        Cells cells{};
        // The bad value sits behind a hundred valid zeros. An Arrange that copied while it checked
        // would already have emptied cells 0 to 99, which the text comparison below would show.
        cells[100] = value;
        EXPECT_FALSE(board.Arrange(cells)) << value;
    }
    EXPECT_EQ(board.ToText(), before);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(board.IsActive());
}

// Refusal must come before the first draw, or a rejected count would shift the random sequence for
// later deals. It must not activate a board that was never dealt either.
TEST(UvoBoard, ARefusedDealDrawsNothing) {
    ScriptedRandom random({});
    UvoBoard board(random);
    EXPECT_FALSE(board.Deal(2));
    EXPECT_FALSE(board.Deal(6));
    EXPECT_EQ(random.Used(), 0u);
    EXPECT_FALSE(board.IsActive());
}

}  // namespace
}  // namespace tesmira
