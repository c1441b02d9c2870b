#include <gtest/gtest.h>

#include <QAccessible>
#include <QCursor>
#include <QDrag>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "DovaWindow.h"
#include "IndexedLabel.h"
#include "Keyboard.h"
#include "ManualPicture.h"
#include "OptionButtons.h"
#include "RandomInputDriver.h"
#include "ScriptedRandom.h"
#include "Shape.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Board = DovaBoard;
using Mode = Board::ClueMode;

// Face picture expected on an occupied cell while no piece has been placed there and the solution
// is not revealed.
constexpr int kOutlineFace = 8;

// The window's generator: the first games put the pieces on these cells (king to rook), then a
// seeded stream takes over.
class ScriptedArrangements : public RandomSource {
public:
    // Flattens the games into one list of draws, five per game in piece order, so two games give
    // ten values. The script therefore counts on the window taking one draw per piece when it
    // arranges a game.
    explicit ScriptedArrangements(const std::vector<std::array<int, 5>>& games) {
        for (const auto& cells : games)
            for (const int cell : cells)
                script_.push_back(ScriptedRandom::Choosing(cell, Board::kCellCount));
    }
    // The index advances only while script values remain, so after the last one each call goes to
    // the seeded stream.
    double Next() override { return next_ < script_.size() ? script_[next_++] : rest_.Next(); }

private:
    std::vector<double> script_;
    std::size_t next_ = 0;
    // The fixed seed keeps the games after the script the same from run to run, which lets tests
    // go on playing past the scripted arrangements.
    ClockRandom rest_{42};
};

// King 0, queen 24, knight 7, bishop 20, rook 4: cell 12 has clue 4 (Simple) or 2 (Advanced).
constexpr std::array<int, 5> kCells = {0, 24, 7, 20, 4};
// One numbering serves as index into kCells, the tray pictures Image2 and the face pictures, so
// Face(kKnight), Image2(kKnight) and kCells[kKnight] belong together.
constexpr int kKing = 0, kQueen = 1, kKnight = 2, kBishop = 3, kRook = 4;

// Owns the test services and watches one window. The window is held by a QPointer, which turns
// null when the window is deleted, so tests that let it close can check for that instead of
// touching a dead object.
class DovaWindowTest : public ::testing::Test {
protected:
    // Opens a window on a settings file holding the given level; nullopt leaves the settings as
    // they are. The settings must be loaded first because the window reads its clue mode while
    // opening. A test that reopens closes the earlier window beforehand, as this only overwrites
    // the pointer.
    void Open(std::optional<std::int16_t> storedLevel = 0) {
        if (storedLevel) services.LoadSettingsFile(SettingsFileWith(GameId::Dova, *storedLevel));
        window = OpenWindow<Dova>(services);
        ASSERT_TRUE(window);
    }
    void SetUp() override {
        // Set before Open, since the window deals its first game while opening. Each call builds a
        // new generator, so every reopened window starts again at the first scripted game. Two
        // equal arrangements are scripted, which lets a test start a second game and still know
        // where the pieces are.
        services.Get().makeRandom = [] {
            return std::make_unique<ScriptedArrangements>(
                std::vector<std::array<int, 5>>{kCells, kCells});
        };
        Open();
    }
    // The drag runner is shared by all labels of the process, so the recording one is put back
    // here in case a test left its own installed.
    void TearDown() override {
        CloseWindow(window);
        RecordDragsInsteadOfRunningThem();
    }

    // A drag as the player starts it: a press on a tray piece. The desktop's drag cannot run
    // offscreen, so the started drag is only recorded, and its events are then played by hand: the
    // piece itself sees it first, then it is dropped on `target`, or reaches no control of this
    // window (dropped outside it) when `target` is null. Answers whether a drag started.
    bool MouseDrag(int piece, IndexedLabel* target) {
        // Filled in by the runner below during the press; still null afterwards when the piece
        // refused to start a drag.
        IndexedLabel* started = nullptr;
        IndexedLabel::SetDragRunner(
            [&started](IndexedLabel& source, QDrag&) { started = &source; });
        QTest::mousePress(&window->Image2(piece), Qt::LeftButton);
        QTest::mouseRelease(&window->Image2(piece), Qt::LeftButton);
        // Must come before the function returns: the runner installed above holds a reference to
        // the local `started`.
        RecordDragsInsteadOfRunningThem();
        // Without a started drag no events are played, so a refused piece cannot reach the target
        // by way of this helper.
        if (started == nullptr) return false;
        EXPECT_EQ(started, &window->Image2(piece));
        // This first event, sent by the piece itself, is what tells the window which piece is
        // being dragged. With a null target nothing follows it, so the window hears of no end to
        // this drag.
        emit window->Image2(piece).DragOver(piece);
        if (target != nullptr) {
            emit target->DragOver(target->Index());
            emit target->DragDrop(target->Index(), QPoint(3, 3));
        }
        return true;
    }

    const Board& Model() const { return window->Model(); }
    const Pictures& Art() const { return TestPictures(); }

    // Clicks the clue label, which lies in front of the cell's picture. On an occupied cell the
    // label is hidden, so tests click Image1 there instead.
    void Press(int cell, Qt::MouseButton button) {
        QTest::mouseClick(&window->Label1(cell), button);
    }
    // A drag of `piece` from the tray, as the controls report it: the piece itself sees it first,
    // then whatever it passes over, then the control it is dropped on.
    void Drag(int piece, IndexedLabel& target) {
        // Order matters: the first DragOver names the dragged piece, and the later one from the
        // target must not replace it, even when the target is another tray piece.
        emit window->Image2(piece).DragOver(piece);
        emit target.DragOver(target.Index());
        emit target.DragDrop(target.Index(), QPoint(3, 3));
    }
    // A drop on a cell arrives at its picture when the cell is occupied, else at its clue label.
    void DragToCell(int piece, int cell) {
        // Occupancy is read when the drag is made, so the same call works on scripted and on
        // random arrangements.
        Drag(piece, Model().IsOccupied(cell) ? window->Image1(cell) : window->Label1(cell));
    }

