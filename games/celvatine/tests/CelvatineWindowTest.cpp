// Celvatine's window offscreen: its controls in twips, the height that follows the difficulty,
// what each button does to a cell and what the player is told, the line cross-outs, "Nuevo" and
// "Reiniciar" with their questions, and a long run of random input that must leave every picture
// showing the model.
#include <gtest/gtest.h>

#include <QAction>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "CelvatineBoards.h"
#include "CelvatineWindow.h"
#include "IndexedLabel.h"
#include "ManualPicture.h"
#include "Mouse.h"
#include "OptionButtons.h"
#include "RandomInputDriver.h"
#include "Shape.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Puzzle = CelvatinePuzzle;
using Mark = Puzzle::CellMark;
using celvatine_boards::kRuleBreaks;
using celvatine_boards::RuleBreak;

const QColor kGrey(224, 224, 224);

// Fixture that opens the window at level 0 before a test and closes it afterwards, so a test body
// starts with an unmarked board of 8 rows. The helpers compare two views of the same cell, the
// picture on its label and the state in the model, and neither view is computed from the other.
class CelvatineWindowTest : public ::testing::Test {
protected:
    // With a level given, the settings are written first; with nullopt they are left as they
    // stand. ASSERT_TRUE leaves only this helper, but when it fails inside SetUp, GoogleTest skips
    // the test body, so no test goes on with a null window.
    void Open(std::optional<std::int16_t> storedLevel = 0) {
        if (storedLevel)
            services.LoadSettingsFile(SettingsFileWith(GameId::Celvatine, *storedLevel));
        // The settings must be loaded before this, because the window takes its selected
        // difficulty and its first board from them while it opens.
        window = OpenWindow<Celvatine>(services);
        ASSERT_TRUE(window);
    }
    void SetUp() override { Open(); }
    void TearDown() override { CloseWindow(window); }

    const Puzzle& Model() const { return window->Model(); }
    const Pictures& Art() { return services.Get().pictures; }

    void Press(int cell, Qt::MouseButton button) {
        QTest::mouseClick(&window->Image1(cell), button);
    }

    // What a cell shows, as the mark it stands for; 'B' for the blue face, '?' for anything else.
    char Shown(int cell) {
        const IndexedLabel& image = window->Image1(cell);
        // The tests take face 2 as the blue face and face 0 as the green one.
        if (image.Shows(Art().Face(2))) return 'B';
        if (image.Shows(Art().Blank())) return '.';
        if (image.Shows(Art().Face(0))) return 'G';
        if (image.Shows(Art().Ekis())) return 'x';
        // Expected never returns '?', so a picture outside the known four is reported as a
        // disagreement whatever the model holds.
        return '?';
    }
    // The letter the model calls for, in the same alphabet as Shown. Blue is tested first because
    // it belongs to the layout and not to the player's marks, so the mark of a blue cell has no
    // say.
    char Expected(int cell) const {
        if (Model().IsBlue(cell)) return 'B';
        switch (Model().MarkOf(cell)) {
            case Mark::GreenMark:
                return 'G';
            case Mark::CrossMark:
                return 'x';
            case Mark::Unmarked:
                break;
        }
        return '.';
    }
    // The first cell whose picture does not show the model, or "" when all do; also the counter.
    std::string PicturesDisagree() {
        // CellCount follows the board, 80 cells for 8 rows and 160 for 16, so labels beyond the
        // board are not looked at here; the tests that care check that those are hidden.
        for (int cell = 0; cell < Model().CellCount(); ++cell)
            if (Shown(cell) != Expected(cell)) return "cell " + std::to_string(cell);
        // Reached only when the cells agree, so a wrong cell is named ahead of a wrong counter.
        if (window->Label3().text() != QString::number(Model().GreensLeft())) return "counter";
        return {};
    }

    std::vector<int> LayoutGreens() const { return celvatine_boards::LayoutGreens(Model()); }

