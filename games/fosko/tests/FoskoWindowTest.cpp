// The Fosko window played as a player would: real pointer moves and clicks on an offscreen window,
// fake message boxes, a settings file in a temporary folder. What is checked is what the player
// sees (pictures, frames and their colours, positions in twips, counters) and what is asked.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <map>
#include <set>

#include "FoskoWindow.h"
#include "IndexedLabel.h"
#include "ManualPicture.h"
#include "RandomInputDriver.h"
#include "Shape.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Domino = FoskoPuzzle::Domino;
using Orientation = FoskoPuzzle::Orientation;
using CursorState = FoskoPuzzle::CursorState;
using PlaceOutcome = FoskoPuzzle::PlaceOutcome;
// Short names for the two orientations: a horizontal domino's partner is cell + 1, a vertical
// one's is cell + 10.
constexpr Orientation H = Orientation::Horizontal;
constexpr Orientation V = Orientation::Vertical;
// Green and red belong to the moving cursor, for a place that would be accepted or refused. Silver
// belongs to frames that hold a domino, which is how the random test below tells the two apart.
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kSilver(192, 192, 192);

// The place of board cell i as the layout gives it.
QRect CellTwips(int cell) { return {240 + 285 * (cell % 10), 240 + 285 * (cell / 10), 255, 255}; }
// A frame over two neighbouring cells: from the lower-numbered one to the far edge of the other.
QRect FrameTwips(Domino domino) {
    // The ends may come in either order, but the frame starts at the lower one, which is the left
    // or the upper cell.
    const int low = std::min(domino.first, domino.second);
    // Neighbouring cells differ by 1 across and by 10 down, so {24, 23} gives low 23 and a
    // difference of 1, a horizontal frame.
    const bool across = std::max(domino.first, domino.second) - low == 1;
    // The long side is one step between cells plus one cell: 285 + 255 = 540.
    return {CellTwips(low).topLeft(), across ? QSize(540, 255) : QSize(255, 540)};
}

// A settings file whose Fosko entry reads `level`, the others 0.
std::string SettingsWithFoskoLevel(const std::string& level) {
    // The format alternates a name line and a value line, each ended by CRLF. The level goes in
    // exactly as given, without the surrounding spaces of the file's own form, so that a rewrite
    // by the window shows in the text.
    std::string text = "Fosko\r\n" + level + "\r\n";
    for (const char* key : {"Celvatine", "Pilune", "Dova", "Sirelo", "Ardix", "Uvo", "Nerla"})
        text += std::string(key) + "\r\n 0 \r\n";
    return text;
}

// Runs `act` each time `watched` is shown.
class OnShow : public QObject {
public:
    // The filter sees the event before the widget itself does, so the action runs inside the call
    // that shows the widget. An object of this class must live as long as its action is wanted:
    // when it is destroyed, Qt drops the filter.
    OnShow(QWidget& watched, std::function<void()> act) : act_(std::move(act)) {
        watched.installEventFilter(this);
    }
    // Returning false lets the event go on to the widget, so watching does not alter how it is
    // shown.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) act_();
        return false;
    }

private:
    std::function<void()> act_;
};

// Processes events until the model is active and no action is under way, for at most 5000 turns of
// about 1 ms. The first game starts from a timer, so without these turns it would never begin. A
// window deleted meanwhile turns the QPointer null, which ends the loop and gives false.
bool WaitForGame(const QPointer<Fosko>& window) {
    for (int i = 0; i < 5000 && window && !(window->Model().Active() && !window->ActionUnderWay());
         ++i)
        QTest::qWait(1);
    return window && window->Model().Active();
}

class FoskoWindowTest : public ::testing::Test {
protected:
    // Runs while the services still exist, since members are destroyed only after TearDown. In the
    // test that closes the window during a generation the pointer is already null here.
    void TearDown() override { CloseWindow(window); }

    // Opens the window on `level` (stored in the settings file) and waits for the first game.
    void Open(const std::string& level = "1") {
        // The settings must be in place before the window is created, because its constructor
        // already selects the option from the stored level.
        services.LoadSettingsFile(SettingsWithFoskoLevel(level));
        window = OpenWindow<Fosko>(services);
        ASSERT_TRUE(WaitForGame(window));
    }

    const FoskoPuzzle& Model() const { return window->Model(); }
    // The cursor is not a shape of its own but the frame of the slot the next domino will take.
    // Marking moves it to another slot, from 1 to 2 after the first mark, so call this again after
    // each mark instead of keeping the reference.
    Shape& Cursor() const { return window->Shape1(Model().CursorSlot()); }

