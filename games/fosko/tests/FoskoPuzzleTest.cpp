// The domino puzzle's rules through its public operations: what the generator lays, where the
// cursor may stand, marking and taking back dominoes, the reset, the win and the end of play.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "FoskoCursor.h"
#include "FoskoPuzzle.h"
#include "ScriptedRandom.h"

namespace tesmira {
namespace {

using Domino = FoskoPuzzle::Domino;
using Orientation = FoskoPuzzle::Orientation;
using CursorState = FoskoPuzzle::CursorState;
using PlaceOutcome = FoskoPuzzle::PlaceOutcome;
using Layout = std::array<Domino, FoskoPuzzle::kTileCount>;
constexpr Orientation H = Orientation::Horizontal;
constexpr Orientation V = Orientation::Vertical;

// The boards row by row, as the players see them.
const std::array<std::array<const char*, 10>, 3> kBoardRows = {{
    {"0000110000", "0000110000", "1111111111", "1111111111", "0011001100", "0011001100",
     "1111111111", "1111111111", "0000110000", "0000110000"},
    {"0000110000", "0001111000", "0001111000", "0111111110", "1111111111", "1111111111",
     "0111111110", "0001111000", "0001111000", "0000110000"},
    {"0000000000", "0000000000", "0111111110", "0111111110", "0111111110", "0111111110",
     "0111111110", "0111111110", "0111111110", "0000000000"},
}};

// Cells are numbered row by row, ten to a row, so a difference of 1 also needs the same row: 29
// and 30 differ by 1 but lie at opposite ends of two rows. A difference of 10 means the same
// column and needs no such check.
bool Neighbours(int a, int b) {
    const int low = std::min(a, b);
    const int high = std::max(a, b);
    return (high - low == 1 && low / 10 == high / 10) || high - low == 10;
}

// A fixed layout on the "Difícil" block: every row filled with four horizontal dominoes, the
// smaller value on the left, tile t in the t-th place counted row by row. Tiles 5 (0-5) and 7
// (1-1) trade places, so that 0-1 (cells 23 24) lies on top of 1-1 (cells 33 34): the square
//   0 1
//   1 1
// can be marked as two upright dominoes with the same two tiles, a winning board that differs
// from the layout.
Layout BlockLayout() {
    Layout layout{};
    for (int tile = 0; tile < FoskoPuzzle::kTileCount; ++tile) {
        // Tile t normally goes to place t; only 5 and 7 swap, so 0-5 lands on 37 38 and 1-1 on 33
        // 34.
        const int place = tile == 5 ? 7 : tile == 7 ? 5 : tile;
        // Four places fill a row of the block, which starts at row 2, column 1. Place 6 gives (2 +
        // 1) * 10 + 1 + 2 * 2 = 35, so tile 6 covers 35 36; place 27 gives 87, so the double six
        // covers 87 88.
        const int first = (2 + place / 4) * 10 + 1 + 2 * (place % 4);
        layout[static_cast<std::size_t>(tile)] = {static_cast<std::int16_t>(first),
                                                  static_cast<std::int16_t>(first + 1)};
    }
    return layout;
}

// The draws that make the generator lay `layout` in one attempt: for each tile its first cell,
// then the direction of its second cell.
std::vector<double> DrawsFor(const Layout& layout) {
    // This holds only for a layout whose dominoes do not overlap and stay on the board. A cell
    // that is taken would make the generator draw another first cell, and every later draw would
    // then be read for the wrong purpose.
    std::vector<double> draws;
    for (const Domino& domino : layout) {
        const int step = domino.second - domino.first;
        // Directions count clockwise from up: 0 up, 1 right, 2 down, 3 left. Any step not named
        // falls to left, so the two cells must be neighbours. In the block layout every step is 1,
        // hence direction 1.
        const int direction = step == -10 ? 0 : step == 1 ? 1 : step == 10 ? 2 : 3;
        draws.push_back(ScriptedRandom::Choosing(domino.first, 99));
        draws.push_back(ScriptedRandom::Choosing(direction, 4));
    }
    return draws;
}

// A puzzle on the fixed block layout, ready to play.
class FoskoBlockPuzzle : public ::testing::Test {
protected:
    // Laying the layout here uses up the first half of the scripted draws. Board 2 is the block
    // that the layout is made for.
    void SetUp() override { ASSERT_TRUE(puzzle.NewPuzzle(2)) << puzzle.ToText(); }