    TestServices services;
    // A QPointer turns null when the window is deleted, which lets a test notice that its input
    // closed the window and open another.
    QPointer<Celvatine> window;
};

TEST_F(CelvatineWindowTest, LayoutInTwips) {
    struct Case {
        const char* name;
        const QWidget& control;
        QRect twips;
    };
    // Neighbouring cells are 270 twips apart, 255 of cell and 15 of gap. Image1(13) is row 1,
    // column 3, so it lies at 480 + 3 * 270 = 1290 across and 480 + 270 = 750 down. Row 15 begins
    // at 480 + 15 * 270 = 4530; its controls have their place even while the 8-row board is up.
    const Case cases[] = {
        {"Label1(0)", window->Label1(0), {480, 210, 255, 255}},
        {"Label1(9)", window->Label1(9), {2910, 210, 255, 255}},
        {"Label2(0)", window->Label2(0), {210, 480, 255, 255}},
        {"Label2(15)", window->Label2(15), {210, 4530, 255, 255}},
        {"Image1(0)", window->Image1(0), {480, 480, 255, 255}},
        {"Image1(13)", window->Image1(13), {1290, 750, 255, 255}},
        {"Image1(159)", window->Image1(159), {2910, 4530, 255, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(GeometryInTwips(c.control), c.twips) << c.name;
    EXPECT_EQ(window->windowTitle(), "  c e l v a t i n e");
    // Copies of a QIcon keep its cache key, so equal keys mean the same icon and not merely a
    // similar one.
    EXPECT_EQ(window->windowIcon().cacheKey(), services.Get().pictures.GameIcon(1).cacheKey());
    EXPECT_EQ(window->Option1().Button(0).text(), "Sencillo");
    EXPECT_EQ(window->Option1().Button(1).text(), "Avanzado");
    for (int i = 0; i < 2; ++i) {
        const QRadioButton& option = window->Option1().Button(i);
        // The width a radio button needs is its round indicator, the gap after it and the text in
        // the current font. The style supplies the first two, so the check holds for whatever
        // style and font the test runs with.
        const int needed = option.style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                           option.style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) +
                           option.fontMetrics().horizontalAdvance(option.text());
        EXPECT_LE(needed, option.width()) << "the caption fits: " << i;
    }

    for (int i = 0; i < 10; ++i) {
        const IndexedLabel& clue = window->Label1(i);
        EXPECT_EQ(clue.Background(), kGrey);
        EXPECT_TRUE(clue.alignment() & Qt::AlignHCenter);
        EXPECT_EQ(clue.frameShape(), QFrame::Box);
    }
    EXPECT_EQ(window->Label3().Background(), QColor(Qt::white));
    EXPECT_TRUE(window->Label3().font().bold());
    EXPECT_EQ(window->Shape1().ShapeKind(), Shape::Kind::Circle);
    EXPECT_EQ(window->Shape1().BorderColor(), QColor(255, 128, 255));
    EXPECT_EQ(window->Shape1().BorderWidth(), 4);
    // The ring is set up with the window but stays hidden until a rule is broken.
    EXPECT_FALSE(window->Shape1().isVisible());
    EXPECT_TRUE(window->MnuReset() != nullptr);
    EXPECT_EQ(window->MnuReset()->text(), "Reiniciar");
    // The accessor answers null here, so code shared between windows must test it before use.
    EXPECT_EQ(window->MnuSolut(), nullptr);
}

TEST_F(CelvatineWindowTest, EachDifficultyShowsItsRowsAndFitsTheWindowBelowThem) {
    struct Case {
        int difficulty;
        int rows;
        int clientHeight;
        int lowerTop;
    };
    // Going back to 0 at the end checks shrinking as well as growing. With 8 rows the last cell
    // ends at 480 + 7 * 270 + 255 = 2625, 110 twips above the lower controls; with 16 rows it ends
    // at 4785, 55 above them. Both heights leave 635 twips from the top of those controls to the
    // bottom of the client area.
    const Case cases[] = {{0, 8, 3370, 2735}, {1, 16, 5475, 4840}, {0, 8, 3370, 2735}};
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty));
        window->Option1().Button(c.difficulty).click();
        // The click alone changes no board; the new game applies it. Nothing is marked, so no
        // question comes in between.
        window->MnuNew().trigger();
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(Model().Rows(), c.rows);
        // Heights that are no whole number of pixels are rounded once, where twips become pixels.
        EXPECT_EQ(window->Client().size(), TwipsSize(3345, c.clientHeight));
        // The loop runs over the 16 labels and not just the rows in use, because a label left over
        // from a larger board must be both hidden and emptied.
        for (int row = 0; row < 16; ++row) {
            EXPECT_EQ(window->Label2(row).isVisible(), row < c.rows) << row;
            EXPECT_EQ(window->Label2(row).text(),
                      row < c.rows ? QString::number(Model().RowClue(row)) : QString())
                << row;
        }
        // ASSERT stops at the first wrong cell; one wrong row count would otherwise be reported
        // once for each of many cells.
        for (int cell = 0; cell < 160; ++cell)
            ASSERT_EQ(window->Image1(cell).isVisible(), cell < c.rows * 10) << cell;
        for (int column = 0; column < 10; ++column)
            EXPECT_EQ(window->Label1(column).text(), QString::number(Model().ColumnClue(column)));
        EXPECT_EQ(window->Option1().Button(0).geometry(), TwipsRect(240, c.lowerTop, 960, 255));
        EXPECT_EQ(window->Option1().Button(1).geometry(), TwipsRect(1200, c.lowerTop, 1095, 255));
        EXPECT_EQ(window->Label3().geometry(), TwipsRect(2760, c.lowerTop, 375, 255));
        // A board has two green faces for each row: 16 to place with 8 rows, 32 with 16.
        EXPECT_EQ(window->Label3().text(), QString::number(c.rows * 2));
        // Just below the last row, and inside the window.
        const QRect last = window->Image1(c.rows * 10 - 1).geometry();
        EXPECT_GT(window->Label3().geometry().top(), last.bottom());
        EXPECT_LE(window->Label3().geometry().bottom(), window->Client().height());
        // Centred again vertically for its new height.
        const QRect screenArea = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        // Halving an odd number of spare pixels can round either way, hence the tolerance of one.
        EXPECT_LE(
            std::abs(frame.top() - screenArea.top() - (screenArea.height() - frame.height()) / 2),
            1);
        EXPECT_EQ(PicturesDisagree(), "");
    }
}

