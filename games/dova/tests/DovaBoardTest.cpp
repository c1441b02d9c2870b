/*
 * Checks the rules of the board model without a window: how pieces are drawn onto cells, which
 * clue a cell gives, and how probes, crosses and drops change a game or are refused. Boards come
 * either from NewPuzzle, fed by a random source, or from Arrange, which fixes the cells so that
 * the expected numbers can be worked out by hand. Clues are compared with a second, independent
 * calculation, and the play rules run once in each clue mode on one fixed arrangement. Several
 * tests compare ToText before and after refused calls to show that the board did not change.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "DovaBoard.h"
#include "ScriptedRandom.h"

namespace tesmira {
namespace {

using Board = DovaBoard;
using Mode = Board::ClueMode;
using Piece = Board::Piece;
using PlaceOutcome = Board::PlaceOutcome;
using ProbeOutcome = Board::ProbeOutcome;
using Cells =
    std::array<int, Board::kPieceCount>;  // the cells of king, queen, knight, bishop, rook

// Plain ints, because a piece number serves both as the index into Cells and as the piece argument
// of PlacePiece. Reordering the enum would silently change the meaning of each Cells literal
// below.
constexpr int kKing = Board::Number(Piece::King);
constexpr int kQueen = Board::Number(Piece::Queen);
constexpr int kKnight = Board::Number(Piece::Knight);
constexpr int kBishop = Board::Number(Piece::Bishop);
constexpr int kRook = Board::Number(Piece::Rook);

// The clue worked out from chess geometry alone, by row and column differences, to check the
// model's walk over the cell numbers against.
int ReferenceClue(const Cells& cells, int cell, Mode mode) {
    int sum = 0;
    int count = 0;
    for (int piece = 0; piece < Board::kPieceCount; ++piece) {
        // Cells are numbered row by row, so the quotient is the row and the remainder the column:
        // cell 7 is row 1, column 2. Row and column differences keep cells 4 and 5 far apart
        // although their numbers are neighbours.
        const int rows = std::abs(cells[piece] / 5 - cell / 5);
        const int columns = std::abs(cells[piece] % 5 - cell % 5);
        // The larger difference equals the squares travelled along a row, column or diagonal. Zero
        // means the piece stands on the asked cell itself, and it adds nothing there.
        const int steps = std::max(rows, columns);
        if (steps == 0) continue;
        const bool line = rows == 0 || columns == 0;
        const bool diagonal = rows == columns;
        // Stays 0 for a piece that does not reach the cell. Pieces standing in between are not
        // looked at, so a queen, rook or bishop counts through them.
        int distance = 0;
        if (piece == kKing && steps == 1) distance = 1;
        if (piece == kQueen && (line || diagonal)) distance = steps;
        if (piece == kRook && line) distance = steps;
        if (piece == kBishop && diagonal) distance = steps;
        // Two whole differences multiply to 2 only as 1 and 2, which is the knight's move; it
        // counts as 2 steps.
        if (piece == kKnight && rows * columns == 2) distance = 2;
        if (distance > 0) {
            sum += distance;
            ++count;
        }
    }
    // With the pieces on {0, 24, 7, 20, 4}, cell 12 gets 2 from the queen and 2 from the bishop: 4
    // in Simple, which adds distances, and 2 in Advanced, which counts pieces.
    return mode == Mode::Simple ? sum : count;
}

// Turns cell numbers into the random values that make the generator pick those cells, in order.
// There is one value per draw, so a repeated cell scripts a draw that lands on a taken cell.
std::vector<double> Draws(const std::vector<int>& cells) {
    std::vector<double> values;
    for (int cell : cells) values.push_back(ScriptedRandom::Choosing(cell, Board::kCellCount));
    return values;
}

TEST(DovaGenerator, PutsEachPieceOnOneCellAndStartsAFreshGame) {
    for (const Mode mode : {Mode::Simple, Mode::Advanced}) {
        ClockRandom random(11);
        Board board(random);
        std::array<int, Board::kCellCount> timesOccupied{};
        for (int game = 0; game < 500; ++game) {
            board.NewPuzzle(mode);
            SCOPED_TRACE(board.ToText());
            std::array<int, Board::kPieceCount> seen{};
            int occupied = 0;
            for (int cell = 0; cell < Board::kCellCount; ++cell) {
                const int content = board.ContentOf(cell);
                ASSERT_EQ(board.IsOccupied(cell), content != Board::kNone);
                if (content != Board::kNone) {
                    // The range checks must come before the number is used as an index into
                    // `seen`: a failed ASSERT leaves the test at once.
                    ASSERT_GE(content, 0);
                    ASSERT_LT(content, Board::kPieceCount);
                    ++seen[content];
                    ++occupied;
                    ++timesOccupied[cell];
                }
                ASSERT_EQ(board.ClueOf(cell), Board::kNone);
                ASSERT_EQ(board.PlacedPieceOf(cell), Board::kNone);
                ASSERT_FALSE(board.IsCrossed(cell));
            }
            ASSERT_EQ(occupied, 5);
            for (int piece = 0; piece < Board::kPieceCount; ++piece) {
                ASSERT_EQ(seen[piece], 1) << "piece " << piece;
                ASSERT_FALSE(board.IsPiecePlaced(piece));
            }
            ASSERT_EQ(board.ProbesLeft(), 5);
            ASSERT_EQ(board.PlacedCount(), 0);
            ASSERT_TRUE(board.IsActive());
            ASSERT_FALSE(board.IsRevealed());
            ASSERT_EQ(board.WrongCell(), Board::kNone);
            ASSERT_EQ(board.Mode(), mode);
            ASSERT_FALSE(board.HasProgress());
        }
        // 2500 pieces over 25 cells: a hundred a cell on average; a cell never drawn, or drawn
        // far too often, means a biased draw.
        for (int cell = 0; cell < Board::kCellCount; ++cell) {
            // A cell is occupied in one game out of five, so over 500 games its tally has a
            // standard deviation of about 9. The limits lie more than five deviations from 100,
            // which leaves ample room for chance.
            EXPECT_GT(timesOccupied[cell], 50) << cell;
            EXPECT_LT(timesOccupied[cell], 150) << cell;
        }
    }
}

// In the second case the king takes 12, the repeated 12 is thrown away, the queen takes 3 and the
// knight 24; then 3 and 12 are thrown away, the bishop takes 0, 24 is thrown away and the rook
// takes 7.
TEST(DovaGenerator, DrawsKingToRookInOrderAndRedrawsAnOccupiedCell) {
    struct Case {
        const char* name;
        std::vector<double> values;
        Cells expected;
    };
    const Case cases[] = {
        {"five different cells", Draws({12, 3, 24, 0, 7}), {12, 3, 24, 0, 7}},
        {"occupied cells drawn again until an empty one comes up",
         Draws({12, 12, 3, 24, 3, 12, 0, 24, 7}),
         {12, 3, 24, 0, 7}},
        // 0.0399999 x 25 is just under 1: cell 0 again, taken by the king; 0.04 x 25 is cell 1.
        {"floor, not rounding, at the ends of the range",
         {0.0, 0.999999, 0.0399999, 0.04, 0.5, 0.7},
         {0, 24, 1, 12, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRandom random(c.values);
        Board board(random);
        board.NewPuzzle(Mode::Simple);
        // Each scripted value must be used exactly once. Fewer would mean that a taken cell was
        // not drawn again, more that the generator draws beyond what it needs.
        EXPECT_EQ(random.Used(), c.values.size());
        for (int piece = 0; piece < Board::kPieceCount; ++piece)
            EXPECT_EQ(board.ContentOf(c.expected[piece]), piece) << board.ToText();
    }
}

// One cell of an arrangement with its clue worked out by hand for both modes.
struct ClueCase {
    const char* name;
    Cells pieces;
    int cell;
    int simple;
    int advanced;
};

TEST(DovaClues, WorkedArrangementsAndRowEndsThatDoNotWrap) {
    // King 0, queen 24, knight 7, bishop 20, rook 4.
    const Cells first = {0, 24, 7, 20, 4};
    // Rook 2, queen 4, king 24, knight 20, bishop 14.
    const Cells second = {24, 4, 20, 14, 2};
    const ClueCase cases[] = {
        {"queen and bishop two steps away", first, 12, 4, 2},
        {"only the king", first, 5, 1, 1},
        {"the rook; the king two cells away does not count", first, 2, 2, 1},
        {"the queen four steps away counts through the rook", second, 0, 6, 2},
        {"rook one step, queen three", second, 1, 4, 2},
        {"rook and queen one step each", second, 3, 2, 2},
        // Cell 5 starts row 1: the king on 4, the bishop on 9 and the knight on 8 are one left
        // step, one down-left step and one knight step away in cell numbers only.
        {"no wrapping into the row above or across the row", {4, 24, 8, 9, 22}, 5, 0, 0},
        // Cell 9 ends row 1: rook on 10 (right), king on 5 and queen on 1 (up-right), bishop on
        // 15 (down-right), knight on 16 (a knight's step right) all wrap in cell numbers only.
        {"no wrapping into the row below", {5, 1, 16, 15, 10}, 9, 0, 0},
    };
    for (const ClueCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClockRandom random(1);
        Board board(random);
        // The mode given to Arrange does not matter here, since ComputeClue takes the mode as an
        // argument; one arrangement serves both checks.
        ASSERT_TRUE(board.Arrange(c.pieces, Mode::Simple));
        EXPECT_EQ(board.ComputeClue(c.cell, Mode::Simple), c.simple) << board.ToText();
        EXPECT_EQ(board.ComputeClue(c.cell, Mode::Advanced), c.advanced) << board.ToText();
        // Checks the reference calculation against the hand-worked number too, so a mistake in the
        // table shows up apart from a mistake in the model.
        EXPECT_EQ(ReferenceClue(c.pieces, c.cell, Mode::Simple), c.simple) << "the fixture";
    }
}

TEST(DovaClues, EveryCellOfManyArrangementsMatchesTheChessGeometry) {
    ClockRandom random(5);
    Board board(random);
    int largest = 0;
    for (int game = 0; game < 2000; ++game) {
        board.NewPuzzle(Mode::Simple);
        // Turns the board round, from the piece on each cell to the cell of each piece, which is
        // the form ReferenceClue takes. The zeros are all overwritten as long as each piece stands
        // on the board.
        Cells cells{};
        for (int cell = 0; cell < Board::kCellCount; ++cell)
            if (board.IsOccupied(cell)) cells[board.ContentOf(cell)] = cell;
        for (int cell = 0; cell < Board::kCellCount; ++cell) {
            for (const Mode mode : {Mode::Simple, Mode::Advanced}) {
                ASSERT_EQ(board.ComputeClue(cell, mode), ReferenceClue(cells, cell, mode))
                    << "cell " << cell << "\n"
                    << board.ToText();
            }
            largest = std::max<int>(largest, board.ComputeClue(cell, Mode::Simple));
        }
    }
    // Only an upper bound, because random arrangements need not reach the largest clue; the next
    // test builds one that does.
    EXPECT_LE(largest, 15);
}

TEST(DovaClues, TheLargestSimpleClueIsFifteen) {
    // Cell 0 with the queen, rook and bishop four steps away, the knight a knight's move away and
    // the king beside it: 4 + 4 + 4 + 2 + 1.
    ClockRandom random(1);
    Board board(random);
    // The king on 6 stands on the diagonal between the bishop on 24 and cell 0, so the total also
    // depends on the bishop counting through it.
    ASSERT_TRUE(board.Arrange({6, 4, 7, 24, 20}, Mode::Simple));
    EXPECT_EQ(board.ComputeClue(0, Mode::Simple), 15) << board.ToText();
    EXPECT_EQ(board.ComputeClue(0, Mode::Advanced), 5);
    // Off the board, ComputeClue answers 0, unlike ClueOf, which answers kNone there.
    EXPECT_EQ(board.ComputeClue(-1, Mode::Simple), 0) << "a cell off the board";
    EXPECT_EQ(board.ComputeClue(25, Mode::Advanced), 0);
}

// A fixed game for the play rules: king 0, queen 24, knight 7, bishop 20, rook 4.
class DovaPlay : public ::testing::TestWithParam<Mode> {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no play rule is tried on a
    // board that was not arranged.
    void SetUp() override { ASSERT_TRUE(board.Arrange(kCells, GetParam())); }

    static constexpr Cells kCells = {0, 24, 7, 20, 4};
    // Must stay declared before `board`, which is constructed from it: members are initialised in
    // the order of their declaration.
    ClockRandom random{3};
    Board board{random};
};

TEST_P(DovaPlay, ProbesShowTheClueOfTheGamesModeUntilFiveAreUsed) {
    const int cells[] = {12, 5, 2, 1, 3};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(board.Probe(cells[i]), ProbeOutcome::Shown);
        EXPECT_EQ(board.ClueOf(cells[i]), board.ComputeClue(cells[i], GetParam()));
        EXPECT_EQ(board.ProbesLeft(), 4 - i);
    }
    EXPECT_EQ(board.ClueOf(12), GetParam() == Mode::Simple ? 4 : 2);
    // Taken once the probes are used up, so that the sixth attempt can be shown to leave no trace
    // in the board's text.
    const std::string five = board.ToText();
    EXPECT_EQ(board.Probe(6), ProbeOutcome::Ignored) << "a sixth probe";
    EXPECT_EQ(board.ClueOf(6), Board::kNone);
    EXPECT_EQ(board.ToText(), five);
    EXPECT_TRUE(board.Cross(6)) << "crossing needs no probe left";
    EXPECT_TRUE(board.Cross(12)) << "a probed cell can be crossed";
    EXPECT_EQ(board.ClueOf(12), GetParam() == Mode::Simple ? 4 : 2) << "and keeps its clue";
    EXPECT_TRUE(board.IsCrossed(6));
    EXPECT_TRUE(board.IsActive());
}

TEST_P(DovaPlay, AnUnattackedCellShowsZeroAndUsesAProbe) {
    // Cell 11 (row 2, column 1): no piece reaches it.
    ASSERT_EQ(board.ComputeClue(11, GetParam()), 0);
    EXPECT_EQ(board.Probe(11), ProbeOutcome::Shown);
    // Zero is a real clue and differs from kNone, which marks a cell not yet probed. The window
    // relies on this to show "0" rather than an empty label.
    EXPECT_EQ(board.ClueOf(11), 0);
    EXPECT_EQ(board.ProbesLeft(), 4);
}

TEST_P(DovaPlay, RefusedProbesCrossesAndDropsChangeNothing) {
    ASSERT_EQ(board.Probe(12), ProbeOutcome::Shown);
    // With the king placed, cell 0 and the king itself can both serve in refusals below.
    ASSERT_EQ(board.PlacePiece(kKing, 0), PlaceOutcome::Placed);
    const std::string before = board.ToText();
    struct Refusal {
        const char* name;
        bool refused;
    };
    // The calls run here, in order, while the table is being built; the loop afterwards only
    // reports them. A king already placed and dropped on the queen's cell 24 must be Ignored, not
    // Missed, so the refusal comes before any comparison with the cell's content.
    const Refusal refusals[] = {
        {"probe of an occupied cell", board.Probe(24) == ProbeOutcome::Ignored},
        {"probe of a probed cell", board.Probe(12) == ProbeOutcome::Ignored},
        {"probe off the board", board.Probe(-1) == ProbeOutcome::Ignored},
        {"probe past the last cell", board.Probe(25) == ProbeOutcome::Ignored},
        {"cross of an occupied cell", !board.Cross(7)},
        {"cross off the board", !board.Cross(-3) && !board.Cross(25)},
        {"drop on an empty cell", board.PlacePiece(kQueen, 13) == PlaceOutcome::Ignored},
        {"drop on a cell with a placed piece",
         board.PlacePiece(kQueen, 0) == PlaceOutcome::Ignored},
        {"drop of a placed piece", board.PlacePiece(kKing, 24) == PlaceOutcome::Ignored},
        {"drop of no piece", board.PlacePiece(-1, 24) == PlaceOutcome::Ignored &&
                                 board.PlacePiece(5, 24) == PlaceOutcome::Ignored},
        {"drop off the board", board.PlacePiece(kQueen, -1) == PlaceOutcome::Ignored &&
                                   board.PlacePiece(kQueen, 25) == PlaceOutcome::Ignored},
    };
    for (const Refusal& r : refusals) EXPECT_TRUE(r.refused) << r.name;
    EXPECT_EQ(board.ToText(), before);
    EXPECT_FALSE(board.IsPiecePlaced(kQueen)) << "the queen is still in the tray";
    // Placing the queen now shows that the refused drops neither used her up nor ended the game.
    EXPECT_EQ(board.PlacePiece(kQueen, 24), PlaceOutcome::Placed) << "and can still be placed";
}

// The order differs from the piece numbering on purpose of the check: only the fifth right drop
// gives Won, and that same call ends the game and reveals the board.
TEST_P(DovaPlay, FiveRightDropsWinInAnyOrder) {
    const int order[] = {kRook, kKnight, kKing, kBishop, kQueen};
    for (int i = 0; i < 5; ++i) {
        const int piece = order[i];
        EXPECT_EQ(board.PlacePiece(piece, kCells[piece]),
                  i < 4 ? PlaceOutcome::Placed : PlaceOutcome::Won);
        EXPECT_EQ(board.PlacedPieceOf(kCells[piece]), piece);
        EXPECT_TRUE(board.IsPiecePlaced(piece));
        EXPECT_EQ(board.PlacedCount(), i + 1);
        EXPECT_EQ(board.IsActive(), i < 4);
        EXPECT_EQ(board.IsRevealed(), i == 4);
    }
    EXPECT_EQ(board.WrongCell(), Board::kNone);
}

TEST_P(DovaPlay, AWrongDropLosesRevealsAndRefusesEverythingAfter) {
    ASSERT_EQ(board.Probe(12), ProbeOutcome::Shown);
    ASSERT_TRUE(board.Cross(13));
    // The queen on the king's cell, the first occupied cell.
    EXPECT_EQ(board.PlacePiece(kQueen, 0), PlaceOutcome::Missed);
    EXPECT_FALSE(board.IsActive());
    EXPECT_TRUE(board.IsRevealed());
    EXPECT_EQ(board.WrongCell(), 0);
    // PlacedPieceOf keeps the queen that was dropped, while ContentOf still gives the king that
    // belongs there, and the miss is not added to PlacedCount.
    EXPECT_EQ(board.PlacedPieceOf(0), kQueen) << "the wrong piece stays recorded";
    EXPECT_EQ(board.PlacedCount(), 0);
    for (int piece = 0; piece < Board::kPieceCount; ++piece)
        EXPECT_EQ(board.ContentOf(kCells[piece]), piece);
    const std::string lost = board.ToText();
    EXPECT_EQ(board.Probe(5), ProbeOutcome::Ignored);
    EXPECT_FALSE(board.Cross(6));
    // Even each piece on its own right cell is refused now, so a lost game cannot be turned into a
    // win.
    for (int piece = 0; piece < Board::kPieceCount; ++piece)
        EXPECT_EQ(board.PlacePiece(piece, kCells[piece]), PlaceOutcome::Ignored);
    EXPECT_EQ(board.ToText(), lost);
    EXPECT_EQ(board.ClueOf(12), board.ComputeClue(12, GetParam())) << "clues stay";
    EXPECT_TRUE(board.IsCrossed(13)) << "crosses stay";
}

// The window asks for confirmation before a new game only when HasProgress is true during an
// active game, so what counts here decides when the player is asked.
TEST_P(DovaPlay, ProgressMeansAClueOrAPlacedPiece) {
    EXPECT_FALSE(board.HasProgress());
    board.Cross(13);
    board.Cross(14);
    EXPECT_FALSE(board.HasProgress()) << "crosses do not count";
    board.Probe(12);
    EXPECT_TRUE(board.HasProgress());

    // Arranging again clears the probe made above, which lets the drops be judged from a fresh
    // state.
    ASSERT_TRUE(board.Arrange(kCells, GetParam()));
    EXPECT_FALSE(board.HasProgress()) << "a fresh game";
    board.PlacePiece(kQueen, 13);
    EXPECT_FALSE(board.HasProgress()) << "a refused drop";
    board.PlacePiece(kQueen, 24);
    EXPECT_TRUE(board.HasProgress());
}

TEST_P(DovaPlay, ANewPuzzleAfterTheEndStartsAfresh) {
    board.Probe(12);
    board.Cross(13);
    ASSERT_EQ(board.PlacePiece(kQueen, 0), PlaceOutcome::Missed);
    // Starting in the opposite mode shows that the mode comes from the call and is not carried
    // over from the lost game.
    const Mode other = GetParam() == Mode::Simple ? Mode::Advanced : Mode::Simple;
    board.NewPuzzle(other);
    EXPECT_TRUE(board.IsActive());
    EXPECT_FALSE(board.IsRevealed());
    EXPECT_EQ(board.WrongCell(), Board::kNone);
    EXPECT_EQ(board.ProbesLeft(), 5);
    EXPECT_EQ(board.Mode(), other);
    EXPECT_FALSE(board.HasProgress());
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        EXPECT_FALSE(board.IsCrossed(cell));
        EXPECT_EQ(board.PlacedPieceOf(cell), Board::kNone);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, DovaPlay, ::testing::Values(Mode::Simple, Mode::Advanced),
                         [](const auto& info) {
                             // These names become the suffix of each test name, which GoogleTest
                             // limits to letters, digits and underscores; they must also differ
                             // from each other.
                             return info.param == Mode::Simple ? "Simple" : "Advanced";
                         });

TEST(DovaBoard, BeforeTheFirstPuzzleAndWithBadArrangementsNothingIsAccepted) {
    ClockRandom random(2);
    Board board(random);
    EXPECT_FALSE(board.IsActive());
    EXPECT_EQ(board.Probe(0), ProbeOutcome::Ignored);
    EXPECT_FALSE(board.Cross(0));
    EXPECT_EQ(board.PlacePiece(kKing, 0), PlaceOutcome::Ignored);
    EXPECT_FALSE(board.HasProgress());

    ASSERT_TRUE(board.Arrange({0, 24, 7, 20, 4}, Mode::Simple));
    const std::string arranged = board.ToText();
    // The refused calls ask for Advanced while the board is in Simple, so a mode stored before the
    // cells were checked would show in the Mode check below.
    EXPECT_FALSE(board.Arrange({0, 24, 7, 20, 0}, Mode::Advanced)) << "a cell twice";
    EXPECT_FALSE(board.Arrange({0, 24, 7, 20, 25}, Mode::Advanced)) << "off the board";
    EXPECT_FALSE(board.Arrange({-1, 24, 7, 20, 4}, Mode::Advanced)) << "off the board";
    EXPECT_EQ(board.ToText(), arranged);
    EXPECT_EQ(board.Mode(), Mode::Simple);

    // Queries accept any cell number and answer as for an empty, untouched cell, so callers need
    // no range check of their own before asking.
    for (const int cell : {-1, 25, 1000}) {
        EXPECT_FALSE(board.IsOccupied(cell));
        EXPECT_EQ(board.ContentOf(cell), Board::kNone);
        EXPECT_EQ(board.PlacedPieceOf(cell), Board::kNone);
        EXPECT_EQ(board.ClueOf(cell), Board::kNone);
        EXPECT_FALSE(board.IsCrossed(cell));
    }
    EXPECT_FALSE(board.IsPiecePlaced(-1));
    EXPECT_FALSE(board.IsPiecePlaced(5));
}

}  // namespace
}  // namespace tesmira
