/*
 * Checks the board model on its own, without a window. The first tests write out in advance each
 * random draw the generator is to take, so the path walk, the code tables, the clues and the start
 * cell are held to an exact order of draws. The next test deals many seeded puzzles and checks the
 * rules a puzzle must keep, whatever was drawn. The remaining tests play claims on a board and
 * compare outcomes, frames, hidden clues and work count. Where a claim must change nothing, the
 * board's text is taken before and compared after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "NerlaBoard.h"
#include "ScriptedRandom.h"

namespace tesmira {
namespace {

using Board = NerlaBoard;
using Frame = Board::Frame;
using Kind = Board::Kind;
using Outcome = Board::ClickOutcome;

// Gives the random value that makes a draw among `n` come out as `choice`, which counts from 0:
// row 4 of ten is U(4, 10).
double U(int choice, int n) { return ScriptedRandom::Choosing(choice, n); }

// Writes the cells as text, so that a failed comparison prints two readable lists. A set is sorted
// and free of duplicates, so equal sets give equal text: {21, 20} becomes "20 21 ".
std::string Cells(const std::set<int>& cells) {
    std::string text;
    for (int cell : cells) text += std::to_string(cell) + ' ';
    return text;
}

// Collects the path by asking the board about one cell after another. The set holds no walking
// order; Walk below works that out.
std::set<int> PathOf(const Board& board) {
    std::set<int> path;
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        if (board.IsOnPath(cell)) path.insert(cell);
    return path;
}

// The draws of one NewPuzzle, step by step as the generator takes them.
class Draws {
public:
    // The number of colours scales the code and clue draws, so it must be the same number the test
    // hands to NewPuzzle.
    explicit Draws(int colours) : colours_(colours) {}

    // Each step returns the object itself, so a test chains the calls. The order of the chain is
    // the order of the draws, and a call out of place would shift every draw after it.
    Draws& StartRow(int row) {
        values.push_back(U(row, 10));
        return *this;
    }
    // One direction draw per letter: R right, D down, U up, whether the step succeeds or not.
    Draws& Steps(const std::string& moves) {
        // The three directions are choices 0, 1 and 2 of 3. Only R and D are told apart by name;
        // any other letter counts as up.
        for (char move : moves) values.push_back(U(move == 'R' ? 0 : move == 'D' ? 1 : 2, 3));
        return *this;
    }
    // The entries one code table draws, 1 to N, redraws of full entries included.
    Draws& Code(const std::vector<int>& entries) {
        // Entries count from 1 while choices count from 0, so entry 3 of four is written as choice
        // 2 of 4.
        for (int entry : entries) values.push_back(U(entry - 1, colours_));
        return *this;
    }
    // The plainest deal for `path`: path cells take the pairs in turn (colour 1 number, colour 1
    // letter, colour 2 number, ...) starting over once all 2N are used; off-path cells are colour
    // 1 with colour 2's letter. With `redraws`, each path cell first draws a pair already used in
    // this round and each off-path cell first draws one colour twice, both to be drawn again.
    Draws& Deal(const std::set<int>& path, bool redraws) {
        // Runs through the pairs 0 to 2N - 1 and moves on at path cells only. With four colours it
        // goes from 7 back to 0, which starts a new round.
        int pair = 0;
        for (int cell = 0; cell < Board::kCellCount; ++cell) {
            if (path.count(cell) != 0) {
                // At pair 0 the round is still empty and no pair can repeat, so the extra draw is
                // left out there. From pair 1 on, pair 0 is always one already used.
                if (redraws && pair > 0) PushPair(0);
                PushPair(pair);
                pair = (pair + 1) % (2 * colours_);
            } else {
                // Two draws of choice 2 name colour 3 twice. A face with its own colour's value
                // would be a true clue, which has no place off the path, so the generator must
                // draw both colours again.
                if (redraws) {
                    values.push_back(U(2, colours_));
                    values.push_back(U(2, colours_));
                }
                // The face's colour comes first, then the colour whose value is borrowed, then the
                // kind. Changing the order here would pin a different clue.
                values.push_back(U(0, colours_));
                values.push_back(U(1, colours_));
                values.push_back(U(0, 2));  // letter
            }
        }
        return *this;
    }
    // Start-cell draws: a row off the path in column 0 first, then `row`.
    Draws& StartCell(const std::set<int>& path, int row) {
        // Finds the lowest row whose cell in column 0 is off the path, adds it as one draw that
        // must be refused, and stops. For a path that meets column 0 only at cell 20, row 0 is
        // that miss.
        for (int miss = 0; miss < 10; ++miss) {
            if (path.count(miss * 10) == 0) {
                values.push_back(U(miss, 10));
                break;
            }
        }
        values.push_back(U(row, 10));
        return *this;
    }

    // The colour and kind of the deal's pair number `pair`.
    static int PairColour(int pair) { return pair / 2 + 1; }
    // Even pairs are numbers and odd ones letters, two to a colour: pair 5 is colour 5 / 2 + 1 = 3
    // with its letter.
    static Kind PairKind(int pair) { return pair % 2 == 0 ? Kind::Number : Kind::Letter; }

    // The whole script so far. Tests hand it to ScriptedRandom and compare its size with the
    // number of draws used.
    std::vector<double> values;

private:
    // A path clue takes two draws, the colour and then the kind, where choice 1 of 2 means number
    // and 0 means letter. No second colour is drawn, since the value is the colour's own.
    void PushPair(int pair) {
        values.push_back(U(PairColour(pair) - 1, colours_));
        values.push_back(U(PairKind(pair) == Kind::Number ? 1 : 0, 2));
    }

    int colours_;
};

// A path that keeps to four cells side by side: row 2, down to row 3, back up to row 2.
const std::string kZigzagSteps = "RRRDRRRURRR";
// Eleven steps from cell 20 give twelve cells: right to 23, down to 33, right to 36, up to 26,
// right to 29. No row holds more than four of them side by side, so the walk is kept at the first
// try.
const std::set<int> kZigzag = {20, 21, 22, 23, 33, 34, 35, 36, 26, 27, 28, 29};

// Plays each walk from a complete script, so a failure counted too early or too late, or one
// direction draw more or less, puts all later draws out of step and shows up.
TEST(NerlaPath, TheWalkTakesItsDrawsAndCountsItsFailuresAsTheRulesSay) {
    struct Case {
        const char* name;
        // Every attempt but the last is one the generator must throw away; `path` is what the last
        // one leaves.
        std::vector<std::pair<int, std::string>> attempts;  // start row and step draws
        std::set<int> path;
    };
    // The length of each failing script also fixes when a walk is given up. The straight row lists
    // all nine steps, so its run is judged only once the walk has reached column 9. In "DDDDR" the
    // R is still drawn before the walk is dropped, while in "DDDDU" nothing is drawn after the U.
    // "DUDDD" holds four failures... at cell 90 the U fails first, then three D, and the walk goes
    // on because the failed U came first.
    const Case cases[] = {
        {"a straight row has ten side by side and is drawn again",
         {{4, "RRRRRRRRR"}, {2, kZigzagSteps}},
         kZigzag},
        {"five side by side in one row is drawn again, four is kept",
         {{0, "RRRRDRRRDRR"}, {2, kZigzagSteps}},
         kZigzag},
        {"a step up off the top fails and the cell is tried again",
         {{0, "URRRDRRRURRR"}},
         {0, 1, 2, 3, 13, 14, 15, 16, 6, 7, 8, 9}},
        {"three failed steps down off the bottom are not yet too many",
         {{9, "DDDRURRRDRRRURR"}},
         {90, 91, 81, 82, 83, 84, 94, 95, 96, 97, 87, 88, 89}},
        {"a fourth failed step down throws the walk away, after drawing its next direction",
         {{9, "DDDDR"}, {2, kZigzagSteps}},
         kZigzag},
        {"a failed step up sets the count back to one",
         {{8, "DUDDDRRURRRDRRURR"}},
         {80, 90, 91, 92, 82, 83, 84, 85, 95, 96, 97, 87, 88, 89}},
        {"a fourth failure that is a step up throws the walk away at once",
         {{8, "DDDDU"}, {2, kZigzagSteps}},
         kZigzag},
        {"a step down beside the path fails the touch test",
         {{2, "RRURDRDRRRDRR"}},
         {20, 21, 22, 12, 13, 14, 24, 25, 26, 27, 37, 38, 39}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Draws draws(4);
        // Strings the attempts together in one script, each with its own start row, since a
        // discarded walk draws its start row anew.
        for (const auto& [row, steps] : c.attempts) draws.StartRow(row).Steps(steps);
        // Takes the lowest path cell in column 0 and turns it into a row. With 80 and 90 both on
        // the path this is 80, so row 8 is the one scripted as the start.
        const int startRow = *std::find_if(c.path.begin(), c.path.end(), [](int cell) {
            return cell % 10 == 0;
        }) / 10;
        // Both tables are filled in order without a redraw, and the deal is the plain one, so only
        // the walk differs between the cases.
        draws.Code({1, 2, 3, 4}).Code({1, 2, 3, 4}).Deal(c.path, false).StartCell(c.path, startRow);
        ScriptedRandom random(draws.values);
        Board board(random);
        bool dealt = false;
        // The result is kept in a variable outside the macro so that it can be checked on the next
        // line. A script that does not fit the walk is expected to show up here as an exception.
        EXPECT_NO_THROW(dealt = board.NewPuzzle(4)) << "the walk took other draws";
        EXPECT_TRUE(dealt);
        EXPECT_EQ(Cells(PathOf(board)), Cells(c.path)) << board.ToText();
        // The count includes the walk that was kept: one discarded walk and one good one make 2.
        EXPECT_EQ(board.Attempts(), static_cast<long long>(c.attempts.size()));
        // An exception only tells of draws that do not fit. This comparison also catches a
        // generator that finishes early and leaves part of the script unused.
        EXPECT_EQ(random.Used(), draws.values.size()) << "every draw taken, no more";
        EXPECT_EQ(board.StartCell(), startRow * 10);
    }
}

// Forces a redraw at each place where the deal can refuse one: a full table entry, a pair already
// used in the round, one colour drawn twice, and a start row off the path.
TEST(NerlaDeal, TheCodeAndTheCluesAreDrawnCellByCellInOrder) {
    // The number table: 1 goes to entry 3, 2 to entry 1 after 3 again, 3 to entry 4, 4 to entry
    // 2 after 1 again. The letter table is filled after it, entries 4, 3, 2, 1.
    Draws draws(4);
    draws.StartRow(2).Steps(kZigzagSteps);
    // Six draws fill the four number entries because the second 3 and the second 1 hit full
    // entries. The letters need four draws, as none of theirs collide.
    draws.Code({3, 3, 1, 4, 1, 2}).Code({4, 3, 2, 1}).Deal(kZigzag, true).StartCell(kZigzag, 2);
    ScriptedRandom random(draws.values);
    Board board(random);
    ASSERT_TRUE(board.NewPuzzle(4));
    EXPECT_EQ(random.Used(), draws.values.size());
    SCOPED_TRACE(board.ToText());

    // Indexed by colour, with an unused 0 in front because colours count from 1. Entry 3 received
    // number 1, so colour 3 has number 1, and so on.
    const int numbers[] = {0, 2, 4, 1, 3};
    const int letters[] = {0, 4, 3, 2, 1};
    for (int colour = 1; colour <= 4; ++colour) {
        EXPECT_EQ(board.CodeNumber(colour), numbers[colour]) << colour;
        EXPECT_EQ(board.CodeLetter(colour), letters[colour]) << colour;
    }
    // Twelve path cells and eight pairs: the ninth path cell starts the pairs over.
    int pair = 0;
    // Runs in cell order, not along the path, because the clues are dealt from cell 0 to cell 99.
    // The pair counter repeats the one in Draws::Deal.
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        const Board::Clue& clue = board.ClueOf(cell);
        SCOPED_TRACE("cell " + std::to_string(cell));
        if (kZigzag.count(cell) != 0) {
            const int colour = Draws::PairColour(pair);
            const Kind kind = Draws::PairKind(pair);
            EXPECT_EQ(clue.colour, colour);
            EXPECT_EQ(clue.kind, kind);
            const int value = kind == Kind::Number ? numbers[colour] : letters[colour];
            EXPECT_EQ(clue.value, value);
            // The character '@' stands just before 'A', so adding the value gives the letter: 1 is
            // 'A' and 4 is 'D'. Numbers are added to '0' in the same way, and a space precedes
            // both.
            EXPECT_EQ(clue.text, std::string(" ") +
                                     static_cast<char>((kind == Kind::Number ? '0' : '@') + value));
            pair = (pair + 1) % 8;
        } else {
            // Colour 1 carries colour 2's letter, value 3 or "C", while its own is 4 or "D". The
            // clue is therefore false, as it must be off the path.
            EXPECT_EQ(clue.colour, 1);
            EXPECT_EQ(clue.kind, Kind::Letter);
            EXPECT_EQ(clue.value, letters[2]);
            EXPECT_EQ(clue.text, " C");
        }
    }
    EXPECT_EQ(board.StartCell(), 20);
}

// The path cells in walking order from the end in column 0, or empty when they do not form one
// unbranched chain of neighbours with its ends in columns 0 and 9.
std::vector<int> Walk(const Board& board) {
    const std::set<int> path = PathOf(board);
    // The row and column guards keep the sums from running over an edge. Without them cell 29
    // would count 30, the first cell of the next row, as its neighbour.
    auto neighbours = [&](int cell) {
        std::vector<int> found;
        const int row = cell / 10, column = cell % 10;
        if (row > 0 && path.count(cell - 10)) found.push_back(cell - 10);
        if (row < 9 && path.count(cell + 10)) found.push_back(cell + 10);
        if (column > 0 && path.count(cell - 1)) found.push_back(cell - 1);
        if (column < 9 && path.count(cell + 1)) found.push_back(cell + 1);
        return found;
    };
    std::vector<int> ends;
    for (int cell : path) {
        const std::size_t count = neighbours(cell).size();
        // A cell with no neighbour is cut off, and one with three or more is a branch or a place
        // where the path touches itself.
        if (count == 0 || count > 2) return {};
        if (count == 1) ends.push_back(cell);
    }
    // An unbranched chain has exactly two ends. A closed ring has none, and two separate chains
    // have four.
    if (ends.size() != 2) return {};
    // Puts the end with the lower column first, so the walk runs from left to right whatever the
    // cell numbers are.
    if (ends[0] % 10 > ends[1] % 10) std::swap(ends[0], ends[1]);
    if (ends[0] % 10 != 0 || ends[1] % 10 != 9) return {};
    std::vector<int> walk = {ends[0]};
    int previous = -1;
    // Each cell between the ends has two neighbours, so leaving out the one just come from leaves
    // a single way on. That way cannot turn back on itself, so the loop does reach the other end.
    // The first `previous` of -1 matches no cell.
    while (walk.back() != ends[1]) {
        for (int next : neighbours(walk.back())) {
            if (next != previous) {
                previous = walk.back();
                walk.push_back(next);
                break;
            }
        }
    }
    // A ring lying apart from the chain passes the checks on neighbours and ends. Its cells are
    // never walked, so the sizes differ and the result is empty.
    return walk.size() == path.size() ? walk : std::vector<int>{};
}

// Checks what must hold for any puzzle, over 200 seeds for each number of colours. The seeds are
// fixed, so a failure comes back on every run, and the trace names the puzzle.
TEST(NerlaGenerator, EveryPuzzleHasAnUnbranchedPathACodeAndCluesThatKeepIt) {
    for (int colours = Board::kMinColours; colours <= Board::kMaxColours; ++colours) {
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            // The colour counts are far smaller than 31, so no two pairs of seed and colour count
            // share a generator seed: seed 1 with four colours gives 35, and seed 2 gives 66.
            ClockRandom random(seed * 31 + static_cast<std::uint64_t>(colours));
            Board board(random);
            ASSERT_TRUE(board.NewPuzzle(colours));
            SCOPED_TRACE("colours " + std::to_string(colours) + " seed " + std::to_string(seed) +
                         "\n" + board.ToText());
            ASSERT_TRUE(board.IsActive());
            EXPECT_EQ(board.Colours(), colours);

            const std::vector<int> walk = Walk(board);
            ASSERT_FALSE(walk.empty()) << "one chain from column 0 to column 9, no touching";
            int inLastColumn = 0, lastColumn = 0;
            for (int cell : walk) {
                // The walk runs from column 0 to column 9, so a column lower than the one before
                // would be a step left. Equal columns are steps up or down.
                ASSERT_GE(cell % 10, lastColumn) << "never a step left";
                lastColumn = cell % 10;
                inLastColumn += cell % 10 == 9 ? 1 : 0;
            }
            // The path ends as soon as it enters column 9, so it never runs up or down there.
            EXPECT_EQ(inLastColumn, 1);
            for (int row = 0; row < 10; ++row) {
                int run = 0;
                for (int column = 0; column < 10; ++column) {
                    // Counts path cells side by side and starts again at 0 on every cell off the
                    // path. Four in a row are allowed; the fifth fails.
                    run = board.IsOnPath(row * 10 + column) ? run + 1 : 0;
                    ASSERT_LE(run, 4) << "row " << row;
                }
            }

            const int start = board.StartCell();
            EXPECT_EQ(start % 10, 0);
            EXPECT_TRUE(board.IsOnPath(start));
            // The start cell's frame counts as work from the beginning, so a fresh puzzle stands
            // at 1, not 0.
            EXPECT_EQ(board.WorkCount(), 1);

            std::set<int> numbers, letters;
            for (int colour = 1; colour <= colours; ++colour) {
                numbers.insert(board.CodeNumber(colour));
                letters.insert(board.CodeLetter(colour));
            }
            // As many different numbers as colours, with 1 the smallest and N the largest, leaves
            // only the numbers 1 to N, each used once.
            ASSERT_EQ(numbers.size(), static_cast<std::size_t>(colours));
            ASSERT_EQ(letters.size(), static_cast<std::size_t>(colours));
            ASSERT_EQ(*numbers.begin(), 1);
            ASSERT_EQ(*numbers.rbegin(), colours);
            ASSERT_EQ(*letters.rbegin(), colours);

            std::vector<std::pair<int, Kind>> pathPairs;
            for (int cell = 0; cell < Board::kCellCount; ++cell) {
                const Board::Clue& clue = board.ClueOf(cell);
                ASSERT_GE(clue.colour, 1);
                ASSERT_LE(clue.colour, colours);
                ASSERT_GE(clue.value, 1);
                ASSERT_LE(clue.value, colours);
                const char label =
                    static_cast<char>((clue.kind == Kind::Number ? '0' : '@') + clue.value);
                ASSERT_EQ(clue.text, std::string(" ") + label) << cell;
                const int own = clue.kind == Kind::Number ? board.CodeNumber(clue.colour)
                                                          : board.CodeLetter(clue.colour);
                // This is the rule the whole puzzle rests on: a clue shows its colour's own value
                // exactly when its cell is on the path. With colour 2 coded as number 4, a "4" on
                // face 2 is on the path and a "3" is not.
                EXPECT_EQ(clue.value == own, board.IsOnPath(cell)) << "cell " << cell;
                EXPECT_EQ(board.FrameOf(cell),
                          cell == start ? Frame::FrameGreen : Frame::FrameNone);
                EXPECT_FALSE(board.IsHidden(cell));
                if (board.IsOnPath(cell)) pathPairs.emplace_back(clue.colour, clue.kind);
            }
            // In cell order, the path shows every pair once before any pair comes again.
            const std::size_t round = static_cast<std::size_t>(2 * colours);
            // Cuts the path clues into rounds of 2N, the last of which may be shorter: twelve path
            // cells on four colours make rounds of 8 and 4.
            for (std::size_t first = 0; first < pathPairs.size(); first += round) {
                const std::size_t last = std::min(pathPairs.size(), first + round);
                // A set drops duplicates, so a pair repeated within the round makes it smaller
                // than the number of cells it was built from.
                const std::set<std::pair<int, Kind>> distinct(pathPairs.begin() + first,
                                                              pathPairs.begin() + last);
                EXPECT_EQ(distinct.size(), last - first) << "round from path cell " << first;
            }
        }
    }
}

// Gives each test a puzzle already dealt, and helpers that read its cells through the board's
// public methods. The seeds are fixed, so a test meets the same puzzle on every run.
class NerlaPlay : public ::testing::Test {
protected:
    // A puzzle on five colours whose path has at least two cells in column 0 when `twoInColumn0`.
    void Deal(bool twoInColumn0 = false) {
        // Tries the seeds from 1 upwards until the puzzle fits. Without the column condition the
        // first one is taken, so a plain Deal() returns to the puzzle of seed 1.
        for (std::uint64_t seed = 1;; ++seed) {
            random = ClockRandom(seed);
            ASSERT_TRUE(board.NewPuzzle(5));
            int inColumn0 = 0;
            for (int row = 0; row < 10; ++row) inColumn0 += board.IsOnPath(row * 10) ? 1 : 0;
            if (!twoInColumn0 || inColumn0 >= 2) return;
        }
    }
    void SetUp() override { Deal(); }

    std::vector<int> PathCells() const {
        std::vector<int> cells;
        for (int cell = 0; cell < Board::kCellCount; ++cell)
            if (board.IsOnPath(cell)) cells.push_back(cell);
        return cells;
    }
    std::vector<int> OffPathCells() const {
        std::vector<int> cells;
        for (int cell = 0; cell < Board::kCellCount; ++cell)
            if (!board.IsOnPath(cell)) cells.push_back(cell);
        return cells;
    }
    // Gives the first such cell in cell order. The path crosses all ten columns, so there is one
    // on any dealt board, and -1 is only a fallback.
    int SomePathCellBesidesTheStart() const {
        for (int cell : PathCells())
            if (cell != board.StartCell()) return cell;
        return -1;
    }
    // The set includes `cell` itself, so a size of 2 means one other cell. Colour and text are
    // enough to compare, because the text already tells number from letter.
    std::set<int> Twins(int cell) const {
        std::set<int> twins;
        for (int other = 0; other < Board::kCellCount; ++other)
            if (board.ClueOf(other).colour == board.ClueOf(cell).colour &&
                board.ClueOf(other).text == board.ClueOf(cell).text)
                twins.insert(other);
        return twins;
    }
    std::set<int> HiddenCells() const {
        std::set<int> cells;
        for (int cell = 0; cell < Board::kCellCount; ++cell)
            if (board.IsHidden(cell)) cells.insert(cell);
        return cells;
    }

    // Declared before `board`, because members are built in this order and the board is
    // constructed from it.
    ClockRandom random{1};
    Board board{random};
};

// Uses a board of its own, because the fixture's board is already dealt. Every refusal here must
// leave the state as it was.
TEST(NerlaRefusals, NothingIsTakenBeforeTheFirstDealNorOffTheBoard) {
    ClockRandom random(5);
    Board board(random);
    EXPECT_FALSE(board.IsActive());
    EXPECT_EQ(board.ClaimOnPath(0), Outcome::Ignored);
    EXPECT_EQ(board.ClaimOffPath(0), Outcome::Ignored);
    board.Restart();
    EXPECT_EQ(board.WorkCount(), 0);
    // Before a deal, and for a cell off the board, the board answers with an empty clue: colour 0,
    // which no real clue has, and no text.
    EXPECT_EQ(board.ClueOf(0).colour, 0);
    EXPECT_EQ(board.ClueOf(0).text, "");

    for (int colours : {-1, 0, 3, 9, 100}) EXPECT_FALSE(board.NewPuzzle(colours)) << colours;
    EXPECT_FALSE(board.IsActive());
    ASSERT_TRUE(board.NewPuzzle(6));
    const std::string dealt = board.ToText();
    // A refused colour count must not disturb the game under way; the text compared at the end of
    // the test shows that it did not.
    for (int colours : {3, 9}) EXPECT_FALSE(board.NewPuzzle(colours)) << colours;
    // Besides the cells just outside 0 to 99, this takes both ends of the 16-bit range.
    for (int cell : {-1, 100, -32768, 32767}) {
        EXPECT_EQ(board.ClaimOnPath(cell), Outcome::Ignored) << cell;
        EXPECT_EQ(board.ClaimOffPath(cell), Outcome::Ignored) << cell;
        EXPECT_EQ(board.ClueOf(cell).colour, 0);
        EXPECT_EQ(board.FrameOf(cell), Frame::FrameNone);
        EXPECT_FALSE(board.IsHidden(cell));
        EXPECT_FALSE(board.IsOnPath(cell));
    }
    // Seven is a valid number of colours, but this puzzle has six. The code answers 0 for it, so
    // the limit is the colours dealt, not the most a board can have.
    for (int colour : {-1, 0, 7, 9}) {
        EXPECT_EQ(board.CodeNumber(colour), 0) << colour;
        EXPECT_EQ(board.CodeLetter(colour), 0) << colour;
    }
    EXPECT_EQ(board.ToText(), dealt);
    EXPECT_TRUE(board.IsActive());
    EXPECT_EQ(board.Colours(), 6);
}

// The start cell is given. If it took claims, a left one would clear its frame and any other would
// lose the game.
TEST_F(NerlaPlay, TheStartCellTakesNoClaim) {
    const std::string dealt = board.ToText();
    EXPECT_EQ(board.ClaimOnPath(board.StartCell()), Outcome::Ignored);
    EXPECT_EQ(board.ClaimOffPath(board.StartCell()), Outcome::Ignored);
    EXPECT_EQ(board.ToText(), dealt);
    EXPECT_EQ(board.WorkCount(), 1);
}

// Work goes from 1 to 2 and back to 1, so a claim taken back leaves no trace in the count.
TEST_F(NerlaPlay, ALeftClaimOnAPathCellFramesItAndASecondClearsIt) {
    const int cell = SomePathCellBesidesTheStart();
    EXPECT_EQ(board.ClaimOnPath(cell), Outcome::Toggled);
    EXPECT_EQ(board.FrameOf(cell), Frame::FrameGreen);
    EXPECT_EQ(board.WorkCount(), 2);
    EXPECT_EQ(board.ClaimOnPath(cell), Outcome::Toggled);
    EXPECT_EQ(board.FrameOf(cell), Frame::FrameNone);
    EXPECT_EQ(board.WorkCount(), 1);
    EXPECT_TRUE(board.IsActive());
}

TEST_F(NerlaPlay, RemovingAnOffPathClueHidesEveryCellWithTheSameFaceAndText) {
    // The off-path clue with the most twins on this board.
    int cell = -1;
    // The test for a negative cell comes first, so Twins is not asked about -1. On equal counts
    // the earlier cell stays.
    for (int candidate : OffPathCells())
        if (cell < 0 || Twins(candidate).size() > Twins(cell).size()) cell = candidate;
    const std::set<int> twins = Twins(cell);
    ASSERT_GE(twins.size(), 2u) << board.ToText();
    const std::string clues = board.ToText();

    EXPECT_EQ(board.ClaimOffPath(cell), Outcome::Removed);
    EXPECT_EQ(Cells(HiddenCells()), Cells(twins)) << board.ToText();
    // Whether a clue is true depends only on its face and text, so cells that share both are all
    // on the path or all off it. Removing one can thus take its twins along without touching the
    // path.
    for (int twin : twins) EXPECT_FALSE(board.IsOnPath(twin));
    // One for the start frame and one for each hidden cell, twins included: a clue on three cells
    // brings the count to 4.
    EXPECT_EQ(board.WorkCount(), 1 + static_cast<int>(twins.size()));

    // A hidden clue offers nothing to claim, either way.
    const std::string removed = board.ToText();
    // Picks a twin that was not itself clicked, to show that a cell hidden along with another is
    // just as dead.
    const int twin = *twins.rbegin() == cell ? *twins.begin() : *twins.rbegin();
    EXPECT_EQ(board.ClaimOffPath(twin), Outcome::Ignored);
    EXPECT_EQ(board.ClaimOnPath(twin), Outcome::Ignored);
    EXPECT_EQ(board.ToText(), removed);
    EXPECT_TRUE(board.IsActive());
}

// Covers both ways to lose. The path appears in green each time, but only the left claim leaves a
// red frame, since the right one went wrong on a path cell and that cell turns green.
TEST_F(NerlaPlay, AWrongClaimEndsTheGameWithThePathFramedAndOnlyALeftClaimFramedRed) {
    struct Case {
        const char* name;
        bool claimOnPath;
    };
    for (const Case& c : {Case{"a right claim on a path cell", false},
                          Case{"a left claim on an off-path cell", true}}) {
        SCOPED_TRACE(c.name);
        Deal();
        // Some work first: it stays as it is, apart from the frames the miss draws.
        const int removed = OffPathCells().front();
        ASSERT_EQ(board.ClaimOffPath(removed), Outcome::Removed);
        const std::set<int> hidden = HiddenCells();
        int wrong = -1;
        // Looks for a cell where the claim is false: off the path for a left claim, on it for a
        // right one. Hidden cells and the start cell are passed over because they would be
        // ignored, not missed.
        for (int cell = 0; cell < Board::kCellCount && wrong < 0; ++cell)
            if (board.IsOnPath(cell) != c.claimOnPath && !board.IsHidden(cell) &&
                cell != board.StartCell())
                wrong = cell;
        const Outcome outcome =
            c.claimOnPath ? board.ClaimOnPath(wrong) : board.ClaimOffPath(wrong);
        EXPECT_EQ(outcome, Outcome::Missed);
        EXPECT_FALSE(board.IsActive());
        for (int cell = 0; cell < Board::kCellCount; ++cell) {
            const Frame expected = board.IsOnPath(cell)             ? Frame::FrameGreen
                                   : cell == wrong && c.claimOnPath ? Frame::FrameRed
                                                                    : Frame::FrameNone;
            EXPECT_EQ(board.FrameOf(cell), expected) << cell;
        }
        // A loss frames the path but hides no clue. Clearing the clues off the path belongs to a
        // win.
        EXPECT_EQ(Cells(HiddenCells()), Cells(hidden));

        // Over: nothing is taken any more, and "Reiniciar" does nothing.
        const std::string over = board.ToText();
        // Tries each cell both ways, so no kind of cell is left that still reacts once the game is
        // over.
        for (int cell = 0; cell < Board::kCellCount; ++cell) {
            EXPECT_EQ(board.ClaimOnPath(cell), Outcome::Ignored);
            EXPECT_EQ(board.ClaimOffPath(cell), Outcome::Ignored);
        }
        board.Restart();
        EXPECT_EQ(board.ToText(), over);
    }
}

// All path cells but the start are framed, and only the last claim may report the win. Those
// before it must say Toggled, or the game would have ended early.
TEST_F(NerlaPlay, FramingEveryPathCellWins) {
    std::vector<int> cells = PathCells();
    cells.erase(std::find(cells.begin(), cells.end(), board.StartCell()));
    // Writing i + 1 < size() avoids subtracting from an unsigned size, and leaves the last cell
    // for the claim below.
    for (std::size_t i = 0; i + 1 < cells.size(); ++i)
        ASSERT_EQ(board.ClaimOnPath(cells[i]), Outcome::Toggled) << cells[i];
    EXPECT_EQ(board.ClaimOnPath(cells.back()), Outcome::Won);
    EXPECT_FALSE(board.IsActive());
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        EXPECT_EQ(board.FrameOf(cell), board.IsOnPath(cell) ? Frame::FrameGreen : Frame::FrameNone);
        EXPECT_EQ(board.IsHidden(cell), !board.IsOnPath(cell)) << "every other clue goes";
    }
    EXPECT_EQ(board.ClaimOnPath(cells.front()), Outcome::Ignored);
}

TEST_F(NerlaPlay, RemovingEveryOffPathClueWins) {
    // A path cell framed and framed off again on the way counts for nothing.
    const int pathCell = SomePathCellBesidesTheStart();
    ASSERT_EQ(board.ClaimOnPath(pathCell), Outcome::Toggled);
    ASSERT_EQ(board.ClaimOnPath(pathCell), Outcome::Toggled);
    Outcome last = Outcome::Ignored;
    int claims = 0;
    for (int cell : OffPathCells()) {
        // A removal takes the twins with it, so many cells are gone before their turn. Claiming
        // one would give Ignored and upset the check on the previous outcome.
        if (board.IsHidden(cell)) continue;
        // Looks at the previous claim before making the next, so each claim but the last must have
        // said Removed. The last one is checked after the loop.
        ASSERT_EQ(last, claims == 0 ? Outcome::Ignored : Outcome::Removed);
        last = board.ClaimOffPath(cell);
        ++claims;
    }
    EXPECT_EQ(last, Outcome::Won);
    EXPECT_FALSE(board.IsActive());
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        EXPECT_EQ(board.FrameOf(cell), board.IsOnPath(cell) ? Frame::FrameGreen : Frame::FrameNone);
        EXPECT_EQ(board.IsHidden(cell), !board.IsOnPath(cell));
    }
}

// Needs two path cells in column 0, because a restart frames all of them while a deal frames only
// the start. With one cell the two would look the same.
TEST_F(NerlaPlay, RestartClearsThePlayersWorkAndFramesEveryPathCellOfColumn0) {
    Deal(true);
    const int start = board.StartCell();
    std::string clues;
    for (int cell = 0; cell < Board::kCellCount; ++cell) clues += board.ClueOf(cell).text;
    const std::set<int> path = PathOf(board);
    // Takes the path cell furthest to the right. It lies in column 9, so its frame is surely the
    // player's own and has to go on a restart.
    const int far =
        *std::max_element(path.begin(), path.end(), [](int a, int b) { return a % 10 < b % 10; });
    ASSERT_EQ(board.ClaimOnPath(far), Outcome::Toggled);
    ASSERT_EQ(board.ClaimOffPath(OffPathCells().back()), Outcome::Removed);

    board.Restart();
    std::set<int> framed;
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        if (board.FrameOf(cell) == Frame::FrameGreen) framed.insert(cell);
        EXPECT_NE(board.FrameOf(cell), Frame::FrameRed);
        EXPECT_FALSE(board.IsHidden(cell));
    }
    std::set<int> column0;
    for (int cell : path)
        if (cell % 10 == 0) column0.insert(cell);
    ASSERT_GE(column0.size(), 2u);
    EXPECT_EQ(Cells(framed), Cells(column0));
    // Each frame in column 0 counts as work, so after a restart the count can be 2 or more, where
    // a fresh deal has 1.
    EXPECT_EQ(board.WorkCount(), static_cast<int>(column0.size()));
    EXPECT_TRUE(board.IsActive());

    // Same puzzle, same start cell; the other column-0 frames can be taken back.
    std::string after;
    for (int cell = 0; cell < Board::kCellCount; ++cell) after += board.ClueOf(cell).text;
    EXPECT_EQ(after, clues);
    EXPECT_EQ(Cells(PathOf(board)), Cells(path));
    EXPECT_EQ(board.StartCell(), start);
    EXPECT_EQ(board.ClaimOnPath(start), Outcome::Ignored);
    // The start may be the lowest or the highest of the column's cells, so the opposite end of the
    // set is sure to be another one.
    const int other = *column0.begin() == start ? *column0.rbegin() : *column0.begin();
    EXPECT_EQ(board.ClaimOnPath(other), Outcome::Toggled);
    EXPECT_EQ(board.FrameOf(other), Frame::FrameNone);
}

}  // namespace
}  // namespace tesmira