// A new game hides the window and lets events run once before it changes the window's size, so
// that the player never sees the board half fitted: a call posted just before "Nuevo" runs in that
// pause and finds the window hidden and still of its old size.
TEST_F(CelvatineWindowTest, ANewGameResizesTheWindowOnlyWhileItIsHidden) {
    // Taken while the board from SetUp is up, so it is the size before the change.
    const QSize eightRows = window->Client().size();
    window->Option1().Button(1).click();
    bool ranDuringTheNewGame = false;
    // Starts at the value the test rejects, so a lambda that never ran could not pass for a hidden
    // window.
    bool visibleMeanwhile = true;
    QSize sizeMeanwhile;
    // A queued call waits in the event queue even on the same thread, so it cannot run here. It
    // runs when events are next processed, which has to be inside trigger() below, since the test
    // itself never spins the event loop in between. The references it captures are still alive
    // then.
    QMetaObject::invokeMethod(
        window,
        [&] {
            ranDuringTheNewGame = true;
            visibleMeanwhile = window->isVisible();
            sizeMeanwhile = window->Client().size();
        },
        Qt::QueuedConnection);
    window->MnuNew().trigger();
    // Checked first, because the two values below mean nothing unless the lambda ran.
    ASSERT_TRUE(ranDuringTheNewGame);
    EXPECT_FALSE(visibleMeanwhile);
    EXPECT_EQ(sizeMeanwhile, eightRows);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Client().size(), TwipsSize(3345, 5475));
}

