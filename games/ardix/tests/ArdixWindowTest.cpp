/*
 * Drives the Ardix window with clicks, keys, menu commands and queued events, and checks what it
 * draws against the board model behind it. The fixture's openers set the generator and the stored
 * opener first and make the window afterwards, because the window deals its first puzzle while it
 * is being built. Puzzles come from a script that yields kRowsFleet or from clock seeds, some of
 * them found by replaying the models without a window. CellsDisagree compares the whole sea with
 * the model. Tests of the computer's turn hook the resize events of its bar and post commands from
 * there, and the keyboard and random-input fixtures reuse these helpers.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QElapsedTimer>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ArdixFleets.h"
#include "ArdixWindow.h"
#include "IndexedLabel.h"
#include "Keyboard.h"
#include "KeyboardCursor.h"
#include "ManualPicture.h"
#include "Mouse.h"
#include "OptionButtons.h"
#include "RandomInputDriver.h"
#include "Shape.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Board = ArdixBoard;
using View = Board::View;
using TurnButton = Ardix::TurnButton;

// Sea rows and columns run from 0 to 9, while cell numbers count a 12 by 12 grid whose outer ring
// is the frame. Sea(0, 1) is cell 14, grid row 1 and grid column 2, and Sea(6, 6) is cell 91.
int Sea(int row, int column) { return Board::SeaCell(row, column); }

// A bar's width for this progress as it stands on screen: progress x 24.15 twips, rounded to
// whole pixels of 15 twips, a half up.
int BarWidth(int progress) { return PixelsToTwips((progress * 2415 + 750) / 1500); }

// The window's generator: these values first, then a seeded stream.
class ScriptedThenSeeded : public RandomSource {
public:
    ScriptedThenSeeded(std::vector<double> script, std::uint64_t seed)
        : script_(std::move(script)), rest_(seed) {}
    // The index moves only while the script lasts. After the last scripted value it stays at the
    // script's size, and each later draw comes from the seeded stream, which starts at its own
    // first value.
    double Next() override { return next_ < script_.size() ? script_[next_++] : rest_.Next(); }

private:
    std::vector<double> script_;
    std::size_t next_ = 0;
    ClockRandom rest_;
};

// The ten placing attempts give two values each, start and direction, and the four hints one each:
// 24 values. They stand in the order in which the puzzle generator asks for them; one value too
// many or too few would shift all the later answers to the wrong question.
std::vector<double> RowsFleetDraws() {
    std::vector<double> values;
    AddAttempts(values, kRowsFleetAttempts);
    AddCells(values, kRowsFleetHints);
    return values;
}

// A clock seed whose first puzzle ends the computer's opening deduction this way, found by playing
// the window's own first draws through the models; 0 when none is found.
std::uint64_t SeedWhereTheOpeningDeductionGives(ArdixComputer::Outcome outcome) {
    // The search starts at 1, which keeps 0 free to mean that no seed was found. Generator, board
    // and computer are made anew for each seed, so nothing of a rejected puzzle reaches the next
    // one.
    for (std::uint64_t seed = 1; seed < 100000; ++seed) {
        ClockRandom random(seed);
        Board board(random);
        ArdixComputer computer(board);
        computer.StartGame(board.NewPuzzle());
        // The computer opens in this replay, so the deduction starts from the hints alone, with no
        // shot before it.
        computer.SetFirstTurn(true);
        if (computer.Deduce() == outcome) return seed;
    }
    return 0;
}

// A clock seed whose first puzzle, with the player first, leaves the computer's first turn short
// of the whole sea, so that the game goes on after it; its bar grows at least `growths` times in
// that turn. Played through the models in the window's own order of draws; 0 when none is found.
std::uint64_t SeedWhereTheComputersFirstTurnGoesOn(int growths) {
    for (std::uint64_t seed = 1; seed < 100000; ++seed) {
        ClockRandom random(seed);
        Board board(random);
        ArdixComputer computer(board);
        computer.StartGame(board.NewPuzzle());
        computer.SetFirstTurn(false);
        // This starts at 0 as the bar does in a new game, although the computer already counts its
        // four hints. The first step therefore sees the change from 0 to 4 and counts it as a
        // growth.
        int shown = 0;
        int grown = 0;
        // A growth is noticed only when the callback is next called. What a deduction adds after
        // the last call goes uncounted, so `grown` is a lower bound, which is what "at least"
        // needs.
        const auto step = [&] {
            if (computer.ComputerProgress() != shown) ++grown;
            shown = computer.ComputerProgress();
            return true;
        };
        // A computer that is done before it has shot would end the game in this turn, so the seed
        // is dropped without drawing for a shot.
        if (computer.Deduce(step) != ArdixComputer::Outcome::Continue) continue;
        // The shot draws from the generator that dealt the puzzle, as the window does. With a
        // generator of its own it would land elsewhere, and the seed would no longer describe the
        // game the window plays.
        computer.ComputerShot(random);
        // The left side of && runs first, so `grown` already holds the steps of this second
        // deduction when it is compared. The count spans both deductions of the turn.
        if (computer.Deduce(step) == ArdixComputer::Outcome::Continue && grown >= growths)
            return seed;
    }
    return 0;
}

// Runs a function whenever the watched widget gets an event of one type.
class OnEvent : public QObject {
public:
    OnEvent(QEvent::Type type, std::function<void()> action)
        : type_(type), action_(std::move(action)) {}
    // The action runs before the widget handles the event, and returning false lets the event go
    // on to it. Qt has set the new geometry by the time it sends a resize event, so an action can
    // already read the bar's new width.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == type_ && action_) action_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> action_;
};

// Holds one window at a time, with the services it was built on. A test calls one of the openers
// first, since the other helpers reach through `window`.
class ArdixWindowTest : public ::testing::Test {
protected:
    // This also runs after a failed ASSERT has left the test body, so the window is closed while
    // the services it was given still exist.
    void TearDown() override { CloseWindow(window); }

    // The stored level is the opener: 0 for the player, 1 for the computer. It has to be loaded
    // before the window is made, because the constructor selects the option and starts the first
    // game from it. Without a value the services keep the settings they hold. The ASSERT leaves
    // only this function, not the test that called it.
    void Open(std::optional<std::int16_t> storedLevel = std::nullopt) {
        if (storedLevel) services.LoadSettingsFile(SettingsFileWith(GameId::Ardix, *storedLevel));
        window = OpenWindow<Ardix>(services);
        ASSERT_TRUE(window);
        WaitForOpeningMove(window);
    }
    // The computer's opening move waits for the window's one-shot timer.
    static void WaitForOpeningMove(Ardix* opened) {
        // At most 200 waits of 5 ms, so about a second before the check fails. A one-shot timer
        // turns inactive just before its slot runs, but the slot runs inside qWait, so the opening
        // turn has returned by the time the loop looks again.
        for (int wait = 0; wait < 200 && opened->Timer1().isActive(); ++wait) QTest::qWait(5);
        EXPECT_FALSE(opened->Timer1().isActive());
    }
    // The first puzzle is kRowsFleet with its hints 14, 38, 62 and 91.
    void OpenOnRowsFleet(std::optional<std::int16_t> storedLevel = std::nullopt) {
        // The factory has to be replaced before Open, as the window takes its generator while it
        // is built. Each window gets a new copy of the script, so a test that opens twice meets
        // the same first puzzle. Seed 5 supplies what is drawn after it: the computer's shots and
        // the puzzles of further games.
        services.Get().makeRandom = [] {
            return std::make_unique<ScriptedThenSeeded>(RowsFleetDraws(), 5);
        };
        Open(storedLevel);
    }

    // The first puzzle is one where the computer's first turn does not end the game.
    void OpenWhereTheComputersFirstTurnGoesOn(int growths = 0) {
        const std::uint64_t seed = SeedWhereTheComputersFirstTurnGoesOn(growths);
        ASSERT_NE(seed, 0u);
        // The seed is captured by value, because the factory stays in the services after this
        // function has returned.
        services.Get().makeRandom = [seed] { return std::make_unique<ClockRandom>(seed); };
        Open();
    }
    // The `nth` sea cell (from 0) showing `view` whose solution is water or a ship as asked.
    int SeaCell(View view, bool ship, int nth = 0) const {
        // Goes through the cells in rising order, skipping the frame. The result is -1 when there
        // are not enough matches, so callers check it before pressing the cell.
        for (int cell = 0; cell < Board::kCellCount; ++cell) {
            if (!Board::IsSeaCell(cell) || Model().ViewOf(cell) != view) continue;
            // The countdown stands last so that only a cell that matches uses it up. With nth = 1
            // the first match lowers it to 0 and the second is returned.
            if ((Model().SolutionOf(cell) != Board::kWater) == ship && nth-- == 0) return cell;
        }
        return -1;
    }

    const Board& Model() const { return window->Model(); }
    const Pictures& Art() { return services.Get().pictures; }
    void Press(int cell, Qt::MouseButton button) {
        QTest::mouseClick(&window->Image1(cell), button);
    }
    void ClickButton() { QTest::mouseClick(&window->Command1(), Qt::LeftButton); }

    // Each sea cell shows its view, the frame is hidden; the first cell that disagrees, as text.
    std::string CellsDisagree() {
        // Stops at the first difference, and its text names the cell, so a failed comparison shows
        // where to look. No text comes back when the whole board agrees.
        for (int cell = 0; cell < Board::kCellCount; ++cell) {
            const IndexedLabel& image = window->Image1(cell);
            // The frame has labels too, since the array covers all 144 cells, but they must stay
            // hidden: a visible one would lie over the count labels or take clicks outside the
            // sea.
            if (!Board::IsSeaCell(cell)) {
                if (!image.isHidden()) return "frame cell " + std::to_string(cell) + " shown";
                continue;
            }
            const QPixmap* expected = nullptr;
            // A shown ship uses its type, 0 to 3, as the index of its face. Water is face 8, the
            // same face an empty slot of the computer's ships shows.
            switch (Model().ViewOf(cell)) {
                case View::Covered:
                    expected = &Art().Blank();
                    break;
                case View::Crossed:
                    expected = &Art().Ekis();
                    break;
                case View::ShipShown:
                    expected = &Art().Face(Model().SolutionOf(cell));
                    break;
                case View::WaterShown:
                    expected = &Art().Face(8);
                    break;
            }
            // isHidden reports only an explicit hide, unlike isVisible, which would also be false
            // while the window itself is not on screen.
            if (image.isHidden() || !image.Shows(*expected)) return "cell " + std::to_string(cell);
        }
        return {};
    }

    // Both widths are read from the labels' geometry and so are whole pixels. At progress 5 the
    // share is 120.75 twips or 8.05 pixels, drawn as 8 pixels, and this returns 120.
    int PlayerBarTwips() const { return GeometryInTwips(window->Label6()).width(); }
    int ComputerBarTwips() const { return GeometryInTwips(window->Label5()).width(); }
    // The hand is the one picture cursor the window sets; every other cell has none of its own.
    bool HasHand(int cell) const {
        const IndexedLabel& image = window->Image1(cell);
        // The attribute has to be tested as well, because cursor() falls back to the parent's
        // cursor when a widget has none of its own.
        return image.testAttribute(Qt::WA_SetCursor) && image.cursor().shape() == Qt::BitmapCursor;
    }

    TestServices services;
    // Not an owner: it turns null when the window is deleted, which the tests that close the
    // window use as proof that it is gone.
    QPointer<Ardix> window;
};

TEST_F(ArdixWindowTest, TheBoardCountsPanelAndButtonStandWhereTheLayoutSays) {
    OpenOnRowsFleet();
    EXPECT_EQ(window->windowTitle(), "  a r d i x");
    EXPECT_EQ(window->Client().size(), TwipsSize(6225, 3600));
    // The pitch is 270 twips and a cell is 255 wide, which leaves one pixel of 15 twips between
    // neighbours. The loop takes in the hidden frame cells, whose places the count labels share on
    // the top and left sides.
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        ASSERT_EQ(GeometryInTwips(window->Image1(cell)),
                  QRect(180 + 270 * (cell % 12), 150 + 270 * (cell / 12), 255, 255))
            << cell;
    EXPECT_EQ(CellsDisagree(), "");
    // Character k is the number of ship cells in line k of kRowsFleet. Column 0 meets a ship in
    // sea rows 0, 2, 4 and 6 and so counts 4; each string adds up to the fleet's 20 cells.
    const char* columns = "4332313100";
    const char* rows = "4060604000";
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(GeometryInTwips(window->Label1(k)), QRect(450 + 270 * k, 150, 255, 255));
        EXPECT_EQ(GeometryInTwips(window->Label2(k)), QRect(180, 420 + 270 * k, 255, 255));
        EXPECT_EQ(window->Label1(k).text(), QString(QChar(columns[k]))) << k;
        EXPECT_EQ(window->Label2(k).text(), QString(QChar(rows[k]))) << k;
    }
    EXPECT_EQ(GeometryInTwips(window->Shape2()), QRect(3360, 120, 2655, 2295));
    EXPECT_EQ(GeometryInTwips(window->Shape1(0)), QRect(3480, 240, 2415, 255));
    EXPECT_EQ(GeometryInTwips(window->Shape1(1)), QRect(3480, 600, 2415, 255));
    EXPECT_EQ(window->Shape1(0).BorderColor(), QColor(64, 64, 64));
    // Both bars start at width 0 on top of their frames, although each side already has the four
    // hints.
    EXPECT_EQ(GeometryInTwips(window->Label6()), QRect(3480, 240, 0, 255));
    EXPECT_EQ(GeometryInTwips(window->Label5()), QRect(3480, 600, 0, 255));
    EXPECT_EQ(window->Label6().text(), "Jug ");
    EXPECT_EQ(window->Label5().text(), "Pc ");
    EXPECT_EQ(window->Label6().Background(), QColor(0, 128, 0));
    EXPECT_EQ(window->Label5().Background(), QColor(0, 0, 255));
    // The slots follow the fleet from the longest ship to the singles: one of four, two of three,
    // three of two, four of one. Within a ship they are 240 twips apart and 255 wide, so
    // neighbours overlap by one pixel; the next ship starts 480 further on, as from 4320 to 4800.
    const QRect slotPlaces[] = {
        {4200, 960, 255, 255},  {4440, 960, 255, 255},  {4680, 960, 255, 255},
        {4920, 960, 255, 255},  {3840, 1320, 255, 255}, {4080, 1320, 255, 255},
        {4320, 1320, 255, 255}, {4800, 1320, 255, 255}, {5040, 1320, 255, 255},
        {5280, 1320, 255, 255}, {3720, 1680, 255, 255}, {3960, 1680, 255, 255},
        {4440, 1680, 255, 255}, {4680, 1680, 255, 255}, {5160, 1680, 255, 255},
        {5400, 1680, 255, 255}, {3720, 2040, 255, 255}, {4260, 2040, 255, 255},
        {4860, 2040, 255, 255}, {5400, 2040, 255, 255},
    };
    for (int slot = 0; slot < 20; ++slot) {
        EXPECT_EQ(GeometryInTwips(window->Image3(slot)), slotPlaces[slot]) << slot;
        EXPECT_TRUE(window->Image3(slot).Shows(Art().Face(8))) << slot;
    }
    EXPECT_EQ(GeometryInTwips(window->Command1()), QRect(3360, 2640, 2655, 495));
    EXPECT_EQ(window->Command1().text(), "Disparar");
    EXPECT_TRUE(window->Command1().isVisible());
    EXPECT_EQ(window->Option1().Button(0).text(), "Con ventaja");
    EXPECT_EQ(window->Option1().Button(1).text(), "Sin ventaja");
    EXPECT_EQ(GeometryInTwips(window->Option1().Button(0)), QRect(480, 3240, 1335, 255));
    EXPECT_EQ(GeometryInTwips(window->Option1().Button(1)), QRect(1800, 3240, 1335, 255));
    EXPECT_EQ(window->Option1().Selected(), 0);
    EXPECT_TRUE(window->InputAllowed());
    EXPECT_FALSE(window->Timer1().isActive());
    // Entry 5 of the levels belongs to Ardix. The opener is stored when the first game starts,
    // without any use of the menu.
    EXPECT_EQ(services.Settings().Levels()[5], 0);
    EXPECT_NE(services.SettingsFileText().find("Ardix\r\n 0 \r\n"), std::string::npos);
}

TEST_F(ArdixWindowTest, TheButtonLeadsThroughArmingAShotAndPassingTheTurn) {
    OpenWhereTheComputersFirstTurnGoesOn();
    // The puzzle comes from a seed search, so the cells are picked by view and solution instead of
    // by fixed numbers. They are picked before the first press, while the views are still those of
    // the new game.
    const int hint = SeaCell(View::ShipShown, true);
    const int water = SeaCell(View::Covered, false);
    const int otherWater = SeaCell(View::Covered, false, 1);
    const int ship = SeaCell(View::Covered, true);
    // One check for all four: a search that found nothing gives -1, which would be the minimum.
    ASSERT_GE(std::min({hint, water, otherWater, ship}), 0);
    const std::string start = Model().ToText();

    ClickButton();
    EXPECT_EQ(window->Command1().text(), "Cancelar disparo");
    // Exactly the covered sea cells are armed, and the hand must appear on the same ones. Hints
    // and frame cells are checked too, so arming too many cells fails as well as arming too few.
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        const bool covered = Board::IsSeaCell(cell) && Model().ViewOf(cell) == View::Covered;
        ASSERT_EQ(window->Armed(cell), covered) << cell;
        ASSERT_EQ(HasHand(cell), covered) << cell;
    }
    // While armed, a shown cell and the count labels do nothing.
    Press(hint, Qt::LeftButton);
    QTest::mouseClick(&window->Label2(1), Qt::LeftButton);
    DoubleClick(&window->Label1(9), Qt::LeftButton);
    EXPECT_EQ(Model().ToText(), start);

    ClickButton();
    EXPECT_EQ(window->Command1().text(), "Disparar");
    EXPECT_EQ(Model().ToText(), start) << "cancelling fires nothing";
    for (int cell = 0; cell < Board::kCellCount; ++cell) ASSERT_FALSE(HasHand(cell)) << cell;

    // A shot with the other button too: any button fires on an armed cell.
    ClickButton();
    Press(water, Qt::RightButton);
    EXPECT_EQ(Model().ViewOf(water), View::Crossed) << "water: a cross";
    EXPECT_EQ(window->Command1().text(), "Pasar turno");
    for (int cell = 0; cell < Board::kCellCount; ++cell) ASSERT_FALSE(window->Armed(cell)) << cell;
    EXPECT_EQ(PlayerBarTwips(), BarWidth(5)) << "the four hints and the shot";

    // Claims and marks after the shot stay in the turn; a click on a covered cell is no shot now.
    Press(ship, Qt::LeftButton);
    EXPECT_EQ(Model().ViewOf(ship), View::ShipShown);
    Press(otherWater, Qt::RightButton);
    EXPECT_EQ(Model().ViewOf(otherWater), View::Crossed);
    EXPECT_EQ(window->Command1().text(), "Pasar turno");
    EXPECT_EQ(CellsDisagree(), "");

    ClickButton();  // the computer's turn, unpaced in tests, and the game goes on
    EXPECT_GT(ComputerBarTwips(), 0);
    ASSERT_TRUE(Model().IsActive());
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_EQ(window->Command1().text(), "Disparar");
    EXPECT_TRUE(window->Command1().isVisible());
    EXPECT_TRUE(window->InputAllowed());
    EXPECT_FALSE(window->Computer().FirstTurn());
    EXPECT_EQ(CellsDisagree(), "");
}

TEST_F(ArdixWindowTest, RightClicksCrossAndUncrossAndTheFirstCrossDrawsTheBarWithTheHints) {
    OpenOnRowsFleet();
    EXPECT_EQ(PlayerBarTwips(), 0) << "the hints count, but nothing is drawn before an action";
    Press(Sea(5, 5), Qt::RightButton);
    EXPECT_EQ(Model().ViewOf(Sea(5, 5)), View::Crossed);
    EXPECT_TRUE(window->Image1(Sea(5, 5)).Shows(Art().Ekis()));
    // The width is written out so that BarWidth itself is held to a known value: 5 x 24.15 is
    // 120.75 twips, drawn as 8 whole pixels.
    EXPECT_EQ(PlayerBarTwips(), 120) << "5 x 24.15 twips";
    // Every button but the left one crosses, and a second press takes the cross off again. The
    // progress falls back from 5 to 4 and the bar shrinks with it, to 6 pixels.
    Press(Sea(5, 5), Qt::MiddleButton);
    EXPECT_EQ(Model().ViewOf(Sea(5, 5)), View::Covered);
    EXPECT_TRUE(window->Image1(Sea(5, 5)).Shows(Art().Blank()));
    EXPECT_EQ(PlayerBarTwips(), BarWidth(4));
    Press(14, Qt::RightButton);
    EXPECT_EQ(Model().ViewOf(14), View::ShipShown) << "a shown ship takes no cross";
}

TEST_F(ArdixWindowTest, ThePlayersBarIsItsShareOfTheFrameAtEveryProgress) {
    // Crossing the covered cells one by one takes the progress from 5 to 100.
    OpenOnRowsFleet();
    // The four hints are shown, which leaves 96 cells to cross. Crosses on ships count like those
    // on water and neither win nor lose, so each click adds one. Halves occur on the way: progress
    // 50 is 80.5 pixels and has to be drawn as 81, or 1215 twips.
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        if (!Board::IsSeaCell(cell) || Model().ViewOf(cell) != View::Covered) continue;
        Press(cell, Qt::RightButton);
        ASSERT_EQ(PlayerBarTwips(), BarWidth(Model().PlayerProgress()))
            << "progress " << Model().PlayerProgress();
    }
    EXPECT_EQ(Model().PlayerProgress(), 100);
    EXPECT_EQ(PlayerBarTwips(), 2415);
}

TEST_F(ArdixWindowTest, CountLabelsToggleWholeLinesColumnsOnADoubleClickRowsOnAClick) {
    OpenOnRowsFleet();
    Press(Sea(5, 2), Qt::RightButton);  // already crossed: the column toggle uncrosses it

    QTest::mouseClick(&window->Label1(2), Qt::LeftButton);
    EXPECT_EQ(Model().ViewOf(Sea(0, 2)), View::Covered) << "one click on a column does nothing";
    DoubleClick(&window->Label1(2), Qt::LeftButton);
    // The toggle works cell by cell instead of setting the whole line, so the cell crossed
    // beforehand comes out uncrossed. Sea rows 0, 2 and 6 have ships in this column; they are
    // crossed too, which costs nothing.
    for (int row = 0; row < 10; ++row) {
        const View expected = row == 5 ? View::Covered : View::Crossed;
        EXPECT_EQ(Model().ViewOf(Sea(row, 2)), expected) << row;
    }

    QTest::mouseClick(&window->Label2(0), Qt::LeftButton);
    EXPECT_EQ(Model().ViewOf(Sea(0, 1)), View::ShipShown) << "the hint stays";
    EXPECT_EQ(Model().ViewOf(Sea(0, 2)), View::Covered) << "crossed by the column, uncrossed now";
    for (const int column : {0, 3, 4, 9}) EXPECT_EQ(Model().ViewOf(Sea(0, column)), View::Crossed);
    EXPECT_EQ(CellsDisagree(), "");
    // The progress is 20 here: 4 hints, 9 crosses from the column, one of them taken off again by
    // the row, and 8 new ones in the row. That makes a bar of 480 twips.
    EXPECT_EQ(PlayerBarTwips(), BarWidth(Model().PlayerProgress()));
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

TEST_F(ArdixWindowTest, AClaimOnWaterLosesAndShowsTheWater) {
    OpenOnRowsFleet();
    // Three states are set up before the result is read: a ship claimed rightly, a ship crossed,
    // and last the claim on water that ends the game.
    Press(Sea(0, 0), Qt::LeftButton);
    Press(Sea(2, 0), Qt::RightButton);
    Press(Sea(9, 9), Qt::LeftButton);
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Fallaste!", "Tesmira", MessageIcon::Exclamation}));
    EXPECT_FALSE(Model().IsActive());
    EXPECT_FALSE(window->Command1().isVisible());
    EXPECT_EQ(CellsDisagree(), "");
    // Nobody clicked this cell: the loss itself uncovers the covered water of the sea.
    EXPECT_TRUE(window->Image1(Sea(9, 8)).Shows(Art().Face(8)));
    EXPECT_TRUE(window->Image1(Sea(2, 0)).Shows(Art().Ekis())) << "a crossed ship stays crossed";

    // The three kinds of board input that worked before, claim, cross and line toggle, must all
    // leave a finished game as it is.
    const std::string over = Model().ToText();
    Press(Sea(4, 0), Qt::LeftButton);
    Press(Sea(4, 1), Qt::RightButton);
    QTest::mouseClick(&window->Label2(4), Qt::LeftButton);
    EXPECT_EQ(Model().ToText(), over);

    window->MnuNew().trigger();
    EXPECT_EQ(services.dialogs.Calls().size(), 1u) << "a game that is over is left without asking";
    EXPECT_TRUE(Model().IsActive());
    EXPECT_TRUE(window->Command1().isVisible());
    EXPECT_EQ(PlayerBarTwips(), 0);
}

TEST_F(ArdixWindowTest, ShowingTheTwentiethShipCellWins) {
    OpenOnRowsFleet();
    // The four hints are clicked again, which changes nothing. Sea(6, 4), a single, is left out so
    // that 19 ship cells are shown and the twentieth can fall to a shot.
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        if (Model().SolutionOf(cell) != Board::kWater && cell != Sea(6, 4))
            Press(cell, Qt::LeftButton);
    EXPECT_TRUE(services.dialogs.Calls().empty());
    ClickButton();
    // The win check also follows a shot, so the button goes away here instead of turning to "Pasar
    // turno".
    Press(Sea(6, 4), Qt::LeftButton);  // the shot
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Me has ganado!", "Tesmira", MessageIcon::Information}));
    EXPECT_FALSE(Model().IsActive());
    EXPECT_FALSE(window->Command1().isVisible());
    EXPECT_EQ(PlayerBarTwips(), BarWidth(20));
}

TEST_F(ArdixWindowTest, NuevoAsksOnceEitherSideHasShownProgress) {
    OpenOnRowsFleet();
    // This deals a second game, and the script is used up by then, so its fleet comes from seed 5.
    // The cross below needs Sea(5, 5) to be covered in that game; under another seed a hint could
    // lie there, which takes no cross.
    window->MnuNew().trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty()) << "nobody has moved: no question";

    Press(Sea(5, 5), Qt::RightButton);
    const std::string marked = Model().ToText();
    const std::string settings = services.SettingsFileText();
    services.dialogs.AnswerNext({false});
    QTest::keyClick(window, Qt::Key_F2);
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0], (DialogCall{true, "Quieres empezar otra partida?",
                                                       "Tesmira", MessageIcon::Question}));
    EXPECT_EQ(Model().ToText(), marked) << "Cancel keeps the game";
    EXPECT_EQ(services.SettingsFileText(), settings);

    window->MnuNew().trigger();  // answered OK
    EXPECT_EQ(services.dialogs.Calls().size(), 2u);
    EXPECT_EQ(PlayerBarTwips(), 0);
    // Only the new game's hints count; the drawn bar stays at 0 until the player acts.
    EXPECT_EQ(Model().PlayerProgress(), 4);

    // After the computer's opening turn its bar alone makes "Nuevo" ask.
    CloseWindow(window);
    // The outcome has to be Continue. If the computer solved the sea in its opening turn, a
    // message and another game would follow, and the dialog count below would not be 1.
    const std::uint64_t seed = SeedWhereTheOpeningDeductionGives(ArdixComputer::Outcome::Continue);
    ASSERT_NE(seed, 0u);
    services.Get().makeRandom = [seed] { return std::make_unique<ClockRandom>(seed); };
    services.dialogs.Clear();
    Open(1);
    EXPECT_EQ(PlayerBarTwips(), 0);
    ASSERT_GT(ComputerBarTwips(), 20);
    ASSERT_TRUE(Model().IsActive());
    services.dialogs.AnswerNext({false});
    window->MnuNew().trigger();
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_TRUE(services.dialogs.Calls()[0].question);
}

TEST_F(ArdixWindowTest, TheStoredOpenerIsSelectedAndAnyOtherValueLeavesConVentaja) {
    // Only a stored 1 selects the second option. The value is not clamped: 2, -1 and 300 all give
    // 0, and the first game writes that 0 over the stored value.
    const std::pair<std::int16_t, int> cases[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}, {300, 0}};
    for (auto [stored, selected] : cases) {
        SCOPED_TRACE(stored);
        services.LoadSettingsFile(SettingsFileWith(GameId::Ardix, stored));
        // The window is built by hand because the checks up to Open look at the time between the
        // constructor and the window being shown, which the fixture's opener runs through in one
        // go.
        QPointer<Ardix> loading = new Ardix(services.Get());
        EXPECT_EQ(loading->Option1().Selected(), selected);
        EXPECT_EQ(services.Settings().Levels()[5], selected) << "the first game stores it";
        EXPECT_EQ(loading->Timer1().isActive(), selected == 1)
            << "the computer's opening waits until the window is on screen";
        // The four are the hints. A higher number would mean that the computer had already played
        // before anyone could watch it.
        EXPECT_EQ(loading->Computer().ComputerProgress(), 4) << "nothing deduced while loading";
        loading->Open(QRect());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(loading));
        WaitForOpeningMove(loading);
        if (selected == 1) {
            // The computer's opening turn has run; the button is back unless the game ended.
            EXPECT_GT(loading->Computer().ComputerProgress(), 4);
            EXPECT_GT(GeometryInTwips(loading->Label5()).width(), 0);
            EXPECT_FALSE(loading->Computer().FirstTurn());
            EXPECT_TRUE(loading->InputAllowed());
        }
        CloseWindow(loading);
    }
}

TEST_F(ArdixWindowTest, TheOpenerChosenCountsAndIsStoredAtTheNextNewGame) {
    OpenOnRowsFleet();
    // Choosing an option neither starts a game nor changes the one under way, so the turn button
    // stays and the settings keep 0.
    QTest::mouseClick(&window->Option1().Button(1), Qt::LeftButton);
    EXPECT_EQ(services.Settings().Levels()[5], 0) << "nothing stored yet";
    EXPECT_TRUE(window->Command1().isVisible());
    window->MnuNew().trigger();
    EXPECT_EQ(services.Settings().Levels()[5], 1);
    // Nothing is waited for between the command and this check: with the window on screen the
    // computer's opening runs within "Nuevo" itself, without the timer.
    EXPECT_GT(window->Computer().ComputerProgress(), 4) << "the visible window's computer opens";
    EXPECT_GT(ComputerBarTwips(), 0);
}

TEST_F(ArdixWindowTest, APuzzleSolvedInTheComputersOpeningTurnIsTooEasyAndAnotherStarts) {
    const std::uint64_t seed = SeedWhereTheOpeningDeductionGives(ArdixComputer::Outcome::TooEasy);
    ASSERT_NE(seed, 0u);
    services.Get().makeRandom = [seed] { return std::make_unique<ClockRandom>(seed); };
    Open(1);
    ASSERT_FALSE(services.dialogs.Calls().empty());
    EXPECT_EQ(services.dialogs.Calls()[0], (DialogCall{false, "Demasiado fácil. Jugamos otra.",
                                                       "Tesmira", MessageIcon::Information}));
    // At least 2, not exactly 2, because the next puzzle may be solved in the opening turn as well
    // and lead to yet another one. For the same reason only the first dialog is compared.
    EXPECT_GE(window->GameSerial(), 2u) << "a new game started without asking";
    EXPECT_TRUE(window->InputAllowed());
}

TEST_F(ArdixWindowTest, TheComputerWinsWhenThePlayerOnlyShootsAndPasses) {
    OpenOnRowsFleet();
    // Each round uses up one of the 80 water cells, so 100 rounds are more than the sea can
    // supply. The loop ends when the button goes away, which it does as soon as the computer has
    // won.
    for (int turn = 0; turn < 100 && window->Command1().isVisible(); ++turn) {
        ClickButton();
        int target = -1;
        // The solution is read to pick water on purpose. A hit would show a ship cell and bring
        // the player closer to a win, which this game must not have.
        for (int cell = 0; cell < Board::kCellCount && target < 0; ++cell)
            if (window->Armed(cell) && Model().SolutionOf(cell) == Board::kWater) target = cell;
        ASSERT_GE(target, 0);
        Press(target, Qt::LeftButton);
        ClickButton();
    }
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Te he ganado!!", "Tesmira", MessageIcon::Information}));
    EXPECT_FALSE(Model().IsActive());
    EXPECT_FALSE(window->Command1().isVisible());
    EXPECT_TRUE(window->InputAllowed());
    EXPECT_EQ(ComputerBarTwips(), BarWidth(100));
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_FALSE(window->Image3(slot).Shows(Art().Face(8))) << "every ship is in its slots";
    // The first slot belongs to the ship of type 0 and the last to a single of type 3, which fixes
    // the order in which the slots are filled.
    EXPECT_TRUE(window->Image3(0).Shows(Art().Face(0)));
    EXPECT_TRUE(window->Image3(19).Shows(Art().Face(3)));

    window->MnuNew().trigger();
    EXPECT_EQ(services.dialogs.Calls().size(), 1u) << "the game is over: no question";
    EXPECT_TRUE(Model().IsActive());
}

// The tests below act from inside the computer's turn: each redraw of its bar posts the command,
// which the next pause of the turn then runs.

TEST_F(ArdixWindowTest, NuevoDuringTheComputersTurnIsRefusedAndTheTurnGoesOn) {
    // Six growths leave room for the three redraws that post commands and for later ones, which
    // show that the turn went on past them.
    OpenWhereTheComputersFirstTurnGoesOn(6);
    // The three cells are looked up before any press. After the first cross the numbering of the
    // covered cells would shift, and two of the names could stand for the same cell.
    const int crossed = SeaCell(View::Covered, false);
    const int shot = SeaCell(View::Covered, false, 1);
    const int clicked = SeaCell(View::Covered, false, 2);
    ASSERT_GE(std::min({crossed, shot, clicked}), 0);
    Press(crossed, Qt::RightButton);  // progress, so that "Nuevo" would ask
    ClickButton();
    Press(shot, Qt::LeftButton);
    const std::uint64_t serial = window->GameSerial();
    int redraws = 0;
    bool allowedMeanwhile = false;
    OnEvent filter(QEvent::Resize, [&] {
        allowedMeanwhile = allowedMeanwhile || window->InputAllowed();
        if (++redraws > 3) return;  // later redraws might be the turn's last
        // Queued calls wait for the event loop, so they arrive during the next pause, as real
        // input would, and not in the middle of a redraw. With the window as their context, Qt
        // drops them if it is deleted first.
        QMetaObject::invokeMethod(
            window, [w = window] { w->MnuNew().trigger(); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            window, [w = window] { QTest::keyClick(w, Qt::Key_F2); }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            window,
            [w = window, clicked] { QTest::mouseClick(&w->Image1(clicked), Qt::LeftButton); },
            Qt::QueuedConnection);
    });
    window->Label5().installEventFilter(&filter);
    ClickButton();
    window->Label5().removeEventFilter(&filter);
    // Runs whatever is still queued, so that a command accepted only after the turn would show up
    // in the checks below.
    QCoreApplication::processEvents();

    EXPECT_GT(redraws, 4) << "the commands ran within the turn";
    EXPECT_FALSE(allowedMeanwhile);
    EXPECT_TRUE(services.dialogs.Calls().empty()) << "neither asked nor told";
    EXPECT_EQ(window->GameSerial(), serial);
    // The cell is water, so an accepted click would have been a claim and would have lost the
    // game.
    EXPECT_EQ(Model().ViewOf(clicked), View::Covered) << "the board took no click";
    EXPECT_EQ(Model().ViewOf(crossed), View::Crossed);
    // The turn went on to its end: the game goes on and the player's turn is back.
    ASSERT_TRUE(Model().IsActive());
    EXPECT_TRUE(window->InputAllowed());
    EXPECT_EQ(window->Command1().text(), "Disparar");
}

// With a pace the turn waits before every pass of the computer's rules, so the player sees its bar
// grow: every growth comes at least one wait after the one before, and shows the computer's
// progress at that moment.
TEST_F(ArdixWindowTest, WithAPaceTheComputerWaitsBeforeEachPassAndRedrawsItsBarAfterIt) {
    // The pace scales kStepPause: 0.05 x 200 ms gives 10 ms. It is set before the window opens, so
    // it holds from the first turn on.
    services.Get().pace = 0.05;  // 10 ms before each pass
    const qint64 wait = 10 - 1;  // a timer may fire within its last millisecond
    OpenWhereTheComputersFirstTurnGoesOn(6);
    ClickButton();
    Press(SeaCell(View::Covered, false), Qt::LeftButton);
    QElapsedTimer clock;
    std::vector<qint64> growths;
    bool barShowsProgress = true;
    // Qt sends a resize event only when the size changes, and one point of progress is 1.61
    // pixels. Each growth therefore adds an entry, while a redraw at the same width adds none.
    OnEvent filter(QEvent::Resize, [&] {
        growths.push_back(clock.elapsed());
        barShowsProgress = barShowsProgress &&
                           ComputerBarTwips() == BarWidth(window->Computer().ComputerProgress());
    });
    window->Label5().installEventFilter(&filter);
    // Started right before the click that passes the turn, so the first entry includes the pause
    // before the first pass.
    clock.start();
    ClickButton();
    window->Label5().removeEventFilter(&filter);

    ASSERT_GE(growths.size(), 6u);
    EXPECT_GE(growths[0], wait) << "the first pass waited too";
    for (std::size_t k = 1; k < growths.size(); ++k)
        EXPECT_GE(growths[k] - growths[k - 1], wait) << "growth " << k;
    EXPECT_TRUE(barShowsProgress);
    ASSERT_TRUE(Model().IsActive());
    EXPECT_EQ(window->Command1().text(), "Disparar");
}

TEST_F(ArdixWindowTest, ClosingDuringTheComputersTurnEndsItQuietly) {
    OpenOnRowsFleet();
    ClickButton();
    Press(Sea(7, 7), Qt::LeftButton);
    int redraws = 0;
    // The close is only posted at the second redraw and runs in the next pause. The turn has to
    // notice it there: going on would resize the bar a third time or end in a message.
    OnEvent filter(QEvent::Resize, [&] {
        if (++redraws == 2)
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    });
    window->Label5().installEventFilter(&filter);
    ClickButton();
    EXPECT_EQ(redraws, 2) << "no step ran after the window had closed";
    EXPECT_TRUE(services.dialogs.Calls().empty());
    // The deletion is deferred, so the window outlives the click that led to its closing and the
    // pointer turns null only after this flush. The filter needs no removal by hand, since Qt
    // forgets it when either object goes.
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
}

TEST_F(ArdixWindowTest, ClosingBeforeTheOpeningMoveLeavesItUndone) {
    services.LoadSettingsFile(SettingsFileWith(GameId::Ardix, 1));
    QPointer<Ardix> loading = new Ardix(services.Get());
    ASSERT_TRUE(loading->Timer1().isActive());
    // The window was never shown, so the computer's opening is still waiting on the timer when the
    // close comes.
    loading->close();
    FlushDeletes();
    EXPECT_TRUE(loading.isNull());
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

// The shot lets pending events run once before the cell and the bar are redrawn: a command posted
// just before the click runs there.
TEST_F(ArdixWindowTest, NuevoOrClosingInTheShotsYieldLeavesTheRestOfTheShotUndone) {
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "closing" : "Nuevo");
        services.dialogs.Clear();
        // Each round opens a window of its own, and the factory repeats the script, so both rounds
        // fire at the same fleet. Sea(7, 7) is water in it.
        OpenOnRowsFleet();
        Press(Sea(5, 5), Qt::RightButton);  // progress: "Nuevo" asks, and is answered OK
        const std::uint64_t serial = window->GameSerial();
        ClickButton();
        if (closing)
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(
                window, [w = window] { w->MnuNew().trigger(); }, Qt::QueuedConnection);
        Press(Sea(7, 7), Qt::LeftButton);
        if (closing) {
            EXPECT_TRUE(services.dialogs.Calls().empty());
            // Closing asks nothing and leaves no window behind, so this round skips the checks on
            // a new game and the closing call at the end of the loop.
            FlushDeletes();
            EXPECT_TRUE(window.isNull());
            continue;
        }
        ASSERT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_TRUE(services.dialogs.Calls()[0].question);
        // Exactly one game further. The board, the button and the bar below must be those of a
        // fresh game, although the click that fired the old shot returned only after it had
        // started.
        EXPECT_EQ(window->GameSerial(), serial + 1) << "the new game came after the shot";
        EXPECT_EQ(window->Button(), TurnButton::Shoot);
        EXPECT_EQ(PlayerBarTwips(), 0) << "the old shot drew nothing on the new game";
        EXPECT_EQ(CellsDisagree(), "");
        CloseWindow(window);
    }
}

// Keyboard play: Space is a left click on the control under the cursor, X the other button, two
// Spaces in a row a double click; Tab leads from the board to the turn button and back.
class ArdixKeyboardTest : public ArdixWindowTest {
protected:
    // The member hides the free function of the same name, so the call has to be qualified;
    // without that it would look for a one-argument version of itself and not compile.
    bool TabTo(const QWidget& widget) { return tesmira::TabTo(*window, widget); }
    // The turn button pressed from the keyboard, wherever the focus was.
    bool PressButton() {
        // A false result means that Tab did not arrive at the button, and Space is then not sent
        // to whatever else holds the focus.
        if (!TabTo(window->Command1())) return false;
        Key(*window, Qt::Key_Space);
        return true;
    }
    bool KeyOnCell(int cell, Qt::Key key) {
        // The focus has to be on the board before the cursor can walk to the cell. The && keeps
        // that order and sends no key when the first part fails.
        return TabTo(window->Keys()) && KeyOn(*window, window->Image1(cell), key);
    }
};

TEST_F(ArdixKeyboardTest, KeysAloneClaimCrossAndShootToAWin) {
    OpenOnRowsFleet();
    EXPECT_FALSE(window->Keys().IsShown());
    ASSERT_TRUE(KeyOnCell(Sea(5, 5), Qt::Key_X));
    EXPECT_EQ(Model().ViewOf(Sea(5, 5)), View::Crossed);
    EXPECT_EQ(PlayerBarTwips(), BarWidth(5));
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        // Left out are water, the ship cell kept for the shot, and the hints, which are already
        // shown.
        if (Model().SolutionOf(cell) == Board::kWater || cell == Sea(6, 4) ||
            Model().ViewOf(cell) != View::Covered)
            continue;
        ASSERT_TRUE(KeyOnCell(cell, Qt::Key_Space)) << cell;
    }
    EXPECT_TRUE(services.dialogs.Calls().empty());
    // The 4 hints and 15 claims: 20 ship cells less the hints and less Sea(6, 4).
    EXPECT_EQ(Model().ShipCellsShown(), 19);

    ASSERT_TRUE(PressButton());
    EXPECT_EQ(window->Button(), TurnButton::CancelShot);
    ASSERT_TRUE(KeyOnCell(Sea(6, 4), Qt::Key_Space));  // the shot
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Me has ganado!", "Tesmira", MessageIcon::Information}));
    EXPECT_FALSE(Model().IsActive());
    EXPECT_EQ(CellsDisagree(), "");
}

TEST_F(ArdixKeyboardTest, KeysAloneLoseByAClaimOnWater) {
    OpenOnRowsFleet();
    ASSERT_TRUE(KeyOnCell(Sea(9, 9), Qt::Key_Space));
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Fallaste!", "Tesmira", MessageIcon::Exclamation}));
    EXPECT_FALSE(Model().IsActive());
    EXPECT_FALSE(window->Command1().isVisible());
    const std::string over = Model().ToText();
    // The cursor can still be walked over the board after the loss, so both calls succeed; it is
    // the keys themselves that no longer do anything.
    ASSERT_TRUE(KeyOnCell(Sea(0, 5), Qt::Key_Space));
    ASSERT_TRUE(KeyOnCell(Sea(1, 5), Qt::Key_X));
    EXPECT_EQ(Model().ToText(), over);
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
}

TEST_F(ArdixKeyboardTest, KeysAloneLoseToTheComputerWhenThePlayerOnlyShootsAndPasses) {
    OpenOnRowsFleet();
    // The loop tests the model, since PressButton fails as soon as the game is over and the button
    // hidden. The solution is read again so that no shot hits a ship.
    for (int turn = 0; turn < 100 && Model().IsActive(); ++turn) {
        ASSERT_TRUE(PressButton()) << "turn " << turn;
        ASSERT_EQ(window->Button(), TurnButton::CancelShot);
        int target = -1;
        for (int cell = 0; cell < Board::kCellCount && target < 0; ++cell)
            if (window->Armed(cell) && Model().SolutionOf(cell) == Board::kWater) target = cell;
        ASSERT_GE(target, 0);
        ASSERT_TRUE(KeyOnCell(target, Qt::Key_Space));
        ASSERT_EQ(window->Button(), TurnButton::PassTurn);
        ASSERT_TRUE(PressButton());  // the computer's turn, unpaced in tests
    }
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Te he ganado!!", "Tesmira", MessageIcon::Information}));
    EXPECT_EQ(ComputerBarTwips(), BarWidth(100));
}

TEST_F(ArdixKeyboardTest, TheComputersTurnIsToldWithItsShotItsProgressAndTheTurnBack) {
    OpenWhereTheComputersFirstTurnGoesOn();
    ASSERT_TRUE(PressButton());
    int target = -1;
    for (int cell = 0; cell < Board::kCellCount && target < 0; ++cell)
        if (window->Armed(cell) && Model().SolutionOf(cell) == Board::kWater) target = cell;
    ASSERT_GE(target, 0);
    ASSERT_TRUE(KeyOnCell(target, Qt::Key_Space));
    ReaderEvents reader;
    ASSERT_TRUE(PressButton());  // the computer's turn, unpaced in tests
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->Button() == TurnButton::Shoot; }));
    // Only the last sentence is compared, so anything said earlier in the turn does not matter.
    const std::vector<std::string> said = reader.Sentences();
    ASSERT_FALSE(said.empty());
    // The progress is filled in after the turn, so the sentence must carry the final number and
    // not one from the middle. Rows and columns are spoken from 1, hence 1 to 10. The anchors ask
    // for the whole sentence: shot, progress, then the caption of the button that is back.
    const QRegularExpression turn(
        QStringLiteral(
            "^El ordenador disparó a la fila ([1-9]|10), columna ([1-9]|10)\\. Ordenador, "
            "%1 de 100\\. Disparar$")
            .arg(window->Computer().ComputerProgress()));
    EXPECT_TRUE(turn.match(QString::fromStdString(said.back())).hasMatch()) << said.back();
}

TEST_F(ArdixKeyboardTest, TwoSpacesOnAColumnCountAndOneOnARowCountToggleTheirLines) {
    OpenOnRowsFleet();
    ASSERT_TRUE(TabTo(window->Keys()));
    ASSERT_TRUE(KeyOn(*window, window->Label1(2), Qt::Key_Space));
    EXPECT_EQ(Model().ViewOf(Sea(1, 2)), View::Covered) << "one press on a column does nothing";
    // Sent without moving the cursor in between, so that it counts as the second press on the same
    // label.
    Key(*window, Qt::Key_Space);  // the second press of a double click
    for (int row = 0; row < 10; ++row) EXPECT_EQ(Model().ViewOf(Sea(row, 2)), View::Crossed) << row;

    // Row 1 has no ships and no hints. Its cell in column 2 was crossed by the column, so this
    // toggle uncovers that one and crosses the other nine.
    ASSERT_TRUE(KeyOn(*window, window->Label2(1), Qt::Key_Space));
    for (int column = 0; column < 10; ++column)
        EXPECT_EQ(Model().ViewOf(Sea(1, column)), column == 2 ? View::Covered : View::Crossed)
            << column;
    EXPECT_EQ(CellsDisagree(), "");
}

// While the computer plays, every key on the board is refused as the mouse is: each redraw of its
// bar posts keys that the turn's next pause then runs.
TEST_F(ArdixKeyboardTest, KeysDuringTheComputersTurnChangeNothing) {
    OpenOnRowsFleet();
    ASSERT_TRUE(PressButton());
    ASSERT_TRUE(KeyOnCell(Sea(7, 7), Qt::Key_Space));  // the shot
    // The cursor is placed before the turn starts, on a water cell. An accepted Space there would
    // lose the game at once and could not go unnoticed.
    ASSERT_TRUE(WalkTo(*window, window->Image1(Sea(9, 9))));
    KeyboardCursor& cursor = window->Keys();
    int redraws = 0;
    OnEvent filter(QEvent::Resize, [&] {
        if (++redraws > 3) return;
        QMetaObject::invokeMethod(
            window,
            [&cursor] {
                // Each key would leave its own trace: Space a claim, X a cross, Up a move to
                // Sea(8, 9) where the next Spaces would land, F2 a new game. They go straight to
                // the cursor widget, wherever the focus is at that moment.
                for (const Qt::Key key : {Qt::Key_Space, Qt::Key_X, Qt::Key_Up, Qt::Key_Space,
                                          Qt::Key_Space, Qt::Key_F2})
                    QTest::keyClick(&cursor, key);
            },
            Qt::QueuedConnection);
    });
    window->Label5().installEventFilter(&filter);
    ASSERT_TRUE(PressButton());
    window->Label5().removeEventFilter(&filter);

    EXPECT_GT(redraws, 3) << "the keys came within the turn";
    // On this fleet the turn may also finish the game, so the computer's winning message is
    // allowed. Any other dialog would mean that a key had got through.
    for (const DialogCall& call : services.dialogs.Calls())
        EXPECT_EQ(call, (DialogCall{false, "Te he ganado!!", "Tesmira", MessageIcon::Information}));
    EXPECT_EQ(Model().ViewOf(Sea(9, 9)), View::Covered) << "no claim, no cross";
    EXPECT_EQ(Model().ViewOf(Sea(8, 9)), View::Covered);
    EXPECT_EQ(window->GameSerial(), 1u);
    EXPECT_EQ(window->focusWidget(), &cursor)
        << "the hidden button gave the focus back to the board, not to an option";
}

TEST_F(ArdixKeyboardTest, AScreenReaderHearsCellsCountsAndBars) {
    OpenOnRowsFleet();
    // The helper function is taken under another name first, because the local struct below has
    // the same name and hides it from there on.
    const auto said = Heard;
    const auto cursor = [&](QAccessible::Text kind) { return HeardAtCursor(window, kind); };
    struct Heard {
        QWidget* control;
        const char* name;
        const char* description;
    };
    // Names count rows, columns and slots from 1, so Sea(0, 1) is row 1, column 2. The player's
    // bar is read as 0 although the hints make the progress 4: the description follows the bar as
    // drawn.
    const Heard before[] = {
        {&window->Image1(Sea(0, 1)), "Fila 1, columna 2", "cara verde, barco"},
        {&window->Image1(Sea(9, 9)), "Fila 10, columna 10", "vacía"},
        {&window->Label1(2), "Barcos de la columna 3", "3"},
        {&window->Label2(9), "Barcos de la fila 10", "0"},
        {&window->Label6(), "Progreso del jugador", "0 de 100"},
        {&window->Label5(), "Progreso del ordenador", "0 de 100"},
        {&window->Image3(0), "Barcos del ordenador, casilla 1", "cara blanca, sin barco"},
    };
    for (const Heard& heard : before) {
        SCOPED_TRACE(heard.name);
        EXPECT_EQ(said(heard.control, QAccessible::Name), heard.name);
        EXPECT_EQ(said(heard.control, QAccessible::Description), heard.description);
    }
    ASSERT_TRUE(KeyOnCell(Sea(9, 9), Qt::Key_X));
    EXPECT_EQ(cursor(QAccessible::Name), "Fila 10, columna 10");
    EXPECT_EQ(cursor(QAccessible::Description), "cruz roja");
    EXPECT_EQ(said(&window->Label6(), QAccessible::Description), "5 de 100");
    // The cell still has its cross from the key before. That does not shield it: Space claims it
    // all the same.
    Key(*window, Qt::Key_Space);  // water: lost
    EXPECT_EQ(cursor(QAccessible::Description), "cara blanca, agua");
}

// The parameter is the stored opener, so the same random input runs once with the player and once
// with the computer moving first.
class ArdixRandomInputTest : public ArdixWindowTest,
                             public ::testing::WithParamInterface<std::int16_t> {};

TEST_P(ArdixRandomInputTest, EveryCellShowsTheModelAndTheButtonItsState) {
    Open(GetParam());
    // The seed is 2024 or 2025 depending on the opener, so a failing run repeats with the same
    // input and the step number in its message can be found again.
    RandomInputDriver driver(*window, services.dialogs, 2024 + GetParam());
    int changes = 0;
    std::string last = Model().ToText();
    // The callback runs after the driver's events. An ASSERT in it leaves only the callback, so
    // the messages carry the step and the event to tell the failures apart.
    driver.Run(3000, [&](int step, const std::string& event) {
        ASSERT_EQ(CellsDisagree(), "") << "step " << step << ": " << event << "\n"
                                       << Model().ToText();
        // Between events no turn of the computer is under way.
        ASSERT_TRUE(window->InputAllowed()) << "step " << step << ": " << event;
        const bool shown = window->Button() != TurnButton::Hidden;
        ASSERT_EQ(window->Command1().isVisible(), shown) << "step " << step << ": " << event;
        // Checked in one direction: a finished game must have no button. Together with the check
        // above, the window's own state and the visible widget cannot drift apart.
        if (!Model().IsActive()) {
            ASSERT_FALSE(shown) << "step " << step << ": " << event;
        }
        // The player's bar stays empty from a new game to the player's first action.
        const int bar = PlayerBarTwips();
        ASSERT_TRUE(bar == 0 || bar == BarWidth(Model().PlayerProgress()))
            << "step " << step << ": " << event;
        const std::string now = Model().ToText();
        if (now != last) ++changes;
        last = now;
    });
    // Without this the run could pass while each event missed the board or was refused, since an
    // unchanged board agrees with its picture too.
    EXPECT_GT(changes, 30) << "the input reached the board";
}

INSTANTIATE_TEST_SUITE_P(BothOpeners, ArdixRandomInputTest, ::testing::Values(0, 1));

// The manual's picture: three turns each into a game the player opened, on a fleet the computer
// does not solve that soon. The player has crossed out the lines without ships and fired a shot
// every turn, one of them a hit; the computer's bar and slots show its side.
TEST_F(ArdixWindowTest, ManualPictureOfARaceUnderWay) {
    // The seed settles the fleet, the hints and the computer's shots. The three targets below and
    // the checks that the game goes on hold for this seed; another one needs new targets.
    services.Get().makeRandom = [] { return std::make_unique<ClockRandom>(57); };
    Open();
    for (int line = 0; line < 10; ++line) {
        // Lines are crossed before the first shot, while nothing is armed, as the count labels do
        // nothing during a shot.
        if (Model().RowCount(line) == 0) QTest::mouseClick(&window->Label2(line), Qt::LeftButton);
        if (Model().ColumnCount(line) == 0) DoubleClick(&window->Label1(line), Qt::LeftButton);
    }
    for (const int target : {Sea(3, 5), Sea(6, 2), Sea(1, 7)}) {
        ASSERT_EQ(window->Button(), TurnButton::Shoot);
        ClickButton();
        // The target must still be covered, not crossed out with an empty line above or shown as a
        // hint. Pressing an unarmed cell would claim or do nothing instead of firing.
        ASSERT_TRUE(window->Armed(target)) << Model().ToText();
        Press(target, Qt::LeftButton);
        ClickButton();  // the computer's turn, unpaced in tests
        ASSERT_TRUE(Model().IsActive()) << window->Computer().ToText();
    }
    EXPECT_EQ(window->Button(), TurnButton::Shoot);
    // The picture should show a race still open: the computer beyond its four hints but short of
    // the whole sea, and the player's bar drawn as well.
    EXPECT_GT(window->Computer().ComputerProgress(), 4);
    EXPECT_LT(window->Computer().ComputerProgress(), 100);
    EXPECT_GT(PlayerBarTwips(), 0);
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_EQ(CellsDisagree(), "");
    EXPECT_TRUE(SaveManualPicture(*window, "ardix"));
}

}  // namespace
}  // namespace tesmira