    // The control the keyboard cursor stands on for a cell: its clue label, or its picture where
    // the label is hidden.
    IndexedLabel& CellControl(int cell) const {
        return Model().IsOccupied(cell) ? window->Image1(cell) : window->Label1(cell);
    }
    // A drag with keys alone of `source` itself onto `target`, ended there with `end`.
    void KeyDrag(const IndexedLabel& source, const IndexedLabel& target,
                 Qt::Key end = Qt::Key_Space) {
        // The qualified name is needed because this member hides the free function of the same
        // name. Getting `source` back shows that the keys really carried that control and not a
        // neighbour.
        ASSERT_EQ(tesmira::KeyDrag(*window, source, target, end), &source);
    }

    // The shape is tested first because only a bitmap cursor has a pixmap to compare. The
    // comparison is by image content, so equal pictures in different cursor objects count as the
    // same hand.
    bool Hand(const QWidget& widget) const {
        return widget.cursor().shape() == Qt::BitmapCursor &&
               widget.cursor().pixmap().toImage() == Art().HandCursor().pixmap().toImage();
    }
    bool Arrow(const QWidget& widget) const { return widget.cursor().shape() == Qt::ArrowCursor; }
    // A tray piece counts as draggable exactly when it has a drag icon; its picture stays in the
    // tray either way and tells nothing.
    bool Draggable(int piece) const { return !window->Image2(piece).DragIcon().isNull(); }

    // The first cell whose picture or label disagrees with the model, as text; "" when none.
    std::string ShownAsModel() {
        // Stops at the first disagreement and returns its place, so a failed comparison with ""
        // prints for example "cell 12 clue". The cells come first, then the counter, the tray and
        // the frame.
        for (int cell = 0; cell < Board::kCellCount; ++cell) {
            const IndexedLabel& image = window->Image1(cell);
            const IndexedLabel& label = window->Label1(cell);
            const std::string at = "cell " + std::to_string(cell);
            if (!Model().IsOccupied(cell)) {
                // The cross belongs to the picture and the clue to the label, so they are checked
                // apart: a cell may show both at once.
                if (!image.Shows(Model().IsCrossed(cell) ? Art().Ekis() : Art().Blank()))
                    return at + " picture";
                // kNone means the cell was not probed and the label must be empty. A clue of zero
                // is a real answer and has to appear as "0".
                const std::int16_t clue = Model().ClueOf(cell);
                if (label.text() != (clue == Board::kNone ? QString() : QString::number(clue)))
                    return at + " clue";
                if (!label.isVisible()) return at + " label hidden";
                // The hand promises that a left press will probe, so it needs a running game, an
                // unprobed cell and a probe left. A cross plays no part: a crossed but unprobed
                // cell keeps the hand.
                const bool hand =
                    Model().IsActive() && clue == Board::kNone && Model().ProbesLeft() > 0;
                if (hand ? !Hand(label) : !Arrow(label)) return at + " pointer";
                continue;
            }
            // A placed piece shows its own face until the solution is revealed; then the true
            // content takes over. With the queen dropped on the knight's cell 7, the placed piece
            // is 1 but the face expected is 2.
            int face = Model().PlacedPieceOf(cell);
            if (Model().IsRevealed()) face = Model().ContentOf(cell);
            if (!image.Shows(Art().Face(face == Board::kNone ? kOutlineFace : face)))
                return at + " face";
            if (label.isVisible()) return at + " label shown";
            if (!Arrow(image)) return at + " pointer";
        }
        if (window->Label2().text() != QString::number(Model().ProbesLeft())) return "counter";
        for (int piece = 0; piece < Board::kPieceCount; ++piece) {
            if (!window->Image2(piece).Shows(window->PiecePicture(piece))) return "tray picture";
            // Placing a piece or ending the game takes away its drag icon, and nothing else may: a
            // failed drop has to leave the piece draggable.
            if (Draggable(piece) != (Model().IsActive() && !Model().IsPiecePlaced(piece)))
                return "piece " + std::to_string(piece) + " draggable";
        }
        // The frame is tied to the wrong cell alone, so a won game or one under way must not show
        // it. Its place is compared only when it should be visible.
        const bool framed = Model().WrongCell() != Board::kNone;
        if (window->Shape2().isVisible() != framed) return "frame";
        if (framed && window->Shape2().geometry() != window->Image1(Model().WrongCell()).geometry())
            return "frame place";
        return {};
    }

    TestServices services;
    QPointer<Dova> window;
};