TEST_F(CelvatineWindowTest, TheStoredLevelIsSelectedAndEveryNewGameStoresTheSelection) {
    struct Case {
        std::int16_t stored;
        int selected;
    };
    // Only a stored 0 selects the first button; 2 and -1 are out of range and select the second,
    // as 1 does.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 1}, {-1, 1}};
    for (const Case& c : cases) {
        CloseWindow(window);
        Open(c.stored);
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        EXPECT_EQ(window->Option1().Selected(), c.selected);
        EXPECT_EQ(Model().Rows(), c.selected == 0 ? 8 : 16);
        EXPECT_EQ(window->Client().size(), TwipsSize(3345, c.selected == 0 ? 3370 : 5475))
            << "opens at the height of its difficulty";
        // Opening starts a game, and that stores the selection. A stored 2 or -1 has therefore
        // been replaced by 1 by now.
        EXPECT_EQ(services.SettingsFileText(),
                  SettingsFileWith(GameId::Celvatine, static_cast<std::int16_t>(c.selected)));
    }
}

// The selected button and the board may differ during a game. Code that needs the size of the
// current board must ask the model for its rows and not the option buttons.
TEST_F(CelvatineWindowTest, ADifficultyChosenDuringAGameCountsFromTheNextNewGame) {
    window->Option1().Button(1).click();
    EXPECT_EQ(Model().Rows(), 8);
    // The click has not been stored either; the file changes together with the board.
    EXPECT_EQ(services.SettingsFileText(), SettingsFileWith(GameId::Celvatine, 0));
    window->MnuNew().trigger();
    EXPECT_EQ(Model().Rows(), 16);
    EXPECT_EQ(services.SettingsFileText(), SettingsFileWith(GameId::Celvatine, 1));
}

TEST_F(CelvatineWindowTest, TheLeftButtonPlacesAndLiftsAGreenFace) {
    // A cell taken from the layout breaks no rule, so a press on it changes the mark without
    // ending the game.
    const int green = LayoutGreens().front();
    Press(green, Qt::LeftButton);
    EXPECT_EQ(Shown(green), 'G');
    EXPECT_EQ(window->Label3().text(), "15");
    Press(green, Qt::LeftButton);
    EXPECT_EQ(Shown(green), '.');
    EXPECT_EQ(window->Label3().text(), "16");

    // The search relies on the board holding at least one blue cell.
    int blue = 0;
    while (!Model().IsBlue(blue)) ++blue;
    // A blue cell ignores both buttons: it takes no mark, shows no message and leaves the counter
    // alone.
    Press(blue, Qt::LeftButton);
    Press(blue, Qt::RightButton);
    EXPECT_EQ(Shown(blue), 'B');
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_EQ(PicturesDisagree(), "");
}

TEST_F(CelvatineWindowTest, OtherButtonsCycleTheCrossAndTakeAGreenAway) {
    const int green = LayoutGreens().front();
    // The middle button must act just as the right one does. Each pass ends on an unmarked cell,
    // so the second button starts from the same state as the first.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        Press(green, button);
        EXPECT_EQ(Shown(green), 'x');
        Press(green, button);
        EXPECT_EQ(Shown(green), '.');
    }
    Press(green, Qt::LeftButton);
    EXPECT_EQ(window->Label3().text(), "15");
    // One press replaces the green by a cross without passing through the unmarked state, and the
    // counter gets its face back, from 15 to 16.
    Press(green, Qt::RightButton);
    EXPECT_EQ(Shown(green), 'x');
    EXPECT_EQ(window->Label3().text(), "16");
    // A crossed cell turns green.
    Press(green, Qt::LeftButton);
    EXPECT_EQ(Shown(green), 'G');
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

