/*
 * Drives a real `Pilune` window with synthesized clicks, hovers and menu triggers and checks what
 * it shows against the puzzle model behind it. The fixture loads a stored level, opens the window
 * and closes it after the test; tests read the solution through `Model()` to choose a right or
 * wrong button, then act through the window's controls. Dialogs are recorded and answered by the
 * test services, and that record keeps growing, so a test clears it before counting when earlier
 * steps may have asked something. A derived fixture queues an action that fires in the middle of a
 * multi-cell run, to check what may interrupt one.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QRadioButton>
#include <QTimer>
#include <optional>
#include <string>
#include <vector>

#include "IndexedLabel.h"
#include "ManualPicture.h"
#include "Mouse.h"
#include "OptionButtons.h"
#include "PiluneWindow.h"
#include "RandomInputDriver.h"
#include "Shape.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Board = PiluneBoard;
using Mark = Board::Mark;

// Background of a clue that is not lit; white is the lit one. `Lit` accepts no third colour.
const QColor kGrey(224, 224, 224);
const QColor kWhite(255, 255, 255);

// Every test starts on a fresh, unmarked puzzle of level 1, which fills 161 of the 225 cells, so
// both kinds of cell are available to search for.
class PiluneWindowTest : public ::testing::Test {
protected:
    // The settings have to be loaded before the window opens, because opening already deals a
    // puzzle of the stored level. With `nullopt` no settings file is loaded.
    void Open(std::optional<std::int16_t> storedLevel = 1) {
        if (storedLevel) services.LoadSettingsFile(SettingsFileWith(GameId::Pilune, *storedLevel));
        window = OpenWindow<Pilune>(services);
        ASSERT_TRUE(window);
    }
    void SetUp() override { Open(); }
    void TearDown() override { CloseWindow(window); }

    const Board& Model() const { return window->Model(); }
    const Pictures& Art() { return services.Get().pictures; }

    void Press(int cell, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(&window->Image1(cell), button, modifiers);
    }
    // The button that claims what the cell really is, or the other one.
    static Qt::MouseButton Right(const Board& board, int cell) {
        // The answer is read from the current solution, so it holds only until the next new game.
        return board.IsFilled(cell) ? Qt::LeftButton : Qt::RightButton;
    }
    static Qt::MouseButton Wrong(const Board& board, int cell) {
        return board.IsFilled(cell) ? Qt::RightButton : Qt::LeftButton;
    }
    // With no position given, the pointer goes to the middle of the cell.
    void Hover(int cell) { QTest::mouseMove(&window->Image1(cell)); }

    // What the cell shows, as the mark it stands for; nullopt for a picture of neither.
    std::optional<Mark> Shown(int cell) {
        // Compares with the three pictures a cell may carry. `Face(0)` stands for a filled cell
        // and `Ekis` for an empty one, whether the player claimed it or a miss revealed it.
        const IndexedLabel& image = window->Image1(cell);
        if (image.Shows(Art().Blank())) return Mark::Unmarked;
        if (image.Shows(Art().Face(0))) return Mark::MarkedFilled;
        if (image.Shows(Art().Ekis())) return Mark::MarkedEmpty;
        return std::nullopt;
    }

    // Every cell shows its mark in the model; the first one that does not, as text.
    std::string PicturesDisagree() {
        // An empty optional equals no mark, so a cell with a foreign picture is reported just like
        // one with the wrong picture.
        for (int cell = 0; cell < Board::kCellCount; ++cell)
            if (Shown(cell) != Model().MarkOf(cell)) return "cell " + std::to_string(cell);
        // Empty text means agreement. Tests compare with "" rather than test a bool, so that a
        // failure prints the cell.
        return {};
    }

    std::vector<int> LitRows() const {
        // The `auto&` return type matters: plain `auto` would try to copy the label, and widgets
        // cannot be copied.
        return Lit([this](int i) -> auto& { return window->Label1(i); });
    }
    std::vector<int> LitColumns() const {
        return Lit([this](int i) -> auto& { return window->Label2(i); });
    }
    // Takes a function from line index to label, so rows and columns share one scan. An unexpected
    // colour fails the test without stopping the scan; a fatal assertion would not compile here,
    // since the function returns a value.
    template <class Labels>
    static std::vector<int> Lit(Labels labels) {
        std::vector<int> lit;
        for (int i = 0; i < Board::kSide; ++i) {
            const QColor background = labels(i).Background();
            EXPECT_TRUE(background == kGrey || background == kWhite) << i;
            if (background == kWhite) lit.push_back(i);
        }
        return lit;
    }

    // A stretch of one row, first and last cell, whose cells are all filled or all empty; new
    // games are started until one has it.
    std::optional<std::pair<int, int>> UniformStretch(bool filled, int length) {
        // The board in play is searched first, so a new game is dealt only when it has no such
        // stretch. Because the puzzle may change, callers must read cells afterwards, and if the
        // board was already marked the new game adds a question to the recorded dialogs.
        for (int game = 0; game < 50; ++game) {
            if (auto stretch = FindStretch(filled, length)) return stretch;
            window->MnuNew().trigger();
        }
        return std::nullopt;
    }
    // Scans row by row from the left and returns the first match, both ends included. Row 2,
    // column 5 and length 3 give {35, 37}.
    std::optional<std::pair<int, int>> FindStretch(bool filled, int length) const {
        for (int row = 0; row < Board::kSide; ++row) {
            // The bound keeps a stretch from wrapping into the next row: for length 3 the last
            // start is column 12, covering columns 12 to 14.
            for (int column = 0; column + length <= Board::kSide; ++column) {
                bool uniform = true;
                for (int i = 0; i < length; ++i)
                    uniform = uniform && Model().IsFilled(row * 15 + column + i) == filled;
                if (uniform) return std::pair{row * 15 + column, row * 15 + column + length - 1};
            }
        }
        return std::nullopt;
    }

    TestServices services;
    // Does not own the window, but turns null when the window is destroyed, which is how the
    // closing test sees that it is gone.
    QPointer<Pilune> window;
};

TEST_F(PiluneWindowTest, LayoutInTwips) {
    struct Case {
        const char* name;
        const QWidget& control;
        QRect twips;
    };
    // Cells are 255 twips square and repeat every 285, leaving gaps of 30. Cell 16 is row 1,
    // column 1, so it sits at 870 + 285 = 1155 and 1110 + 285 = 1395. The clue labels share these
    // steps, which keeps each one in line with its row or column.
    const Case cases[] = {
        {"Label2(0)", window->Label2(0), {870, 90, 255, 975}},
        {"Label2(14)", window->Label2(14), {4860, 90, 255, 975}},
        {"Label1(0)", window->Label1(0), {90, 1110, 735, 255}},
        {"Label1(14)", window->Label1(14), {90, 5100, 735, 255}},
        {"Image1(0)", window->Image1(0), {870, 1110, 255, 255}},
        {"Image1(16)", window->Image1(16), {1155, 1395, 255, 255}},
        {"Image1(224)", window->Image1(224), {4860, 5100, 255, 255}},
        {"Option1(0)", window->Option1().Button(0), {1320, 5460, 735, 255}},
        {"Option1(1)", window->Option1().Button(1), {2520, 5460, 780, 255}},  // widened to fit
        {"Option1(2)", window->Option1().Button(2), {3720, 5460, 735, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(GeometryInTwips(c.control), c.twips) << c.name;
    EXPECT_EQ(GeometryInTwips(window->Client()).size(), QSize(5280, 5880));
    EXPECT_EQ(window->windowTitle(), "  p i l u n e");
    // Cache keys tell whether both icons share the same data, without comparing pixels.
    EXPECT_EQ(window->windowIcon().cacheKey(), services.Get().pictures.GameIcon(2).cacheKey());

    // The lines split the board into blocks of 5 by 5 and run through the middle of a gap. Column
    // 4 ends at 870 + 4 * 285 + 255 = 2265 and column 5 starts at 2295, so the first line is at
    // 2280.
    const QLine lines[] = {{2280, 5340, 2280, 120},
                           {3705, 5340, 3705, 120},
                           {5100, 2520, 120, 2520},
                           {5100, 3945, 120, 3945}};
    // Qt paints sibling widgets in the order of the parent's child list, so a higher index means
    // drawn later and on top.
    const QObjectList& stacking = window->Client().children();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(window->Line1(i).EndsInTwips(), lines[i]) << i;
        // Drawn over the cells, in the gaps between them.
        EXPECT_GT(stacking.indexOf(&window->Line1(i)), stacking.indexOf(&window->Image1(224)));
    }

    const QStringList captions = {"Fácil", "Medio", "Difícil"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(window->Option1().Button(i).text(), captions[i]);
    EXPECT_EQ(window->Shape1().ShapeKind(), Shape::Kind::Circle);
    EXPECT_EQ(window->Shape1().BorderColor(), QColor(255, 128, 255));
    EXPECT_EQ(window->Shape1().BorderWidth(), 4);
    EXPECT_EQ(window->Shape2().ShapeKind(), Shape::Kind::Square);
    EXPECT_EQ(window->Shape2().BorderColor(), QColor(Qt::white));
    EXPECT_EQ(window->Shape2().BorderWidth(), 3);
    // Both markers stay hidden on a fresh board: the circle waits for a miss, the square for a
    // first corner.
    EXPECT_FALSE(window->Shape1().isVisible());
    EXPECT_FALSE(window->Shape2().isVisible());
}

TEST_F(PiluneWindowTest, TheCluesShowTheModelsTextsAndFitTheirLabels) {
    // Several puzzles, so that columns of four and five numbers come up.
    int mostNumbers = 0;
    // The first pass checks the level 1 puzzle dealt on opening; the selection at the end of the
    // body makes the other five level 2, whose 113 filled cells break the lines into more runs.
    for (int game = 0; game < 6; ++game) {
        for (int line = 0; line < Board::kSide; ++line) {
            const IndexedLabel& row = window->Label1(line);
            const IndexedLabel& column = window->Label2(line);
            ASSERT_EQ(row.text().toStdString(), Model().RowClueText(line));
            // The column's blanks after its last number are not shown.
            ASSERT_EQ(column.text().toStdString() + (column.text().isEmpty() ? "" : "  "),
                      Model().ColumnClueText(line));
            EXPECT_TRUE(row.alignment() & Qt::AlignRight);
            EXPECT_TRUE(column.alignment() & Qt::AlignRight);
            EXPECT_EQ(row.Background(), kGrey);
            // One number to a line, and the digits of every line inside the label (only the
            // room under the last line's baseline may be cut).
            const int numbers =
                static_cast<int>(column.text().split(' ', Qt::SkipEmptyParts).size());
            mostNumbers = std::max(mostNumbers, numbers);
            const QFontMetrics metrics(column.font());
            const int lineHeight = metrics.lineSpacing();
            const int needed = column.heightForWidth(column.width());
            EXPECT_LE(needed - metrics.descent(), column.height()) << column.text().toStdString();
            if (numbers > 0) {
                // Fewer lines than numbers would mean that two numbers share a line. One pixel of
                // slack is allowed: four numbers at a line spacing of 13 need at least 51.
                EXPECT_GE(needed, numbers * lineHeight - 1) << column.text().toStdString();
            }
            EXPECT_LE(QFontMetrics(row.font()).horizontalAdvance(row.text()), row.width())
                << row.text().toStdString();
        }
        // Selecting alone leaves the board as it is; the level counts from the next new game, so
        // this must come before the trigger.
        window->Option1().Select(2);
        services.dialogs.defaultAnswer = true;
        window->MnuNew().trigger();
    }
    // Guards the test itself: without a column of at least four numbers the height check would
    // have proved little.
    EXPECT_GE(mostNumbers, 4);
}

TEST_F(PiluneWindowTest, TheStoredLevelIsSelectedAndEveryNewGameStoresTheSelection) {
    struct Case {
        std::int16_t stored;
        int selected;
        int filled;
    };
    // Each level fills an exact number of cells, however the puzzle falls. Values outside 0 to 2
    // fall back to level 1: a stored 3 or -1 opens with option 1 and 161 filled cells, and the
    // file then holds 1.
    const Case cases[] = {{0, 0, 201}, {1, 1, 161}, {2, 2, 113}, {3, 1, 161}, {-1, 1, 161}};
    for (const Case& c : cases) {
        // `SetUp` has already opened a window, and `Open` overwrites the pointer, so the old
        // window is closed while it can still be reached.
        CloseWindow(window);
        Open(c.stored);
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        EXPECT_EQ(window->Option1().Selected(), c.selected);
        int filled = 0;
        for (int cell = 0; cell < Board::kCellCount; ++cell) filled += Model().IsFilled(cell);
        EXPECT_EQ(filled, c.filled);
        // Opening deals a game, and that alone writes the level back, with no click needed.
        EXPECT_EQ(services.SettingsFileText(),
                  SettingsFileWith(GameId::Pilune, static_cast<std::int16_t>(c.selected)));
    }
}

TEST_F(PiluneWindowTest, ADifficultyChosenDuringAGameCountsFromTheNextNewGame) {
    // One right mark puts the game under way, so the option is clicked in the middle of a game.
    Press(0, Right(Model(), 0));
    window->Option1().Button(2).click();
    int filled = 0;
    for (int cell = 0; cell < Board::kCellCount; ++cell) filled += Model().IsFilled(cell);
    // Still the 161 cells of level 1, and the file still says 1: the click changed neither the
    // puzzle nor the settings.
    EXPECT_EQ(filled, 161);
    EXPECT_EQ(services.SettingsFileText(), SettingsFileWith(GameId::Pilune, 1));

    window->MnuNew().trigger();
    filled = 0;
    for (int cell = 0; cell < Board::kCellCount; ++cell) filled += Model().IsFilled(cell);
    EXPECT_EQ(filled, 113);
    EXPECT_EQ(services.SettingsFileText(), SettingsFileWith(GameId::Pilune, 2));
    // The level is updated in the settings held in memory as well as in the file.
    EXPECT_EQ(services.Settings().Levels()[2], 2);
}

TEST_F(PiluneWindowTest, NuevoAsksOnlyWhileAGameIsUnderWay) {
    const DialogCall question{true, kNewGameQuestion, kAppTitle, MessageIcon::Question};
    // Before any mark: a new puzzle at once.
    window->MnuNew().trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty());

    // After a mark: Cancel keeps the board as it was.
    Press(0, Right(Model(), 0));
    // The text of the whole board is kept so that any change made by a cancelled new game would
    // show, not just one in cell 0.
    const std::string board = Model().ToText();
    // Queues one answer only. The next question in this test finds the queue empty and is taken as
    // OK.
    services.dialogs.AnswerNext({false});
    window->MnuNew().trigger();
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0], question);
    EXPECT_EQ(Model().ToText(), board);
    EXPECT_EQ(Shown(0), Model().MarkOf(0));

    // OK: a fresh board.
    window->MnuNew().trigger();
    // The count is cumulative: the cancelled question and the accepted one.
    EXPECT_EQ(services.dialogs.Calls().size(), 2u);
    EXPECT_EQ(Shown(0), Mark::Unmarked);
    EXPECT_TRUE(Model().IsActive());

    // After a miss the game is over and is replaced without a question.
    Press(5, Wrong(Model(), 5));
    // The miss has reported itself in a dialog, which must go before an empty list can prove that
    // no question was asked.
    services.dialogs.Clear();
    window->MnuNew().trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_EQ(Shown(5), Mark::Unmarked);
    EXPECT_FALSE(window->Shape1().isVisible());
}

TEST_F(PiluneWindowTest, TheCluesOfTheCellUnderThePointerAreLitAndStayWhenItLeaves) {
    // Cell 37 is 2 * 15 + 7, so row 2 and column 7 light up; cell 100 is 6 * 15 + 10. The exact
    // lists also prove that the clues lit before went back to grey.
    Hover(37);
    EXPECT_EQ(window->LastHoverCell(), 37);
    EXPECT_EQ(LitRows(), std::vector<int>{2});
    EXPECT_EQ(LitColumns(), std::vector<int>{7});
    Hover(100);
    EXPECT_EQ(LitRows(), std::vector<int>{6});
    EXPECT_EQ(LitColumns(), std::vector<int>{10});
    // Off the board, onto a clue and an option button: nothing changes.
    QTest::mouseMove(&window->Label1(3));
    QTest::mouseMove(&window->Option1().Button(0));
    EXPECT_EQ(window->LastHoverCell(), 100);
    EXPECT_EQ(LitRows(), std::vector<int>{6});
    EXPECT_EQ(LitColumns(), std::vector<int>{10});

    // A miss puts every clue back to grey, and the board lights nothing more.
    Press(100, Wrong(Model(), 100));
    EXPECT_TRUE(LitRows().empty());
    EXPECT_TRUE(LitColumns().empty());
    // In a live game this would light row 0 and column 0.
    Hover(0);
    EXPECT_TRUE(LitRows().empty());
}

TEST_F(PiluneWindowTest, ALeftClickClaimsFilledAndAnyOtherButtonEmpty) {
    struct Case {
        Qt::MouseButton button;
        bool filled;
    };
    const Case cases[] = {
        {Qt::LeftButton, true}, {Qt::RightButton, false}, {Qt::MiddleButton, false}};
    for (const Case& c : cases) {
        // Finds an unmarked cell of the wanted kind. The search has no bound of its own: it ends
        // because level 1 has 161 filled and 64 empty cells and the three cases use up only a few.
        int cell = 0;
        while (Model().IsFilled(cell) != c.filled || Model().MarkOf(cell) != Mark::Unmarked) ++cell;
        Press(cell, c.button);
        EXPECT_EQ(Shown(cell), c.filled ? Mark::MarkedFilled : Mark::MarkedEmpty) << cell;
        // A marked cell takes no other claim.
        Press(cell, c.button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton);
        EXPECT_EQ(Shown(cell), c.filled ? Mark::MarkedFilled : Mark::MarkedEmpty) << cell;
    }
    // The second press on each cell made the opposite claim, which would have been a miss had it
    // counted. No dialog and a live game show that it was ignored.
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_TRUE(Model().IsActive());
}

TEST_F(PiluneWindowTest, AMissShowsTheCellCircledAndEndsTheGame) {
    // Both kinds of cell are missed in turn, since the picture must show what the cell really is
    // and not what was claimed.
    for (const bool filled : {false, true}) {
        window->MnuNew().trigger();
        // Leaves only the miss message to be counted below.
        services.dialogs.Clear();
        int cell = 20;
        while (Model().IsFilled(cell) != filled) ++cell;
        Press(cell, Wrong(Model(), cell));
        EXPECT_EQ(Shown(cell), filled ? Mark::MarkedFilled : Mark::MarkedEmpty);
        ASSERT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_EQ(services.dialogs.Calls()[0],
                  (DialogCall{false, "Fallaste!", kAppTitle, MessageIcon::Exclamation}));
        const QRect at = GeometryInTwips(window->Image1(cell));
        EXPECT_TRUE(window->Shape1().isVisible());
        // The circle reaches 60 twips beyond the cell on each side: 255 + 2 * 60 = 375. For cell
        // 20, at (2295, 1395), it starts at (2235, 1335).
        EXPECT_EQ(GeometryInTwips(window->Shape1()), QRect(at.x() - 60, at.y() - 60, 375, 375));
        EXPECT_EQ(window->Shape1().geometry().center(), window->Image1(cell).geometry().center());
        EXPECT_FALSE(Model().IsActive());
        // Nothing else takes a mark now.
        Press(cell + 1, Right(Model(), cell + 1));
        EXPECT_EQ(Shown(cell + 1), Mark::Unmarked);
    }
}

TEST_F(PiluneWindowTest, TheLastRightMarkWins) {
    for (int cell = 0; cell < Board::kCellCount; ++cell) Press(cell, Right(Model(), cell));
    EXPECT_EQ(PicturesDisagree(), "");
    // A single dialog for the whole board: no right mark on the way raised a message.
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Lo lograste!!", kAppTitle, MessageIcon::Information}));
    EXPECT_FALSE(Model().IsActive());
    EXPECT_TRUE(LitRows().empty());
    EXPECT_TRUE(LitColumns().empty());
    EXPECT_FALSE(window->Shape1().isVisible());
    // A game that was won is replaced without a question.
    window->MnuNew().trigger();
    // Still the one winning message, so the new game asked nothing.
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
}

TEST_F(PiluneWindowTest, AModifierPicksAFirstCornerThatAPlainClickDrops) {
    for (const Qt::KeyboardModifier modifier :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        // The press only picks the corner. The cell is neither marked nor judged, so it does not
        // matter whether the left button would be a right claim here.
        Press(32, Qt::LeftButton, modifier);
        EXPECT_TRUE(window->RangePending());
        EXPECT_EQ(window->RangeStart(), 32);
        EXPECT_TRUE(window->Shape2().isVisible());
        EXPECT_EQ(window->Shape2().geometry(), window->Image1(32).geometry());
        EXPECT_EQ(Shown(32), Mark::Unmarked);

        // Each pass marks one more cell, so the search moves on from 60, which the first pass has
        // marked.
        int plain = 60;
        while (Model().MarkOf(plain) != Mark::Unmarked) ++plain;
        Press(plain, Right(Model(), plain));
        EXPECT_NE(Shown(plain), Mark::Unmarked);
        EXPECT_FALSE(window->RangePending());
        EXPECT_FALSE(window->Shape2().isVisible());
        EXPECT_EQ(Shown(32), Mark::Unmarked);
    }
    // With a modifier on a marked cell, the corner is not picked; a pending one stays.
    Press(60, Qt::LeftButton, Qt::ShiftModifier);
    // Cell 60 was marked in the first pass, so it cannot become a corner.
    EXPECT_FALSE(window->RangePending());
    Press(32, Qt::LeftButton, Qt::ShiftModifier);
    Press(60, Qt::RightButton, Qt::ShiftModifier);
    // Cells 32 and 60 share neither row nor column, so taking 60 as the second corner would have
    // refused the pair and dropped the first. The corner survives because the press on a marked
    // cell is ignored altogether.
    EXPECT_TRUE(window->RangePending());
    EXPECT_EQ(window->RangeStart(), 32);
}

TEST_F(PiluneWindowTest, TheSecondCornersButtonDecidesTheClaimOfTheWholeRun) {
    struct Case {
        bool filled;
        Qt::MouseButton first;
        Qt::MouseButton second;
    };
    // The first button always makes the wrong claim for the stretch. If it had any say, the run
    // would end in a miss; the second button alone must decide, and the middle one counts as a
    // claim of empty.
    const Case cases[] = {{true, Qt::RightButton, Qt::LeftButton},
                          {false, Qt::LeftButton, Qt::RightButton},
                          {false, Qt::LeftButton, Qt::MiddleButton}};
    for (const Case& c : cases) {
        window->MnuNew().trigger();
        const auto stretch = UniformStretch(c.filled, 3);
        // Comes after the search, because both the trigger above and `UniformStretch` can ask
        // about the board marked in the previous case.
        services.dialogs.Clear();
        ASSERT_TRUE(stretch) << Model().ToText();
        const auto [lo, hi] = *stretch;
        // Corners picked from the right end to the left.
        Press(hi, c.first, Qt::ShiftModifier);
        // A different modifier from the first corner's: the two need not match.
        Press(lo, c.second, Qt::ControlModifier);
        for (int cell = lo; cell <= hi; ++cell)
            EXPECT_EQ(Shown(cell), c.filled ? Mark::MarkedFilled : Mark::MarkedEmpty) << cell;
        EXPECT_EQ(PicturesDisagree(), "");
        EXPECT_FALSE(window->RangePending());
        EXPECT_FALSE(window->Shape2().isVisible());
        EXPECT_TRUE(Model().IsActive());
        EXPECT_TRUE(services.dialogs.Calls().empty());
    }
}

TEST_F(PiluneWindowTest, TheSameCellTwiceMarksThatCell) {
    // The middle button would claim empty, but as a first corner it claims nothing. The second
    // press closes a run of one cell with the right button for it.
    Press(77, Qt::MiddleButton, Qt::AltModifier);
    Press(77, Right(Model(), 77), Qt::AltModifier);
    EXPECT_EQ(Shown(77), Model().IsFilled(77) ? Mark::MarkedFilled : Mark::MarkedEmpty);
    EXPECT_EQ(PicturesDisagree(), "");
    EXPECT_FALSE(window->RangePending());
}

TEST_F(PiluneWindowTest, AQuickClickOnTheNextCellIsAPressThoughTakenForADoubleClick) {
    // Both cells get left clicks, so both must be filled or the second would be a miss.
    const auto stretch = UniformStretch(true, 2);
    ASSERT_TRUE(stretch);
    const auto [first, next] = *stretch;
    QTest::mouseClick(&window->Image1(first), Qt::LeftButton);
    QTest::mouseDClick(&window->Image1(next), Qt::LeftButton);
    QTest::mouseRelease(&window->Image1(next), Qt::LeftButton);
    EXPECT_EQ(Shown(first), Mark::MarkedFilled);
    EXPECT_EQ(Shown(next), Mark::MarkedFilled);

    // On one cell the second press of a double click adds nothing: a corner stays a corner.
    int corner = 0;
    while (Model().MarkOf(corner) != Mark::Unmarked) ++corner;
    DoubleClick(&window->Image1(corner), Qt::LeftButton, Qt::ShiftModifier);
    // Had the second press counted, it would have closed a run of one cell, marking the corner or
    // missing on it, and no corner would be pending.
    EXPECT_TRUE(window->RangePending());
    EXPECT_EQ(Shown(corner), Mark::Unmarked);
}

TEST_F(PiluneWindowTest, CornersInNeitherRowNorColumnAreRefusedAndDropped) {
    Press(0, Qt::LeftButton, Qt::ShiftModifier);
    // Cell 16 is row 1, column 1, diagonally next to cell 0, so the two corners share no line.
    Press(16, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(
        services.dialogs.Calls()[0],
        (DialogCall{false, "La casilla inicial y final deben estar en la misma Fila o Columna.",
                    kAppTitle, MessageIcon::Exclamation}));
    EXPECT_EQ(Shown(0), Mark::Unmarked);
    EXPECT_EQ(Shown(16), Mark::Unmarked);
    // The refusal drops the first corner too, so the next modified press starts afresh. It is no
    // miss: the game goes on.
    EXPECT_FALSE(window->RangePending());
    EXPECT_FALSE(window->Shape2().isVisible());
    EXPECT_TRUE(Model().IsActive());
}

TEST_F(PiluneWindowTest, AMissInARunKeepsTheCellsBeforeItAndTheFirstCorner) {
    // A row of filled cells ending in an empty one, claimed filled from its right end.
    int lo = -1, miss = -1;
    // Deals puzzles until two filled cells are followed by an empty one. No mark is made
    // meanwhile, so no question is asked and the only dialog counted later is the miss.
    for (int game = 0; game < 20 && miss < 0; ++game) {
        window->MnuNew().trigger();
        for (int cell = 0; cell + 3 < Board::kCellCount && miss < 0; ++cell)
            if (cell % 15 <= 10 && Model().IsFilled(cell) && Model().IsFilled(cell + 1) &&
                !Model().IsFilled(cell + 2)) {
                lo = cell;
                miss = cell + 2;
            }
    }
    ASSERT_GE(miss, 0);
    // Two more cells follow the miss, to show that the run stops there. The search keeps the start
    // in columns 0 to 10, so this end, four cells on, is still in the same row: a start at 30
    // gives a miss at 32 and an end at 34.
    const int hi = miss + 2;
    Press(hi, Qt::LeftButton, Qt::ShiftModifier);
    Press(lo, Qt::LeftButton, Qt::ShiftModifier);
    // Marking goes from `lo` towards `hi` although `hi` was picked first: two right marks, the
    // miss shown as what it is, and the last two cells untouched.
    EXPECT_EQ(Shown(lo), Mark::MarkedFilled);
    EXPECT_EQ(Shown(lo + 1), Mark::MarkedFilled);
    EXPECT_EQ(Shown(miss), Mark::MarkedEmpty);
    EXPECT_EQ(Shown(miss + 1), Mark::Unmarked);
    EXPECT_EQ(Shown(hi), Mark::Unmarked);
    EXPECT_EQ(PicturesDisagree(), "");
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(GeometryInTwips(window->Shape1()).center(),
              GeometryInTwips(window->Image1(miss)).center());
    EXPECT_TRUE(window->Shape1().isVisible());
    // Unlike a refused pair or a completed run, a miss leaves the first corner pending with its
    // square in place.
    EXPECT_TRUE(window->RangePending());
    EXPECT_TRUE(window->Shape2().isVisible());
    EXPECT_EQ(window->Shape2().geometry(), window->Image1(hi).geometry());
}

// Input that arrives while a run is being drawn, delivered at the run's first yield.
class PiluneRunInterrupted : public PiluneWindowTest {
protected:
    // Starts a run over a whole filled stretch with `during` queued for its first yield.
    void RunWith(const std::function<void()>& during) {
        const auto stretch = UniformStretch(true, 4);
        ASSERT_TRUE(stretch);
        // Stored in the fixture before the run starts, so that the queued action and the checks
        // afterwards can both use the ends.
        std::tie(lo, hi) = *stretch;
        Press(lo, Qt::LeftButton, Qt::ShiftModifier);
        // Must be queued before the second corner is pressed, because the run takes place inside
        // that press and handles waiting events when it yields. Queued later, it would fire only
        // once the run was over.
        QTimer::singleShot(0, window, [this, during] {
            // Read before the action, which may itself stop the run and clear the state.
            firedDuringRun = window->ActionUnderWay();
            during();
        });
        Press(hi, Qt::LeftButton, Qt::ShiftModifier);
    }
    int lo = 0, hi = 0;
    // Stays false if the queued action never fired or fired outside a run. Each test asserts it
    // first, as its other checks would otherwise pass without any interruption.
    bool firedDuringRun = false;
};

TEST_F(PiluneRunInterrupted, NuevoStopsTheRunBeforeItMarksTheNewPuzzle) {
    // With a run from 30 to 33, cell 30 is marked when the new puzzle arrives. A run that went on
    // would claim 31 to 33 on a board those claims were not meant for.
    RunWith([this] { window->MnuNew().trigger(); });
    ASSERT_TRUE(firedDuringRun);
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);  // the question: one cell was marked
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        ASSERT_EQ(Model().MarkOf(cell), Mark::Unmarked) << cell;
    EXPECT_EQ(PicturesDisagree(), "");
    EXPECT_FALSE(window->RangePending());
    EXPECT_FALSE(window->Shape2().isVisible());
    EXPECT_FALSE(window->ActionUnderWay());
}

TEST_F(PiluneRunInterrupted, CancellingNuevoLetsTheRunFinish) {
    // The question comes up inside the run, so its answer is queued beforehand. Games dealt by
    // `UniformStretch` do not use it up, since an unmarked board asks nothing.
    services.dialogs.AnswerNext({false});
    RunWith([this] { window->MnuNew().trigger(); });
    ASSERT_TRUE(firedDuringRun);
    for (int cell = lo; cell <= hi; ++cell) EXPECT_EQ(Shown(cell), Mark::MarkedFilled) << cell;
    EXPECT_FALSE(window->RangePending());
}

TEST_F(PiluneRunInterrupted, PressesMeanwhileStartNoSecondRunAndMarkNothing) {
    int other = 0;
    RunWith([&] {
        // The cell below the run's start, or above it in the last row: 215 + 15 = 230 is off the
        // board, so 200 is taken. The run keeps to its own row and never marks this cell itself.
        other = lo + 15 < Board::kCellCount ? lo + 15 : lo - 15;
        Press(other, Qt::LeftButton, Qt::ShiftModifier);
        // The two presses try both ways in: one would set a corner or close a run, the other would
        // mark the cell.
        Press(other, Right(Model(), other));
    });
    ASSERT_TRUE(firedDuringRun);
    for (int cell = lo; cell <= hi; ++cell) EXPECT_EQ(Shown(cell), Mark::MarkedFilled) << cell;
    EXPECT_EQ(Shown(other), Mark::Unmarked);
    EXPECT_FALSE(window->RangePending());
    EXPECT_FALSE(window->Shape2().isVisible());
    // Afterwards presses count again.
    Press(other, Right(Model(), other));
    EXPECT_NE(Shown(other), Mark::Unmarked);
}

TEST_F(PiluneRunInterrupted, ClosingTheWindowEndsTheRunQuietly) {
    RunWith([this] { window->close(); });
    ASSERT_TRUE(firedDuringRun);
    // The closed window is deleted through a deferred event, so that has to be carried out before
    // the pointer can be null.
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
    // One cell was already marked when the window closed, yet neither a question nor a message
    // appeared.
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

TEST_F(PiluneWindowTest, RandomInputKeepsThePicturesAndMarkersInStepWithTheModel) {
    RandomInputDriver driver(*window, services.dialogs, 2024);
    // These checks run after every random event, so a failure names the step and the event that
    // first broke a rule.
    driver.Run(3000, [this](int step, const std::string& event) {
        const std::string disagree = PicturesDisagree();
        ASSERT_EQ(disagree, "") << "step " << step << " after " << event << "\n"
                                << Model().ToText();
        // The square is visible exactly while a corner is pending, after a miss as well.
        ASSERT_EQ(window->Shape2().isVisible(), window->RangePending()) << step << " " << event;
        if (window->RangePending()) {
            ASSERT_EQ(window->Shape2().geometry(), window->Image1(window->RangeStart()).geometry());
        }
        // Holds in one direction only: the circle means the game is over, but a game that was won
        // ends without one.
        if (window->Shape1().isVisible()) {
            ASSERT_FALSE(Model().IsActive()) << step;
        }
        for (int line = 0; line < Board::kSide; ++line)
            ASSERT_EQ(window->Label1(line).text().toStdString(), Model().RowClueText(line));
        // By the time an event has been handled, the run it may have started must be finished or
        // stopped.
        ASSERT_FALSE(window->ActionUnderWay());
    });
}

// The manual's picture: a "Medio" game with its first four rows marked right.
TEST_F(PiluneWindowTest, ManualPictureOfAGameUnderWay) {
    // Marks cells 0 to 59. All claims are right, because a miss would end the game and put the
    // circle into the picture.
    for (int cell = 0; cell < 4 * Board::kSide; ++cell) Press(cell, Right(Model(), cell));
    EXPECT_TRUE(Model().IsActive());
    // Exactly the first 60 cells are marked, so the saved picture shows a clear border between
    // played and unplayed rows.
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        ASSERT_EQ(Model().MarkOf(cell) != Mark::Unmarked, cell < 4 * Board::kSide) << cell;
    EXPECT_EQ(PicturesDisagree(), "");
    EXPECT_TRUE(SaveManualPicture(*window, "pilune"));
}

}  // namespace
}  // namespace tesmira
