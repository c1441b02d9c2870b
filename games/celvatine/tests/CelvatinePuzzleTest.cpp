// The blue-and-green cells puzzle through its public operations: what the generator lays and in
// which order it draws, the checks on every green mark and their order, crosses, the line
// cross-outs, clearing, winning and the end of play.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CelvatinePuzzle.h"
#include "ScriptedRandom.h"

namespace tesmira {
namespace {

using Puzzle = CelvatinePuzzle;
using Mark = Puzzle::CellMark;
using Outcome = Puzzle::GreenOutcome;

// The directions run clockwise from 1 to 4, and the one tried after left (4) is up (1) again. The
// draws in these tests use the value less one, so up is choice 0 of 4.
constexpr int kUp = 1, kRight = 2, kDown = 3, kLeft = 4;

// One blue cell of the generator and the direction it draws; the first direction it tries is
// the next one.
struct Pair {
    // Cell index, row * 10 + column: 38 is row 3, column 8.
    int blue;
    // One of the four constants above. To have a given direction tried first, a test sets the one
    // before it: kDown for left, kLeft for up.
    int drawnDirection;
};

// The draws that make the generator take these pairs, on a board of `cellCount` cells.
std::vector<double> Draws(const std::vector<Pair>& pairs, int cellCount = 80) {
    // Two values a pair, the blue cell and then the direction. This fits only pairs that the
    // generator accepts, since a draw of a taken cell uses up one value and no direction.
    std::vector<double> draws;
    for (const Pair& pair : pairs) {
        // One choice fewer than there are cells, because the last cell is never drawn as blue: on
        // 80 cells the choices are 0 to 78.
        draws.push_back(ScriptedRandom::Choosing(pair.blue, cellCount - 1));
        draws.push_back(ScriptedRandom::Choosing(pair.drawnDirection - 1, 4));
    }
    return draws;
}

// Joins scripts end to end, so that one attempt's draws are followed by those of the next.
void Append(std::vector<double>& draws, const std::vector<double>& more) {
    draws.insert(draws.end(), more.begin(), more.end());
}

// A "Sencillo" layout drawn in reading order: each blue cell takes the cell to its left, tried
// first after drawing "down". Greens at columns 0, 2, 4 and 6 of rows 0, 2, 4 and 6, so rows 1, 3,
// 5 and 7 and columns 1, 3, 5, 7, 8 and 9 have zero clues.
std::vector<Pair> PlainPairs() {
    std::vector<Pair> pairs;
    // Four rows of four blue cells make 16 pairs, just what the 80-cell board needs. For example
    // {1, kDown} puts a blue cell at 1 and, as left comes after down, its green at 0.
    for (int row = 0; row < 8; row += 2)
        for (int column = 1; column < 8; column += 2) pairs.push_back({row * 10 + column, kDown});
    return pairs;
}

// What PlainPairs must give. The greens lie two apart in both directions, so none touches another,
// and the free rows and columns leave room for the tests that swap a pair or add failed draws.
const std::vector<std::string> kPlainLayout = {
    "gBgBgBgB..", "..........", "gBgBgBgB..", "..........",
    "gBgBgBgB..", "..........", "gBgBgBgB..", "..........",
};

// The board as the generator's layout alone, rows of 'B', 'g' and '.'.
std::vector<std::string> LayoutOf(const Puzzle& puzzle) {
    // Every cell starts as '.', in as many rows as the current board has, so the result compares
    // directly with an 8-row or a 16-row layout.
    std::vector<std::string> rows(static_cast<std::size_t>(puzzle.Rows()), std::string(10, '.'));
    for (int cell = 0; cell < puzzle.CellCount(); ++cell) {
        char& c = rows[static_cast<std::size_t>(cell / 10)][static_cast<std::size_t>(cell % 10)];
        // Reads the generator's layout and no player marks, so a green face or a cross placed in a
        // game does not show here.
        c = puzzle.IsBlue(cell) ? 'B' : puzzle.IsLayoutGreen(cell) ? 'g' : '.';
    }
    return rows;
}

// True for the eight cells round a cell, corners included, and false for the cell itself. Rows and
// columns are compared apart so that neighbouring indexes do not wrap: 9 and 10 differ by one row
// but nine columns, and do not touch.
bool Touch(int a, int b) {
    const int rows = a / 10 - b / 10;
    const int columns = a % 10 - b % 10;
    return a != b && rows >= -1 && rows <= 1 && columns >= -1 && columns <= 1;
}

// Narrower than Touch: the two cells must also share a row or a column, so corners drop out. 22
// and 32 are beside each other, 22 and 33 only touch.
bool Beside(int a, int b) { return Touch(a, b) && (a / 10 == b / 10 || a % 10 == b % 10); }

// Checks the layout's rules by recomputing them from IsBlue and IsLayoutGreen, with this file's
// own Touch and Beside, over 150 seeds on each board.
TEST(CelvatineGenerator, LaysAPlayableLayoutWithAZeroClueOnBothBoards) {
    // Difficulty and the number of rows it must give; both boards have ten columns.
    const std::pair<int, int> boards[] = {{0, 8}, {1, 16}};
    for (auto [difficulty, rows] : boards) {
        const int cells = rows * 10;
        // Two blue cells, and as many greens, for each row of the board: 16 on 8 rows and 32 on
        // 16.
        const int count = rows * 2;
        for (std::uint64_t seed = 1; seed <= 150; ++seed) {
            ClockRandom random(seed);
            Puzzle puzzle(random);
            puzzle.NewPuzzle(difficulty);
            // The seed and the board go into every failure message, so a failing layout can be
            // made again.
            SCOPED_TRACE("difficulty " + std::to_string(difficulty) + " seed " +
                         std::to_string(seed) + "\n" + puzzle.ToText());
            ASSERT_EQ(puzzle.Rows(), rows);
            ASSERT_EQ(puzzle.CellCount(), cells);
            ASSERT_EQ(puzzle.BlueCount(), count);
            ASSERT_TRUE(puzzle.IsActive());
            ASSERT_EQ(puzzle.GreensLeft(), count);
            ASSERT_EQ(puzzle.ErrorCell(), Puzzle::kNoCell);
            ASSERT_FALSE(puzzle.HasMarks());
            ASSERT_FALSE(puzzle.IsBlue(cells - 1)) << "the last cell is never drawn";

            std::vector<int> blues, greens;
            // Greens counted per line from the layout itself, to be held against the clues the
            // puzzle reports.
            std::vector<int> rowCount(static_cast<std::size_t>(rows)), columnCount(10);
            for (int cell = 0; cell < cells; ++cell) {
                if (puzzle.IsBlue(cell)) blues.push_back(cell);
                if (!puzzle.IsLayoutGreen(cell)) continue;
                greens.push_back(cell);
                ++rowCount[static_cast<std::size_t>(cell / 10)];
                ++columnCount[static_cast<std::size_t>(cell % 10)];
            }
            ASSERT_EQ(blues.size(), static_cast<std::size_t>(count));
            ASSERT_EQ(greens.size(), static_cast<std::size_t>(count));
            for (int green : greens) {
                bool blueBeside = false;
                for (int blue : blues) blueBeside = blueBeside || Beside(green, blue);
                ASSERT_TRUE(blueBeside) << green;
                // The inner loop also meets the green itself, which is harmless because Touch is
                // false for a cell and itself.
                for (int other : greens) ASSERT_FALSE(Touch(green, other)) << green << " " << other;
            }
            // One line with a clue of 0, row or column, is enough; the generator throws away a
            // layout that has none.
            bool zero = false;
            for (int row = 0; row < rows; ++row) {
                ASSERT_EQ(puzzle.RowClue(row), rowCount[static_cast<std::size_t>(row)]);
                zero = zero || rowCount[static_cast<std::size_t>(row)] == 0;
            }
            for (int column = 0; column < 10; ++column) {
                ASSERT_EQ(puzzle.ColumnClue(column), columnCount[static_cast<std::size_t>(column)]);
                zero = zero || columnCount[static_cast<std::size_t>(column)] == 0;
            }
            ASSERT_TRUE(zero);

            // The layout's own greens solve it, the last one winning.
            for (std::size_t i = 0; i < greens.size(); ++i)
                ASSERT_EQ(puzzle.PlaceOrLiftGreen(greens[i]),
                          i + 1 < greens.size() ? Outcome::Placed : Outcome::Won)
                    << greens[i];
        }
    }
}

// Three puzzles in turn from one seed: the third is only this one when the first two used up
// exactly their own draws, attempts thrown away included.
TEST(CelvatineGenerator, ASeedGivesTheSamePuzzlesInTurn) {
    struct Case {
        int difficulty;
        std::uint64_t seed;
        // Attempts needed by each of the three puzzles in turn. The count starts again with each
        // puzzle, which is why 4 can be followed by 1.
        std::vector<long long> attempts;
        // The third puzzle as ToText writes it: each row followed by its clue, then one line with
        // the ten column clues. In the first case row 0, "Bg.g.B.BBg", has three greens and so
        // ends in 3.
        std::string third;
    };
    const Case cases[] = {
        {0,
         48,
         {4, 1, 1},
         "Bg.g.B.BBg  3\n...B.g.g.B  2\n.........g  1\n.g..gB....  2\n"
         ".B....g..B  1\nBg.Bg.B..g  3\n...B.BBg..  1\nBg.g.g....  3\n"
         "0 4 0 2 2 2 1 2 0 3\n"},
        {1,
         50,
         {2, 5, 3},
         "Bg..g...Bg  3\n..B.B.B...  0\nB.g.g.g...  3\ng...B...Bg  2\n"
         ".Bg..g.B..  2\n.....B.g.g  2\n.Bg.g.B..B  2\n....B.g..g  2\n"
         "g.Bg.....B  2\nB..B.B..g.  1\n...g.g..B.  2\ngB...B...g  2\n"
         ".B.g.g.g.B  3\n.g.BB.BBBg  2\n....g.g...  2\ngBgB......  2\n"
         "4 2 4 3 4 3 3 2 1 6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        ClockRandom random(c.seed);
        Puzzle puzzle(random);
        std::vector<long long> attempts;
        // The same puzzle object and random source serve all three rounds. One draw too many or
        // too few in the first two would shift the stream and change the third board.
        for (int round = 0; round < 3; ++round) {
            puzzle.NewPuzzle(c.difficulty);
            attempts.push_back(puzzle.Attempts());
        }
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_EQ(puzzle.ToText(), c.third);
    }
}

// Each case scripts fifteen known pairs and then one blue cell with a drawn direction, and looks
// where its green lands. The search starts one step after the drawn direction and goes on
// clockwise past neighbours that cannot be used.
TEST(CelvatineGenerator, DrawsTheBlueCellThenTheDirectionBeforeTheOneItTriesFirst) {
    // The plain layout's first fifteen pairs, then the pair under test: the last pair of the plain
    // layout (67 with 66) is left out, which leaves columns 8 and 9 and row 7 free.
    struct Case {
        const char* name;
        double blueDraw;
        int drawnDirection;
        int green;
    };
    // Blue cell 38 shows the whole turn: up drawn gives right, 39; right drawn gives down, 48.
    // With down drawn, left is 37, which touches greens 26 and 46, so the search wraps round to
    // up, 28. Cell 9 has nothing to its right, so up drawn ends at 19. For cell 78 there is no row
    // below, so right drawn ends at left, 77.
    const Case cases[] = {
        {"up drawn: right is tried first", ScriptedRandom::Choosing(38, 79), kUp, 39},
        {"right drawn: down first", ScriptedRandom::Choosing(38, 79), kRight, 48},
        {"down drawn, left next to a green: then up", ScriptedRandom::Choosing(38, 79), kDown, 28},
        {"left drawn: up comes after it", ScriptedRandom::Choosing(38, 79), kLeft, 28},
        {"column 9 has no right", ScriptedRandom::Choosing(9, 79), kUp, 19},
        {"U close to 1 draws cell 78; row 7 has no down", 0.999999, kRight, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Pair> pairs = PlainPairs();
        // Cell 77, the green of the last case, would touch green 66 if this pair stayed.
        pairs.pop_back();
        std::vector<double> draws = Draws(pairs);
        draws.push_back(c.blueDraw);
        draws.push_back(ScriptedRandom::Choosing(c.drawnDirection - 1, 4));
        ScriptedRandom random(draws);
        Puzzle puzzle(random);
        puzzle.NewPuzzle(0);
        // The script must be used up exactly: trying further directions for the same blue cell
        // takes no new random value.
        EXPECT_EQ(random.Used(), draws.size());
        EXPECT_EQ(puzzle.Attempts(), 1);
        std::vector<std::string> expected = kPlainLayout;
        // Takes out the omitted pair, green 66 and blue 67, before the pair under test is written
        // in.
        expected[6][6] = expected[6][7] = '.';
        // A draw becomes a cell by multiplying by 79 and dropping the fraction: 0.999999 * 79 is
        // 78.99, so cell 78.
        const int blue = c.blueDraw > 0.99 ? 78 : static_cast<int>(c.blueDraw * 79);
        expected[static_cast<std::size_t>(blue / 10)][static_cast<std::size_t>(blue % 10)] = 'B';
        expected[static_cast<std::size_t>(c.green / 10)][static_cast<std::size_t>(c.green % 10)] =
            'g';
        EXPECT_EQ(LayoutOf(puzzle), expected) << puzzle.ToText();
    }
}

TEST(CelvatineGenerator, RedrawsTakenAndBlockedCellsUpTo200DrawsAPair) {
    // After the first five plain pairs (greens 0, 2, 4, 6 and 20), cell 10 is blocked in every
    // direction; cells 1 and 0 are taken. Each failed draw before the sixth pair counts.
    const std::vector<double> taken = {ScriptedRandom::Choosing(1, 79)};
    // A single value, like the draw of cell 1: the generator sees that the cell is taken before it
    // draws a direction. A direction added here would be read as the next blue cell.
    const std::vector<double> green = {ScriptedRandom::Choosing(0, 79)};
    // Cell 10 is empty, so a direction is drawn too and each failure uses two values. Up is green
    // 0, down is green 20, right is 11, which touches greens 0, 2 and 20, and left is off the
    // board.
    const std::vector<double> blocked = {ScriptedRandom::Choosing(10, 79),
                                         ScriptedRandom::Choosing(0, 4)};
    struct Case {
        const char* name;
        // The values one failed draw uses up: one for a taken cell, two for a blocked one.
        std::vector<double> failedDraw;
        int failures;
        bool abandoned;
    };
    // The limit is tested from both sides: after 199 failures the 200th draw still lays the sixth
    // pair, while the 200th failure ends the attempt. Taken and blocked cells count alike.
    const Case cases[] = {
        {"a blue cell drawn again", taken, 1, false},
        {"a green cell drawn again", green, 1, false},
        {"a blocked cell is left empty again", blocked, 1, false},
        {"199 failed draws leave the 200th", taken, 199, false},
        {"199 blocked draws leave the 200th", blocked, 199, false},
        {"200 failed draws throw the attempt away", taken, 200, true},
        {"200 blocked draws throw the attempt away", blocked, 200, true},
    };
    const std::vector<Pair> plain = PlainPairs();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> draws = Draws({plain.begin(), plain.begin() + 5});
        for (int i = 0; i < c.failures; ++i) Append(draws, c.failedDraw);
        // An abandoned attempt draws nothing more: the next value starts the next attempt.
        if (c.abandoned) {
            // The new attempt starts from an empty board, so all sixteen pairs are scripted again,
            // the first five included.
            Append(draws, Draws(plain));
        } else {
            // The attempt goes on with the eleven pairs still to lay; the five before the failures
            // stay in place.
            Append(draws, Draws({plain.begin() + 5, plain.end()}));
        }
        ScriptedRandom random(draws);
        Puzzle puzzle(random);
        puzzle.NewPuzzle(0);
        // Proves where the attempt stopped: had it drawn once more after the 200th failure, the
        // plain pairs would be read out of step.
        EXPECT_EQ(random.Used(), draws.size());
        EXPECT_EQ(puzzle.Attempts(), c.abandoned ? 2 : 1);
        // The same layout is expected either way, which also shows that a blocked cell 10 is left
        // as '.' and not as a blue cell without a green.
        EXPECT_EQ(LayoutOf(puzzle), kPlainLayout) << puzzle.ToText();
    }
}

TEST(CelvatineGenerator, ThrowsAwayALayoutWithoutAZeroClue) {
    // Two greens in every row, each right of its blue cell (left of it in column 9), covering
    // every column: row r has greens in columns 2r and 2r + 5, modulo 10.
    std::vector<Pair> full;
    for (int row = 0; row < 8; ++row) {
        // Row 0 gives columns 0 and 5, row 1 gives 2 and 7, row 2 gives 4 and 9, row 3 gives 6 and
        // 1, row 4 gives 8 and 3: all ten columns by then. From one row to the next the greens are
        // at least two columns apart, so none touch.
        for (int column : {(2 * row) % 10, (2 * row + 5) % 10}) {
            if (column == 9) {
                // Column 9 has no cell to its right for the blue one, so it goes to column 8. In
                // row 7 this makes 78 blue and 79 green: the last cell can be a green though never
                // a blue.
                full.push_back({row * 10 + 8, kUp});  // right comes after up
            } else {
                full.push_back({row * 10 + column + 1, kDown});  // left comes after down
            }
        }
    }
    std::vector<double> draws = Draws(full);
    // The plain layout follows as the second attempt. All sixteen pairs of the first are laid
    // before it is thrown away, so its 32 values are used in full.
    Append(draws, Draws(PlainPairs()));
    ScriptedRandom random(draws);
    Puzzle puzzle(random);
    puzzle.NewPuzzle(0);
    EXPECT_EQ(random.Used(), draws.size());
    EXPECT_EQ(puzzle.Attempts(), 2);
    EXPECT_EQ(LayoutOf(puzzle), kPlainLayout) << puzzle.ToText();
}

TEST(CelvatineGenerator, AvanzadoDrawsOverAllButTheLastOf160Cells) {
    // Two plain layouts one above the other, drawn over 159 cells.
    std::vector<Pair> pairs = PlainPairs();
    // Adding 80 moves a pair down eight rows. Row 7 of the upper copy is empty, so the greens of
    // the two copies do not touch.
    for (const Pair& pair : PlainPairs()) pairs.push_back({pair.blue + 80, pair.drawnDirection});
    // The cell count matters here: the same blue cell needs another random value when it is one of
    // 159 choices and not of 79.
    std::vector<double> draws = Draws(pairs, 160);
    ScriptedRandom random(draws);
    Puzzle puzzle(random);
    puzzle.NewPuzzle(1);
    EXPECT_EQ(random.Used(), draws.size());
    std::vector<std::string> expected = kPlainLayout;
    expected.insert(expected.end(), kPlainLayout.begin(), kPlainLayout.end());
    EXPECT_EQ(LayoutOf(puzzle), expected) << puzzle.ToText();
    EXPECT_EQ(puzzle.GreensLeft(), 32);
    // Row 14 is row 6 of the second copy, with its four greens; column 0 has four greens in each
    // copy, so 8.
    EXPECT_EQ(puzzle.RowClue(14), 4);
    EXPECT_EQ(puzzle.ColumnClue(0), 8);
}

// A fixed "Sencillo" layout for the rules. The greens of the top left corner, at cells 0 and 22,
// can trade for cells 2 and 20 beside the same blue cells 1 and 21: a second winning board.
//   row clues 4 0 4 0 3 1 3 1, column clues 2 0 2 0 4 0 4 0 4 0
const std::vector<std::string> kRulesLayout = {
    "gB..gBgBgB",  //
    "..........",  //
    ".Bg.gBgBgB",  //
    "..........",  //
    "....gBgBgB",  //
    "gB........",  //
    "....gBgBgB",  //
    ".Bg.......",  //
};

// Starts each test from kRulesLayout with no marks. Arrange lays the board directly, so the tests
// below do not depend on what the generator draws.
class CelvatineRules : public ::testing::Test {
protected:
    void SetUp() override {
        // An "Avanzado" game first, so that nothing of its rows 8 to 15 can leak into the checks
        // of the smaller board.
        puzzle.NewPuzzle(1);
        ASSERT_TRUE(puzzle.Arrange(0, kRulesLayout));
    }

    // The layout's greens in reading order, from 0 to 72; placed in that order they break no rule
    // and the last one wins.
    std::vector<int> LayoutGreens() const {
        std::vector<int> greens;
        for (int cell = 0; cell < puzzle.CellCount(); ++cell)
            if (puzzle.IsLayoutGreen(cell)) greens.push_back(cell);
        return greens;
    }

    // Must stay declared before the puzzle, which is built from it: members are initialised in the
    // order of their declaration.
    ClockRandom random{3};
    Puzzle puzzle{random};
};

TEST_F(CelvatineRules, TheFixtureHasTheCluesItSays) {
    const int rows[] = {4, 0, 4, 0, 3, 1, 3, 1};
    const int columns[] = {2, 0, 2, 0, 4, 0, 4, 0, 4, 0};
    for (int row = 0; row < 8; ++row) EXPECT_EQ(puzzle.RowClue(row), rows[row]) << row;
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(puzzle.ColumnClue(column), columns[column]) << column;
    // Row 8 existed on the larger board of SetUp, so a clue kept from that game would show here.
    EXPECT_EQ(puzzle.RowClue(8), 0) << "no row 8 on this board";
}

// Together the cases fix the order of the checks: touching another green, then no blue cell
// beside, then the row's clue, then the column's. Each case starts on a fresh board, and its last
// step alone may break a rule.
TEST_F(CelvatineRules, EachGreenMarkIsCheckedInTheGivenOrder) {
    struct Step {
        int cell;
        Outcome outcome;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // Cells that break two rules show which check comes first. 33 has no blue cell beside it and
    // lies in a row with clue 0, yet gives NoBlueBeside; after a green at 22 it gives
    // TouchesGreen. 11 has a clue of 0 in both its row and its column, and gives RowOverflow.
    const Case cases[] = {
        {"top left corner with a blue cell right of it", {{0, Outcome::Placed}}},
        {"the bottom row with a blue cell beside it", {{70, Outcome::Placed}}},
        {"no blue cell beside", {{33, Outcome::NoBlueBeside}}},
        {"column 0 does not see the blue end of the row above", {{10, Outcome::NoBlueBeside}}},
        {"nor does row 3's first cell", {{30, Outcome::NoBlueBeside}}},
        {"the bottom row sees nothing below it", {{73, Outcome::NoBlueBeside}}},
        {"a row with a zero clue", {{19, Outcome::RowOverflow}}},
        {"the row is checked before the column", {{11, Outcome::RowOverflow}}},
        {"a column with a zero clue", {{41, Outcome::ColumnOverflow}}},
        {"one more than the row holds", {{50, Outcome::Placed}, {52, Outcome::RowOverflow}}},
        {"one more than the column holds",
         {{0, Outcome::Placed}, {70, Outcome::Placed}, {20, Outcome::ColumnOverflow}}},
        {"side by side", {{4, Outcome::Placed}, {14, Outcome::TouchesGreen}}},
        {"a corner, before the missing blue cell",
         {{22, Outcome::Placed}, {33, Outcome::TouchesGreen}}},
        {"a corner, before the overflowing row",
         {{20, Outcome::Placed}, {11, Outcome::TouchesGreen}}},
        {"column 9 does not touch the next row's first cell",
         {{20, Outcome::Placed}, {19, Outcome::RowOverflow}}},
        {"every green of the layout but one",
         {{0, Outcome::Placed},
          {4, Outcome::Placed},
          {6, Outcome::Placed},
          {8, Outcome::Placed},
          {22, Outcome::Placed},
          {24, Outcome::Placed},
          {26, Outcome::Placed},
          {28, Outcome::Placed},
          {44, Outcome::Placed},
          {46, Outcome::Placed},
          {48, Outcome::Placed},
          {50, Outcome::Placed},
          {64, Outcome::Placed},
          {66, Outcome::Placed},
          {68, Outcome::Placed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(puzzle.Arrange(0, kRulesLayout));
        int greens = 0;
        for (const Step& step : c.steps) {
            ASSERT_EQ(puzzle.PlaceOrLiftGreen(step.cell), step.outcome) << step.cell << "\n"
                                                                        << puzzle.ToText();
            // Counts the breaking mark as well: it stays on the board and takes one from the
            // greens left, so 50 followed by 52 leaves 14.
            ++greens;
            EXPECT_EQ(puzzle.MarkOf(step.cell), Mark::GreenMark) << "a breaking mark stays too";
            EXPECT_EQ(puzzle.GreensLeft(), 16 - greens);
        }
        const Outcome last = c.steps.back().outcome;
        const bool broken = last != Outcome::Placed;
        EXPECT_EQ(puzzle.IsActive(), !broken);
        // The error cell is the green that broke the rule, the last one placed, and not the older
        // one it touches.
        EXPECT_EQ(puzzle.ErrorCell(), broken ? c.steps.back().cell : Puzzle::kNoCell);
    }
}

TEST_F(CelvatineRules, BlueCellsAndCellsOffTheBoardTakeNoMark) {
    // 1, 9 and 71 are blue. 80 and 159 were real cells of the larger board played in SetUp, and
    // must be refused now that the board has 80.
    for (int cell : {1, 9, 71, 80, 159, -1}) {
        EXPECT_EQ(puzzle.PlaceOrLiftGreen(cell), Outcome::Ignored) << cell;
        EXPECT_FALSE(puzzle.CycleCross(cell)) << cell;
    }
    EXPECT_FALSE(puzzle.HasMarks());
    EXPECT_EQ(puzzle.GreensLeft(), 16);
}

TEST_F(CelvatineRules, LiftingOrCrossingAGreenGivesItBackAndACrossBlocksNothing) {
    ASSERT_EQ(puzzle.PlaceOrLiftGreen(0), Outcome::Placed);
    ASSERT_EQ(puzzle.PlaceOrLiftGreen(4), Outcome::Placed);
    EXPECT_EQ(puzzle.GreensLeft(), 14);

    // The same call on a green takes it away, without a check of any rule, and gives it back to
    // the counter.
    EXPECT_EQ(puzzle.PlaceOrLiftGreen(4), Outcome::Lifted);
    EXPECT_EQ(puzzle.MarkOf(4), Mark::Unmarked);
    EXPECT_EQ(puzzle.GreensLeft(), 15);

    // On a green the first press replaces the face with a cross, and the green returns to the
    // counter; the next press clears the cell.
    EXPECT_TRUE(puzzle.CycleCross(0));
    EXPECT_EQ(puzzle.MarkOf(0), Mark::CrossMark);
    EXPECT_EQ(puzzle.GreensLeft(), 16);
    EXPECT_TRUE(puzzle.CycleCross(0));
    EXPECT_EQ(puzzle.MarkOf(0), Mark::Unmarked);
    EXPECT_FALSE(puzzle.HasMarks());

    // A crossed cell turns green and is checked like any other.
    ASSERT_TRUE(puzzle.CycleCross(0));
    // The cross does not protect the cell: PlaceOrLiftGreen replaces it and runs the checks, so 33
    // further down ends the game.
    EXPECT_EQ(puzzle.PlaceOrLiftGreen(0), Outcome::Placed);
    ASSERT_TRUE(puzzle.CycleCross(33));
    EXPECT_EQ(puzzle.PlaceOrLiftGreen(33), Outcome::NoBlueBeside);
    EXPECT_EQ(puzzle.ErrorCell(), 33);
}

TEST_F(CelvatineRules, LineCrossOutsCrossOnlyUnmarkedCellsThatAreNotBlue) {
    // One green and two crosses lie on the lines before they are crossed out. The green at 0 is on
    // both lines and must outlast both; the crosses at 2 and 50 must stay crosses and not be
    // cycled away.
    ASSERT_EQ(puzzle.PlaceOrLiftGreen(0), Outcome::Placed);
    ASSERT_TRUE(puzzle.CycleCross(2));
    ASSERT_TRUE(puzzle.CycleCross(50));
    puzzle.CrossOutRow(0);
    puzzle.CrossOutColumn(0);
    // In ToText 'G' is a green face the player placed, 'x' a cross and 'g' a layout green without
    // a mark. In row 0 the greens at 4, 6 and 8 become 'x', while the blue cells keep their 'B'.
    const std::vector<std::string> expected = {
        "GBxxxBxBxB", "x.........", "xBg.gBgBgB", "x.........",
        "x...gBgBgB", "xB........", "x...gBgBgB", "xBg.......",
    };
    std::string text = puzzle.ToText();
    // Each row is searched for inside the text because ToText adds the clue after it.
    for (const std::string& row : expected) EXPECT_NE(text.find(row), std::string::npos) << text;
    EXPECT_EQ(puzzle.GreensLeft(), 15);
    EXPECT_TRUE(puzzle.IsActive());

    // Lines that are not on the board do nothing.
    puzzle.CrossOutRow(8);
    puzzle.CrossOutRow(-1);
    puzzle.CrossOutColumn(10);
    EXPECT_EQ(puzzle.ToText(), text);
}

TEST_F(CelvatineRules, ClearingTakesEveryMarkAwayAndKeepsTheLayout) {
    const std::string fresh = puzzle.ToText();
    EXPECT_FALSE(puzzle.HasMarks());
    ASSERT_TRUE(puzzle.CycleCross(3));
    EXPECT_TRUE(puzzle.HasMarks());
    ASSERT_EQ(puzzle.PlaceOrLiftGreen(0), Outcome::Placed);
    // Puts crosses in by a line as well, so that clearing is tried on single crosses, a green and
    // a crossed-out row together.
    puzzle.CrossOutRow(7);
    puzzle.ClearMarks();
    EXPECT_FALSE(puzzle.HasMarks());
    EXPECT_EQ(puzzle.GreensLeft(), 16);
    EXPECT_EQ(puzzle.ToText(), fresh);
    EXPECT_TRUE(puzzle.IsActive());
}

TEST_F(CelvatineRules, TheLastGreenWinsWhicheverBlueCellsThePairsShare) {
    std::vector<int> layout = LayoutGreens();
    std::vector<int> traded = layout;
    // Moves 0 to 2 and 22 to 20. Rows 0 and 2 keep four greens each, and columns 0 and 2 keep two
    // each, so every clue is still met.
    for (int& cell : traded) cell = cell == 0 ? 2 : cell == 22 ? 20 : cell;
    for (const std::vector<int>& greens : {layout, traded}) {
        ASSERT_TRUE(puzzle.Arrange(0, kRulesLayout));
        for (std::size_t i = 0; i < greens.size(); ++i) {
            // Winning depends on the rules and the count, not on matching the layout: the traded
            // board wins on its sixteenth green just as the layout does.
            const Outcome expected = i + 1 < greens.size() ? Outcome::Placed : Outcome::Won;
            ASSERT_EQ(puzzle.PlaceOrLiftGreen(greens[i]), expected) << greens[i];
        }
        EXPECT_EQ(puzzle.GreensLeft(), 0);
        EXPECT_FALSE(puzzle.IsActive());
        EXPECT_EQ(puzzle.ErrorCell(), Puzzle::kNoCell);
    }
}

TEST_F(CelvatineRules, AGameThatIsOverChangesNoMarkUntilTheNextPuzzle) {
    struct Case {
        const char* name;
        std::vector<int> greens;
    };
    // In the second case 0 and 2 are allowed, both beside blue 1, and 33 ends the game with no
    // blue cell beside it; 13 greens are then left.
    const Case cases[] = {
        {"won", LayoutGreens()},
        {"broken", {0, 2, 33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(puzzle.Arrange(0, kRulesLayout));
        // A cross on an empty cell, set while the game is still on, gives the calls below a mark
        // that they could wrongly cycle or clear.
        ASSERT_TRUE(puzzle.CycleCross(73));
        for (int cell : c.greens) puzzle.PlaceOrLiftGreen(cell);
        ASSERT_FALSE(puzzle.IsActive());
        const std::string over = puzzle.ToText();
        const int error = puzzle.ErrorCell();
        const int left = puzzle.GreensLeft();
        for (int cell = 0; cell < 80; ++cell) {
            EXPECT_EQ(puzzle.PlaceOrLiftGreen(cell), Outcome::Ignored) << cell;
            EXPECT_FALSE(puzzle.CycleCross(cell)) << cell;
        }
        // Ten lines cover every column, and the row calls for 8 and 9 fall outside the board.
        for (int line = 0; line < 10; ++line) {
            puzzle.CrossOutRow(line);
            puzzle.CrossOutColumn(line);
        }
        puzzle.ClearMarks();
        EXPECT_EQ(puzzle.ToText(), over);
        EXPECT_EQ(puzzle.ErrorCell(), error);
        EXPECT_EQ(puzzle.GreensLeft(), left);
        EXPECT_TRUE(puzzle.HasMarks());

        // A new puzzle is what ends the frozen state: it takes away the marks and the error cell
        // and sets the counter back to 16.
        puzzle.NewPuzzle(0);
        EXPECT_TRUE(puzzle.IsActive());
        EXPECT_FALSE(puzzle.HasMarks());
        EXPECT_EQ(puzzle.ErrorCell(), Puzzle::kNoCell);
        EXPECT_EQ(puzzle.GreensLeft(), 16);
    }
}

TEST_F(CelvatineRules, AMalformedArrangementChangesNothing) {
    // A mark is placed first, so the comparison with the text before shows that a refused board
    // leaves the player's marks alone as well as the layout.
    ASSERT_EQ(puzzle.PlaceOrLiftGreen(0), Outcome::Placed);
    const std::string before = puzzle.ToText();
    std::vector<std::string> shortRow = kRulesLayout;
    // Nine characters where a row needs ten.
    shortRow[3] = ".........";
    std::vector<std::string> badLetter = kRulesLayout;
    // 'G' is how ToText writes a placed green; Arrange takes no marks, only the letters of a
    // layout.
    badLetter[3][0] = 'G';
    std::vector<std::string> extraBlue = kRulesLayout;
    // Makes seventeen blue cells against sixteen greens.
    extraBlue[3][0] = 'B';
    std::vector<std::string> missingGreen = kRulesLayout;
    // Leaves fifteen greens for sixteen blue cells.
    missingGreen[0][0] = '.';
    std::vector<std::string> sixteenRows = kRulesLayout;
    sixteenRows.insert(sixteenRows.end(), kRulesLayout.begin(), kRulesLayout.end());
    // The last three cases have sound rows but the wrong difficulty: eight rows for the 16-row
    // board, a difficulty 2 that does not exist, and sixteen rows for the 8-row board.
    const std::pair<int, std::vector<std::string>> cases[] = {
        {0, {kRulesLayout.begin(), kRulesLayout.end() - 1}},
        {0, shortRow},
        {0, badLetter},
        {0, extraBlue},
        {0, missingGreen},
        {1, kRulesLayout},
        {2, sixteenRows},
        {0, sixteenRows},
    };
    for (const auto& [difficulty, rows] : cases) {
        EXPECT_FALSE(puzzle.Arrange(difficulty, rows));
        EXPECT_EQ(puzzle.ToText(), before);
        EXPECT_TRUE(puzzle.IsActive());
    }
    // The same sixteen rows are accepted with difficulty 1, so it was the difficulty and not the
    // rows that had them refused above.
    EXPECT_TRUE(puzzle.Arrange(1, sixteenRows)) << "two fixtures make an Avanzado board";
}

}  // namespace
}  // namespace tesmira