    // Moves the pointer onto a cell; two moves within it, so that the cell sees a move even when
    // the pointer was there already.
    void PointAt(int cell) {
        QTest::mouseMove(&window->Image1(cell), QPoint(4, 4));
        QTest::mouseMove(&window->Image1(cell), QPoint(8, 8));
    }
    // The point (160, 160) lies inside the board's rectangle, which starts at 120, but before the
    // first cell at 240, so the move goes to the panel and to no cell.
    void PointAtPanel() { QTest::mouseMove(&window->Client(), TwipsPoint(160, 160)); }
    // Sends no move of its own and clicks at the point where PointAt leaves the pointer. Tests
    // that need the cursor on the cell first must call PointAt.
    void Click(int cell, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&window->Image1(cell), button, {}, QPoint(8, 8));
    }
    // Turns the cursor with the right button over `cell` unless it already has `orientation`.
    void TurnTo(Orientation orientation, int cell) {
        // The right button toggles, so a click with the wanted orientation already set would turn
        // the cursor away from it. In this case the pointer is not moved either.
        if (Model().CurrentOrientation() == orientation) return;
        PointAt(cell);
        Click(cell, Qt::RightButton);
    }
    // Marks a domino with the mouse as a player does: turn if needed, point, click.
    void MarkWithTheMouse(Domino domino) {
        const int low = std::min(domino.first, domino.second);
        const int high = std::max(domino.first, domino.second);
        // The turn comes first because the left click marks with the current orientation. TurnTo
        // may return without moving, hence the PointAt that follows. The lower cell is the one to
        // click, as the cursor extends right or down from it: {34, 24} is marked by a vertical
        // cursor on 24.
        TurnTo(high - low == 1 ? H : V, low);
        PointAt(low);
        Click(low);
    }
    // The first of `cells` that, with the cell to its right, is clear of the given tile.
    int FreeOneOf(std::initializer_list<int> cells) const {
        // The partner is taken as cell + 1 even in the last column: for 29 that is cell 30, the
        // start of the next row. The callers pass candidates spaced so that the two cells of a
        // single domino cannot spoil all of them: against 20, 22, 24 and 26 it blocks two at most.
        for (const int cell : cells)
            if (!Model().Covered(cell) && !Model().Covered(cell + 1)) return cell;
        // The fatal ASSERT macros work only in functions returning void, so this records a failure
        // and still returns a cell.
        ADD_FAILURE() << "every candidate is covered";
        return *cells.begin();
    }

    // What the player sees of the board and its frames, to show that something changed nothing.
    std::string Seen() const {
        // The text joins the model's board, the 29 frames, the 29 ovals, the seven counters and
        // the hover cell, so one string comparison covers them all.
        std::string seen = Model().ToText();
        for (int slot = 0; slot <= 28; ++slot) {
            const Shape& frame = window->Shape1(slot);
            const QRect box = GeometryInTwips(frame);
            // A hidden frame gives "-" instead of its colour but still gives its position and
            // size. An unseen cursor that moves or turns therefore counts as a change, while a new
            // colour on it does not.
            seen += frame.isHidden() ? "-" : frame.BorderColor().name().toStdString();
            seen += "@" + std::to_string(box.x()) + "," + std::to_string(box.y()) + "," +
                    std::to_string(box.width()) + "x" + std::to_string(box.height()) + " ";
        }
        for (int tile = 0; tile <= 28; ++tile) seen += window->Shape3(tile).isHidden() ? '.' : 'O';
        for (int value = 0; value < 7; ++value)
            seen += " " + window->Label1(value).text().toStdString();
        seen += " hover " + std::to_string(window->LastHoverCell());
        return seen;
    }

    TestServices services;
    // Does not own the window: it turns null by itself once the window is deleted, which the
    // waiting loop and the closing test rely on.
    QPointer<Fosko> window;
};

TEST(FoskoWindowStart, TheFirstPuzzleComesAfterTheWindowIsShownOnTheStoredBoard) {
    struct Case {
        const char* stored;
        int board;
    };
    // Out of range, the "Medio" the window was designed with stays selected.
    const Case cases[] = {{"2", 2}, {"0", 0}, {"1", 1}, {"7", 1}, {"-1", 1}};
    for (const Case& c : cases) {
        TestServices services;
        services.LoadSettingsFile(SettingsWithFoskoLevel(c.stored));
        // Read back from the services before the window exists, as the reference for showing that
        // construction writes nothing.
        const std::string stored = services.SettingsFileText();
        // Built with plain new rather than OpenWindow, so that the state between construction and
        // display can be examined. The timer is already running, but it cannot fire until events
        // are processed.
        QPointer<Fosko> window = new Fosko(services.Get());
        EXPECT_EQ(window->Option1().Selected(), c.board) << c.stored;
        EXPECT_TRUE(window->Timer1().isActive());
        EXPECT_EQ(window->Timer1().interval(), 1);
        EXPECT_FALSE(window->Model().Active()) << "nothing is generated while loading";
        EXPECT_EQ(services.SettingsFileText(), stored) << "nor stored";

        bool shownWhenThinking = false;
        // The watcher must be installed before Open, or the first showing of the label could be
        // missed. It records whether the window was visible at that very moment, which could not
        // be told afterwards.
        OnShow thinking(window->Label4(), [&] { shownWhenThinking = window->isVisible(); });
        window->Open(QRect());
        ASSERT_TRUE(WaitForGame(window));
        EXPECT_TRUE(shownWhenThinking) << "the window is on screen before the generation";
        EXPECT_FALSE(window->Timer1().isActive());
        EXPECT_EQ(window->Model().Difficulty(), c.board) << c.stored;
        EXPECT_EQ(services.Settings().Levels()[0], c.board);
        // Twelve characters cover the name and its value: 5 for "Fosko", 2 for CRLF, 3 for the
        // digit between spaces and 2 for the last CRLF. A stored "7" must come back here as " 1 ".
        EXPECT_EQ(services.SettingsFileText().substr(0, 12),
                  "Fosko\r\n " + std::to_string(c.board) + " \r\n")
            << "stored again at once, in the file's own form";
        EXPECT_TRUE(window->Label4().isHidden());
        CloseWindow(window);
    }
}