    // Marks the dominoes of `dominoes` (first cell and its partner) in order.
    void Mark(std::initializer_list<Domino> dominoes) {
        // Only the first cell and an orientation reach the puzzle, so a pair must name its left or
        // upper cell first; {24, 23} would be taken for an upright domino on 24. Placed is the
        // only outcome accepted, so the domino that completes the board cannot be marked through
        // this helper.
        for (const Domino& d : dominoes)
            ASSERT_EQ(puzzle.PlaceDomino(d.first, d.second - d.first == 1 ? H : V),
                      PlaceOutcome::Placed)
                << d.first << "-" << d.second << "\n"
                << puzzle.ToText();
    }

    // Enough for the layout twice: a second NewPuzzle lays it again.
    ScriptedRandom random{[] {
        // One layout takes two draws for each of the 28 tiles, 56 in all, so the script holds 112.
        // A test that called NewPuzzle a third time would find no draws left for it.
        const std::vector<double> once = DrawsFor(BlockLayout());
        std::vector<double> draws = once;
        draws.insert(draws.end(), once.begin(), once.end());
        return draws;
    }()};
    // Built from random, so it has to be declared after it: members are constructed in the order
    // of their declaration.
    FoskoPuzzle puzzle{random};
};

// Everything a player can observe, to show that a refused action changed nothing.
std::string Snapshot(const FoskoPuzzle& puzzle) {
    std::string text = puzzle.ToText();
    // Slots are written in order, with an underscore for an empty one, so a domino that moved to
    // another slot changes the text even if the board looks the same.
    for (int slot = 0; slot < FoskoPuzzle::kSlotCount; ++slot) {
        const auto domino = puzzle.SlotDomino(slot);
        text += domino ? std::to_string(domino->first) + "-" + std::to_string(domino->second) : "_";
        text += ' ';
    }
    // The marks are kept by tile, not by cell, so they are written separately: a tile left marked
    // after its domino was taken back would show here.
    for (int tile = 0; tile < FoskoPuzzle::kTileCount; ++tile)
        text += puzzle.Marked(tile) ? 'M' : '.';
    return text;
}

// The numbering runs through the pairs with the smaller value first: 0-0 is 0, 0-6 is 6, 1-1 is 7
// and 6-6 is 27. Asking in either order of the values must give the same tile.
TEST(FoskoTiles, EveryPairOfValuesHasItsOneTileInSetOrder) {
    std::set<int> seen;
    int expected = 0;
    for (int x = 0; x < FoskoPuzzle::kValueCount; ++x) {
        // Starting y at x visits each unordered pair once, and expected moves on with y, so it
        // runs on across the rows: 7 + 6 + 5 + 4 + 3 + 2 + 1 = 28 tiles.
        for (int y = x; y < FoskoPuzzle::kValueCount; ++y, ++expected) {
            EXPECT_EQ(FoskoPuzzle::TileOf(x, y), expected);
            EXPECT_EQ(FoskoPuzzle::TileOf(y, x), expected);
            EXPECT_EQ(FoskoPuzzle::FirstValue(expected), x);
            EXPECT_EQ(FoskoPuzzle::SecondValue(expected), y);
            seen.insert(expected);
        }
    }
    EXPECT_EQ(seen.size(), 28u);
    EXPECT_EQ(FoskoPuzzle::TileOf(6, 6), FoskoPuzzle::kGivenTile);
}

TEST(FoskoGeneration, ManySeededPuzzlesKeepEveryRuleOfTheLayout) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            // The factor keeps the 450 seeds apart: two seeds differ by at least 7919 before the
            // difficulty, at most 2, is added, so no two boards share a random sequence start.
            ClockRandom random(seed * 7919 + static_cast<std::uint64_t>(difficulty));
            FoskoPuzzle puzzle(random);
            long long hookCalls = 0;
            ASSERT_TRUE(puzzle.NewPuzzle(difficulty, [&] {
                ++hookCalls;
                return true;
            }));
            SCOPED_TRACE("difficulty " + std::to_string(difficulty) + " seed " +
                         std::to_string(seed) + "\n" + puzzle.ToText());
            // The hook is called once per attempt, however many attempts the layout took; the
            // window relies on this to yield between them.
            EXPECT_EQ(hookCalls, puzzle.Attempts());
            EXPECT_EQ(puzzle.Difficulty(), difficulty);

            // In a full set each value stands once with each of the six others and twice on its
            // own double, which makes 8 cells per value and 7 * 8 = 56 cells on each board.
            std::array<int, 7> cellsOfValue{};
            for (int cell = 0; cell < 100; ++cell) {
                const bool playable = kBoardRows[difficulty][cell / 10][cell % 10] == '1';
                ASSERT_EQ(puzzle.Playable(cell), playable) << "cell " << cell;
                if (playable) {
                    ASSERT_GE(puzzle.Value(cell), 0);
                    ASSERT_LE(puzzle.Value(cell), 6);
                    ++cellsOfValue[static_cast<std::size_t>(puzzle.Value(cell))];
                } else {
                    // A cell off the board has no value and counts as covered, though no slot
                    // covers it; Covered alone therefore does not tell a domino from a hole.
                    EXPECT_EQ(puzzle.Value(cell), -1);
                    EXPECT_TRUE(puzzle.Covered(cell));
                }
            }
            EXPECT_EQ(cellsOfValue, (std::array<int, 7>{8, 8, 8, 8, 8, 8, 8}));