TEST_F(CelvatineWindowTest, ABrokenRuleRingsTheCellTellsWhyAndEndsTheGame) {
    // Each entry carries a function that picks cells on a given board and the message expected
    // when they are pressed in order. The cells before the last are accepted, and the last one
    // breaks the rule.
    for (const RuleBreak& c : kRuleBreaks) {
        SCOPED_TRACE(c.name);
        // New boards, untouched, until one offers the case.
        std::vector<int> greens;
        // An empty answer means this board has no place for the case, so another is drawn, up to
        // 200 times. The boards passed over are unmarked and the game before has ended, so "Nuevo"
        // starts each one without a question.
        for (int game = 0; game < 200 && greens.empty(); ++game) {
            window->MnuNew().trigger();
            greens = c.greens(Model());
        }
        // Drops the calls recorded for the previous entry, so that the counts below start from
        // zero.
        services.dialogs.Clear();
        ASSERT_FALSE(greens.empty()) << Model().ToText();
        for (int cell : greens) Press(cell, Qt::LeftButton);
        // The ring belongs around the cell pressed last, not around the earlier face it conflicts
        // with.
        const int error = greens.back();
        for (int cell : greens) EXPECT_EQ(Shown(cell), 'G') << "the green faces stay";
        ASSERT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_EQ(services.dialogs.Calls()[0],
                  (DialogCall{false, c.message, kAppTitle, MessageIcon::Exclamation}));
        const QRect at = GeometryInTwips(window->Image1(error));
        EXPECT_TRUE(window->Shape1().isVisible());
        // The ring reaches 60 twips beyond the cell on each side: 255 + 2 * 60 = 375.
        EXPECT_EQ(GeometryInTwips(window->Shape1()), QRect(at.x() - 60, at.y() - 60, 375, 375));
        // The wrong face is counted too. Two faces pressed, the second of them wrong, leave 14.
        EXPECT_EQ(window->Label3().text(), QString::number(16 - static_cast<int>(greens.size())));
        EXPECT_FALSE(Model().IsActive());

        // Nothing changes any more; "Reiniciar" does nothing and "Nuevo" asks nothing.
        const std::string over = Model().ToText();
        // Steps of 7 across rows of ten visit 12 of the 80 cells and still touch each row and each
        // column.
        for (int cell = 0; cell < Model().CellCount(); cell += 7) {
            Press(cell, Qt::LeftButton);
            Press(cell, Qt::RightButton);
        }
        DoubleClick(&window->Label1(0), Qt::LeftButton);
        DoubleClick(&window->Label2(0), Qt::LeftButton);
        window->MnuReset()->trigger();
        EXPECT_EQ(Model().ToText(), over);
        EXPECT_EQ(PicturesDisagree(), "");
        EXPECT_EQ(services.dialogs.Calls().size(), 1u);
        window->MnuNew().trigger();
        EXPECT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_FALSE(window->Shape1().isVisible());
        EXPECT_TRUE(Model().IsActive());
        EXPECT_EQ(PicturesDisagree(), "");
    }
}

TEST_F(CelvatineWindowTest, TheLastGreenWins) {
    // The game is won by the last press and not before, which the single recorded message below
    // confirms.
    for (int cell : LayoutGreens()) Press(cell, Qt::LeftButton);
    EXPECT_EQ(window->Label3().text(), "0");
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Lo lograste!!", kAppTitle, MessageIcon::Information}));
    EXPECT_FALSE(Model().IsActive());
    EXPECT_FALSE(window->Shape1().isVisible());
    EXPECT_EQ(PicturesDisagree(), "");
    // With the game over, this neither asks nor clears, so the recorded calls stay at one.
    window->MnuReset()->trigger();
    window->MnuNew().trigger();
    EXPECT_EQ(services.dialogs.Calls().size(), 1u) << "a won game is left without a question";
    EXPECT_EQ(window->Label3().text(), "16");
}

