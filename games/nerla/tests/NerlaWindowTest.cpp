/*
 * Drives Nerla's window with real Qt mouse and key events and checks that its widgets, dialogs and
 * settings file follow. The fixture opens a fresh window before each test; an input goes through
 * the window's handlers into the board, and ShownAsModel then compares the cells on screen with
 * that board. Cells to act on are looked up in the model, since the puzzles are dealt at random.
 * Messages collect in the services' dialog log, so a test that plays several games clears it
 * before it counts. Where a level is tested, the settings must be written before the window opens,
 * as it reads them while loading.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QRadioButton>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "IndexedLabel.h"
#include "Keyboard.h"
#include "KeyboardCursor.h"
#include "ManualPicture.h"
#include "NerlaWindow.h"
#include "OptionButtons.h"
#include "RandomInputDriver.h"
#include "Shape.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Board = NerlaBoard;
using Frame = Board::Frame;

// The switch has no default, so the unframed case leaves it by break and shares the final black
// return. Black is thus an expected colour like the others: a cell without a claim still has a
// visible frame object.
QColor ColourOf(Frame frame) {
    switch (frame) {
        case Frame::FrameGreen:
            return {0, 255, 0};
        case Frame::FrameRed:
            return {255, 0, 0};
        case Frame::FrameNone:
            break;
    }
    return {0, 0, 0};
}

// Services are declared before the window pointer and outlive it, and TearDown closes the window
// while they still exist. The pointer is a QPointer, so it turns null by itself when the window is
// deleted.
class NerlaWindowTest : public ::testing::Test {
protected:
    // Puts the level into the settings first and then builds the window; with nullopt the settings
    // stay as they are. The ASSERT leaves only this helper: a failure under SetUp keeps the test
    // body from running, but after a test's own call to Open the test goes on.
    void Open(std::optional<std::int16_t> storedLevel = 0) {
        if (storedLevel) services.LoadSettingsFile(SettingsFileWith(GameId::Nerla, *storedLevel));
        window = OpenWindow<Nerla>(services);
        ASSERT_TRUE(window);
    }
    void SetUp() override { Open(); }
    void TearDown() override { CloseWindow(window); }

    const Board& Model() const { return window->Model(); }

    // A whole click, released on the cell's face or its label.
    void ClickFace(int cell, Qt::MouseButton button) {
        // No position is given, so QTest aims at the middle of the widget.
        QTest::mouseClick(&window->Image1(cell), button);
    }
    void ClickLabel(int cell, Qt::MouseButton button) {
        QTest::mouseClick(&window->Label1(cell), button);
    }

    // The first cell, from the top left, that satisfies `wanted`; -1 for none.
    template <class Wanted>
    int FirstCell(Wanted wanted) const {
        // Goes by cell number, so the same board gives the same cell each time and a failure can
        // be followed from the board's text.
        for (int cell = 0; cell < Board::kCellCount; ++cell)
            if (wanted(cell)) return cell;
        return -1;
    }
    // The start is left out because it is framed from the deal and takes no click, so a claim on
    // it would test nothing.
    int PathCellBesidesTheStart() const {
        return FirstCell([&](int c) { return Model().IsOnPath(c) && c != Model().StartCell(); });
    }
    // Hidden clues are skipped because they no longer take input. The search runs afresh at each
    // call, so after a removal it yields another cell, and -1 once every off-path clue is gone.
    int ShownOffPathCell() const {
        return FirstCell([&](int c) { return !Model().IsOnPath(c) && !Model().IsHidden(c); });
    }

    // Every cell as the model has it: the frame's colour, and the face and label unless hidden.
    ::testing::AssertionResult ShownAsModel() const {
        const Pictures& pictures = TestPictures();
        for (int cell = 0; cell < Board::kCellCount; ++cell) {
            const auto fail = [&] {
                return ::testing::AssertionFailure() << "cell " << cell << ": ";
            };
            // The frame is checked before the hidden test below, because a cell whose clue was
            // removed must still show its frame in the right colour.
            if (window->Shape1(cell).BorderColor() != ColourOf(Model().FrameOf(cell)))
                return fail() << "frame colour " << Model().ToText();
            if (window->Shape1(cell).isHidden()) return fail() << "frame hidden";
            const IndexedLabel& image = window->Image1(cell);
            const IndexedLabel& label = window->Label1(cell);
            if (Model().IsHidden(cell)) {
                // Face and label must go together; one of them left behind would still catch
                // clicks for a cell that is out of play.
                if (!image.isHidden() || !label.isHidden()) return fail() << "clue still shown";
                continue;
            }
            if (image.isHidden() || label.isHidden()) return fail() << "clue hidden";
            const Board::Clue& clue = Model().ClueOf(cell);
            // Clue colours count from 1 and the faces from 0, so colour 1 is face 0 and colour 8
            // is face 7.
            if (!image.Shows(pictures.Face(clue.colour - 1))) return fail() << "wrong face";
            if (label.text().toStdString() != clue.text)
                return fail() << "label '" << label.text().toStdString() << "'";
        }
        return ::testing::AssertionSuccess();
    }

    // Reads the colours from the widgets and not from the model, so that comparing the result with
    // the model's path tests what the player sees.
    std::set<int> FramedGreen() const {
        std::set<int> cells;
        for (int cell = 0; cell < Board::kCellCount; ++cell)
            if (window->Shape1(cell).BorderColor() == QColor(0, 255, 0)) cells.insert(cell);
        return cells;
    }

    TestServices services;
    QPointer<Nerla> window;
};

TEST_F(NerlaWindowTest, TheCellsOptionsAndBoardStandWhereTheLayoutPutsThem) {
    struct Case {
        const char* name;
        const QWidget& control;
        QRect twips;
    };
    // The cells stand 615 twips apart across and 435 down, from 300, 300. Cell 57 is row 5, column
    // 7: 300 + 7 * 615 = 4605 and 300 + 5 * 435 = 2475. The face lies 60 twips in from the frame's
    // corner both ways, the label 300 across and 60 down. The options follow each other at 1215
    // twips.
    const Case cases[] = {
        {"Fondo", window->Fondo(), {180, 180, 6410, 4550}},
        {"Shape1(0)", window->Shape1(0), {300, 300, 555, 375}},
        {"Shape1(9)", window->Shape1(9), {5835, 300, 555, 375}},
        {"Shape1(57)", window->Shape1(57), {4605, 2475, 555, 375}},
        {"Shape1(99)", window->Shape1(99), {5835, 4215, 555, 375}},
        {"Image1(0)", window->Image1(0), {360, 360, 255, 255}},
        {"Image1(57)", window->Image1(57), {4665, 2535, 255, 255}},
        {"Label1(0)", window->Label1(0), {600, 360, 255, 255}},
        {"Label1(99)", window->Label1(99), {6135, 4275, 255, 255}},
        {"Option1(0)", window->Option1().Button(0), {420, 4850, 1095, 255}},
        {"Option1(1)", window->Option1().Button(1), {1635, 4850, 1095, 255}},
        {"Option1(2)", window->Option1().Button(2), {2850, 4850, 1095, 255}},
        {"Option1(3)", window->Option1().Button(3), {4065, 4850, 1095, 255}},
        {"Option1(4)", window->Option1().Button(4), {5280, 4850, 1095, 255}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.control.geometry(),
                  TwipsRect(c.twips.x(), c.twips.y(), c.twips.width(), c.twips.height()))
            << c.name;
    EXPECT_EQ(window->Client().size(), TwipsSize(6735, 5220));
    EXPECT_EQ(window->windowTitle(), "  n e r l a");
    // QIcon has no comparison operator; equal cache keys mean that both icons share the same data.
    EXPECT_EQ(window->windowIcon().cacheKey(), services.Get().pictures.GameIcon(7).cacheKey());
    // An ASSERT, because the loop below takes buttons 0 to 4 by index.
    ASSERT_EQ(window->Option1().Count(), 5);
    const QStringList captions = {"4 Colores", "5 colores.", "6 colores.", "7 colores.",
                                  "8 colores."};
    for (int i = 0; i < 5; ++i) {
        const QRadioButton& button = window->Option1().Button(i);
        EXPECT_EQ(button.text(), captions[i]);
        EXPECT_LE(button.sizeHint().width(), button.width()) << "the caption fits: " << i;
    }
    EXPECT_EQ(window->Option1().Selected(), 0);

    // Board behind, then each cell's frame, face and label, one over the other.
    const QObjectList& stacking = window->Client().children();
    // Qt paints later siblings over earlier ones, so the order in the child list is the stacking
    // order. It matters because the controls overlap: the first face ends at 360 + 255 = 615 twips
    // while its label begins at 600.
    for (int cell : {0, 42, 99}) {
        EXPECT_LT(stacking.indexOf(&window->Fondo()), stacking.indexOf(&window->Shape1(cell)));
        EXPECT_LT(stacking.indexOf(&window->Shape1(cell)), stacking.indexOf(&window->Image1(cell)));
        EXPECT_LT(stacking.indexOf(&window->Image1(cell)), stacking.indexOf(&window->Label1(cell)));
    }
    EXPECT_EQ(window->Shape1(0).ShapeKind(), Shape::Kind::Rectangle);
    const QFont font = window->Label1(0).font();
    EXPECT_TRUE(font.bold());
    // A point is 1/72 inch, so 9.75 * 96 / 72 gives 13 pixels.
    EXPECT_EQ(font.pixelSize(), 13) << "9.75 points at 96 dots per inch";
    EXPECT_EQ(font.family(), "MS Sans Serif");
    EXPECT_EQ(window->Label1(0).palette().color(QPalette::WindowText), QColor(Qt::white));
    EXPECT_EQ(window->Fondo().Background(), QColor(Qt::black));
}

TEST_F(NerlaWindowTest, AfterLoadingEveryCellShowsItsClueAndOnlyTheStartIsFramed) {
    EXPECT_TRUE(Model().IsActive());
    EXPECT_EQ(Model().Colours(), 4);
    EXPECT_TRUE(ShownAsModel());
    // Comparing the whole set also proves that no second cell is framed, which looking at the
    // start cell alone would miss.
    EXPECT_EQ(FramedGreen(), std::set<int>{Model().StartCell()});
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

TEST_F(NerlaWindowTest, TheStartCellTakesNoClickWithAnyButton) {
    // The model's text serves as a snapshot. On any other path cell a left release would toggle
    // the frame and another button would lose the game, so the start needs a rule of its own.
    const std::string dealt = Model().ToText();
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        ClickFace(Model().StartCell(), button);
        ClickLabel(Model().StartCell(), button);
    }
    EXPECT_EQ(Model().ToText(), dealt);
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(NerlaWindowTest, ALeftReleaseFramesAPathCellAndASecondTakesTheFrameAway) {
    const int cell = PathCellBesidesTheStart();
    // Press and release are sent apart to show which of them makes the claim. The second claim
    // goes to the face instead of the label, so the test also shows that both lead to the same
    // cell.
    QTest::mousePress(&window->Label1(cell), Qt::LeftButton);
    EXPECT_EQ(Model().FrameOf(cell), Frame::FrameNone) << "the press alone claims nothing";
    QTest::mouseRelease(&window->Label1(cell), Qt::LeftButton);
    EXPECT_EQ(Model().FrameOf(cell), Frame::FrameGreen);
    EXPECT_EQ(window->Shape1(cell).BorderColor(), QColor(0, 255, 0));
    ClickFace(cell, Qt::LeftButton);
    EXPECT_EQ(Model().FrameOf(cell), Frame::FrameNone);
    EXPECT_EQ(window->Shape1(cell).BorderColor(), QColor(0, 0, 0));
    EXPECT_TRUE(ShownAsModel());
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

TEST_F(NerlaWindowTest, AnyOtherButtonRemovesAnOffPathClueWithItsTwinsAndTheirCellsGoDead) {
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        const int cell = ShownOffPathCell();
        // The twins are gathered before the click, and the set includes the clicked cell itself.
        // The second button plays on the same board, so it has to find a clue that the first
        // removal left.
        std::set<int> twins;
        for (int other = 0; other < Board::kCellCount; ++other)
            if (Model().ClueOf(other).colour == Model().ClueOf(cell).colour &&
                Model().ClueOf(other).text == Model().ClueOf(cell).text)
                twins.insert(other);
        ClickFace(cell, button);
        for (int other : twins) {
            EXPECT_TRUE(window->Image1(other).isHidden()) << other;
            EXPECT_TRUE(window->Label1(other).isHidden()) << other;
            EXPECT_FALSE(window->Shape1(other).isHidden()) << "the black frame stays";
            // Where the clue was, the pointer finds only the board: the frame lets it through.
            const QPoint middle = window->Shape1(other).geometry().center();
            // childAt skips hidden widgets and those transparent to the mouse. Getting the board
            // here proves both that the clue is gone and that the frame above the board does not
            // catch the pointer.
            EXPECT_EQ(window->Client().childAt(middle), &window->Fondo()) << other;
        }
        EXPECT_TRUE(ShownAsModel());
    }
    // The counterpart: a clue still shown is found at its own centre, so the check above did not
    // pass merely because the board covers everything.
    const int shown = ShownOffPathCell();
    EXPECT_EQ(window->Client().childAt(window->Image1(shown).geometry().center()),
              &window->Image1(shown));
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_TRUE(Model().IsActive());
}

TEST_F(NerlaWindowTest, AWrongClaimShowsThePathAndFallaste) {
    struct Case {
        const char* name;
        Qt::MouseButton button;
        // Decides both the cell to claim and the colour expected on it: an off-path cell framed by
        // mistake turns red, while a path cell claimed as off the path ends up green with the rest
        // of the path.
        bool red;
    };
    const Case cases[] = {{"left on an off-path cell", Qt::LeftButton, true},
                          {"right on a path cell", Qt::RightButton, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window->MnuNew().trigger();
        // The log lasts as long as the fixture, so without this the count of one message below
        // would include those of the case before.
        services.dialogs.Clear();
        const int cell = c.red ? ShownOffPathCell() : PathCellBesidesTheStart();
        ClickLabel(cell, c.button);
        EXPECT_FALSE(Model().IsActive());
        ASSERT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_EQ(services.dialogs.Calls()[0],
                  (DialogCall{false, "Fallaste!", kAppTitle, MessageIcon::Exclamation}));
        EXPECT_TRUE(ShownAsModel());
        std::set<int> path;
        for (int n = 0; n < Board::kCellCount; ++n)
            if (Model().IsOnPath(n)) path.insert(n);
        // The path found by the model must equal the green frames exactly, so losing reveals the
        // whole path and the red cell is not among them.
        EXPECT_EQ(FramedGreen(), path);
        EXPECT_EQ(window->Shape1(cell).BorderColor(),
                  c.red ? QColor(255, 0, 0) : QColor(0, 255, 0));

        // Over: the cells take nothing, "Reiniciar" does nothing, "Nuevo" asks nothing.
        const std::string over = Model().ToText();
        // During play these two would be correct claims, so any change they made could only come
        // from a game that still listens after its end.
        ClickFace(ShownOffPathCell(), Qt::RightButton);
        ClickFace(PathCellBesidesTheStart(), Qt::LeftButton);
        window->MnuReset()->trigger();
        EXPECT_EQ(Model().ToText(), over);
        EXPECT_TRUE(ShownAsModel());
        EXPECT_EQ(services.dialogs.Calls().size(), 1u);
        window->MnuNew().trigger();
        EXPECT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_TRUE(Model().IsActive());
    }
}

TEST_F(NerlaWindowTest, FramingTheWholePathWinsWithLoLograsteOnFourAndEightColours) {
    for (std::int16_t level : {0, 4}) {
        SCOPED_TRACE(level);
        // The level is read when the window loads, so each colour count needs a new window. Level
        // 0 means 4 colours and level 4 means 8.
        CloseWindow(window);
        Open(level);
        services.dialogs.Clear();
        ASSERT_EQ(Model().Colours(), level + 4);
        for (int cell = 0; cell < Board::kCellCount; ++cell)
            if (Model().IsOnPath(cell) && cell != Model().StartCell())
                ClickFace(cell, Qt::LeftButton);
        EXPECT_FALSE(Model().IsActive());
        ASSERT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_EQ(services.dialogs.Calls()[0],
                  (DialogCall{false, "Lo lograste!", kAppTitle, MessageIcon::Information}));
        EXPECT_TRUE(ShownAsModel());
        // Winning by frames alone also clears the off-path clues, though none was removed by hand:
        // a face is hidden exactly where the cell is not on the path.
        for (int cell = 0; cell < Board::kCellCount; ++cell)
            EXPECT_EQ(window->Image1(cell).isHidden(), !Model().IsOnPath(cell)) << cell;
    }
}

TEST_F(NerlaWindowTest, RemovingEveryOffPathClueWinsToo) {
    // One click can remove several twins, so the next cell is searched for again each time instead
    // of being counted up. The loop ends with the win, or with -1 when nothing is left to remove.
    for (int cell = ShownOffPathCell(); cell >= 0 && Model().IsActive(); cell = ShownOffPathCell())
        ClickLabel(cell, Qt::RightButton);
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0].text, "Lo lograste!");
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(NerlaWindowTest, ReiniciarRestartsWithoutAQuestionAndFramesColumn0sPathCells) {
    // A puzzle whose path has two cells or more in column 0.
    auto column0 = [this] {
        std::set<int> cells;
        for (int row = 0; row < 10; ++row)
            if (Model().IsOnPath(row * 10)) cells.insert(row * 10);
        return cells;
    };
    // Nothing has been done in these games, so "Nuevo" deals without asking. Two cells are wanted
    // so that the restart leaves more frames than the single one of a fresh deal; otherwise the
    // question at the end would not come.
    for (int game = 0; game < 200 && column0().size() < 2; ++game) window->MnuNew().trigger();
    ASSERT_GE(column0().size(), 2u);
    // One added frame and one removed clue, so that the restart has both kinds of work to undo.
    ClickFace(PathCellBesidesTheStart(), Qt::LeftButton);
    ClickFace(ShownOffPathCell(), Qt::RightButton);
    ASSERT_TRUE(Model().IsActive());

    window->MnuReset()->trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_TRUE(ShownAsModel());
    EXPECT_EQ(FramedGreen(), column0());
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        EXPECT_FALSE(window->Image1(cell).isHidden()) << cell;

    // More than the start frame on the board: "Nuevo" asks, and Cancel keeps it all.
    const std::string restarted = Model().ToText();
    // The answer has to be queued before the trigger, because the question is asked and answered
    // within it. False is Cancel.
    services.dialogs.AnswerNext({false});
    window->MnuNew().trigger();
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{true, kNewGameQuestion, kAppTitle, MessageIcon::Question}));
    EXPECT_EQ(Model().ToText(), restarted);
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(NerlaWindowTest, NuevoAsksOnlyWhenSomethingWasDoneInAGameStillOn) {
    window->MnuNew().trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty()) << "nothing done since the deal";

    // A frame put on and taken off again leaves nothing done.
    const int cell = PathCellBesidesTheStart();
    ClickFace(cell, Qt::LeftButton);
    ClickFace(cell, Qt::LeftButton);
    std::string dealt = Model().ToText();
    window->MnuNew().trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty());
    // Shows that the trigger really dealt; a "Nuevo" that did nothing would also have asked
    // nothing.
    EXPECT_NE(Model().ToText(), dealt) << "a new puzzle";

    ClickFace(ShownOffPathCell(), Qt::RightButton);
    dealt = Model().ToText();
    services.dialogs.AnswerNext({false});
    window->MnuNew().trigger();
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(Model().ToText(), dealt);
    EXPECT_TRUE(ShownAsModel());

    window->MnuNew().trigger();  // OK
    // The log was not cleared, so this counts the cancelled question and the accepted one.
    EXPECT_EQ(services.dialogs.Calls().size(), 2u);
    // A fresh deal already counts 1 for the start's own frame, so work by the player begins above
    // that.
    EXPECT_EQ(Model().WorkCount(), 1);
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(NerlaWindowTest, TheColourCountCountsFromTheNextNewGameAndIsStoredThen) {
    // Makes the game count as begun, so the choice of a colour count is tested against a game with
    // something to lose.
    ClickFace(PathCellBesidesTheStart(), Qt::LeftButton);
    window->Option1().Button(4).click();
    EXPECT_EQ(Model().Colours(), 4);
    // The choice alone writes nothing: the file keeps level 0 until a new game takes the option
    // up.
    EXPECT_EQ(services.SettingsFileText(), SettingsFileWith(GameId::Nerla, 0));

    window->MnuNew().trigger();  // asks, and OK
    EXPECT_EQ(Model().Colours(), 8);
    EXPECT_EQ(services.SettingsFileText(), SettingsFileWith(GameId::Nerla, 4));
    std::set<char> labels;
    // Collects the last character of each label. The set is sorted, so its last element is the
    // highest letter in use, and H is the eighth: the new count has reached the clues as well as
    // the model.
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        labels.insert(window->Label1(cell).text().toStdString().back());
    EXPECT_EQ(*labels.rbegin(), 'H');
    EXPECT_TRUE(ShownAsModel());
}

TEST_F(NerlaWindowTest, TheStoredLevelSelectsItsOptionAndAnyOtherValueLeaves4Colores) {
    // Beside three valid levels stand the first value past the end, one below zero and the largest
    // 16-bit value; each of these must fall back to option 0.
    const std::pair<std::int16_t, int> cases[] = {{0, 0}, {2, 2},  {4, 4},
                                                  {5, 0}, {-1, 0}, {32767, 0}};
    for (auto [stored, selected] : cases) {
        SCOPED_TRACE(stored);
        CloseWindow(window);
        Open(stored);
        EXPECT_EQ(window->Option1().Selected(), selected);
        EXPECT_EQ(Model().Colours(), selected + 4);
        // Loading also writes back the level in use, so a stored 5 is 0 in the file afterwards.
        EXPECT_EQ(services.SettingsFileText(),
                  SettingsFileWith(GameId::Nerla, static_cast<std::int16_t>(selected)));
        EXPECT_TRUE(ShownAsModel());
    }
}

TEST_F(NerlaWindowTest, ClosingWhileTheEndMessageIsUpLeavesQuietly) {
    // Runs while the message is up, so the window is closed from inside its own release handler,
    // which still has to return.
    services.dialogs.whileOpen = [this] { window->close(); };
    ClickFace(ShownOffPathCell(), Qt::LeftButton);
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
    // Carries out pending deletions, after which the QPointer shows whether the window is really
    // gone.
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
}

// Keyboard play: Space is the left button, X the other one, on the face the cursor stands on.

TEST_F(NerlaWindowTest, KeysAloneWinByFramingThePathOrByRemovingTheOtherClues) {
    struct Case {
        const char* name;
        Qt::Key key;
        bool onPath;
    };
    const Case cases[] = {{"Space on every path cell", Qt::Key_Space, true},
                          {"X on every other clue", Qt::Key_X, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that the keyboard cursor starts out not shown.
        CloseWindow(window);
        Open();
        services.dialogs.Clear();
        EXPECT_FALSE(window->Keys().IsShown());
        for (int cell = 0; cell < Board::kCellCount && Model().IsActive(); ++cell) {
            // Passes over the start, which takes no claim, and clues that went as twins of an
            // earlier one, where the cursor cannot stand. In the second case a single X may
            // therefore settle several cells of this loop.
            if (Model().IsOnPath(cell) != c.onPath || cell == Model().StartCell() ||
                Model().IsHidden(cell))
                continue;
            ASSERT_TRUE(KeyOn(*window, window->Image1(cell), c.key)) << cell;
            ASSERT_TRUE(ShownAsModel()) << cell;
        }
        EXPECT_FALSE(Model().IsActive());
        ASSERT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_EQ(services.dialogs.Calls()[0],
                  (DialogCall{false, "Lo lograste!", kAppTitle, MessageIcon::Information}));
    }
}

TEST_F(NerlaWindowTest, KeysAloneLoseOnAWrongClaimAndThenChangeNothing) {
    struct Case {
        const char* name;
        Qt::Key key;
        bool red;
    };
    const Case cases[] = {{"Space on an off-path cell", Qt::Key_Space, true},
                          {"X on a path cell", Qt::Key_X, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // F2 is the key for a new game. The board is untouched in the first case and the game over
        // in the second, so neither time is a question asked.
        Key(*window, Qt::Key_F2);
        services.dialogs.Clear();
        const int cell = c.red ? ShownOffPathCell() : PathCellBesidesTheStart();
        ASSERT_TRUE(KeyOn(*window, window->Image1(cell), c.key));
        ASSERT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_EQ(services.dialogs.Calls()[0],
                  (DialogCall{false, "Fallaste!", kAppTitle, MessageIcon::Exclamation}));
        EXPECT_EQ(window->Shape1(cell).BorderColor(),
                  c.red ? QColor(255, 0, 0) : QColor(0, 255, 0));

        const std::string over = Model().ToText();
        // Clues still on the board remain stops for the cursor after the end; the keys reach them
        // but must claim nothing.
        ASSERT_TRUE(KeyOn(*window, window->Image1(ShownOffPathCell()), Qt::Key_X));
        ASSERT_TRUE(KeyOn(*window, window->Image1(PathCellBesidesTheStart()), Qt::Key_Space));
        EXPECT_EQ(Model().ToText(), over);
        EXPECT_EQ(services.dialogs.Calls().size(), 1u);
    }
}

TEST_F(NerlaWindowTest, TheCursorStandsOnTheFacesOfTheCellsStillShownAndNowhereElse) {
    std::set<const IndexedLabel*> faces;
    for (int cell = 0; cell < Board::kCellCount; ++cell) faces.insert(&window->Image1(cell));
    const auto targets = [this] {
        const std::vector<IndexedLabel*> all = window->Keys().Targets();
        return std::set<const IndexedLabel*>(all.begin(), all.end());
    };
    EXPECT_EQ(targets(), faces);

    // An off-path clue whose right-hand neighbour shows another clue, which its removal leaves.
    const int removed = FirstCell([&](int c) {
        const auto& clue = Model().ClueOf(c);
        const auto& right = Model().ClueOf(c + 1);
        return !Model().IsOnPath(c) && Board::ColumnOf(c) < 9 &&
               (clue.colour != right.colour || clue.text != right.text);
    });
    // The neighbour must be in the same row and show a different clue. Cell 10, for instance,
    // follows cell 9 by number but starts the next row, and a twin would vanish together with the
    // removed clue and leave the arrow no stop there.
    ASSERT_GE(removed, 0);
    ASSERT_TRUE(KeyOn(*window, window->Image1(removed), Qt::Key_X));
    ASSERT_TRUE(Model().IsHidden(removed));
    ASSERT_FALSE(Model().IsHidden(removed + 1));
    // Takes out every hidden cell and not just the one claimed, since its twins stop being targets
    // too.
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        if (Model().IsHidden(cell)) faces.erase(&window->Image1(cell));
    EXPECT_EQ(targets(), faces) << "a removed clue is no stop";
    Key(*window, Qt::Key_Right);
    EXPECT_EQ(window->Keys().Target(), &window->Image1(removed + 1))
        << "the arrow goes on from the removed cell";

    // A second X where a clue has just gone hits nothing, as a click there would.
    ASSERT_TRUE(KeyOn(*window, window->Image1(ShownOffPathCell()), Qt::Key_X));
    // The key below is sent without walking the cursor first, so it falls on the cell just
    // emptied; that it does not claim a neighbour instead is the point of the check.
    const std::string before = Model().ToText();
    Key(*window, Qt::Key_X);
    EXPECT_EQ(Model().ToText(), before);
    EXPECT_TRUE(services.dialogs.Calls().empty());
    ASSERT_NE(window->Keys().Target(), nullptr);
    EXPECT_TRUE(window->Keys().Target()->isVisible()) << "the cursor shows where it stands now";
}

TEST_F(NerlaWindowTest, AScreenReaderHearsEachCellsFaceLabelAndFrame) {
    const auto said = Heard;
    const auto cursor = [&](QAccessible::Text kind) { return HeardAtCursor(window, kind); };
    // Builds the spoken text from the model: face name, label without padding, frame. A face
    // called "N" with the label " B" and a green frame gives "N, B, marco verde"; an unframed cell
    // passes an empty string and ends after the label.
    const auto expected = [&](int cell, const char* frame) {
        return (SpokenName(TestPictures().Face(Model().ClueOf(cell).colour - 1)) + ", " +
                QString::fromStdString(Model().ClueOf(cell).text).trimmed() + frame)
            .toStdString();
    };
    EXPECT_EQ(said(&window->Image1(0), QAccessible::Name), "Fila 1, columna 1");
    // Cells count from 0 but are spoken from 1: cell 57 is row 5, column 7, so it is read as row
    // 6, column 8.
    EXPECT_EQ(said(&window->Image1(57), QAccessible::Name), "Fila 6, columna 8");
    EXPECT_EQ(said(&window->Image1(Model().StartCell()), QAccessible::Description),
              expected(Model().StartCell(), ", marco verde"));

    const int path = PathCellBesidesTheStart();
    EXPECT_EQ(said(&window->Image1(path), QAccessible::Description), expected(path, ""));
    ASSERT_TRUE(WalkTo(*window, window->Image1(path)));
    EXPECT_EQ(cursor(QAccessible::Name), said(&window->Image1(path), QAccessible::Name));
    Key(*window, Qt::Key_Space);
    EXPECT_EQ(cursor(QAccessible::Description), expected(path, ", marco verde"));

    const int wrong = ShownOffPathCell();
    ASSERT_TRUE(KeyOn(*window, window->Image1(wrong), Qt::Key_Space));
    // This claim has lost the game, yet the cursor stays on the cell and can still tell why.
    EXPECT_EQ(cursor(QAccessible::Description), expected(wrong, ", marco rojo"));
}

TEST_F(NerlaWindowTest, AClueTakenOffWithXIsToldAndSaysItIsGone) {
    const int off = ShownOffPathCell();
    ASSERT_TRUE(WalkTo(*window, window->Image1(off)));
    // Counted before the key, while the clues are still shown. The clue under the cursor matches
    // itself, so the count is at least 1.
    int twins = 0;
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        twins += !Model().IsHidden(cell) && Model().ClueOf(cell).colour > 0 &&
                 Model().ClueOf(cell).colour == Model().ClueOf(off).colour &&
                 Model().ClueOf(cell).text == Model().ClueOf(off).text;
    // Created after the walk, so that the cells passed on the way are not among the sentences
    // compared below.
    ReaderEvents reader;
    Key(*window, Qt::Key_X);
    ASSERT_TRUE(Model().IsHidden(off));
    // The wording depends on the number: 1 gives "1 pista quitada", 3 gives "3 pistas quitadas".
    const std::string removal =
        twins == 1 ? "1 pista quitada" : std::to_string(twins) + " pistas quitadas";
    EXPECT_EQ(reader.Sentences(), (std::vector<std::string>{removal, "pista quitada"}))
        << "what went, then what the cursor stands on now";
    EXPECT_EQ(Heard(&window->Image1(off), QAccessible::Description), "pista quitada");
}

TEST_F(NerlaWindowTest, RandomInputKeepsEveryCellInStepWithTheModel) {
    // The fixed seed repeats the same choices of input in each run, which helps to follow up a
    // failing step.
    RandomInputDriver driver(*window, services.dialogs, 2024);
    int changes = 0;
    std::string last = Model().ToText();
    driver.Run(3000, [&](int step, const std::string& event) {
        // An ASSERT inside a lambda returns from the lambda only, so the step number and event in
        // the message tell which input broke the match.
        ASSERT_TRUE(ShownAsModel()) << "step " << step << " after " << event;
        ASSERT_EQ(window->Option1().Count(), 5);
        const std::string now = Model().ToText();
        if (now != last) ++changes;
        last = now;
    });
    // Without this the test could pass with input that never touched a cell, since an unchanged
    // board always matches its window.
    EXPECT_GT(changes, 50) << "the input reached the board";
}

// The manual's picture: a game on four colours with the path framed for four cells on from the
// start and two clues off the path removed, with their twins.
TEST_F(NerlaWindowTest, ManualPictureOfAGameUnderWay) {
    // Along the path from the start: each step to the one path cell beside the last not yet seen.
    std::set<int> framed = {Model().StartCell()};
    int at = Model().StartCell();
    for (int step = 0; step < 4; ++step) {
        int next = -1;
        // Left and right need the column test because cells 29 and 30 are neighbours by number but
        // lie in different rows; -1 stands for no neighbour on that side.
        for (const int beside :
             {at - 10, at + 10, at % 10 > 0 ? at - 1 : -1, at % 10 < 9 ? at + 1 : -1})
            if (Model().IsOnPath(beside) && !framed.count(beside)) next = beside;
        ASSERT_GE(next, 0) << Model().ToText();
        ClickFace(next, Qt::LeftButton);
        // Remembering the cell keeps the next step from turning back along the path.
        framed.insert(next);
        at = next;
    }
    // The cell is looked up again for the second removal, as the first one has hidden its clue and
    // any twins.
    for (int removed = 0; removed < 2; ++removed) ClickLabel(ShownOffPathCell(), Qt::RightButton);
    EXPECT_TRUE(Model().IsActive());
    EXPECT_EQ(FramedGreen(), framed);
    // Five frames, the start's and four more, and at least one clue for each removal. Twins can
    // raise the number, so only the lower bound is fixed.
    EXPECT_GE(Model().WorkCount(), 5 + 2);
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_TRUE(ShownAsModel());
    EXPECT_TRUE(SaveManualPicture(*window, "nerla"));
}

}  // namespace
}  // namespace tesmira