            // A set drops duplicates, so 28 tiles with two cells each give 56 entries only if no
            // two tiles share a cell.
            std::set<int> laid;
            for (int tile = 0; tile < 28; ++tile) {
                const Domino d = puzzle.Solution()[static_cast<std::size_t>(tile)];
                EXPECT_TRUE(Neighbours(d.first, d.second)) << "tile " << tile;
                EXPECT_EQ(puzzle.Value(d.first), FoskoPuzzle::FirstValue(tile)) << "tile " << tile;
                EXPECT_EQ(puzzle.Value(d.second), FoskoPuzzle::SecondValue(tile))
                    << "tile " << tile;
                laid.insert(d.first);
                laid.insert(d.second);
            }
            EXPECT_EQ(laid.size(), 56u) << "every playable cell belongs to exactly one tile";

            // The double six is given, and nothing else is on the board.
            const Domino given = puzzle.Solution()[27];
            // Slot 0 belongs to the given double six; the player's dominoes use slots from 1 up.
            EXPECT_EQ(puzzle.SlotDomino(0), given);
            for (int cell = 0; cell < 100; ++cell) {
                const bool inGiven = cell == given.first || cell == given.second;
                EXPECT_EQ(puzzle.Covered(cell), !puzzle.Playable(cell) || inGiven) << cell;
                EXPECT_EQ(puzzle.CoveringSlot(cell),
                          inGiven ? std::optional<int>(0) : std::nullopt);
            }
            for (int slot = 1; slot < 28; ++slot) EXPECT_FALSE(puzzle.SlotDomino(slot));
            for (int tile = 0; tile < 28; ++tile) EXPECT_EQ(puzzle.Marked(tile), tile == 27);
            // Counters show free cells, not laid ones. The given double six already covers two of
            // the eight sixes, so that counter starts at 6.
            for (int value = 0; value < 7; ++value)
                EXPECT_EQ(puzzle.Counter(value), value == 6 ? 6 : 8);
            EXPECT_EQ(puzzle.CursorSlot(), 1);
            EXPECT_EQ(puzzle.CurrentOrientation(), H);
            EXPECT_TRUE(puzzle.Active());
            EXPECT_FALSE(puzzle.NeedsResetConfirmation());
            // Stops at the first bad puzzle, so its trace is not buried under the failures of the
            // seeds after it.
            if (HasFailure()) return;
        }
    }
}

TEST(FoskoGeneration, RedrawsTakenCellsTurnsClockwiseAndRestartsAStuckAttemptFromScratch) {
    // First attempt on the block: 0-0 is drawn at 0 (off the board), then at 22, where up fails
    // and turning clockwise reaches 23. 0-1 draws 22 again (taken), then 31, going down to 41.
    // 0-2 then draws corner cell 21: left and up are off the board, right and down are taken, so
    // all five tests fail and the attempt is thrown away. The second attempt lays the fixed layout.
    std::vector<double> draws = {
        ScriptedRandom::Choosing(0, 99),  ScriptedRandom::Choosing(22, 99),
        ScriptedRandom::Choosing(0, 4),   ScriptedRandom::Choosing(22, 99),
        ScriptedRandom::Choosing(31, 99), ScriptedRandom::Choosing(2, 4),
        ScriptedRandom::Choosing(21, 99), ScriptedRandom::Choosing(3, 4),
    };
    const std::vector<double> layout = DrawsFor(BlockLayout());
    draws.insert(draws.end(), layout.begin(), layout.end());
    ScriptedRandom random(draws);
    FoskoPuzzle puzzle(random);
    int hookCalls = 0;
    ASSERT_TRUE(puzzle.NewPuzzle(2, [&] {
        ++hookCalls;
        return true;
    }));
    // The first attempt takes 8 draws and the second 56. Using exactly 64 shows that turning
    // clockwise to 23 took no further draw, and that the stuck attempt was dropped without drawing
    // another cell.
    EXPECT_EQ(random.Used(), draws.size());
    EXPECT_EQ(hookCalls, 2);
    EXPECT_EQ(puzzle.Attempts(), 2);
    EXPECT_EQ(puzzle.Solution(), BlockLayout());
    // In the second attempt 0-0 covers 21 22 and 0-4 covers 31 32. The first attempt never put a
    // value on 32, so the 4 there can come only from the second.
    EXPECT_EQ(puzzle.Value(21), 0);
    EXPECT_EQ(puzzle.Value(22), 0);
    EXPECT_EQ(puzzle.Value(31), 0) << "0-4, no longer 0-1";
    EXPECT_EQ(puzzle.Value(32), 4);
}