TEST_F(CelvatineWindowTest, ADoubleClickOnAClueCrossesOutOnlyTheUnmarkedCellsOfItsLine) {
    const int green = LayoutGreens().front();
    // Cells are numbered row by row, ten to a row: cell 37 is row 3, column 7.
    const int row = green / 10, column = green % 10;
    Press(green, Qt::LeftButton);
    // A cross already in the row stays a cross.
    const int crossed = row * 10 + (column + 5) % 10;
    // Five columns on, wrapping round, can never be the green cell itself: column 7 gives column
    // 2. A blue cell there would take no cross, so it is left out.
    if (!Model().IsBlue(crossed)) Press(crossed, Qt::RightButton);

    DoubleClick(&window->Label2(row), Qt::LeftButton);
    for (int c = 0; c < 10; ++c) {
        const int cell = row * 10 + c;
        // The cell crossed beforehand must still read 'x'. If the double click toggled cells
        // instead of setting them, that one would have been cleared.
        const char expected = Model().IsBlue(cell) ? 'B' : cell == green ? 'G' : 'x';
        EXPECT_EQ(Shown(cell), expected) << cell;
    }
    // The row is already crossed out at this point; the column shares just one cell with it, the
    // green one, which must survive both.
    DoubleClick(&window->Label1(column), Qt::LeftButton);
    for (int r = 0; r < Model().Rows(); ++r) {
        const int cell = r * 10 + column;
        const char expected = Model().IsBlue(cell) ? 'B' : cell == green ? 'G' : 'x';
        EXPECT_EQ(Shown(cell), expected) << cell;
    }
    // Crosses do not touch the counter; only the one green face does.
    EXPECT_EQ(window->Label3().text(), "15");
    EXPECT_EQ(PicturesDisagree(), "");
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

TEST_F(CelvatineWindowTest, NuevoAsksOnlyWhileAMarkedGameIsUnderWay) {
    // The first field is true for a question the player can refuse and false for a plain message.
    const DialogCall question{true, kNewGameQuestion, kAppTitle, MessageIcon::Question};
    window->MnuNew().trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty()) << "nothing marked yet";

    int cell = 0;
    while (Model().IsBlue(cell)) ++cell;
    // A single cross is enough to make "Nuevo" ask; no green face is needed.
    Press(cell, Qt::RightButton);
    const std::string board = Model().ToText();
    // Queues a refusal for the next question. It has to be in place before the trigger, because
    // the answer is taken while the action runs.
    services.dialogs.AnswerNext({false});
    window->MnuNew().trigger();
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0], question);
    EXPECT_EQ(Model().ToText(), board);
    EXPECT_EQ(services.SettingsFileText(), SettingsFileWith(GameId::Celvatine, 0));

    window->Option1().Button(1).click();
    // F2 pressed on a cell must reach the same action as the menu. No answer is queued this time
    // and the question counts as accepted, as the 16 rows show.
    QTest::keyClick(&window->Image1(0), Qt::Key_F2);
    EXPECT_EQ(services.dialogs.Calls().size(), 2u);
    EXPECT_EQ(Model().Rows(), 16);
    EXPECT_FALSE(Model().HasMarks());
    EXPECT_EQ(PicturesDisagree(), "");
}