TEST_F(FoskoWindowTest, TheBoardFacesCountersAndGivenTileStandWhereTheLayoutPutsThem) {
    Open("0");
    EXPECT_EQ(GeometryInTwips(window->Shape2()), QRect(120, 120, 3015, 3615));
    EXPECT_EQ(window->windowIcon().cacheKey(), services.Get().pictures.GameIcon(0).cacheKey());
    for (int cell = 0; cell < 100; ++cell) {
        const IndexedLabel& image = window->Image1(cell);
        EXPECT_EQ(GeometryInTwips(image), CellTwips(cell)) << cell;
        if (Model().Playable(cell)) {
            EXPECT_TRUE(image.isVisible()) << cell;
            // The face shown depends on the cell's value alone, so the picture must match the
            // model's value at the same index.
            EXPECT_TRUE(image.Shows(services.Get().pictures.Face(Model().Value(cell)))) << cell;
        } else {
            EXPECT_TRUE(image.isHidden()) << cell;
        }
    }
    for (int value = 0; value < 7; ++value) {
        EXPECT_EQ(GeometryInTwips(window->Image2(value)), QRect(210 + 435 * value, 3240, 255, 255));
        EXPECT_TRUE(window->Image2(value).Shows(services.Get().pictures.Face(value)));
        EXPECT_EQ(GeometryInTwips(window->Label1(value)), QRect(210 + 435 * value, 3480, 255, 255));
        EXPECT_TRUE(window->Label1(value).isVisible());
        // In a set of 28 tiles each value has 8 ends: six on the mixed tiles and two on its
        // double. The given tile is 6-6, so value 6 starts at 8 - 2 = 6.
        EXPECT_EQ(window->Label1(value).text(), value == 6 ? "6" : "8");
    }
    const QStringList captions = {"Fácil", "Medio", "Difícil"};
    const int optionLefts[] = {210, 1170, 2250};
    const int optionWidths[] = {735, 780, 735};  // "Medio" widened to show its whole caption
    for (int option = 0; option < 3; ++option) {
        EXPECT_EQ(window->Option1().Button(option).text(), captions[option]);
        EXPECT_EQ(GeometryInTwips(window->Option1().Button(option)),
                  QRect(optionLefts[option], 3840, optionWidths[option], 255));
    }
    EXPECT_EQ(GeometryInTwips(window->Label4()), QRect(1080, 1440, 1095, 255));
    EXPECT_EQ(window->Label4().text(), "Pensando...");

    // Slot 0 holds the given tile from the start of a game, so the optional can be read without a
    // test here.
    const Domino given = *Model().SlotDomino(0);
    const int low = std::min(given.first, given.second);
    const bool across = std::max(given.first, given.second) - low == 1;
    const Shape& frame = window->Shape1(0);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.BorderColor(), kSilver);
    EXPECT_EQ(frame.BorderWidth(), 2);
    EXPECT_EQ(GeometryInTwips(frame),
              QRect(CellTwips(low).topLeft(), across ? QSize(540, 255) : QSize(255, 540)));
    for (int slot = 1; slot <= 28; ++slot) EXPECT_TRUE(window->Shape1(slot).isHidden()) << slot;
    for (int tile = 0; tile <= 28; ++tile) EXPECT_TRUE(window->Shape3(tile).isHidden()) << tile;
    // The cursor has its size before it is first shown, and a new game starts with it horizontal.
    EXPECT_EQ(GeometryInTwips(Cursor()).size(), QSize(540, 255));
}

TEST_F(FoskoWindowTest, TheCursorFollowsThePointerInGreenOrRedAndHidesOffTheBoard) {
    Open("0");
    // Only the given tile is on the board yet, so of these four separate pairs in one row at least
    // two stay free.
    const int free = FreeOneOf({20, 22, 24, 26});
    PointAt(free);
    EXPECT_TRUE(Cursor().isVisible());
    EXPECT_EQ(Cursor().BorderColor(), kGreen);
    EXPECT_EQ(GeometryInTwips(Cursor()), QRect(CellTwips(free).topLeft(), QSize(540, 255)));
    EXPECT_EQ(window->LastHoverCell(), free);

    // In the last column the red frame reaches past the right edge of the board.
    const int edge = FreeOneOf({29, 69});
    // With the next cell number uncovered, the red frame can only come from the end of the row.
    // The check would prove little if cell + 1 were taken as well.
    ASSERT_FALSE(Model().Covered(edge + 1)) << "the first cell of the next row is free";
    PointAt(edge);
    EXPECT_TRUE(Cursor().isVisible());
    EXPECT_EQ(Cursor().BorderColor(), kRed);
    // Column 9 starts at 240 + 285 * 9 = 2805, so the frame ends at 3345, while the board ends at
    // 120 + 3015 = 3135.
    EXPECT_EQ(GeometryInTwips(Cursor()), QRect(2805, CellTwips(edge).y(), 540, 255));
    EXPECT_GT(GeometryInTwips(Cursor()).right(), GeometryInTwips(window->Shape2()).right());

    PointAt(Model().SlotDomino(0)->first);
    EXPECT_TRUE(Cursor().isHidden()) << "over the given tile";

    // The cursor was hidden by the step before, so it is brought back first; otherwise leaving the
    // board would have nothing to hide.
    PointAt(free);
    PointAtPanel();
    EXPECT_TRUE(Cursor().isHidden());
    // Leaving the board sets the hover cell to 0, unlike marking, which sets it to kNoHoverCell.
    EXPECT_EQ(window->LastHoverCell(), 0);
}