TEST(FoskoGeneration, AHookThatSaysStopAbandonsTheGeneration) {
    ClockRandom random(5);
    FoskoPuzzle puzzle(random);
    ASSERT_TRUE(puzzle.NewPuzzle(1));
    int hookCalls = 0;
    // The counter is raised before the comparison, so the first call already gives 1 < 1, which is
    // false, and no attempt is let through.
    EXPECT_FALSE(puzzle.NewPuzzle(0, [&] { return ++hookCalls < 1; }));
    EXPECT_EQ(hookCalls, 1);
    // The puzzle of board 1 was in play until this call. An abandoned generation does not bring it
    // back: play stays off until a later NewPuzzle succeeds, as the last line of the test shows.
    EXPECT_FALSE(puzzle.Active());
    EXPECT_EQ(puzzle.PlaceDomino(44, H), PlaceOutcome::Ignored);
    EXPECT_FALSE(puzzle.SolutionPairs());
    EXPECT_FALSE(puzzle.NewPuzzle(3)) << "no such board";
    EXPECT_TRUE(puzzle.NewPuzzle(0));
}

// A puzzle on `difficulty` whose given tile stays clear of `cells`, so that the cursor table's
// cells are free.
FoskoPuzzle GivenTileAvoiding(RandomSource& random, int difficulty, const std::set<int>& cells) {
    // The puzzle goes on drawing from random at each NewPuzzle, so random must outlive the puzzle
    // returned. The cells to avoid must leave room for the double six elsewhere on the board, or
    // the loop would not end.
    FoskoPuzzle puzzle(random);
    do {
        puzzle.NewPuzzle(difficulty);
    } while (cells.count(puzzle.Solution()[27].first) + cells.count(puzzle.Solution()[27].second) >
             0);
    return puzzle;
}

// Hidden and Invalid differ by where the partner falls. Upright on 94 it would be 104, past the
// last cell 99, and the cursor is hidden; upright on 81 it is 91, a cell of the grid but not of
// the block, and the cursor is red. A first cell that is itself off the board hides the cursor.
TEST(FoskoCursor, EdgesOfTheBoardsAndCoveredCells) {
    struct Case {
        int difficulty;
        int cell;
        Orientation orientation;
        CursorState expected;
        const char* why;
    };
    const Case cases[] = {
        {0, 28, H, CursorState::Valid, "two free cells side by side"},
        {0, 28, V, CursorState::Valid, "a free cell below"},
        {0, 29, H, CursorState::Invalid, "last column: cell 30 is free but on the next row"},
        {0, 69, H, CursorState::Invalid, "last column"},
        {1, 49, H, CursorState::Invalid, "last column"},
        {0, 94, V, CursorState::Hidden, "bottom row: no cell below"},
        {0, 95, V, CursorState::Hidden, "bottom row"},
        {1, 94, V, CursorState::Hidden, "bottom row"},
        {1, 95, V, CursorState::Hidden, "bottom row"},
        {0, 94, H, CursorState::Valid, "bottom row, sideways"},
        {0, 95, H, CursorState::Invalid, "96 is off the board"},
        {0, 34, V, CursorState::Invalid, "44 is a hole of the cross"},
        {2, 81, V, CursorState::Invalid, "lowest row of the block: 91 is off the board"},
        {2, 88, V, CursorState::Invalid, "lowest row of the block"},
        {2, 88, H, CursorState::Invalid, "89 is off the board"},
        {2, 21, V, CursorState::Valid, "top left of the block"},
        {0, 0, H, CursorState::Hidden, "off the board"},
        {2, 99, H, CursorState::Hidden, "off the board"},
        {0, 44, H, CursorState::Hidden, "a hole of the cross"},
    };
    for (const Case& c : cases) {
        // A new generator with the same seed for each case keeps a case's puzzle independent of
        // the cases before it.
        ClockRandom random(11);
        // The cell with its right and lower neighbours covers both orientations. The last may pass
        // 99, as 94 + 10 does; no tile lies there, so it simply never matches.
        const std::set<int> near = {c.cell, c.cell + 1, c.cell + 10};
        const FoskoPuzzle puzzle = GivenTileAvoiding(random, c.difficulty, near);
        EXPECT_EQ(puzzle.EvaluatePlacement(c.cell, c.orientation), c.expected)
            << "board " << c.difficulty << " cell " << c.cell << ": " << c.why;
    }
}