// Geometry is given in twips, 15 to a pixel at 96 dots per inch. Cells are 615 wide at a pitch of
// 630 from 120, so cell 13, in row 2 and column 3 counted from zero, sits at 120 + 3 * 630 = 2010
// and 120 + 2 * 630 = 1380.
TEST_F(DovaWindowTest, LayoutInTwips) {
    struct Case {
        const char* name;
        const QWidget& control;
        QRect twips;
    };
    // The tray is not laid out in piece order: by their left edges 240, 600, 960, 1320 and 1680
    // the pieces stand as king, queen, rook, bishop, knight.
    const Case cases[] = {
        {"Image1(0)", window->Image1(0), {120, 120, 615, 615}},
        {"Image1(1)", window->Image1(1), {750, 120, 615, 615}},
        {"Image1(5)", window->Image1(5), {120, 750, 615, 615}},
        {"Image1(24)", window->Image1(24), {2640, 2640, 615, 615}},
        {"Label1(0)", window->Label1(0), {120, 120, 615, 615}},
        {"Label1(13)", window->Label1(13), {2010, 1380, 615, 615}},
        {"Shape1", window->Shape1(), {180, 3300, 3135, 375}},
        {"Image2(0)", window->Image2(0), {240, 3360, 240, 240}},
        {"Image2(1)", window->Image2(1), {600, 3360, 240, 240}},
        {"Image2(2)", window->Image2(2), {1680, 3360, 240, 240}},
        {"Image2(3)", window->Image2(3), {1320, 3360, 240, 240}},
        {"Image2(4)", window->Image2(4), {960, 3360, 240, 240}},
        {"Label2", window->Label2(), {2880, 3360, 255, 255}},
        {"Option1(0)", window->Option1().Button(0), {120, 3780, 1335, 255}},
        {"Option1(1)", window->Option1().Button(1), {1200, 3780, 1335, 255}},
    };
    for (const Case& c : cases) EXPECT_EQ(GeometryInTwips(c.control), c.twips) << c.name;
    EXPECT_EQ(GeometryInTwips(window->Client()).size(), QSize(3390, 4095));
    EXPECT_EQ(window->windowTitle(), "  d o v a");
    // Equal cache keys mean that both icons share the same data, a stricter test than looking
    // alike.
    EXPECT_EQ(window->windowIcon().cacheKey(), services.Get().pictures.GameIcon(3).cacheKey());
    // This window has no such menu entries, which the accessors report as null; code that handles
    // the menus must allow for that.
    EXPECT_EQ(window->MnuReset(), nullptr);
    EXPECT_EQ(window->MnuSolut(), nullptr);

    EXPECT_EQ(window->Option1().Button(0).text(), "Secillo");
    EXPECT_EQ(window->Option1().Button(1).text(), "Avanzado");
    EXPECT_EQ(window->Label2().text(), "5");
    EXPECT_EQ(window->Label2().Background(), QColor(Qt::black));
    EXPECT_EQ(window->Label2().palette().color(QPalette::WindowText), QColor(0, 255, 255));
    const IndexedLabel& clue = window->Label1(12);
    EXPECT_EQ(clue.font().pixelSize(), 32) << "24 points at 96 dots per inch";
    EXPECT_EQ(clue.palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_EQ(clue.alignment(), Qt::AlignCenter);
    // Each clue label in front of its own cell's picture.
    const QObjectList& stacking = window->Client().children();
    // Qt draws later children in front of earlier ones. A label behind its picture would lose its
    // clue under the cross and would no longer receive the clicks meant for the cell.
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        EXPECT_GT(stacking.indexOf(&window->Label1(cell)), stacking.indexOf(&window->Image1(cell)));
    EXPECT_EQ(window->Shape2().ShapeKind(), Shape::Kind::Rectangle);
    EXPECT_EQ(window->Shape2().BorderColor(), QColor(255, 128, 255));
    EXPECT_EQ(window->Shape2().BorderWidth(), 3);
    EXPECT_FALSE(window->Shape2().isVisible());
    for (int piece = 0; piece < Board::kPieceCount; ++piece) {
        EXPECT_TRUE(window->Image2(piece).Shows(window->PiecePicture(piece))) << piece;
        EXPECT_EQ(window->Image2(piece).DragIcon().toImage(),
                  window->PieceDragIcon(piece).toImage())
            << piece;
    }
}

TEST_F(DovaWindowTest, ANewGameShowsTheOccupiedCellsAndTheHandWhereAProbeCanGo) {
    EXPECT_EQ(ShownAsModel(), "");
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        // The cells are spelled out instead of asked from the model, so this also proves that the
        // scripted draws arrive where the other tests expect them.
        const bool occupied = cell == 0 || cell == 24 || cell == 7 || cell == 20 || cell == 4;
        ASSERT_EQ(Model().IsOccupied(cell), occupied) << cell;
        EXPECT_TRUE(
            window->Image1(cell).Shows(occupied ? Art().Face(kOutlineFace) : Art().Blank()));
        EXPECT_EQ(window->Label1(cell).isVisible(), !occupied) << cell;
        EXPECT_EQ(window->Label1(cell).text(), "") << cell;
        EXPECT_TRUE(occupied ? Arrow(window->Image1(cell)) : Hand(window->Label1(cell))) << cell;
    }
    EXPECT_EQ(window->DraggedPiece(), Dova::kNoPiece);
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

// Values other than 0 and 1, here 2 and -1, fall back to the first option. Because the first game
// already stores the selection, the file holds 0 after opening with 2.
TEST_F(DovaWindowTest, TheStoredClueModeIsSelectedAndEveryNewGameStoresTheSelection) {
    struct Case {
        std::int16_t stored;
        int selected;
        Mode mode;
        const char* clue12;
    };
    const Case cases[] = {
        {0, 0, Mode::Simple, "4"},
        {1, 1, Mode::Advanced, "2"},
        {2, 0, Mode::Simple, "4"},
        {-1, 0, Mode::Simple, "4"},
    };
    for (const Case& c : cases) {
        // The old window goes first, then Open loads a new settings file. The new window gets its
        // own generator and so deals the same arrangement, which keeps the clue of cell 12
        // comparable between the cases.
        CloseWindow(window);
        Open(c.stored);
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        EXPECT_EQ(window->Option1().Selected(), c.selected);
        EXPECT_EQ(Model().Mode(), c.mode);
        EXPECT_EQ(services.SettingsFileText(),
                  SettingsFileWith(GameId::Dova, static_cast<std::int16_t>(c.selected)));
        Press(12, Qt::LeftButton);
        EXPECT_EQ(window->Label1(12).text(), c.clue12);
    }
}

TEST_F(DovaWindowTest, AModeChosenDuringAGameCountsFromTheNextNewGame) {
    // Only the selection changes here. The running game keeps its mode, so the probe that follows
    // still gives 4 and the file still holds 0.
    window->Option1().Button(1).click();
    Press(12, Qt::LeftButton);
    EXPECT_EQ(window->Label1(12).text(), "4");
    EXPECT_EQ(services.SettingsFileText(), SettingsFileWith(GameId::Dova, 0));
    // The probe above counts as progress, so the menu will ask first; the answer has to be waiting
    // before the command is triggered.
    services.dialogs.AnswerNext({true});
    window->MnuNew().trigger();
    EXPECT_EQ(Model().Mode(), Mode::Advanced);
    EXPECT_EQ(services.SettingsFileText(), SettingsFileWith(GameId::Dova, 1));
    // The second scripted game has the same arrangement as the first, so the change from 4 to 2
    // comes from the mode alone.
    Press(12, Qt::LeftButton);
    EXPECT_EQ(window->Label1(12).text(), "2");
}

TEST_F(DovaWindowTest, FiveProbesCountDownThenEveryCellShowsTheArrowAndOnlyCrossesWork) {
    // None of these cells holds a piece in kCells; an occupied one would hide its label and take
    // no probe.
    const int probes[] = {12, 5, 2, 1, 3};
    const char* clues[] = {"4", "1", "2", "4", "1"};
    for (int i = 0; i < 5; ++i) {
        Press(probes[i], Qt::LeftButton);
        EXPECT_EQ(window->Label1(probes[i]).text(), clues[i]) << probes[i];
        // The counter starts at 5, so after the probe with index 0 it shows 4 and after index 4 it
        // shows 0.
        EXPECT_EQ(window->Label2().text(), QString::number(4 - i));
        EXPECT_TRUE(Arrow(window->Label1(probes[i])));
        ASSERT_EQ(ShownAsModel(), "") << "after probe " << i;
        // The fifth probe is left out because with none remaining the hand must vanish from cell 6
        // too.
        if (i < 4) {
            EXPECT_TRUE(Hand(window->Label1(6))) << "unprobed cells keep the hand";
        }
    }
    for (int cell = 0; cell < Board::kCellCount; ++cell) {
        EXPECT_TRUE(Arrow(window->Label1(cell))) << cell;
        EXPECT_TRUE(Arrow(window->Image1(cell))) << cell;
    }
    // With the counter at 0 a left press is ignored: no clue appears and the count does not go
    // below zero.
    Press(6, Qt::LeftButton);
    EXPECT_EQ(window->Label1(6).text(), "");
    EXPECT_EQ(window->Label2().text(), "0");
    Press(6, Qt::RightButton);
    EXPECT_TRUE(window->Image1(6).Shows(Art().Ekis()));
    // A probed cell crossed keeps its clue on top of the cross.
    Press(12, Qt::MiddleButton);
    // The middle button crosses just as the right one does.
    EXPECT_TRUE(window->Image1(12).Shows(Art().Ekis()));
    EXPECT_EQ(window->Label1(12).text(), "4");
    EXPECT_TRUE(window->Label1(12).isVisible());
    EXPECT_EQ(ShownAsModel(), "");
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

// A repeated probe must not cost a second one: two presses on cell 12 leave the counter at 4. Cell
// 0 is clicked through its picture, as its label is hidden.
TEST_F(DovaWindowTest, APressOnAProbedOrOccupiedCellChangesNothing) {
    Press(12, Qt::LeftButton);
    Press(12, Qt::LeftButton);
    EXPECT_EQ(window->Label2().text(), "4");
    QTest::mouseClick(&window->Image1(0), Qt::LeftButton);
    QTest::mouseClick(&window->Image1(0), Qt::RightButton);
    EXPECT_TRUE(window->Image1(0).Shows(Art().Face(kOutlineFace)));
    EXPECT_EQ(ShownAsModel(), "");
}

// The cell and the tray are updated together: the face takes the piece's colour and the drag icon
// goes, while the tray picture remains. One right piece neither ends the game nor opens a dialog.
TEST_F(DovaWindowTest, ARightPieceShowsItsColourAndLeavesTheTrayForGood) {
    DragToCell(kKnight, 7);
    EXPECT_TRUE(window->Image1(7).Shows(Art().Face(kKnight)));
    EXPECT_FALSE(Draggable(kKnight));
    EXPECT_TRUE(window->Image2(kKnight).Shows(window->PiecePicture(kKnight))) << "still shown";
    EXPECT_EQ(window->DraggedPiece(), Dova::kNoPiece);
    EXPECT_EQ(ShownAsModel(), "");
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_TRUE(Model().IsActive());
}

TEST_F(DovaWindowTest, DropsThatPlaceNothingLeaveThePieceInTheTray) {
    struct Case {
        const char* name;
        // A function and not a reference, so the control is looked up when the case runs.
        std::function<IndexedLabel&()> target;
    };
    const Case cases[] = {
        {"an empty cell", [this]() -> IndexedLabel& { return window->Label1(12); }},
        {"a cell with a placed piece", [this]() -> IndexedLabel& { return window->Image1(7); }},
        {"the counter", [this]() -> IndexedLabel& { return window->Label2(); }},
        {"another tray piece", [this]() -> IndexedLabel& { return window->Image2(kRook); }},
    };
    // Placed first so that cell 7 holds a found piece, which the second case needs as its target.
    DragToCell(kKnight, 7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Uses Drag and not DragToCell since some of the targets are no cells. Each drop must end
        // the drag, or the piece left as dragged could be placed by a later drop.
        Drag(kQueen, c.target());
        EXPECT_EQ(window->DraggedPiece(), Dova::kNoPiece);
        EXPECT_TRUE(Draggable(kQueen));
        EXPECT_FALSE(Model().IsPiecePlaced(kQueen));
        EXPECT_EQ(ShownAsModel(), "");
    }
    // The next drag places its own piece.
    DragToCell(kBishop, 20);
    EXPECT_TRUE(window->Image1(20).Shows(Art().Face(kBishop)));
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

TEST_F(DovaWindowTest, ADragEndingOffTheCellsPlacesNothingAndTheNextDragPlacesItsOwnPiece) {
    // The option buttons and the tray take no drop: theirs goes to the client area behind them,
    // Form_DragDrop. A drop outside the window reaches nothing of it at all.
    EXPECT_FALSE(window->Option1().Button(0).acceptDrops());
    EXPECT_FALSE(window->Option1().Button(1).acceptDrops());
    EXPECT_TRUE(window->Client().acceptDrops());
    // No drop is reported to the window, so it cannot clear the dragged piece at this point. The
    // rook's drag that follows shows that such a leftover queen is not placed in its stead.
    ASSERT_TRUE(MouseDrag(kQueen, nullptr));
    EXPECT_TRUE(Draggable(kQueen));
    EXPECT_EQ(ShownAsModel(), "");
    ASSERT_TRUE(MouseDrag(kRook, &window->Image1(4)));
    EXPECT_TRUE(window->Image1(4).Shows(Art().Face(kRook)));
    EXPECT_TRUE(Model().IsPiecePlaced(kRook));
    EXPECT_FALSE(Model().IsPiecePlaced(kQueen));
    EXPECT_EQ(window->DraggedPiece(), Dova::kNoPiece);
    EXPECT_EQ(window->Option1().Selected(), 0);
    // A placed piece starts no drag any more; the others still do.
    EXPECT_FALSE(MouseDrag(kRook, &window->Image1(0)));
    // An empty cell refuses the queen without ending the game, which is why the next line can
    // still place her on her own cell 24.
    ASSERT_TRUE(MouseDrag(kQueen, &window->Label1(12)));
    EXPECT_FALSE(Model().IsPiecePlaced(kQueen)) << "an empty cell";
    ASSERT_TRUE(MouseDrag(kQueen, &window->Image1(24)));
    EXPECT_TRUE(Model().IsPiecePlaced(kQueen));
    EXPECT_EQ(ShownAsModel(), "");
}

// The drags below are played as the desktop delivers them, the window routing each event to the
// control under the pointer.

TEST_F(DovaWindowTest, ADragPassingOverOtherTrayPiecesStillPlacesItsOwnPiece) {
    std::int16_t draggedOverTheTray = Dova::kNoPiece;
    // The script does not run here but inside the mouse press below, which returns once the drag
    // is over. The locals captured by reference are therefore still alive, and their values can be
    // read after the press.
    PlayDuringNextDrag([&] {
        DesktopDrag drag(*window);
        drag.MoveTo(window->Image2(kQueen));  // where the press was
        drag.MoveTo(window->Image2(kRook));
        drag.MoveTo(window->Image2(kKing));
        // Read while the pointer is over the king's tray picture, the last of two foreign pieces
        // passed. If passing over them changed the dragged piece, this would be the king.
        draggedOverTheTray = window->DraggedPiece();
        drag.MoveTo(window->Image1(24));
        drag.Drop();
    });
    QTest::mousePress(&window->Image2(kQueen), Qt::LeftButton);
    EXPECT_EQ(draggedOverTheTray, kQueen);
    EXPECT_TRUE(Model().IsPiecePlaced(kQueen));
    EXPECT_FALSE(Model().IsPiecePlaced(kRook));
    EXPECT_FALSE(Model().IsPiecePlaced(kKing));
    EXPECT_TRUE(window->Image1(24).Shows(Art().Face(kQueen)));
    EXPECT_EQ(window->DraggedPiece(), Dova::kNoPiece);
    EXPECT_EQ(ShownAsModel(), "");
}

TEST_F(DovaWindowTest, ADropOnTheBareClientAreaOrAnOptionButtonEndsTheDragThere) {
    const QPoint bare(2, 2);
    // Guards the premise of the first case: a child control at this point would receive the drop
    // instead of the client area.
    ASSERT_EQ(window->Client().childAt(bare), nullptr);
    struct Case {
        const char* name;
        const QWidget* over;
        std::optional<QPoint> at;
    };
    const Case cases[] = {
        {"the bare client area", &window->Client(), bare},
        {"an option button", &window->Option1().Button(1), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values start out as the opposite of what is expected, so a script that never ran
        // fails the checks instead of passing by chance.
        std::int16_t beforeTheDrop = Dova::kNoPiece;
        std::int16_t afterTheDrop = kQueen;
        PlayDuringNextDrag([&] {
            DesktopDrag drag(*window);
            drag.MoveTo(window->Image2(kQueen));
            drag.MoveTo(*c.over, c.at);
            beforeTheDrop = window->DraggedPiece();
            drag.Drop();
            afterTheDrop = window->DraggedPiece();
        });
        QTest::mousePress(&window->Image2(kQueen), Qt::LeftButton);
        EXPECT_EQ(beforeTheDrop, kQueen);
        EXPECT_EQ(afterTheDrop, Dova::kNoPiece) << "the client area took the drop";
        EXPECT_FALSE(Model().IsPiecePlaced(kQueen));
        // The drop over the second option button must not act as a click on it.
        EXPECT_EQ(window->Option1().Selected(), 0);
        EXPECT_EQ(ShownAsModel(), "");
    }
}

TEST_F(DovaWindowTest, AfterTheEndNoPieceCanBeDragged) {
    // The king on the knight's cell 7 is wrong and ends the game, which opens the one dialog
    // counted below.
    ASSERT_TRUE(MouseDrag(kKing, &window->Image1(7)));
    ASSERT_FALSE(Model().IsActive());
    // Each piece is tried on its own true cell, the drop most likely to be accepted if the end of
    // the game were not respected.
    for (int piece = 0; piece < Board::kPieceCount; ++piece)
        EXPECT_FALSE(MouseDrag(piece, &window->Image1(kCells[piece]))) << piece;
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(ShownAsModel(), "");
}

// A wrong drop ends the game at once. The queen's drop on cell 7 must reveal the knight there, not
// the queen, while clues and crosses made earlier survive the reveal.
TEST_F(DovaWindowTest, AWrongPieceShowsEveryTruePieceAndFramesExactlyItsCell) {
    Press(12, Qt::LeftButton);
    Press(13, Qt::RightButton);
    // The queen on the knight's cell.
    DragToCell(kQueen, 7);
    // Fatal on failure, because the next line reads the first call and would run past the end of
    // an empty list.
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Fallaste!!", kAppTitle, MessageIcon::Information}));
    for (int piece = 0; piece < Board::kPieceCount; ++piece) {
        EXPECT_TRUE(window->Image1(kCells[piece]).Shows(Art().Face(piece))) << piece;
        EXPECT_FALSE(Draggable(piece)) << piece;
    }
    EXPECT_TRUE(window->Shape2().isVisible());
    // Cell 7 is row 1, column 2 from zero, so its frame starts at 120 + 2 * 630 = 1380 and 120 +
    // 630 = 750.
    EXPECT_EQ(GeometryInTwips(window->Shape2()), QRect(1380, 750, 615, 615));
    EXPECT_EQ(window->Shape2().geometry(), window->Image1(7).geometry());
    const QObjectList& stacking = window->Client().children();
    // The frame must lie in front of the last clue label, else parts of it could be covered.
    EXPECT_GT(stacking.indexOf(&window->Shape2()), stacking.indexOf(&window->Label1(24)));
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        EXPECT_TRUE(Arrow(window->Label1(cell)) && Arrow(window->Image1(cell))) << cell;
    EXPECT_EQ(window->Label1(12).text(), "4") << "clues stay";
    EXPECT_TRUE(window->Image1(13).Shows(Art().Ekis())) << "crosses stay";
    EXPECT_EQ(ShownAsModel(), "");

    // Nothing more is taken.
    Press(11, Qt::LeftButton);
    Press(11, Qt::RightButton);
    DragToCell(kKing, 0);
    EXPECT_EQ(window->Label1(11).text(), "");
    EXPECT_TRUE(window->Image1(11).Shows(Art().Blank()));
    // Cell 0 is the king's true cell, so the drop was refused because the game is over and not
    // because the piece was wrong.
    EXPECT_EQ(Model().PlacedPieceOf(0), Board::kNone);
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(ShownAsModel(), "");
}

TEST_F(DovaWindowTest, FiveRightPiecesWin) {
    // The order differs from the piece numbering, so winning does not depend on placing them in
    // sequence.
    for (const int piece : {kRook, kKing, kBishop, kQueen, kKnight})
        DragToCell(piece, kCells[piece]);
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Lo lograste!!", kAppTitle, MessageIcon::Information}));
    EXPECT_FALSE(window->Shape2().isVisible());
    EXPECT_EQ(ShownAsModel(), "");
}

// Progress means a probe or a placement; crosses alone are given up without a question. The two
// commands without a question use up the second scripted arrangement, so from the third game on
// the pieces lie on seeded cells and have to be looked up.
TEST_F(DovaWindowTest, NuevoAsksOnlyAfterAProbeOrAPlacementInAGameUnderWay) {
    const DialogCall question{true, kNewGameQuestion, kAppTitle, MessageIcon::Question};
    window->MnuNew().trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty()) << "a fresh game";
    Press(12, Qt::RightButton);
    window->MnuNew().trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty()) << "crosses only";
    EXPECT_FALSE(Model().IsCrossed(12)) << "and replaced";

    struct Case {
        const char* name;
        std::function<void()> progress;
    };
    const Case cases[] = {
        {"a probe", [this] { Press(12, Qt::LeftButton); }},
        {"a placement",
         [this] {
             // Searches for the king because his cell is no longer known from kCells. Only one
             // cell contains him, so at most one drag is made although the loop runs on.
             for (int cell = 0; cell < Board::kCellCount; ++cell)
                 if (Model().ContentOf(cell) == kKing) DragToCell(kKing, cell);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services.dialogs.Clear();
        c.progress();
        // Makes sure that the step really counted; in a seeded game this also shows that cell 12
        // was free to be probed.
        ASSERT_TRUE(Model().HasProgress());
        const std::string before = Model().ToText();
        // The answer is queued first because the question is asked and answered while the trigger
        // call is still running.
        services.dialogs.AnswerNext({false});
        window->MnuNew().trigger();
        ASSERT_EQ(services.dialogs.Calls().size(), 1u);
        EXPECT_EQ(services.dialogs.Calls()[0], question);
        EXPECT_EQ(Model().ToText(), before) << "Cancel keeps the game";
        EXPECT_EQ(ShownAsModel(), "");
        services.dialogs.AnswerNext({true});
        window->MnuNew().trigger();
        EXPECT_EQ(services.dialogs.Calls().size(), 2u);
        EXPECT_FALSE(Model().HasProgress());
        EXPECT_EQ(ShownAsModel(), "");
    }

    // A game that has ended is replaced without a question.
    int cell = 0;
    while (!Model().IsOccupied(cell) || Model().ContentOf(cell) == kQueen) ++cell;
    DragToCell(kQueen, cell);
    ASSERT_FALSE(Model().IsActive());
    services.dialogs.Clear();
    window->MnuNew().trigger();
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_TRUE(Model().IsActive());
    EXPECT_EQ(ShownAsModel(), "");
}

// The drop handler opens the message and gets control back when it closes, by which time the game
// may be a new one or the window closed. Neither may be spoiled by what the handler still does for
// the old game.
TEST_F(DovaWindowTest, NuevoOrClosingWhileTheEndMessageIsOpen) {
    // The message box runs its own event loop: the player may press F2 or close the window then.
    services.dialogs.whileOpen = [this] {
        services.dialogs.whileOpen = nullptr;
        window->MnuNew().trigger();
    };
    // The new game is dealt inside this call. When it returns, the board must show that game, with
    // no frame or revealed faces left from the lost one.
    DragToCell(kQueen, 7);
    EXPECT_TRUE(Model().IsActive()) << "the new game has started";
    EXPECT_EQ(ShownAsModel(), "");

    services.dialogs.whileOpen = [this] {
        services.dialogs.whileOpen = nullptr;
        window->close();
    };
    // The second scripted game equals the first, so the first occupied cell without the king is 4,
    // the rook's, and the drop there loses.
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        if (Model().IsOccupied(cell) && Model().ContentOf(cell) != kKing) {
            DragToCell(kKing, cell);
            // Needed because the window has been closed during the drag, so the loop must not ask
            // its model for another cell.
            break;
        }
    // The window is deleted later and not inside close(), so pending deletions are run before the
    // pointer is checked.
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
}

// Mixes generic random input with drags and compares window and model after every driver step and
// every drag round. The seeds are fixed, so a failure can be repeated.
TEST_F(DovaWindowTest, RandomInputWithDropsKeepsTheBoardInStepWithTheModel) {
    services.dialogs.AnswerAtRandom(7);
    std::mt19937_64 random(2026);
    const auto pick = [&random](int n) { return static_cast<int>(random() % n); };
    int games = 0, placements = 0;
    std::uint64_t lastSerial = window->GameSerial();
    // The random input may close the window, hence the test of the pointer here and again after
    // each part of the round.
    for (int round = 0; round < 400 && window; ++round) {
        // A new driver with its own seed for each round, 100 up to at most 499, so rounds do not
        // repeat the same input.
        RandomInputDriver driver(*window, services.dialogs, 100 + round);
        driver.Run(8, [this](int step, const std::string& event) {
            ASSERT_EQ(ShownAsModel(), "") << "step " << step << " after " << event << "\n"
                                          << Model().ToText();
        });
        // A failed ASSERT inside the lambda only leaves the lambda, so the test has to look for
        // the failure and stop itself.
        if (::testing::Test::HasFatalFailure() || !window) break;
        // A drag from a random piece (placed ones too: a real drag cannot start from them, but
        // the window must not care) to a random control.
        const int piece = pick(Board::kPieceCount);
        // The three random indices are drawn whichever control is chosen, and a braced list is
        // evaluated from left to right, so the random sequence stays the same for a given seed.
        IndexedLabel* targets[] = {&window->Image1(pick(25)), &window->Label1(pick(25)),
                                   &window->Image2(pick(5)), &window->Label2()};
        IndexedLabel& target = *targets[pick(4)];
        // The number is drawn before the game state is looked at, so one is used up in either
        // case. About half of the rounds with a running game aim at the piece's true cell.
        if (pick(2) == 0 && Model().IsActive()) {
            // Often the right cell, so that games are won too.
            for (int cell = 0; cell < Board::kCellCount; ++cell)
                if (Model().ContentOf(cell) == piece && Model().PlacedPieceOf(cell) == Board::kNone)
                    DragToCell(piece, cell);
        } else {
            Drag(piece, target);
        }
        if (!window) break;
        // Counts rounds that end with the chosen piece placed, including one placed in an earlier
        // round, so this is not the number of drops that succeeded.
        placements += Model().IsPiecePlaced(piece) ? 1 : 0;
        ASSERT_EQ(ShownAsModel(), "")
            << "after a drag of " << piece << " onto " << target.metaObject()->className() << " "
            << target.Index() << "\n"
            << Model().ToText();
        ASSERT_EQ(window->DraggedPiece(), Dova::kNoPiece);
        // Adds one when the serial has changed since the last round; two new games within one
        // round count once.
        if (window->GameSerial() != lastSerial) ++games;
        lastSerial = window->GameSerial();
    }
    // Guards against an empty success: if hardly any games changed or pieces were placed, the
    // comparisons above would have proved little.
    EXPECT_GT(games, 5);
    EXPECT_GT(placements, 20);
}

// Plays a whole game without the mouse: Return probes, X crosses, and each piece is carried from
// the tray to its cell. Both the window's dragged piece and the keyboard's carried control must be
// cleared after each placement, or the next pick-up would start from stale state.
TEST_F(DovaWindowTest, KeysAloneProbeCrossAndPlaceEveryPieceToAWin) {
    ASSERT_TRUE(KeyOn(*window, window->Label1(12), Qt::Key_Return));
    EXPECT_EQ(window->Label1(12).text(), "4");
    EXPECT_EQ(window->Label2().text(), "4");
    ASSERT_TRUE(KeyOn(*window, window->Label1(13), Qt::Key_X));
    EXPECT_TRUE(Model().IsCrossed(13));
    EXPECT_EQ(Model().ClueOf(13), Board::kNone) << "the other button crosses, it does not probe";
    for (const int piece : {kRook, kKing, kBishop, kQueen, kKnight}) {
        KeyDrag(window->Image2(piece), CellControl(kCells[piece]));
        EXPECT_TRUE(Model().IsPiecePlaced(piece)) << piece;
        EXPECT_EQ(window->DraggedPiece(), Dova::kNoPiece);
        EXPECT_EQ(window->Keys().Carried(), nullptr);
    }
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0],
              (DialogCall{false, "Lo lograste!!", kAppTitle, MessageIcon::Information}));
    EXPECT_EQ(ShownAsModel(), "");
}

TEST_F(DovaWindowTest, AWrongPiecePlacedWithKeysLosesAndThenKeysChangeNothing) {
    KeyDrag(window->Image2(kQueen), CellControl(7));
    ASSERT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(services.dialogs.Calls()[0].text, "Fallaste!!");
    EXPECT_EQ(window->Shape2().geometry(), window->Image1(7).geometry());
    EXPECT_TRUE(window->Shape2().isVisible());
    // The complete text of the ended game, compared again after the keys to show that none of them
    // reached the model.
    const std::string ended = Model().ToText();
    ASSERT_TRUE(KeyOn(*window, window->Label1(12), Qt::Key_Space));
    ASSERT_TRUE(KeyOn(*window, window->Label1(12), Qt::Key_X));
    ASSERT_TRUE(KeyOn(*window, window->Image2(kKing), Qt::Key_Space));
    EXPECT_EQ(window->Keys().Carried(), nullptr) << "no piece is picked up after the end";
    // Goes to the king's own cell after the refused pick-up: were the king carried after all, the
    // Space that follows would drop him here.
    ASSERT_TRUE(WalkTo(*window, CellControl(0)));
    Key(*window, Qt::Key_Space);
    EXPECT_EQ(Model().ToText(), ended);
    EXPECT_EQ(services.dialogs.Calls().size(), 1u);
    EXPECT_EQ(ShownAsModel(), "");
}

TEST_F(DovaWindowTest, KeyboardDragsThatPlaceNothingLeaveThePieceInTheTray) {
    struct Case {
        const char* name;
        std::function<IndexedLabel&()> target;
        Qt::Key end;
    };
    // Covers different ways to end a carry: a drop with Space or Return, and Escape. The last case
    // stands over the queen's true cell 24, where a drop would have placed her, so it shows that
    // Escape cancels and does not drop.
    const Case cases[] = {
        {"onto another tray piece", [this]() -> IndexedLabel& { return window->Image2(kRook); },
         Qt::Key_Space},
        {"onto the counter", [this]() -> IndexedLabel& { return window->Label2(); }, Qt::Key_Space},
        {"onto an empty cell", [this]() -> IndexedLabel& { return window->Label1(12); },
         Qt::Key_Return},
        {"called off over its own cell", [this]() -> IndexedLabel& { return CellControl(24); },
         Qt::Key_Escape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(KeyOn(*window, window->Image2(kQueen)));
        EXPECT_EQ(window->DraggedPiece(), kQueen) << "the piece picked up hears the drag first";
        // Carried over the other tray pieces and the cells, it stays the piece dragged.
        ASSERT_TRUE(WalkTo(*window, window->Image2(kKnight)));
        // The walk passes over other controls, each of which may report the drag; the check after
        // it proves that the queen is still the piece meant.
        ASSERT_TRUE(WalkTo(*window, c.target()));
        EXPECT_EQ(window->DraggedPiece(), kQueen);
        Key(*window, c.end);
        EXPECT_EQ(window->Keys().Carried(), nullptr);
        EXPECT_EQ(window->DraggedPiece(), Dova::kNoPiece);
        EXPECT_FALSE(Model().IsPiecePlaced(kQueen));
        EXPECT_TRUE(Draggable(kQueen));
        EXPECT_EQ(ShownAsModel(), "");
    }
    // The next drag places its own piece.
    KeyDrag(window->Image2(kBishop), CellControl(20));
    EXPECT_TRUE(window->Image1(20).Shows(Art().Face(kBishop)));
    EXPECT_FALSE(Model().IsPiecePlaced(kQueen));
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

TEST_F(DovaWindowTest, AScreenReaderHearsTheControlUnderTheCursorAsItChanges) {
    // The steps play one continuous game, so each depends on those before it. Rows and columns are
    // spoken from one: cell 12 is "Fila 3, columna 3" since 12 / 5 and 12 % 5 are both 2. The king
    // on the rook's cell 4 loses, and the last two steps read the revealed board.
    const std::vector<HeardStep> steps = {
        {"on an empty cell", [this] { ASSERT_TRUE(WalkTo(*window, window->Label1(12))); },
         "Fila 3, columna 3", "vacía"},
        {"probed", [this] { Key(*window, Qt::Key_Space); }, "Fila 3, columna 3", "4, vacía"},
        {"crossed", [this] { Key(*window, Qt::Key_X); }, "Fila 3, columna 3", "4, cruz roja"},
        {"on an occupied cell", [this] { ASSERT_TRUE(WalkTo(*window, CellControl(7))); },
         "Fila 2, columna 3", "cara blanca, ocupada"},
        {"on a tray piece", [this] { ASSERT_TRUE(WalkTo(*window, window->Image2(kKnight))); },
         "Caballo", "caballo azul"},
        {"picked up", [this] { Key(*window, Qt::Key_Space); }, "Caballo",
         "llevando Caballo, caballo azul"},
        {"carried onto its cell", [this] { ASSERT_TRUE(WalkTo(*window, CellControl(7))); },
         "Fila 2, columna 3", "llevando Caballo, cara blanca, ocupada"},
        {"placed", [this] { Key(*window, Qt::Key_Space); }, "Fila 2, columna 3",
         "cara azul, caballo"},
        {"on the counter", [this] { ASSERT_TRUE(WalkTo(*window, window->Label2())); },
         "Sondeos que quedan", "4"},
        {"the king on the rook's cell", [this] { KeyDrag(window->Image2(kKing), CellControl(4)); },
         "Fila 1, columna 5", "cara naranja, torre, pieza equivocada"},
        {"the knight's cell after the end",
         [this] { ASSERT_TRUE(WalkTo(*window, CellControl(7))); }, "Fila 2, columna 3",
         "cara azul, caballo"},
        {"the king's cell after the end", [this] { ASSERT_TRUE(WalkTo(*window, CellControl(0))); },
         "Fila 1, columna 1", "cara verde, rey"},
    };
    ExpectHeard(window, steps);
}

// The manual's picture: three probes shown, two cells crossed and the knight found, on pieces
// spread over the board.
TEST_F(DovaWindowTest, ManualPictureOfAGameUnderWay) {
    // The window from SetUp already has its generator, so it must be closed and a new one opened
    // for the arrangement below to take effect.
    CloseWindow(window);
    // King 8, queen 16, knight 2, bishop 19, rook 10.
    services.Get().makeRandom = [] {
        return std::make_unique<ScriptedArrangements>(
            std::vector<std::array<int, 5>>{{8, 16, 2, 19, 10}});
    };
    Open();
    // These cells and the two crossed next are free in this arrangement, so three of the five
    // probes are used and two remain.
    for (const int cell : {12, 6, 23}) Press(cell, Qt::LeftButton);
    for (const int cell : {0, 24}) Press(cell, Qt::RightButton);
    DragToCell(kKnight, 2);
    EXPECT_TRUE(Model().IsActive());
    EXPECT_EQ(Model().ProbesLeft(), 2);
    EXPECT_EQ(Model().PlacedCount(), 1);
    EXPECT_TRUE(services.dialogs.Calls().empty());
    EXPECT_EQ(ShownAsModel(), "");
    // Saved last, once the checks have confirmed the state the picture is meant to show.
    EXPECT_TRUE(SaveManualPicture(*window, "dova"));
}

}  // namespace
}  // namespace tesmira
