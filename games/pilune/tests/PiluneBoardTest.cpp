/*
 * Tests the board model without a window: how a puzzle is drawn, what its clue texts say, and what
 * single claims and whole runs do to the marks and to the state of the game. The generator is
 * tried in two ways, with seeded randomness for properties that hold for a puzzle of a given
 * difficulty, and with scripted draws that fix which cells are hit. Where exact cells matter
 * elsewhere, a pattern of 15 strings of '#' and '.' goes in through LoadPattern. Cells are
 * numbered row by row, so cell n lies in row n / 15 and column n % 15.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "PiluneBoard.h"
#include "RandomSource.h"
#include "ScriptedRandom.h"

namespace tesmira {
namespace {

using Board = PiluneBoard;
using Claim = Board::Claim;
using Mark = Board::Mark;
using MarkOutcome = Board::MarkOutcome;
using RangeOutcome = Board::RangeOutcome;

constexpr int kSide = Board::kSide;

// A full square pattern of one character, which the tests then edit cell by cell.
std::vector<std::string> Uniform(char cell) {
    return std::vector<std::string>(kSide, std::string(kSide, cell));
}

// Row i of the input becomes column i of the result, so one line can be tried in both directions.
// The input must be 15 by 15, since both indexes run to kSide unchecked.
std::vector<std::string> Transposed(const std::vector<std::string>& rows) {
    std::vector<std::string> columns = Uniform('.');
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c) columns[c][r] = rows[r][c];
    return columns;
}

// The runs of a line read straight from IsFilled.
std::vector<int> RunsOf(const Board& board, int start, int step) {
    // A counter is opened at the first filled cell after a gap and raised for each filled cell, so
    // "##.#" gives 2, 1. An empty line gives an empty list, not a single 0.
    std::vector<int> runs;
    bool inRun = false;
    for (int i = 0; i < kSide; ++i) {
        const bool filled = board.IsFilled(start + i * step);
        if (filled && !inRun) runs.push_back(0);
        if (filled) ++runs.back();
        inRun = filled;
    }
    return runs;
}

// Clues and run limits are worked out again from IsFilled alone, so the board's own clue code is
// not used to judge itself. Three difficulties with 300 seeds each make 900 boards; the trace
// carries the difficulty, the seed and the board, which tells a failing one from the rest.
TEST(PiluneGenerator, FillsExactlyTheDifficultysCellsWithAtMostFiveRunsAndMatchingClues) {
    const std::pair<int, int> difficulties[] = {{0, 201}, {1, 161}, {2, 113}};
    for (auto [difficulty, filledCount] : difficulties) {
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            ClockRandom random(seed);
            Board board(random);
            board.NewPuzzle(difficulty);
            SCOPED_TRACE("difficulty " + std::to_string(difficulty) + " seed " +
                         std::to_string(seed) + "\n" + board.ToText());
            ASSERT_TRUE(board.IsActive());
            int filled = 0;
            for (int cell = 0; cell < Board::kCellCount; ++cell) {
                filled += board.IsFilled(cell) ? 1 : 0;
                ASSERT_EQ(board.MarkOf(cell), Mark::Unmarked);
            }
            ASSERT_EQ(filled, filledCount);
            for (int line = 0; line < kSide; ++line) {
                const std::vector<int> row = RunsOf(board, line * kSide, 1);
                const std::vector<int> column = RunsOf(board, line, kSide);
                ASSERT_LE(row.size(), 5u) << "row " << line;
                ASSERT_LE(column.size(), 5u) << "column " << line;
                std::string rowText, columnText;
                // Runs 3, 1, 9 become "3-1-9 " for a row, with one blank at the end, and "3  1  9
                // " for a column, with two blanks after each number. A line without runs gives " "
                // as a row but "" as a column.
                for (int run : row) rowText += (rowText.empty() ? "" : "-") + std::to_string(run);
                for (int run : column) columnText += std::to_string(run) + "  ";
                ASSERT_EQ(board.RowClueText(line), rowText + " ") << "row " << line;
                ASSERT_EQ(board.ColumnClueText(line), columnText) << "column " << line;
            }
        }
    }
}

// The cells F draws must hit, one value per draw.
std::vector<double> Draws(const std::vector<int>& cells) {
    std::vector<double> values;
    for (int cell : cells) values.push_back(ScriptedRandom::Choosing(cell, Board::kCellCount));
    return values;
}

// The cell numbers come out in ascending order, which is also the order in which they are fed to
// the generator as draws.
std::vector<int> CellsOf(const std::vector<std::string>& rows) {
    std::vector<int> cells;
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        if (rows[cell / kSide][cell % kSide] == '#') cells.push_back(cell);
    return cells;
}

TEST(PiluneGenerator, ThrowsTheWholePatternAwayWhenALineHasSixRuns) {
    // "Difícil" fills 113 cells: seven full rows and eight cells of another, with the first or
    // last row replaced by the line under test. A rejected first attempt is followed by the
    // plain pattern of cells 0 to 112.
    struct Case {
        const char* name;
        std::string line;
        bool asColumn;
        bool accepted;
    };
    const Case cases[] = {
        {"row of five runs", "#.#.#.#.#......", false, true},
        {"row of six runs", "#.#.#.#.#.#....", false, false},
        {"column of five runs", "#.#.#.#.#......", true, true},
        {"column of six runs", "#.#.#.#.#.#....", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Five runs of one cell take 5 of the 113 cells and six runs take 6, so the remainder has
        // to be computed for each case.
        const int lineCells = static_cast<int>(std::count(c.line.begin(), c.line.end(), '#'));
        // The line at the far edge, the rest made of full lines on the other side.
        std::vector<std::string> rows = Uniform('.');
        // The last row is far from the block filled below, which ends in row 7, so the two never
        // touch and only the line under test can reach six runs.
        rows[kSide - 1] = c.line;
        int left = 113 - lineCells;
        // For five runs 108 cells remain: rows 0 to 6 take 105 and row 7 the last 3. For six runs
        // 107 remain, and row 7 takes 2.
        for (int r = 0; left > 0; ++r) {
            for (int column = 0; column < kSide && left > 0; ++column, --left)
                rows[r][column] = '#';
        }
        // Turning the finished pattern moves the tested line from row 14 to column 14 and keeps
        // the count at 113.
        if (c.asColumn) rows = Transposed(rows);
        ASSERT_EQ(CellsOf(rows).size(), 113u);

        std::vector<int> drawn = CellsOf(rows);
        std::vector<int> plain;
        for (int cell = 0; cell < 113; ++cell) plain.push_back(cell);
        // A cell drawn twice is drawn again: 5 repeats once in the second attempt.
        std::vector<int> second = plain;
        // The second attempt draws 0 to 5, then 5 again, then 6 to 112: 114 draws for 113 cells.
        second.insert(second.begin() + 6, 5);
        // The script always holds both attempts, 113 + 114 = 227 draws, so the number used tells
        // whether the generator went on to the second.
        drawn.insert(drawn.end(), second.begin(), second.end());

        ScriptedRandom random(Draws(drawn));
        Board board(random);
        board.NewPuzzle(2);
        if (c.accepted) {
            // An accepted pattern stops at its 113th draw and leaves the second attempt's draws
            // unused.
            EXPECT_EQ(random.Used(), 113u);
            for (int cell = 0; cell < Board::kCellCount; ++cell)
                EXPECT_EQ(board.IsFilled(cell), rows[cell / kSide][cell % kSide] == '#') << cell;
        } else {
            // All 227 draws are gone only if the repeated 5 cost a draw without counting as a
            // filled cell.
            EXPECT_EQ(random.Used(), drawn.size());
            // Nothing of the rejected attempt may remain. Cell 210, for one, is filled in both
            // rejected patterns and must be empty here.
            for (int cell = 0; cell < Board::kCellCount; ++cell)
                EXPECT_EQ(board.IsFilled(cell), cell < 113) << cell;
        }
        EXPECT_TRUE(board.IsActive());
        EXPECT_EQ(board.Attempts(), c.accepted ? 1 : 2);
    }
}

TEST(PiluneClues, RowAndColumnTextsOfFixedLines) {
    struct Case {
        std::string line;
        const char* rowText;
        const char* columnText;
    };
    // The fifth line has eight runs: a loaded pattern is not held to the generator's limit of
    // five.
    const Case cases[] = {
        {"###############", "15 ", "15  "},
        {"#######.#######", "7-7 ", "7  7  "},
        {"...............", " ", ""},
        {"###.#.#########", "3-1-9 ", "3  1  9  "},
        {"#.#.#.#.#.#.#.#", "1-1-1-1-1-1-1-1 ", "1  1  1  1  1  1  1  1  "},
        {"..........#####", "5 ", "5  "},
    };
    // The cases fill rows 0 to 5 of one shared pattern and the other rows stay empty. Loaded as it
    // is, it tests the row texts; transposed, the same lines become columns 0 to 5.
    std::vector<std::string> rows = Uniform('.');
    for (std::size_t i = 0; i < std::size(cases); ++i) rows[i] = cases[i].line;
    ClockRandom random(1);
    Board byRows(random);
    Board byColumns(random);
    ASSERT_TRUE(byRows.LoadPattern(rows));
    ASSERT_TRUE(byColumns.LoadPattern(Transposed(rows)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int line = static_cast<int>(i);
        EXPECT_EQ(byRows.RowClueText(line), cases[i].rowText) << cases[i].line;
        EXPECT_EQ(byColumns.ColumnClueText(line), cases[i].columnText) << cases[i].line;
    }
}

TEST(PiluneClues, MalformedPatternChangesNothing) {
    ClockRandom random(3);
    Board board(random);
    board.NewPuzzle(1);
    // The board already holds a puzzle, so a load that fails halfway through would show up as a
    // changed text.
    const std::string before = board.ToText();
    // Three ways to be malformed: a row of 14 characters, a character other than '#' and '.', and
    // only 14 rows.
    std::vector<std::string> shortRow = Uniform('#');
    shortRow[4].pop_back();
    std::vector<std::string> strange = Uniform('#');
    strange[2][3] = 'x';
    EXPECT_FALSE(board.LoadPattern(shortRow));
    EXPECT_FALSE(board.LoadPattern(strange));
    EXPECT_FALSE(board.LoadPattern(std::vector<std::string>(14, std::string(kSide, '#'))));
    EXPECT_EQ(board.ToText(), before);
}

class PiluneMarking : public ::testing::Test {
protected:
    // Every cell filled except 38 (row 2) and 130 (column 10).
    void SetUp() override {
        // Loading also clears the marks and makes the game active again, which is why tests call
        // SetUp inside their loops to begin each case afresh.
        std::vector<std::string> rows = Uniform('#');
        rows[2][8] = '.';
        rows[8][10] = '.';
        ASSERT_TRUE(board.LoadPattern(rows));
    }

    // Marks a run and records the walk.
    Board::RangeResult Run(int first, int second, Claim claim) {
        // Cleared first, so walked holds only the latest run and stays empty when a run is
        // refused. The observer always returns true and never cuts a walk short.
        walked.clear();
        return board.MarkRange(first, second, claim, [this](int cell, MarkOutcome outcome) {
            walked.emplace_back(cell, outcome);
            return true;
        });
    }

    std::vector<int> MarkedCells() const {
        std::vector<int> cells;
        for (int cell = 0; cell < Board::kCellCount; ++cell)
            if (board.MarkOf(cell) != Mark::Unmarked) cells.push_back(cell);
        return cells;
    }

    // Declared before board, because members are initialised in order of declaration and board is
    // built from it.
    ClockRandom random{7};
    Board board{random};
    std::vector<std::pair<int, MarkOutcome>> walked;
};

TEST_F(PiluneMarking, ARightClaimMarksAWrongOneRevealsTheCellAndEndsTheGame) {
    struct Case {
        int cell;
        Claim claim;
        MarkOutcome outcome;
        Mark mark;
    };
    const Case cases[] = {
        {0, Claim::Filled, MarkOutcome::Marked, Mark::MarkedFilled},
        {38, Claim::Empty, MarkOutcome::Marked, Mark::MarkedEmpty},
        {38, Claim::Filled, MarkOutcome::Missed, Mark::MarkedEmpty},
        {0, Claim::Empty, MarkOutcome::Missed, Mark::MarkedFilled},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        EXPECT_EQ(board.MarkCell(c.cell, c.claim), c.outcome);
        EXPECT_EQ(board.MarkOf(c.cell), c.mark);
        // A marked cell takes no second claim, right or wrong. Without this, claiming cell 0 empty
        // after it was rightly marked filled would lose the game.
        EXPECT_EQ(board.MarkCell(c.cell, Claim::Filled), MarkOutcome::Ignored);
        EXPECT_EQ(board.MarkCell(c.cell, Claim::Empty), MarkOutcome::Ignored);
        EXPECT_EQ(board.IsActive(), c.outcome != MarkOutcome::Missed);
        // After a miss no other cell takes a mark either.
        EXPECT_EQ(board.MarkCell(1, Claim::Filled),
                  c.outcome == MarkOutcome::Missed ? MarkOutcome::Ignored : MarkOutcome::Marked);
        // A miss leaves just the revealed cell; after a right claim, cell 1 has been marked as
        // well.
        EXPECT_EQ(MarkedCells().size(), c.outcome == MarkOutcome::Missed ? 1u : 2u);
    }
    EXPECT_EQ(board.MarkCell(-1, Claim::Filled), MarkOutcome::Ignored);
    EXPECT_EQ(board.MarkCell(225, Claim::Filled), MarkOutcome::Ignored);
}

TEST_F(PiluneMarking, TheLastRightMarkWinsAndEndsTheGame) {
    // Cells 0 to 223 are claimed rightly, the empty 38 and 130 included, leaving 224 as the only
    // unmarked cell.
    for (int cell = 0; cell < Board::kCellCount - 1; ++cell) {
        const Claim claim = board.IsFilled(cell) ? Claim::Filled : Claim::Empty;
        ASSERT_EQ(board.MarkCell(cell, claim), MarkOutcome::Marked) << cell;
    }
    EXPECT_EQ(board.MarkCell(224, Claim::Filled), MarkOutcome::Won);
    EXPECT_FALSE(board.IsActive());
    EXPECT_EQ(board.MarkRange(0, 14, Claim::Filled).outcome, RangeOutcome::Ignored);
}

TEST_F(PiluneMarking, RunsWalkFromTheLowerToTheHigherCellInTheirRowOrColumn) {
    struct Case {
        int first;
        int second;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {40, 36, {36, 37, 39, 40}},  // 38 is empty and taken in advance
        {36, 40, {36, 37, 39, 40}},
        {100, 10, {10, 25, 40, 55, 70, 85, 100}},
        {37, 37, {37}},
        {0, 14, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {224, 14, {14, 29, 44, 59, 74, 89, 104, 119, 134, 149, 164, 179, 194, 209, 224}},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(std::to_string(c.first) + " to " + std::to_string(c.second));
        // Cell 38 is empty, so a run claiming it filled would miss there. Marked beforehand, it is
        // passed over: 40 to 36 visits 36, 37, 39 and 40, and the observer never hears of 38.
        ASSERT_EQ(board.MarkCell(38, Claim::Empty), MarkOutcome::Marked);
        const Board::RangeResult result = Run(c.first, c.second, Claim::Filled);
        EXPECT_EQ(result.outcome, RangeOutcome::Marked);
        // The run reports the last cell it marked, which is the higher corner whichever was given
        // first.
        EXPECT_EQ(result.cell, c.cells.back());
        std::vector<int> walkedCells;
        for (auto [cell, outcome] : walked) {
            walkedCells.push_back(cell);
            EXPECT_EQ(outcome, MarkOutcome::Marked) << cell;
        }
        EXPECT_EQ(walkedCells, c.cells);
        // Cell 38 is marked in every case but walked in none, so it is added, then sorted because
        // MarkedCells lists in ascending order.
        std::vector<int> expected = c.cells;
        expected.push_back(38);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(MarkedCells(), expected);
    }
}

TEST_F(PiluneMarking, CornersInNeitherRowNorColumnChangeNothing) {
    // Cells 14 and 15 are neighbours by number but end row 0 and begin row 1, so they share no
    // line. The last two pairs have a corner off the board, which is ignored rather than reported
    // as out of line.
    const std::pair<int, int> cases[] = {{0, 16}, {16, 0}, {14, 15}, {224, 0}, {-1, 3}, {3, 225}};
    for (auto [first, second] : cases) {
        const Board::RangeResult result = Run(first, second, Claim::Filled);
        const bool onBoard = Board::IsCell(first) && Board::IsCell(second);
        EXPECT_EQ(result.outcome, onBoard ? RangeOutcome::NotInLine : RangeOutcome::Ignored)
            << first << " to " << second;
        EXPECT_EQ(result.cell, -1);
    }
    EXPECT_TRUE(walked.empty());
    EXPECT_TRUE(MarkedCells().empty());
    EXPECT_TRUE(board.IsActive());
}

TEST_F(PiluneMarking, AMissInARunKeepsTheCellsBeforeItAndLeavesTheRestUnmarked) {
    // The walk starts at 36 although 40 comes first, so it is 39 and 40, beyond the miss at 38,
    // that stay unmarked.
    const Board::RangeResult result = Run(40, 36, Claim::Filled);
    EXPECT_EQ(result.outcome, RangeOutcome::Missed);
    EXPECT_EQ(result.cell, 38);
    const std::vector<std::pair<int, MarkOutcome>> expected = {
        {36, MarkOutcome::Marked}, {37, MarkOutcome::Marked}, {38, MarkOutcome::Missed}};
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(board.MarkOf(36), Mark::MarkedFilled);
    EXPECT_EQ(board.MarkOf(37), Mark::MarkedFilled);
    EXPECT_EQ(board.MarkOf(38), Mark::MarkedEmpty);
    EXPECT_EQ(board.MarkOf(39), Mark::Unmarked);
    EXPECT_EQ(board.MarkOf(40), Mark::Unmarked);
    EXPECT_FALSE(board.IsActive());
}

TEST_F(PiluneMarking, ARunOverMarkedCellsIsIgnoredAndOneEndingTheBoardWins) {
    // Fills rows 0 to 13 and leaves only the last row, cells 210 to 224.
    for (int cell = 0; cell < 210; ++cell)
        ASSERT_NE(board.MarkCell(cell, board.IsFilled(cell) ? Claim::Filled : Claim::Empty),
                  MarkOutcome::Missed);
    // Empty is the wrong claim for row 0, yet with no unmarked cell on the way nothing is claimed,
    // so the run is ignored instead of missed.
    Board::RangeResult result = Run(0, 14, Claim::Empty);
    EXPECT_EQ(result.outcome, RangeOutcome::Ignored);
    EXPECT_EQ(result.cell, -1);
    EXPECT_TRUE(walked.empty());
    result = Run(224, 210, Claim::Filled);
    EXPECT_EQ(result.outcome, RangeOutcome::Won);
    EXPECT_EQ(result.cell, 224);
    EXPECT_EQ(walked.size(), 15u);
    EXPECT_FALSE(board.IsActive());
}

TEST_F(PiluneMarking, TheWalkStopsWhenTheObserverSaysSo) {
    EXPECT_FALSE(board.HasMarks());
    int seen = 0;
    // The observer is called after the cell is marked: it agrees at 0 and 1 and refuses at 2,
    // which keeps its mark. The outcome is still Marked and the game goes on; the window stops a
    // run in this way when it is closed or a new game is asked for.
    auto result =
        board.MarkRange(0, 14, Claim::Filled, [&](int, MarkOutcome) { return ++seen < 3; });
    EXPECT_EQ(result.outcome, RangeOutcome::Marked);
    EXPECT_EQ(result.cell, 2);
    EXPECT_EQ(MarkedCells(), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(board.IsActive());
    EXPECT_TRUE(board.HasMarks());
}

// Arguments a caller should never pass are answered, never thrown at, and change nothing.
TEST_F(PiluneMarking, AnyArgumentIsAnsweredWithoutChangingAnything) {
    ASSERT_EQ(board.MarkCell(0, board.IsFilled(0) ? Claim::Filled : Claim::Empty),
              MarkOutcome::Marked);
    const std::string before = board.ToText();
    // Some of these would still divide into a plausible column: 225 gives column 0 of a sixteenth
    // row, and -15 column 0 of a row above the board.
    for (const int bad : {-1, -15, 225, 226, 240, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(board.IsFilled(bad));
        // Unmarked is also the answer for a cell that does not exist, so it does not by itself
        // mean that a claim would be taken.
        EXPECT_EQ(board.MarkOf(bad), Mark::Unmarked);
        EXPECT_EQ(board.MarkCell(bad, Claim::Filled), MarkOutcome::Ignored);
        EXPECT_EQ(board.MarkRange(bad, 3, Claim::Empty).outcome, RangeOutcome::Ignored);
        EXPECT_EQ(board.MarkRange(3, bad, Claim::Filled).outcome, RangeOutcome::Ignored);
        EXPECT_EQ(board.RowClueText(bad), "");
        EXPECT_EQ(board.ColumnClueText(bad), "");
    }
    // 15 is a valid cell but one past the last line, so it is tried here and not in the list
    // above.
    EXPECT_EQ(board.RowClueText(kSide), "");
    EXPECT_EQ(board.ToText(), before);
    EXPECT_TRUE(board.IsActive());
}

}  // namespace
}  // namespace tesmira