TEST_F(FoskoBlockPuzzle, TheCursorIsHiddenOnCoveredCellsAndRedWhenItsPartnerIsCovered) {
    ASSERT_EQ(puzzle.SlotDomino(0), (Domino{87, 88}));
    EXPECT_EQ(puzzle.EvaluatePlacement(87, H), CursorState::Hidden);
    EXPECT_EQ(puzzle.EvaluatePlacement(88, V), CursorState::Hidden);
    // The first cell decides between hidden and red: 86 is free and only its partner 87 is
    // covered, whereas 87 and 88 are covered themselves.
    EXPECT_EQ(puzzle.EvaluatePlacement(86, H), CursorState::Invalid);
    EXPECT_EQ(puzzle.EvaluatePlacement(77, V), CursorState::Invalid);
    Mark({{21, 22}});
    EXPECT_EQ(puzzle.EvaluatePlacement(21, V), CursorState::Hidden);
    EXPECT_EQ(puzzle.EvaluatePlacement(22, H), CursorState::Hidden);
    EXPECT_EQ(puzzle.EvaluatePlacement(11, V), CursorState::Hidden) << "off the board";
    EXPECT_EQ(puzzle.EvaluatePlacement(31, V), CursorState::Valid);
    EXPECT_EQ(puzzle.EvaluatePlacement(23, H), CursorState::Valid)
        << "the tile 0-1 is still free; the cursor does not look at tiles at all";
}

TEST_F(FoskoBlockPuzzle, MarkingCoversBothCellsAndCountsEachValueOnceADoubleTwice) {
    Mark({{23, 24}});  // 0-1
    EXPECT_TRUE(puzzle.Marked(1));
    EXPECT_EQ(puzzle.SlotDomino(1), (Domino{23, 24}));
    EXPECT_EQ(puzzle.CoveringSlot(23), 1);
    EXPECT_EQ(puzzle.CoveringSlot(24), 1);
    EXPECT_TRUE(puzzle.Covered(23) && puzzle.Covered(24));
    // Both values start at 8 and lose one cell each to 0-1. The double 0-0 below takes two more
    // from value 0, 7 to 5, and taking it back returns just those two.
    EXPECT_EQ(puzzle.Counter(0), 7);
    EXPECT_EQ(puzzle.Counter(1), 7);
    EXPECT_EQ(puzzle.CursorSlot(), 2);

    Mark({{21, 22}});  // 0-0
    EXPECT_EQ(puzzle.Counter(0), 5);
    // Either cell of a domino takes it back; 22 is the second one here. The result is the slot it
    // frees.
    EXPECT_EQ(puzzle.RemoveDomino(22), 2);
    EXPECT_EQ(puzzle.Counter(0), 7);
    EXPECT_FALSE(puzzle.Marked(0));
    EXPECT_FALSE(puzzle.Covered(21));
    EXPECT_FALSE(puzzle.CoveringSlot(22));
}

TEST_F(FoskoBlockPuzzle, ATileAlreadyMarkedLeavesEverythingAsItWas) {
    // In the layout 24 is the 1 of tile 0-1 and 25 the 0 of tile 0-2, so this domino uses up the
    // tile 0-1 on cells where the layout has no single tile.
    Mark({{24, 25}});  // values 1 and 0: the tile 0-1
    puzzle.SetOrientation(V);
    const std::string before = Snapshot(puzzle);
    EXPECT_EQ(puzzle.PlaceDomino(23, V), PlaceOutcome::TileAlreadyMarked);  // 0 above 1
    EXPECT_EQ(Snapshot(puzzle), before);
    EXPECT_EQ(puzzle.CurrentOrientation(), V);
    // The cursor stays green because both cells are free. Whether the tile is used already comes
    // out only when the domino is placed.
    EXPECT_EQ(puzzle.EvaluatePlacement(23, V), CursorState::Valid);
}

// A new domino goes into the cursor slot, and only then does the cursor move to the lowest empty
// slot. Slot 2 is freed while the cursor stands at 4, so the next domino fills 4, the one after it
// fills 2, and the cursor then passes the full slots to 5.
TEST_F(FoskoBlockPuzzle, ATakenBackSlotIsReusedOnceItIsTheLowestEmptyOne) {
    Mark({{21, 22}, {23, 24}, {25, 26}});
    ASSERT_EQ(puzzle.CursorSlot(), 4);
    puzzle.SetOrientation(V);
    EXPECT_EQ(puzzle.RemoveDomino(24), 2);
    EXPECT_EQ(puzzle.CursorSlot(), 4) << "taking back leaves the cursor slot";
    EXPECT_EQ(puzzle.CurrentOrientation(), V) << "and the orientation";
    Mark({{27, 28}});
    EXPECT_EQ(puzzle.SlotDomino(4), (Domino{27, 28}));
    EXPECT_EQ(puzzle.CursorSlot(), 2);
    Mark({{31, 32}});
    EXPECT_EQ(puzzle.SlotDomino(2), (Domino{31, 32}));
    EXPECT_EQ(puzzle.CursorSlot(), 5);
}

