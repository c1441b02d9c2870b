/*
 * Tests the rules of a 10 by 10 board where three hidden arches are located by firing rays that
 * count the hidden cells they cross. A cell's number is its row times ten plus its column. Plain
 * tests cover arch shape, ray paths, puzzle generation and refused arguments; the fixture plays
 * games on one known puzzle. The board draws its puzzles from the generator it is given, so a
 * scripted generator makes them predictable and has to live as long as the board is asked for
 * puzzles. Refusals are checked by comparing the board's text before and after.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedRandom.h"
#include "SireloBoard.h"

namespace tesmira {
namespace {

using Board = SireloBoard;
using State = Board::State;
using Cell = Board::Cell;
using Outcome = Board::CheckOutcome;

// The values that make the generator draw these cells, one draw each.
std::vector<double> Draws(const std::vector<int>& cells) {
    std::vector<double> values;
    // Choosing turns a cell into a value that a draw out of kCellCount maps back to that cell, so
    // tests can name cells instead of fractions. The order of the list is the order of the draws.
    for (int cell : cells) values.push_back(ScriptedRandom::Choosing(cell, Board::kCellCount));
    return values;
}

// Where a difficulty fires its opening rays, in firing order: down, left, right, up.
struct Opening {
    int cell;
    int direction;
};
// Indexed first by difficulty, 0 to 2. With each level the starts move one step towards the
// corners: the downward ray begins at 2, then 1, then 0.
const std::array<std::array<Opening, 4>, 3> kOpenings{{
    {{{2, Board::Down}, {29, Board::Left}, {70, Board::Right}, {97, Board::Up}}},
    {{{1, Board::Down}, {19, Board::Left}, {80, Board::Right}, {98, Board::Up}}},
    {{{0, Board::Down}, {9, Board::Left}, {90, Board::Right}, {99, Board::Up}}},
}};

// Hidden piece number of every cell when pieces 1, 2, 3 lie on these centres.
std::array<std::int16_t, Board::kCellCount> HiddenMap(const std::vector<int>& centres) {
    // Starts filled with 0, which stands for a cell under no piece; the hidden pieces are
    // therefore numbered from 1, while the player's own are numbered from 0.
    std::array<std::int16_t, Board::kCellCount> map{};
    for (std::size_t i = 0; i < centres.size(); ++i)
        for (std::int16_t cell : Board::PieceCells(centres[i]))
            map[static_cast<std::size_t>(cell)] = static_cast<std::int16_t>(i + 1);
    return map;
}

TEST(SireloShape, TheArchCoversTheTopMiddleTheMiddleRowAndTheBottomCorners) {
    using Cells = std::array<std::int16_t, 6>;
    // As offsets from the centre the six cells are -10, -1, 0, +1, +9 and +11, in ascending order;
    // the bottom middle, +10, stays open. The seeded test below relies on this order when it takes
    // the third cell as the centre.
    EXPECT_EQ(Board::PieceCells(44), (Cells{34, 43, 44, 45, 53, 55}));
    EXPECT_EQ(Board::PieceCells(48), (Cells{38, 47, 48, 49, 57, 59}));
    EXPECT_EQ(Board::PieceCells(82), (Cells{72, 81, 82, 83, 91, 93}));
    EXPECT_EQ(Board::PieceCells(11), (Cells{1, 10, 11, 12, 20, 22}));
    EXPECT_EQ(Board::PieceCells(88), (Cells{78, 87, 88, 89, 97, 99}));

    int valid = 0;
    // The range runs past both ends of the board. Division truncates towards zero, so -5 gives row
    // 0 and column -5, which the row and column limits turn away as well.
    for (int cell = -5; cell < 105; ++cell) {
        const int row = cell / 10, column = cell % 10;
        const bool expected =
            cell >= 0 && cell < 100 && row >= 1 && row <= 8 && column >= 1 && column <= 8;
        EXPECT_EQ(Board::IsValidCentre(cell), expected) << cell;
        valid += Board::IsValidCentre(cell) ? 1 : 0;
    }
    // Rows 1 to 8 by columns 1 to 8 make 8 * 8 = 64.
    EXPECT_EQ(valid, 64);
}

TEST(SireloRays, RunToTheEdgeWithoutTheStartAndNeverWrap) {
    struct Case {
        int cell;
        int direction;
        std::vector<int> cells;
    };
    // Cells are listed in travel order. A diagonal step changes the number by 9 or 11, so the edge
    // cannot be told from the number alone: down-right from 29 would arrive at 40, which is on the
    // board but in column 0.
    const Case cases[] = {
        {33, Board::Down, {43, 53, 63, 73, 83, 93}},
        {44, Board::Up, {34, 24, 14, 4}},
        {44, Board::UpLeft, {33, 22, 11, 0}},
        {39, Board::Left, {38, 37, 36, 35, 34, 33, 32, 31, 30}},
        {45, Board::UpRight, {36, 27, 18, 9}},
        {45, Board::DownRight, {56, 67, 78, 89}},
        {45, Board::DownLeft, {54, 63, 72, 81, 90}},
        {70, Board::Right, {71, 72, 73, 74, 75, 76, 77, 78, 79}},
        // A row's end is the board's edge: no step goes on into the next row.
        {19, Board::Right, {}},
        {29, Board::DownRight, {}},
        {39, Board::UpRight, {}},
        {20, Board::Left, {}},
        {30, Board::UpLeft, {}},
        {40, Board::DownLeft, {}},
        {10, Board::UpRight, {1}},
        {18, Board::DownRight, {29}},
        {5, Board::Up, {}},
        {95, Board::Down, {}},
        {0, Board::DownRight, {11, 22, 33, 44, 55, 66, 77, 88, 99}},
        // Out of range: no ray at all.
        {-1, Board::Down, {}},
        {100, Board::Up, {}},
        {44, 8, {}},
        {44, -1, {}},
    };
    for (const Case& c : cases) {
        const Board::Ray ray = Board::RayFrom(c.cell, c.direction);
        const std::vector<int> cells(ray.cells.begin(), ray.cells.begin() + ray.length);
        EXPECT_EQ(cells, c.cells) << "from " << c.cell << " direction " << c.direction;
    }
}

struct GenerationCase {
    const char* name;
    int difficulty;
    std::vector<double> draws;
    std::vector<int> centres;            // hidden pieces 1, 2, 3 of the puzzle that stands
    std::array<std::int16_t, 4> counts;  // its opening rays, in firing order
};

TEST(SireloGenerator, DrawsCentresInOrderRedrawsAndKeepsExactlyOneZeroOpening) {
    // On level 2 the rays down from 0 and left from 9 both miss the arches on 44, 48 and 82. That
    // makes two zeros, so this trio stands on levels 0 and 1 but not on 2.
    const std::vector<double> arches = Draws({44, 48, 82});
    const std::vector<double> corners = Draws({11, 15, 48});  // stands on "Difícil"
    auto then = [](std::vector<double> first, const std::vector<double>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    // The trio 22, 27, 75 fails the other way: on level 0 the ray left from 29 alone crosses 28,
    // 27, 26, 23, 22 and 21, and none of the four rays counts zero. A puzzle thrown away has used
    // up its three draws, and the next one starts again with piece 1.
    const GenerationCase cases[] = {
        // 0.449 is cell 44 by floor; rounding would make it 45.
        {"44 48 82 stand on Inicial", 0, {0.449, 0.485, 0.825}, {44, 48, 82}, {2, 0, 1, 2}},
        {"44 48 82 stand on Medio", 1, arches, {44, 48, 82}, {2, 0, 3, 2}},
        {"44 48 82 open with two zeros on Difícil and are thrown away",
         2,
         then(arches, corners),
         {11, 15, 48},
         {2, 2, 0, 2}},
        {"22 27 75 open with no zero on Inicial",
         0,
         then(Draws({22, 27, 75}), arches),
         {44, 48, 82},
         {2, 0, 1, 2}},
        {"22 27 75 open with no zero on Medio",
         1,
         then(Draws({22, 27, 75}), arches),
         {44, 48, 82},
         {2, 0, 3, 2}},
        {"22 27 75 open with four zeros on Difícil",
         2,
         then(Draws({22, 27, 75}), corners),
         {11, 15, 48},
         {2, 2, 0, 2}},
        {"off the valid area, overlapping, touching by an edge or a corner: drawn again",
         0,
         // 0, 19, 90, 10 are off rows and columns 1 to 8; 44 again and 46 overlap piece 1;
         // 47 touches it by an edge, 67 by a corner only; 99 is off again.
         Draws({0, 19, 90, 10, 44, 44, 46, 47, 67, 48, 99, 82}),
         {44, 48, 82},
         {2, 0, 1, 2}},
        {"a row's last column does not touch the next row's first",
         0,
         Draws({18, 21, 55}),
         {18, 21, 55},
         {2, 4, 0, 2}},
    };
    for (const GenerationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Made before the board, and so destroyed after it, because the board draws from it.
        ScriptedRandom random(c.draws);
        Board board(random);
        ASSERT_TRUE(board.NewPuzzle(c.difficulty));
        // Fewer draws would mean that a cell due for rejection was kept, more that a good one was
        // thrown away.
        EXPECT_EQ(random.Used(), c.draws.size()) << "every scripted draw is taken, no more";
        const auto expected = HiddenMap(c.centres);
        for (int cell = 0; cell < Board::kCellCount; ++cell)
            ASSERT_EQ(board.HiddenPieceAt(cell), expected[static_cast<std::size_t>(cell)])
                << "cell " << cell << "\n"
                << board.ToText();
        for (std::size_t i = 0; i < 4; ++i) {
            const Opening opening = kOpenings[static_cast<std::size_t>(c.difficulty)][i];
            const Cell cell = board.CellState(opening.cell);
            EXPECT_EQ(cell.state, State::RayStart) << opening.cell;
            EXPECT_EQ(cell.direction, opening.direction) << opening.cell;
            EXPECT_EQ(cell.count, c.counts[i]) << opening.cell;
        }
        // The four opening rays are not charged to the player.
        EXPECT_EQ(board.RaysLeft(), 5);
        EXPECT_TRUE(board.IsActive());
    }
}

// Rows and columns each differ by at most one, read from the cell numbers' rows and columns.
bool Touch(int a, int b) {
    // Works on rows and columns because neighbouring numbers need not be neighbouring cells: 19
    // and 20 are in columns 9 and 0 and do not touch, while 55 and 66 touch by a corner.
    return std::abs(a / 10 - b / 10) <= 1 && std::abs(a % 10 - b % 10) <= 1;
}

TEST(SireloGenerator, ManySeededPuzzlesKeepEveryRule) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            ClockRandom random(seed);
            Board board(random);
            ASSERT_TRUE(board.NewPuzzle(difficulty));
            // Set after NewPuzzle, because the trace text is built here and is to show the
            // finished puzzle.
            SCOPED_TRACE("difficulty " + std::to_string(difficulty) + " seed " +
                         std::to_string(seed) + "\n" + board.ToText());
            // Index 0 gathers the cells under no piece. Cells are added in ascending order, the
            // order PieceCells uses, so the lists can be compared element by element.
            std::array<std::vector<int>, 4> pieceCells;
            for (int cell = 0; cell < Board::kCellCount; ++cell) {
                const int piece = board.HiddenPieceAt(cell);
                ASSERT_GE(piece, 0);
                ASSERT_LE(piece, 3);
                pieceCells[static_cast<std::size_t>(piece)].push_back(cell);
            }
            for (int piece = 1; piece <= 3; ++piece) {
                // Six cells that are exactly one arch around a valid centre.
                const std::vector<int>& cells = pieceCells[static_cast<std::size_t>(piece)];
                // Has to stop the test on failure: the next line indexes the list, and std::equal
                // reads as many arch cells as the list is long.
                ASSERT_EQ(cells.size(), 6u);
                const int centre = cells[2];
                ASSERT_TRUE(Board::IsValidCentre(centre));
                const auto arch = Board::PieceCells(centre);
                ASSERT_TRUE(std::equal(cells.begin(), cells.end(), arch.begin()));
                for (int other = piece + 1; other <= 3; ++other)
                    for (int a : cells)
                        for (int b : pieceCells[static_cast<std::size_t>(other)])
                            ASSERT_FALSE(Touch(a, b)) << a << " touches " << b;
            }
            int zeros = 0;
            int rays = 0;
            for (const Opening& opening : kOpenings[static_cast<std::size_t>(difficulty)]) {
                const Cell cell = board.CellState(opening.cell);
                ASSERT_EQ(cell.state, State::RayStart);
                zeros += cell.count == 0 ? 1 : 0;
            }
            for (int cell = 0; cell < Board::kCellCount; ++cell) {
                const State state = board.CellState(cell).state;
                rays += state == State::RayStart ? 1 : 0;
                ASSERT_TRUE(state == State::RayStart || state == State::Plain);
            }
            EXPECT_EQ(zeros, 1);
            EXPECT_EQ(rays, 4);
            for (int piece = 0; piece < 3; ++piece)
                EXPECT_EQ(board.CentreOf(piece),
                          Board::kStartCentres[static_cast<std::size_t>(piece)]);
        }
    }
}

// A puzzle whose hidden pieces stand on centres 44, 48 and 82, the worked example.
class SireloPlay : public ::testing::Test {
protected:
    // Builds a fresh game, so a test may call it again to start over. Its three draws suffice on
    // levels 0 and 1; on 2 this trio is thrown away. A failed assertion leaves Start, not the test
    // that called it.
    void Start(int difficulty) {
        random = std::make_unique<ScriptedRandom>(Draws({44, 48, 82}));
        board = std::make_unique<Board>(*random);
        ASSERT_TRUE(board->NewPuzzle(difficulty));
    }

    // The flags come in firing order: down, left, right, up. The level must be the one given to
    // Start, since it selects the cells that are read.
    std::vector<bool> Agreement(int difficulty) const {
        std::vector<bool> flags;
        for (const Opening& opening : kOpenings[static_cast<std::size_t>(difficulty)])
            flags.push_back(board->CellState(opening.cell).agrees);
        return flags;
    }

    // Moves the player's pieces 0, 1, 2 onto these centres by way of three spots in the top rows
    // that overlap neither the start nor any target.
    void PlacePieces(const std::array<int, 3>& centres) {
        // A direct move may be refused because another piece still lies on the target: 44 needs
        // 44, 53 and 55, which piece 1 holds from its start centre 54. The player's pieces may
        // touch, though: on 11 and 14 their cells 12 and 13 lie side by side.
        const int parking[3] = {11, 14, 17};
        for (int piece = 0; piece < 3; ++piece)
            ASSERT_TRUE(board->MovePiece(piece, parking[piece]));
        for (int piece = 0; piece < 3; ++piece)
            ASSERT_TRUE(board->MovePiece(piece, centres[static_cast<std::size_t>(piece)]))
                << board->ToText();
    }

    std::unique_ptr<ScriptedRandom> random;
    std::unique_ptr<Board> board;
};

TEST_F(SireloPlay, RaysCountHiddenCellsButNotTheirStart) {
    struct Case {
        int cell;
        int direction;
        int count;
    };
    // Down from 33 the ray meets 43, 53, 83 and 93, so 4. Up from 44 it counts 34 alone, although
    // 44 is a hidden cell too. Right from 19 there is nothing to cross, and the ray still stands,
    // with 0.
    const Case cases[] = {
        {33, Board::Down, 4},  {44, Board::Up, 1}, {44, Board::UpLeft, 0}, {39, Board::Left, 2},
        {19, Board::Right, 0}, {3, Board::Up, 0},  {50, Board::Right, 4},
    };
    // Each case gets a new game, since seven shots would exceed the five that one game allows.
    for (const Case& c : cases) {
        Start(0);
        ASSERT_TRUE(board->FireRay(c.cell, c.direction));
        const Cell cell = board->CellState(c.cell);
        EXPECT_EQ(cell.state, State::RayStart);
        EXPECT_EQ(cell.direction, c.direction);
        EXPECT_EQ(cell.count, c.count) << "from " << c.cell << " direction " << c.direction;
    }
}

TEST_F(SireloPlay, OpeningRaysStartAgreeingOnlyWhereThePlayersPiecesGiveTheSameCount) {
    // The pieces at 34, 54, 74 give 0, 1, 3, 0 on "Inicial" against the true 2, 0, 1, 2.
    Start(0);
    EXPECT_EQ(Agreement(0), (std::vector<bool>{false, false, false, false}));
    // On "Medio" only the ray left from 19 agrees: 0 and 0.
    Start(1);
    // For the other three the player's pieces give 0, 2 and 0 against the true 2, 3 and 2.
    EXPECT_EQ(Agreement(1), (std::vector<bool>{false, true, false, false}));
}

TEST_F(SireloPlay, MovesAreRefusedOffTheValidCentresAndOntoAnotherPiece) {
    Start(0);
    struct Case {
        int piece;
        int centre;
        bool moved;
    };
    // The order matters: the refusals need piece 0 still on 34, and the move to 11 ends the list.
    // Staying on 34 is accepted, so a piece's own cells do not block it.
    const Case cases[] = {
        {0, 44, false},  // cell 44 belongs to piece 1
        {0, 10, false},  // column 0
        {0, 19, false},  // column 9
        {0, 5, false},   // row 0
        {0, 94, false},  // row 9
        {0, -11, false}, {0, 100, false}, {-1, 11, false},
        {3, 11, false},  {2, 64, false},  // onto piece 1's own cells
        {0, 34, true},                    // its own centre
        {0, 11, true},
    };
    for (const Case& c : cases) {
        const std::string before = board->ToText();
        // For pieces -1 and 3 this is kNoCell, and it has to be the same after the refusal.
        const std::int16_t centre = board->CentreOf(c.piece);
        EXPECT_EQ(board->MovePiece(c.piece, c.centre), c.moved)
            << "piece " << c.piece << " to " << c.centre;
        if (c.moved) {
            EXPECT_EQ(board->CentreOf(c.piece), c.centre);
        } else {
            EXPECT_EQ(board->ToText(), before) << "piece " << c.piece << " to " << c.centre;
            EXPECT_EQ(board->CentreOf(c.piece), centre);
        }
    }
    // Piece 0 left its place: its old cells are free, its new ones taken.
    for (int cell : {24, 33, 34, 35, 43, 45}) EXPECT_FALSE(board->IsOccupied(cell)) << cell;
    for (int cell : {1, 10, 11, 12, 20, 22, 44, 53}) EXPECT_TRUE(board->IsOccupied(cell)) << cell;
}

TEST_F(SireloPlay, EveryMoveLooksAtEveryRaysAgreementAgain) {
    Start(0);
    ASSERT_TRUE(board->FireRay(50, Board::Right));  // true count 4: 53, 55, 57, 59
    struct Step {
        int piece;
        int centre;
        std::vector<bool> openings;  // down from 2, left from 29, right from 70, up from 97
        bool ray50;
    };
    // On 82, piece 2 gives the ray from 2 its cells 72 and 82 and the ray from 70 its 72. Piece 1
    // on 48 supplies 47 and 57 to the ray from 97. Piece 0 comes last, because 44 is blocked while
    // piece 1 stands on 54; its leaving 34 frees cell 24, which had spoiled the ray from 29.
    const Step steps[] = {
        {2, 82, {true, false, true, false}, false},
        {1, 48, {true, false, true, true}, false},
        {0, 44, {true, true, true, true}, true},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(board->MovePiece(s.piece, s.centre));
        EXPECT_EQ(Agreement(0), s.openings) << "after piece " << s.piece << " to " << s.centre;
        EXPECT_EQ(board->CellState(50).agrees, s.ray50);
    }
}

TEST_F(SireloPlay, FiveRaysAndNoMore) {
    Start(0);
    board->ToggleMark(61);
    // The loop index is also the direction. Cell 61 comes up with 0 and again with 3, so firing
    // twice from one cell costs two rays.
    const int starts[] = {61, 44, 33, 61, 0};
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(board->FireRay(starts[i], i)) << i;
        EXPECT_EQ(board->RaysLeft(), 4 - i);
        EXPECT_EQ(board->CellState(starts[i]).state, State::RayStart);
        EXPECT_EQ(board->CellState(starts[i]).direction, i) << "a later ray replaces an earlier";
    }
    const std::string spent = board->ToText();
    EXPECT_FALSE(board->FireRay(12, Board::Down));
    EXPECT_EQ(board->ToText(), spent);
    EXPECT_EQ(board->RaysLeft(), 0);
}

TEST_F(SireloPlay, CrossingARayErasesItForGood) {
    Start(0);
    ASSERT_TRUE(board->FireRay(33, Board::Down));
    board->ToggleMark(33);
    // Comparing with a Cell made from its state alone also checks that direction, count and
    // agreement went back to their defaults.
    EXPECT_EQ(board->CellState(33), Cell{State::Crossed});
    board->ToggleMark(33);
    EXPECT_EQ(board->CellState(33), Cell{State::Plain});
    EXPECT_EQ(board->RaysLeft(), 4);
    board->ToggleMark(2);  // an opening ray too
    EXPECT_EQ(board->CellState(2), Cell{State::Crossed});
    // A move no longer brings an agreement back to an erased ray.
    ASSERT_TRUE(board->MovePiece(2, 82));
    // With piece 2 on 82 the player's count from 2 equals the true 2, so a ray that was merely
    // covered by the cross would show its agreement here.
    EXPECT_EQ(board->CellState(2), Cell{State::Crossed});
    // A ray fired onto a cross replaces it.
    ASSERT_TRUE(board->FireRay(2, Board::Down));
    EXPECT_EQ(board->CellState(2).state, State::RayStart);
    EXPECT_EQ(board->CellState(2).count, 2);
}

TEST_F(SireloPlay, ExactCoverWinsInAnyOrderOfThePieces) {
    std::array<int, 3> targets{44, 48, 82};
    // next_permutation reaches all 3! = 6 orders only when it starts from the sorted one.
    std::sort(targets.begin(), targets.end());
    do {
        Start(0);
        PlacePieces(targets);
        EXPECT_EQ(board->CheckArrangement(), Outcome::Won)
            << targets[0] << " " << targets[1] << " " << targets[2];
    } while (std::next_permutation(targets.begin(), targets.end()));
}

TEST_F(SireloPlay, OneCellOffOrNoMoveAtAllMisses) {
    Start(0);
    // 45 is a legal place: its cell 46 touches 47 of the arch on 48 but does not overlap it.
    PlacePieces({45, 48, 82});
    EXPECT_EQ(board->CheckArrangement(), Outcome::Missed);
    Start(0);
    EXPECT_EQ(board->CheckArrangement(), Outcome::Missed);
}

TEST_F(SireloPlay, TheCheckUncoversTheHiddenCellsAndEndsTheGame) {
    Start(0);
    ASSERT_TRUE(board->FireRay(44, Board::Up));  // a ray on a hidden cell
    board->ToggleMark(34);                       // a cross on a hidden cell
    board->ToggleMark(60);                       // a cross elsewhere
    EXPECT_EQ(board->CheckArrangement(), Outcome::Missed);
    EXPECT_FALSE(board->IsActive());
    // Built from the centres and not read from the board, so the uncovered cells are checked
    // against an independent map.
    const auto hidden = HiddenMap({44, 48, 82});
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        if (hidden[static_cast<std::size_t>(cell)] != 0) {
            EXPECT_EQ(board->CellState(cell), Cell{State::Uncovered}) << cell;
        }
    }
    EXPECT_EQ(board->CellState(60), Cell{State::Crossed});
    EXPECT_EQ(board->CellState(2).state, State::RayStart) << "rays off the pieces stay";

    const std::string ended = board->ToText();
    EXPECT_FALSE(board->FireRay(12, Board::Down));
    EXPECT_FALSE(board->MovePiece(0, 11));
    EXPECT_EQ(board->ToText(), ended);
    // Marks go on after the end, also over an uncovered cell.
    board->ToggleMark(44);
    EXPECT_EQ(board->CellState(44), Cell{State::Crossed});
    board->ToggleMark(44);
    EXPECT_EQ(board->CellState(44), Cell{State::Plain});
    // A second check is refused and leaves the crosses made after the end where they are.
    board->ToggleMark(44);
    const std::string marked = board->ToText();
    EXPECT_EQ(board->CheckArrangement(), Outcome::Ignored);
    EXPECT_EQ(board->ToText(), marked);
    EXPECT_EQ(board->CellState(44), Cell{State::Crossed});
}

TEST(SireloBoard, ArgumentsOutOfRangeAreRefusedAndChangeNothing) {
    ScriptedRandom random(Draws({44, 48, 82}));
    Board board(random);
    // Before any puzzle the game is not active.
    EXPECT_FALSE(board.IsActive());
    EXPECT_FALSE(board.FireRay(33, Board::Down));
    EXPECT_FALSE(board.MovePiece(0, 11));
    EXPECT_FALSE(board.NewPuzzle(-1));
    EXPECT_FALSE(board.NewPuzzle(3));
    EXPECT_EQ(random.Used(), 0u) << "a refused difficulty draws nothing";

    ASSERT_TRUE(board.NewPuzzle(0));
    const std::string before = board.ToText();
    // Just below, just above, far below, and the largest value of the 16-bit type that holds cell
    // numbers.
    for (int cell : {-1, 100, -100, 32767}) {
        EXPECT_EQ(board.CellState(cell), Cell{});
        EXPECT_EQ(board.HiddenPieceAt(cell), 0);
        EXPECT_FALSE(board.IsOccupied(cell));
        EXPECT_FALSE(board.FireRay(cell, Board::Down));
        EXPECT_FALSE(board.MovePiece(0, cell));
        board.ToggleMark(cell);
    }
    for (int direction : {-1, 8, 100}) EXPECT_FALSE(board.FireRay(33, direction));
    for (int piece : {-1, 3}) {
        EXPECT_EQ(board.CentreOf(piece), Board::kNoCell);
        EXPECT_FALSE(board.MovePiece(piece, 11));
    }
    // Refused in the middle of a game, too: the running puzzle stays.
    EXPECT_FALSE(board.NewPuzzle(7));
    EXPECT_EQ(board.ToText(), before);
    EXPECT_EQ(board.RaysLeft(), 5);
    EXPECT_TRUE(board.IsActive());
}

}  // namespace
}  // namespace tesmira