TEST_F(FoskoWindowTest, AVerticalCursorOnTheBottomRowIsHiddenAndAClickThereDoesNothing) {
    Open("0");
    const int bottom = Model().Covered(94) ? 95 : 94;
    TurnTo(V, bottom);
    ASSERT_EQ(Model().CurrentOrientation(), V);
    // The upright cursor first stands one row higher, where its partner is the bottom cell itself.
    // The next move then enters a new cell whose partner would be past 99.
    PointAt(bottom - 10);
    PointAt(bottom);
    EXPECT_TRUE(Cursor().isHidden());
    // The snapshot is taken after the pointer has arrived, so a difference could come only from
    // the click.
    const std::string before = Seen();
    Click(bottom);
    EXPECT_EQ(Seen(), before);
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

TEST_F(FoskoWindowTest, RightClickTurnsTheCursorAndOverAPlacedDominoTurnsItUnseen) {
    Open("2");
    const Domino first = Model().Solution()[0];
    MarkWithTheMouse(first);
    // The first domino marked by the player lands in slot 1, since the given tile keeps slot 0.
    ASSERT_TRUE(Model().SlotDomino(1));
    const Orientation before = Model().CurrentOrientation();

    Click(first.first, Qt::RightButton);  // the pointer is still over the domino just marked
    EXPECT_NE(Model().CurrentOrientation(), before);
    EXPECT_TRUE(Cursor().isHidden());
    // The hidden frame is resized too, so the next move shows it in its new orientation.
    EXPECT_EQ(GeometryInTwips(Cursor()).size(),
              Model().CurrentOrientation() == H ? QSize(540, 255) : QSize(255, 540));

    // On a free cell with a free partner the turned cursor shows there at once.
    int free = 21;
    // Both orientations must be valid at the start, so that the turn leads from green to green.
    // The search has no upper limit and needs such a cell to exist after a single mark.
    while (Model().EvaluatePlacement(free, H) != CursorState::Valid ||
           Model().EvaluatePlacement(free, V) != CursorState::Valid)
        ++free;
    TurnTo(H, free);
    PointAt(free);
    Click(free, Qt::RightButton);
    EXPECT_EQ(Model().CurrentOrientation(), V);
    EXPECT_TRUE(Cursor().isVisible());
    EXPECT_EQ(Cursor().BorderColor(), kGreen);
    EXPECT_EQ(GeometryInTwips(Cursor()), QRect(CellTwips(free).topLeft(), QSize(255, 540)));
}

TEST_F(FoskoWindowTest, RightClickWithThePartnerCoveredTurnsRedInPlaceAndPastTheLastRowHides) {
    Open("0");  // the cross reaches the bottom row, cells 94 and 95
    // A cell whose upright partner is covered while the flat one is free.
    const auto aboveCovered = [this] {
        // The range stops at 89 so that c + 10 stays on the board. Playable sorts out partners
        // outside the playing shape, which leaves a covering domino as the only reason for a
        // refusal.
        for (int c = 20; c < 90; ++c)
            if (Model().EvaluatePlacement(c, H) == CursorState::Valid && Model().Covered(c + 10) &&
                Model().Playable(c + 10))
                return c;
        return -1;
    };
    int cell = aboveCovered();
    // The given tile alone may leave no such cell, for instance when nothing usable lies above it.
    // One more domino provides another chance.
    if (cell < 0) {
        MarkWithTheMouse(Model().Solution()[0]);
        cell = aboveCovered();
    }
    ASSERT_GE(cell, 0) << Model().ToText();
    TurnTo(H, cell);
    PointAt(cell);
    ASSERT_TRUE(Cursor().isVisible());
    const QRect before = GeometryInTwips(Cursor());
    Click(cell, Qt::RightButton);
    EXPECT_EQ(Model().CurrentOrientation(), V);
    EXPECT_TRUE(Cursor().isVisible());
    EXPECT_EQ(Cursor().BorderColor(), kRed);
    // The turn keeps the upper left corner and swaps only the sides, as the pointed cell stays the
    // lower-numbered of the two.
    EXPECT_EQ(GeometryInTwips(Cursor()), QRect(before.topLeft(), QSize(255, 540)));

    // Both cells must be free, because the horizontal cursor on 94 also needs 95 to show before
    // the turn.
    const int bottom = Model().Covered(94) || Model().Covered(95) ? -1 : 94;
    if (bottom < 0) GTEST_SKIP() << "the given tile lies on the bottom row";
    TurnTo(H, bottom);
    PointAt(bottom);
    ASSERT_TRUE(Cursor().isVisible());
    Click(bottom, Qt::RightButton);
    EXPECT_EQ(Model().CurrentOrientation(), V);
    EXPECT_TRUE(Cursor().isHidden()) << "its partner would be cell 104";
}

TEST_F(FoskoWindowTest, APressRightAfterAMarkOnACellNeverPointedAtMarksThere) {
    Open("2");
    const Domino first = Model().Solution()[0];
    MarkWithTheMouse(first);
    ASSERT_TRUE(Model().SlotDomino(1));
    // A mark forgets the hover cell. This is the state under test: the press below has no
    // remembered cell to rely on.
    ASSERT_EQ(window->LastHoverCell(), FoskoCursor::kNoHoverCell);
    int target = 21;
    // Tested with the orientation left over from the mark, since nothing turns the cursor before
    // the press.
    while (Model().EvaluatePlacement(target, Model().CurrentOrientation()) != CursorState::Valid)
        ++target;
    // Press and release go straight to the cell without PointAt, so the window gets no move to
    // place the cursor by.
    QTest::mousePress(&window->Image1(target), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(&window->Image1(target), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(Model().Covered(target)) << Model().ToText();
    EXPECT_TRUE(Model().SlotDomino(2));
}

TEST_F(FoskoWindowTest, APressThatComesWithoutItsMoveFirstBringsTheCursorToItsCell) {
    // While a menu is open the pointer's moves go to the menu; the press that closes it still
    // reaches the cell below. The cursor must not be turned or clicked where it stood before.
    Open("2");
    const int lastColumn = Model().Covered(28) ? 38 : 28;  // the block ends at column 8
    // The cursor is left red on purpose: its partner in column 9 is outside this board. If the
    // press were judged at this old place it would be refused, and the check on the target would
    // fail.
    PointAt(lastColumn);
    ASSERT_EQ(Cursor().BorderColor(), kRed);
    // The horizontal cursor needs two free cells: 45 and 46, or 51 and 52 if the given tile
    // touches the first pair.
    const int target = Model().Covered(45) || Model().Covered(46) ? 51 : 45;
    QTest::mousePress(&window->Image1(target), Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseRelease(&window->Image1(target), Qt::LeftButton, {}, QPoint(8, 8));
    EXPECT_TRUE(Model().Covered(target)) << "marked where the press was, not refused as red";
    EXPECT_EQ(GeometryInTwips(window->Shape1(1)).topLeft(), CellTwips(target).topLeft());
}

TEST_F(FoskoWindowTest, ATileAlreadyOnTheBoardIsRefusedWithTheCursorLeftGreenInPlace) {
    Open("1");
    // Two horizontal places, clear of each other, holding the same tile.
    std::map<int, int> firstPlaceOfTile;
    std::optional<std::pair<int, int>> twice;
    for (int cell = 0; cell < 100 && !twice; ++cell) {
        // Valid also ensures that the cell to the right belongs to the same row and is playable,
        // so reading its value below makes sense.
        if (Model().EvaluatePlacement(cell, H) != CursorState::Valid) continue;
        const int tile = FoskoPuzzle::TileOf(Model().Value(cell), Model().Value(cell + 1));
        const auto seen = firstPlaceOfTile.find(tile);
        if (seen == firstPlaceOfTile.end()) {
            firstPlaceOfTile[tile] = cell;
        } else if (cell - seen->second >= 2) {
            // Places one cell apart would overlap: with equal values in 14, 15 and 16, places 14
            // and 15 share cell 15. From a distance of 2 they are clear of each other, as 14-15
            // and 16-17 are. The first place found is kept in the map for later comparisons.
            twice.emplace(seen->second, cell);
        }
    }
    ASSERT_TRUE(twice) << Model().ToText();
    MarkWithTheMouse(
        {static_cast<std::int16_t>(twice->first), static_cast<std::int16_t>(twice->first + 1)});
    ASSERT_EQ(window->Shape1(1).BorderColor(), kSilver);

    // Pointing moves the frame and the hover cell, both part of Seen, so it has to happen before
    // the snapshot.
    PointAt(twice->second);
    ASSERT_EQ(Cursor().BorderColor(), kGreen);
    const std::string before = Seen();
    Click(twice->second);
    // The leading false marks a plain message; questions are recorded with true.
    EXPECT_EQ(services.dialogs.Calls(),
              (std::vector<DialogCall>{
                  {false, "Esa ficha ya está marcada.", "Tesmira", MessageIcon::Exclamation}}));
    EXPECT_EQ(Seen(), before);
    EXPECT_TRUE(Cursor().isVisible());
    EXPECT_EQ(Cursor().BorderColor(), kGreen);
    EXPECT_EQ(GeometryInTwips(Cursor()).topLeft(), CellTwips(twice->second).topLeft());
}

TEST_F(FoskoWindowTest, MarkingAndTakingBackUpdateCountersAndTheCursorComesBackAtOnce) {
    Open("2");
    // Tiles are numbered by their lower value and then the higher: 0-0 to 0-6 are 0 to 6, 1-1 is 7
    // and 1-2 is 8. The last, 27, is 6-6.
    const Domino domino = Model().Solution()[8];  // 1-2
    const int low = std::min(domino.first, domino.second);
    MarkWithTheMouse(domino);
    const Shape& marked = window->Shape1(1);
    EXPECT_TRUE(marked.isVisible());
    EXPECT_EQ(marked.BorderColor(), kSilver);
    EXPECT_EQ(window->Label1(1).text(), "7");
    EXPECT_EQ(window->Label1(2).text(), "7");
    EXPECT_EQ(window->LastHoverCell(), FoskoCursor::kNoHoverCell);
    EXPECT_TRUE(Cursor().isHidden()) << "the next frame waits for the next move";
    EXPECT_EQ(Model().CursorSlot(), 2);

    Click(low);  // the pointer has not moved: the cursor is hidden, so this takes it back
    EXPECT_TRUE(marked.isHidden());
    EXPECT_FALSE(Model().SlotDomino(1));
    EXPECT_EQ(window->Label1(1).text(), "8");
    EXPECT_EQ(window->Label1(2).text(), "8");
    EXPECT_EQ(window->LastHoverCell(), FoskoCursor::kNoHoverCell);

    // The point differs from the (8, 8) of the last click, so this is a real move although it
    // stays within the same cell.
    QTest::mouseMove(&window->Image1(low), QPoint(9, 9));
    EXPECT_TRUE(Cursor().isVisible());
    EXPECT_EQ(GeometryInTwips(Cursor()).topLeft(), CellTwips(low).topLeft());
    Click(low);
    EXPECT_EQ(FrameTwips(*Model().SlotDomino(2)), FrameTwips(domino))
        << "marked again, into the cursor slot 2\n"
        << Model().ToText();
    // Taking back freed slot 1 but left the cursor in slot 2, so the second mark filled slot 2.
    // Only then was the lowest empty slot looked up again, which gave 1.
    EXPECT_EQ(Model().CursorSlot(), 1) << "the slot freed is the lowest empty one";
}

TEST_F(FoskoWindowTest, AWholeGameWonWithTheMouseEndsWithLoLograsteAndZeroCounters) {
    Open("0");
    // Marks tiles 0 to 26; tile 27 is the given one. Checking after each mark names the first tile
    // that fails instead of reporting only a game not won.
    for (int tile = 0; tile < 27; ++tile) {
        MarkWithTheMouse(Model().Solution()[static_cast<std::size_t>(tile)]);
        ASSERT_TRUE(Model().Marked(tile)) << "tile " << tile << "\n" << Model().ToText();
    }
    EXPECT_FALSE(Model().Active());
    EXPECT_EQ(
        services.dialogs.Calls(),
        (std::vector<DialogCall>{{false, "Lo lograste!", "Dominó", MessageIcon::Information}}));
    for (int value = 0; value < 7; ++value) EXPECT_EQ(window->Label1(value).text(), "0");
    for (int slot = 0; slot < 28; ++slot) {
        EXPECT_TRUE(window->Shape1(slot).isVisible()) << slot;
        EXPECT_EQ(window->Shape1(slot).BorderColor(), kSilver) << slot;
    }

    // Over: the board, "Reiniciar" and "Solución" do nothing; "Nuevo" asks nothing.
    const std::string over = Seen();
    PointAt(Model().Solution()[3].first);
    Click(Model().Solution()[3].first);
    window->MnuReset()->trigger();
    window->MnuSolut()->trigger();
    EXPECT_EQ(Seen(), over);
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
    window->MnuNew().trigger();
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
    // The generation runs inside trigger, so the new game is ready here without waiting.
    EXPECT_TRUE(Model().Active());
    EXPECT_EQ(window->Label1(0).text(), "8");
}

TEST_F(FoskoWindowTest, ReiniciarAsksOnlyWhenThePlayerHasMarkedSomething) {
    Open("1");
    window->MnuReset()->trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty()) << "only the given tile on the board";

    MarkWithTheMouse(Model().Solution()[0]);
    // Turns the cursor away from the orientation the mark used. If it was horizontal it is upright
    // now, and the checks below show the reset laying it flat again. The pointer also leaves a
    // hover cell for the reset to clear.
    TurnTo(Model().CurrentOrientation() == H ? V : H, Model().Solution()[1].first);
    window->MnuReset()->trigger();
    EXPECT_EQ(services.dialogs.Calls(),
              (std::vector<DialogCall>{
                  {true, "Quieres reiniciar la partida?", "Tesmira", MessageIcon::Question}}));
    // With the player's dominoes gone the model is back to the state in which a reset asks
    // nothing.
    EXPECT_FALSE(Model().NeedsResetConfirmation());
    for (int value = 0; value < 7; ++value)
        EXPECT_EQ(window->Label1(value).text(), value == 6 ? "6" : "8");
    for (int slot = 1; slot < 28; ++slot) EXPECT_TRUE(window->Shape1(slot).isHidden()) << slot;
    // Frame 1 held the marked domino and becomes the cursor again, so its size must not keep that
    // domino's shape.
    EXPECT_EQ(GeometryInTwips(window->Shape1(1)).size(), QSize(540, 255));
    EXPECT_EQ(Model().CurrentOrientation(), H);
    EXPECT_EQ(window->LastHoverCell(), 0);
    EXPECT_TRUE(window->Shape1(0).isVisible()) << "the given tile stays";
}

TEST_F(FoskoWindowTest, SolucionDrawsAWhiteOvalOverEveryTileAndEndsTheGame) {
    Open("2");
    MarkWithTheMouse(Model().Solution()[4]);
    window->MnuSolut()->trigger();
    EXPECT_EQ(services.dialogs.Last(),
              (DialogCall{true, "Quieres ver la solución?", "Tesmira", MessageIcon::Question}));
    EXPECT_FALSE(Model().Active());
    for (int tile = 0; tile < 28; ++tile) {
        const Shape& oval = window->Shape3(tile);
        const Domino laid = Model().Solution()[static_cast<std::size_t>(tile)];
        const int low = std::min(laid.first, laid.second);
        const bool across = std::max(laid.first, laid.second) - low == 1;
        EXPECT_TRUE(oval.isVisible()) << tile;
        EXPECT_EQ(oval.ShapeKind(), Shape::Kind::Oval);
        EXPECT_EQ(oval.BorderColor(), QColor(Qt::white));
        // Each oval is 15 twips shorter and narrower than the frame at the same corner: 540 - 15 =
        // 525 and 255 - 15 = 240.
        EXPECT_EQ(GeometryInTwips(oval),
                  QRect(CellTwips(low).topLeft(), across ? QSize(525, 240) : QSize(240, 525)))
            << tile;
    }
    // Tiles are numbered 0 to 27, so the oval with index 28 has no tile to cover.
    EXPECT_TRUE(window->Shape3(28).isHidden());
    EXPECT_TRUE(window->Shape1(1).isVisible()) << "the player's domino stays under its oval";

    const std::string over = Seen();
    PointAt(Model().Solution()[5].first);
    Click(Model().Solution()[5].first);
    EXPECT_EQ(Seen(), over);
    window->MnuNew().trigger();
    EXPECT_EQ(services.dialogs.Calls().size(), 1u) << "no question once the game is over";
    for (int tile = 0; tile < 28; ++tile) EXPECT_TRUE(window->Shape3(tile).isHidden()) << tile;
}

TEST_F(FoskoWindowTest, CancelInAnyQuestionChangesNothing) {
    struct Case {
        const char* question;
        const char* title;
        std::function<void(Fosko&)> command;
    };
    const Case cases[] = {
        {"Quieres empezar otra partida?", "Dominó", [](Fosko& w) { w.MnuNew().trigger(); }},
        {"Quieres reiniciar la partida?", "Tesmira", [](Fosko& w) { w.MnuReset()->trigger(); }},
        {"Quieres ver la solución?", "Tesmira", [](Fosko& w) { w.MnuSolut()->trigger(); }},
    };
    Open("1");
    MarkWithTheMouse(Model().Solution()[2]);
    // Leaves a hover cell in the snapshot, so a cancelled command that reset the pointer's state
    // would be noticed.
    PointAt(Model().Solution()[9].first);
    window->Option1().Button(2).click();  // a choice that only a new game would store
    const std::string seen = Seen();
    const std::string stored = services.SettingsFileText();
    // All three commands run on the same game, which works only because each cancelled one must
    // leave it as it was.
    for (const Case& c : cases) {
        services.dialogs.Clear();
        // The answer has to be queued before the command, since the question is asked and answered
        // within trigger.
        services.dialogs.AnswerNext({false});
        c.command(*window);
        EXPECT_EQ(services.dialogs.Calls(),
                  (std::vector<DialogCall>{{true, c.question, c.title, MessageIcon::Question}}));
        EXPECT_EQ(Seen(), seen) << c.question;
        EXPECT_EQ(services.SettingsFileText(), stored) << c.question;
        EXPECT_TRUE(Model().Active());
    }
}

TEST_F(FoskoWindowTest, NuevoStartsTheBoardNowSelectedAndStoresIt) {
    Open("1");
    window->Option1().Button(0).click();
    // Choosing an option changes neither the running game nor its difficulty; the choice is read
    // when the next game starts.
    EXPECT_EQ(Model().Difficulty(), 1) << "the choice waits for the next game";
    window->MnuNew().trigger();  // OK to the question
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_TRUE(Model().Active());
    EXPECT_EQ(Model().Difficulty(), 0);
    EXPECT_EQ(services.Settings().Levels()[0], 0);
    // The new board has another shape, so cells shown for the old one must be hidden and the
    // others brought out.
    for (int cell = 0; cell < 100; ++cell)
        EXPECT_EQ(window->Image1(cell).isVisible(), Model().Playable(cell)) << cell;
}

TEST_F(FoskoWindowTest, NuevoDuringTheGenerationStartsItAgainOnceItHasUnwound) {
    Open("1");
    int thinking = 0;
    OnShow whileThinking(window->Label4(), [&] {
        // The label is shown once per generation. Without this return the second one would queue
        // further requests and keep starting new games.
        if (++thinking > 1) return;
        window->Option1().Button(2).click();
        // Queued, so that the request is delivered when the running generation processes events
        // and not inside the show event. The F2 key below is the second request.
        QMetaObject::invokeMethod(&window->MnuNew(), &QAction::trigger, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            window, [w = window.data()] { QTest::keyClick(w, Qt::Key_F2); }, Qt::QueuedConnection);
    });
    // The serial before the first request is the base for counting: one game for the trigger below
    // and one for the two requests together, hence + 2.
    const std::uint64_t before = window->GameSerial();
    window->MnuNew().trigger();
    // Gives the event loop time for whatever is still pending, so a surplus generation would show
    // in the serial.
    QTest::qWait(5);
    EXPECT_EQ(services.dialogs.Calls().size(), 1u) << "only the question before the first";
    // Two presses while the first ran: one more generation, on the option chosen meanwhile.
    EXPECT_EQ(window->GameSerial(), before + 2);
    EXPECT_FALSE(window->ActionUnderWay());
    EXPECT_TRUE(Model().Active());
    EXPECT_EQ(Model().Difficulty(), 2);
    EXPECT_EQ(services.Settings().Levels()[0], 2);
    EXPECT_TRUE(window->Label4().isHidden());
    for (int cell = 0; cell < 100; ++cell)
        EXPECT_EQ(window->Image1(cell).isVisible(), Model().Playable(cell)) << cell;
}

TEST_F(FoskoWindowTest, ClosingWhileGeneratingStopsTheWorkAndReleasesTheWindow) {
    Open("1");
    OnShow whileThinking(window->Label4(), [&] {
        // Queued for the same reason as above: the close arrives while the generation is under
        // way, within the trigger below.
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    });
    window->MnuNew().trigger();
    ASSERT_FALSE(window.isNull()) << "still there until its handler has unwound";
    EXPECT_TRUE(window->IsClosed());
    EXPECT_FALSE(window->Model().Active()) << "the generation was abandoned";
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
    // Deletion is deferred, so the window survives the return of its own handler and goes only
    // when the pending deletes are carried out.
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
}

// Which cells the visible silver frames cover, read back from where they stand.
std::set<int> CellsUnderSilverFrames(const Fosko& window) {
    std::set<int> cells;
    for (int slot = 0; slot <= 28; ++slot) {
        const Shape& frame = window.Shape1(slot);
        // A cursor on show is green or red, so the colour test leaves only frames that hold a
        // domino.
        if (frame.isHidden() || frame.BorderColor() != kSilver) continue;
        const QRect box = GeometryInTwips(frame);
        // Reverses CellTwips, with whole divisions before the multiplication: for (1095, 810) it
        // gives 570 / 285 * 10 + 855 / 285 = 23.
        const int cell = (box.y() - 240) / 285 * 10 + (box.x() - 240) / 285;
        cells.insert(cell);
        // The longer side tells where the second cell lies: to the right if the frame is wide, one
        // row down if it is tall.
        cells.insert(cell + (box.width() > box.height() ? 1 : 10));
    }
    return cells;
}

TEST_F(FoskoWindowTest, RandomInputKeepsWhatIsShownInStepWithTheModel) {
    Open("0");
    const Pictures& pictures = services.Get().pictures;
    // The check runs after each step and compares the whole display with the model, so a mismatch
    // is reported at the step that caused it. An ASSERT here leaves only this lambda.
    RandomInputDriver(*window, services.dialogs, 2024)
        .Run(3000, [&](int step, const std::string& event) {
            // Adds the step and its event to each failure message below, without which a failure
            // among 3000 steps would be hard to place.
            SCOPED_TRACE("step " + std::to_string(step) + ": " + event);
            const FoskoPuzzle& model = window->Model();
            ASSERT_FALSE(window->ActionUnderWay());
            ASSERT_TRUE(window->Label4().isHidden());

            std::set<int> covered;
            for (int cell = 0; cell < 100; ++cell) {
                const IndexedLabel& image = window->Image1(cell);
                ASSERT_EQ(image.isVisible(), model.Playable(cell)) << cell;
                if (!model.Playable(cell)) continue;
                ASSERT_TRUE(image.Shows(pictures.Face(model.Value(cell)))) << cell;
                if (model.Covered(cell)) covered.insert(cell);
            }
            // One set comes from the positions of the frames, the other from the model, so a frame
            // left behind or missing shows as a difference.
            ASSERT_EQ(CellsUnderSilverFrames(*window), covered) << model.ToText();

            for (int value = 0; value < 7; ++value) {
                ASSERT_TRUE(window->Label1(value).isVisible());
                ASSERT_EQ(window->Label1(value).text(), QString::number(model.Counter(value)));
            }
            for (int slot = 0; slot < 28; ++slot) {
                const Shape& frame = window->Shape1(slot);
                if (const auto domino = model.SlotDomino(slot)) {
                    ASSERT_TRUE(frame.isVisible()) << slot;
                    ASSERT_EQ(GeometryInTwips(frame), FrameTwips(*domino)) << slot;
                } else if (slot != model.CursorSlot()) {
                    ASSERT_TRUE(frame.isHidden()) << slot;
                }
            }

            // A cursor on show stands on a cell, sized by the orientation, coloured as the rule
            // says for that cell.
            const Shape& cursor = window->Shape1(model.CursorSlot());
            // Once the game is over there need be no cursor, and a slot with a domino was checked
            // above.
            if (model.Active() && !model.SlotDomino(model.CursorSlot())) {
                // The size is required even of a hidden cursor, because turning it has to take
                // effect unseen too.
                ASSERT_EQ(GeometryInTwips(cursor).size(),
                          model.CurrentOrientation() == H ? QSize(540, 255) : QSize(255, 540));
                if (cursor.isVisible()) {
                    const QRect box = GeometryInTwips(cursor);
                    const int cell = (box.y() - 240) / 285 * 10 + (box.x() - 240) / 285;
                    const CursorState state =
                        model.EvaluatePlacement(cell, model.CurrentOrientation());
                    // EvaluatePlacement is asked anew for the cell where the frame stands, so a
                    // cursor left with an outdated colour or on a place that should hide it is
                    // caught.
                    ASSERT_NE(state, CursorState::Hidden) << cell;
                    ASSERT_EQ(cursor.BorderColor(), state == CursorState::Valid ? kGreen : kRed)
                        << cell;
                }
            }

            int ovals = 0;
            for (int tile = 0; tile < 28; ++tile) ovals += window->Shape3(tile).isVisible();
            // The solution is shown as a whole or not at all, and showing it ends the game.
            ASSERT_TRUE(ovals == 0 || (ovals == 28 && !model.Active())) << ovals;
        });
}

// The manual's picture: the "Medio" board with a third of its dominoes found and the cursor on
// a free cell.
TEST_F(FoskoWindowTest, ManualPictureOfAGameAThirdDone) {
    Open("1");
    const auto& layout = Model().Solution();
    for (int tile = 0; tile < 9; ++tile) MarkWithTheMouse(layout[static_cast<std::size_t>(tile)]);
    // The given tile fills slot 0 and the nine marks fill 1 to 9, so the cursor waits in 10.
    EXPECT_EQ(Model().CursorSlot(), 10) << Model().ToText();
    int free = 0;
    for (int value = 0; value < 7; ++value) free += Model().Counter(value);
    // Of the 56 ends in the set, 2 belong to the given tile and 18 to the nine dominoes, which
    // leaves 36.
    EXPECT_EQ(free, 56 - 2 - 18);
    for (int cell = 0; cell < 100; ++cell) {
        if (Model().EvaluatePlacement(cell, Model().CurrentOrientation()) == CursorState::Valid) {
            PointAt(cell);
            break;
        }
    }
    EXPECT_TRUE(Cursor().isVisible());
    EXPECT_TRUE(SaveManualPicture(*window, "fosko"));
}

// The rightmost column that an option button draws into when it has all the room it wants.
int InkRight(const QRadioButton& option) {
    // A separate copy with three times the width has room for the full caption, whereas the button
    // itself might cut it off and so hide the very thing being measured. The font must be copied
    // too, as it decides the width of the text.
    QRadioButton free(option.text());
    free.setFont(option.font());
    free.resize(option.width() * 3, option.height());
    const QImage image = free.grab().toImage();
    // The middle of the right edge lies in the added room, where nothing is drawn, so its colour
    // stands for the background.
    const QRgb background = image.pixel(image.width() - 1, image.height() / 2);
    // Stays -1 if no pixel differs from the background.
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) right = std::max(right, x);
    return right;
}

TEST_F(FoskoWindowTest, EveryOptionShowsItsWholeCaption) {
    Open();
    for (int option = 0; option < window->Option1().Count(); ++option) {
        const QRadioButton& button = window->Option1().Button(option);
        // Columns count from 0, so a button 52 wide ends at column 51, and ink at 52 would already
        // be cut off.
        EXPECT_LT(InkRight(button), button.width()) << button.text().toStdString();
    }
}

}  // namespace
}  // namespace tesmira