TEST_F(FoskoBlockPuzzle, TakingBackIgnoresTheGivenTileAndFreeCells) {
    Mark({{21, 22}});
    const std::string before = Snapshot(puzzle);
    // 87 and 88 are the given tile, 23 is free, 0 and 99 are in the grid but off the block, and -1
    // and 100 are outside the grid.
    for (const int cell : {87, 88, 23, 0, 99, -1, 100}) {
        EXPECT_FALSE(puzzle.RemoveDomino(cell)) << cell;
        EXPECT_EQ(Snapshot(puzzle), before) << cell;
    }
}

TEST_F(FoskoBlockPuzzle, AFullBoardThatDiffersFromTheLayoutStillWins) {
    // Every tile of the layout as laid, except 0-1 and 1-1, which are marked upright.
    for (int tile = 0; tile < 27; ++tile) {
        if (tile == 1 || tile == 7) continue;
        Mark({puzzle.Solution()[static_cast<std::size_t>(tile)]});
    }
    puzzle.SetOrientation(V);
    Mark({{23, 33}});                                            // 0 above 1
    // Placed directly, since the last domino returns Solved. With it all 27 player tiles are
    // marked beside the given one; a full board wins without being compared with the layout.
    EXPECT_EQ(puzzle.PlaceDomino(24, V), PlaceOutcome::Solved);  // 1 above 1
    EXPECT_FALSE(puzzle.Active());
    for (int value = 0; value < 7; ++value) EXPECT_EQ(puzzle.Counter(value), 0) << value;
    for (int tile = 0; tile < 28; ++tile) EXPECT_TRUE(puzzle.Marked(tile)) << tile;
}

TEST_F(FoskoBlockPuzzle, ResetTakesBackEveryPlayerDominoButKeepsTheLayoutAndTheGivenTile) {
    const std::string fresh = Snapshot(puzzle);
    EXPECT_FALSE(puzzle.NeedsResetConfirmation());
    Mark({{21, 22}, {23, 24}});
    puzzle.SetOrientation(V);
    EXPECT_TRUE(puzzle.NeedsResetConfirmation());
    EXPECT_TRUE(puzzle.ResetPuzzle());
    EXPECT_EQ(Snapshot(puzzle), fresh);
    EXPECT_EQ(puzzle.CurrentOrientation(), H);
    EXPECT_EQ(puzzle.CursorSlot(), 1);
    EXPECT_TRUE(puzzle.Active());

    Mark({{21, 22}});
    EXPECT_TRUE(puzzle.RemoveDomino(21));
    // The question depends on what is on the board now, not on whether anything was marked since
    // the puzzle began.
    EXPECT_FALSE(puzzle.NeedsResetConfirmation()) << "only the given tile is left";
}

TEST_F(FoskoBlockPuzzle, TheSolutionIsTheLayoutAndEndsPlayWithThePlayersDominoesLeft) {
    Mark({{24, 25}});
    const auto pairs = puzzle.SolutionPairs();
    ASSERT_TRUE(pairs);
    EXPECT_EQ(*pairs, BlockLayout());
    // Asking for the solution is what ends play, so SolutionPairs is no plain getter: a second
    // call returns nothing.
    EXPECT_FALSE(puzzle.Active());
    EXPECT_EQ(puzzle.SlotDomino(1), (Domino{24, 25}));
}

// The two ways a puzzle ends.
enum class Ending { Solved, SolutionShown };

// Adding the parameter interface to the existing fixture lets the same test run once per ending on
// the same fixed layout.
class FoskoEndedPuzzle : public FoskoBlockPuzzle, public ::testing::WithParamInterface<Ending> {};