TEST_F(CelvatineWindowTest, ReiniciarAlwaysAsksAndClearsEveryMarkOnOK) {
    const DialogCall question{true, kResetQuestion, kAppTitle, MessageIcon::Question};
    services.dialogs.AnswerNext({false});
    window->MnuReset()->trigger();
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0], question) << "asked with nothing marked too";

    const std::vector<int> greens = LayoutGreens();
    Press(greens[0], Qt::LeftButton);
    Press(greens[1], Qt::RightButton);
    // Adds the crosses of a whole line to the single marks, so that the reset has each kind of
    // mark to clear.
    DoubleClick(&window->Label2(greens[2] / 10), Qt::LeftButton);
    const std::string marked = Model().ToText();
    services.dialogs.AnswerNext({false});
    window->MnuReset()->trigger();
    EXPECT_EQ(Model().ToText(), marked);

    // No refusal is queued, so this third question is accepted and the board is cleared.
    window->MnuReset()->trigger();
    EXPECT_EQ(services.dialogs.Calls().size(), 3u);
    EXPECT_FALSE(Model().HasMarks());
    EXPECT_TRUE(Model().IsActive());
    EXPECT_EQ(window->Label3().text(), "16");
    EXPECT_EQ(PicturesDisagree(), "");
}

TEST_F(CelvatineWindowTest, RandomInputKeepsEveryPictureShowingTheModel) {
    // Fixed seeds make a failing run repeatable; the step number and event in the message then
    // lead back to the same input.
    for (const std::uint64_t seed : {11u, 12u}) {
        RandomInputDriver driver(*window, services.dialogs, seed);
        int changes = 0;
        std::string last = Model().ToText();
        // The checks run after each event, so a fault shows at the step that caused it. An ASSERT
        // inside the lambda leaves only the lambda, and the driver goes on with its steps.
        driver.Run(2000, [&](int step, const std::string& event) {
            ASSERT_EQ(PicturesDisagree(), "") << "step " << step << ": " << event;
            // The ring and the model's error cell must come and go together, so a ring left over
            // after a new game fails as surely as a missing one.
            ASSERT_EQ(window->Shape1().isVisible(), Model().ErrorCell() != Puzzle::kNoCell)
                << "step " << step << ": " << event;
            if (window->Shape1().isVisible()) {
                ASSERT_FALSE(Model().IsActive()) << step;
            }
            // After a change from 16 rows to 8, cells 80 to 159 must be hidden; PicturesDisagree
            // does not reach them.
            for (int cell = Model().CellCount(); cell < 160; ++cell)
                ASSERT_FALSE(window->Image1(cell).isVisible()) << cell;
            for (int row = 0; row < Model().Rows(); ++row)
                ASSERT_EQ(window->Label2(row).text(), QString::number(Model().RowClue(row)));
            ASSERT_FALSE(window->ActionUnderWay());
            const std::string now = Model().ToText();
            if (now != last) ++changes;
            last = now;
        });
        // Guards against an empty success: if the events missed the board, the checks above would
        // hold without testing anything.
        EXPECT_GT(changes, 50) << "the input reached the board";
        // The random input may have closed the window. The next seed and TearDown then get a fresh
        // one.
        if (!window) Open();
    }
}

// The manual's picture: a "Sencillo" game under way, its empty lines crossed out by a double click
// on their clues and six green faces placed where the layout has them.
TEST_F(CelvatineWindowTest, ManualPictureOfAGameUnderWay) {
    // Lines with clue 0 hold no green face of the layout, so crossing them out cannot cover a cell
    // pressed further down.
    for (int row = 0; row < Model().Rows(); ++row)
        if (Model().RowClue(row) == 0) DoubleClick(&window->Label2(row), Qt::LeftButton);
    for (int column = 0; column < 10; ++column)
        if (Model().ColumnClue(column) == 0) DoubleClick(&window->Label1(column), Qt::LeftButton);
    const std::vector<int> greens = LayoutGreens();
    for (std::size_t i = 0; i < 6; ++i) Press(greens[i], Qt::LeftButton);
    EXPECT_TRUE(Model().IsActive());
    // Six of the 16 faces are placed.
    EXPECT_EQ(Model().GreensLeft(), 10);
    EXPECT_NE(Model().ToText().find('x'), std::string::npos) << "some line was crossed out";
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_EQ(PicturesDisagree(), "");
    EXPECT_TRUE(SaveManualPicture(*window, "celvatine"));
}

}  // namespace
}  // namespace tesmira