TEST_P(FoskoEndedPuzzle, RefusesEverythingUntilANewPuzzle) {
    if (GetParam() == Ending::Solved) {
        // Tiles 0 to 25 return Placed. The 27th and last player tile, 5-6, is at place 26, cells
        // 85 86, and is placed outside the helper because it returns Solved.
        for (int tile = 0; tile < 26; ++tile)
            Mark({puzzle.Solution()[static_cast<std::size_t>(tile)]});
        ASSERT_EQ(puzzle.PlaceDomino(85, H), PlaceOutcome::Solved);  // the last tile, 5-6
    } else {
        Mark({{21, 22}});
        ASSERT_TRUE(puzzle.SolutionPairs());
    }
    ASSERT_FALSE(puzzle.Active());
    const std::string before = Snapshot(puzzle);
    // After the solution was shown, both placements would still fit on free cells with unmarked
    // tiles, so being ignored comes from the end of play alone. Likewise 21 lies under a player's
    // domino in both endings and could be taken back in play.
    EXPECT_EQ(puzzle.PlaceDomino(23, V), PlaceOutcome::Ignored);
    EXPECT_EQ(puzzle.PlaceDomino(31, H), PlaceOutcome::Ignored);
    EXPECT_FALSE(puzzle.RemoveDomino(21));
    EXPECT_FALSE(puzzle.ResetPuzzle());
    EXPECT_FALSE(puzzle.SolutionPairs());
    EXPECT_EQ(Snapshot(puzzle), before);

    // Draws the second half of the script, which gives the same layout, so 21 22 is a free 0-0
    // again.
    ASSERT_TRUE(puzzle.NewPuzzle(2));
    EXPECT_TRUE(puzzle.Active());
    EXPECT_EQ(puzzle.PlaceDomino(21, H), PlaceOutcome::Placed);
}

// Without this instantiation the parameterised test would have no values to run with.
INSTANTIATE_TEST_SUITE_P(BothEndings, FoskoEndedPuzzle,
                         ::testing::Values(Ending::Solved, Ending::SolutionShown));

TEST_F(FoskoBlockPuzzle, PlacementsTheCursorWouldRefuseAreIgnored) {
    const std::string before = Snapshot(puzzle);
    EXPECT_EQ(puzzle.PlaceDomino(28, H), PlaceOutcome::Ignored) << "28 and 29: 29 is off the board";
    EXPECT_EQ(puzzle.PlaceDomino(87, H), PlaceOutcome::Ignored) << "the given tile";
    EXPECT_EQ(puzzle.PlaceDomino(86, H), PlaceOutcome::Ignored) << "partner in the given tile";
    EXPECT_EQ(puzzle.PlaceDomino(81, V), PlaceOutcome::Ignored) << "91 is off the board";
    EXPECT_EQ(Snapshot(puzzle), before);
}

// Arguments a caller should never pass are answered, never thrown at, and change nothing.
TEST_F(FoskoBlockPuzzle, AnyArgumentIsAnsweredWithoutChangingAnything) {
    // A domino on the board gives a wrongly accepted argument something to disturb.
    Mark({{21, 22}});
    const std::string before = Snapshot(puzzle);
    // The cell itself has to be checked before its partner is worked out: -1 + 1 and -10 + 10 both
    // give 0, a cell of the grid, and adding to INT_MAX would overflow.
    for (const int bad : {-1, -10, 100, 101, 199, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(puzzle.Playable(bad));
        EXPECT_EQ(puzzle.Value(bad), -1);
        EXPECT_TRUE(puzzle.Covered(bad));
        EXPECT_EQ(puzzle.CoveringSlot(bad), std::nullopt);
        EXPECT_EQ(FoskoPuzzle::Partner(bad, V), -1);
        for (const Orientation orientation : {H, V, static_cast<Orientation>(7)}) {
            EXPECT_EQ(puzzle.EvaluatePlacement(bad, orientation), CursorState::Hidden);
            EXPECT_EQ(puzzle.PlaceDomino(bad, orientation), PlaceOutcome::Ignored);
        }
        EXPECT_EQ(puzzle.RemoveDomino(bad), std::nullopt);
        EXPECT_EQ(puzzle.SlotDomino(bad), std::nullopt);
        EXPECT_FALSE(puzzle.Marked(bad));
        EXPECT_EQ(puzzle.Counter(bad), 0);
        EXPECT_EQ(FoskoPuzzle::FirstValue(bad), -1);
        EXPECT_EQ(FoskoPuzzle::SecondValue(bad), -1);
        EXPECT_EQ(FoskoPuzzle::TileOf(bad, 3), -1);
        EXPECT_FALSE(puzzle.NewPuzzle(bad)) << "no such difficulty";
        EXPECT_EQ(Snapshot(puzzle), before);
    }
    // Just past the ends of the tables.
    EXPECT_FALSE(puzzle.Marked(FoskoPuzzle::kTileCount));
    EXPECT_EQ(puzzle.Counter(FoskoPuzzle::kValueCount), 0);
    EXPECT_EQ(FoskoPuzzle::FirstValue(FoskoPuzzle::kTileCount), -1);
    EXPECT_EQ(puzzle.SlotDomino(FoskoPuzzle::kSlotCount), std::nullopt);
    EXPECT_FALSE(puzzle.NewPuzzle(FoskoPuzzle::kDifficultyCount));
    EXPECT_EQ(Snapshot(puzzle), before);

    // A value that is neither orientation is taken as vertical, so CurrentOrientation still gives
    // one of the two.
    puzzle.SetOrientation(static_cast<Orientation>(7));
    EXPECT_EQ(puzzle.CurrentOrientation(), V);
}

}  // namespace
}  // namespace tesmira

namespace tesmira {
namespace {

// The cursor on the block layout: cells 21 to 88 of rows 2 to 8, columns 1 to 8, are on the
// board; the given double six covers 87 and 88.
class FoskoCursorTest : public FoskoBlockPuzzle {
protected:
    // Cell and colour are those of the frame as last shown, while the hover cell is the last one
    // visited; the text keeps them apart because they may differ.
    std::string Seen() const {
        return std::to_string(cursor.Cell()) + (cursor.Shown() ? " shown" : " hidden") +
               (cursor.Valid() ? " green" : " red") + " hover " +
               std::to_string(cursor.LastHoverCell());
    }
    // The cursor is handed the puzzle at each Hover and Turn. Changes to the puzzle reach it only
    // through calls such as Marked, TakenBack and Restart.
    FoskoCursor cursor;
};

TEST_F(FoskoCursorTest, HoverShowsWhatTheCellAllowsAndLeavingHidesIt) {
    struct Case {
        int cell;
        const char* seen;
    };
    const Case cases[] = {
        {21, "21 shown green hover 21"},  // two free cells side by side
        {28, "28 shown red hover 28"},    // last board column: its right neighbour is off the board
        {0, "28 hidden red hover 0"},     // off the board: hidden where it was
        {87, "28 hidden red hover 87"},   // on the given tile
        {77, "77 shown green hover 77"},
    };
    // The cases form one sequence, each starting from the state the last one left. Over 0 and 87
    // only the hover cell changes and the frame hides; cell 28 and its red remain from the case
    // before.
    for (const Case& c : cases) {
        EXPECT_TRUE(cursor.Hover(puzzle, c.cell));
        EXPECT_EQ(Seen(), c.seen) << "over " << c.cell;
    }
    EXPECT_FALSE(cursor.Hover(puzzle, 77)) << "the same cell again changes nothing";
    cursor.Leave();
    // Leaving sets the hover cell to 0, which is off all three boards, so coming back to 77 is a
    // change again and brings the frame back.
    EXPECT_EQ(Seen(), "77 hidden green hover 0");
}

TEST_F(FoskoCursorTest, TurningFollowsThePartnerCell) {
    cursor.Hover(puzzle, 77);
    // Upright, 77 meets the given tile at 87: red, where it stands.
    cursor.Turn(puzzle, 77);
    EXPECT_EQ(puzzle.CurrentOrientation(), V);
    EXPECT_EQ(Seen(), "77 shown red hover 77");
    // Back across: green again.
    cursor.Turn(puzzle, 77);
    EXPECT_EQ(Seen(), "77 shown green hover 77");

    // Over the given tile it turns unseen, and its look stays as it was.
    cursor.Hover(puzzle, 87);
    cursor.Turn(puzzle, 87);
    EXPECT_EQ(puzzle.CurrentOrientation(), V);
    // The colour is not worked out while the first cell is covered, so the green of 77 across
    // remains although the orientation is now upright.
    EXPECT_EQ(Seen(), "77 hidden green hover 87");

    // A partner below the last row of cells hides it.
    cursor.Hover(puzzle, 75);
    // Turn goes by the cell it is given, 95, and does not record it: cell and hover cell stay 75.
    // The orientation goes from upright to across and back, and upright on 95 the partner would be
    // 105, past the last cell.
    cursor.Turn(puzzle, 95);
    EXPECT_EQ(puzzle.CurrentOrientation(), H);
    cursor.Turn(puzzle, 95);
    EXPECT_EQ(Seen(), "75 hidden green hover 75");
}

TEST_F(FoskoCursorTest, AfterAMarkTheNextHoverAnywhereEvaluatesAgain) {
    cursor.Hover(puzzle, 21);
    ASSERT_EQ(puzzle.PlaceDomino(21, H), PlaceOutcome::Placed);
    cursor.Marked();
    // 150 is outside cells 0 to 99, so no hovered cell can equal it. With 21 kept as the hover
    // cell, a further move over 21 would count as no change and not be evaluated again.
    EXPECT_EQ(Seen(), "21 hidden green hover 150");
    EXPECT_TRUE(cursor.Hover(puzzle, 23));
    EXPECT_EQ(Seen(), "23 shown green hover 23");
    cursor.TakenBack();
    EXPECT_EQ(cursor.LastHoverCell(), FoskoCursor::kNoHoverCell);
    cursor.Restart();
    // Restart hides the frame and clears the hover cell but leaves cell and colour as they were;
    // the next Hover that shows the frame sets both.
    EXPECT_EQ(Seen(), "23 hidden green hover 0");
}

}  // namespace
}  // namespace tesmira
