/*
 * Drives the keyboard cursor on a small board and on the launcher, and checks that keys do what
 * the pointer would: hover, press, double click, drag and drop. Board wires the signals of its
 * labels to lists and counters; a test walks the cursor to a control, clears the lists that the
 * walk may have filled, sends keys and compares what was recorded. Labels share index numbers, so
 * targets are told apart by pointer. The screen reader tests record accessibility events with
 * ReaderEvents, created after the set-up whose events they must not count, and process pending
 * events before reading those that may come late.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "AboutWindow.h"
#include "GameWindow.h"
#include "IndexedLabel.h"
#include "Keyboard.h"
#include "KeyboardCursor.h"
#include "LauncherWindow.h"
#include "ModalHelpers.h"
#include "TestServices.h"

namespace tesmira {
namespace {

// A small board: a background the cursor skips, three rows of three cells, a clue left of the
// first row, a clue over the centre cell, a piece to drag and a tray to drop it on, and one level.
//
//           c0  c1  c2
//   clue    0   1   2
//           3  [4]  5      (4 lies under the centre clue)
//           6   7   8
//   piece       tray
class Board : public GameWindow {
public:
    // Labels are made from the bottom up, since a later sibling lies above an earlier one: the
    // background first, then the cells, then the clue that has to cover cell 4.
    explicit Board(Services& services) : GameWindow(services, GameId::Dova) {
        background = Label(-1, QRect(0, 0, 300, 300));
        background->SetKeyboardSkipped();
        for (int cell = 0; cell < 9; ++cell) {
            // Cells are 20 pixels wide on a 30-pixel pitch. Cell 5 is in column 2 and row 1
            // counted from 0, so it lies at (120, 50) and is named "Fila 2, columna 3".
            IndexedLabel* label =
                Label(cell, QRect(60 + 30 * (cell % 3), 20 + 30 * (cell / 3), 20, 20));
            label->setAccessibleName(
                QStringLiteral("Fila %1, columna %2").arg(cell / 3 + 1).arg(cell % 3 + 1));
            label->SetPicture(TestPictures().Blank());
            cells.push_back(label);
        }
        clue = Label(0, QRect(10, 20, 30, 20));
        clue->setText(QStringLiteral("2 1"));
        // Exactly the place of cell 4, 60 + 30 and 20 + 30, so the cell is wholly covered: the
        // cursor can reach only the clue, while a reader is told of both.
        centreClue = Label(4, QRect(90, 50, 20, 20));
        centreClue->SetTransparent(Qt::white);
        centreClue->setText(QStringLiteral("3"));
        piece = Label(0, QRect(60, 120, 20, 20));
        piece->setAccessibleName(QStringLiteral("Rey"));
        // With a drag icon, a press on the piece picks it up and sends no MouseDown.
        piece->SetDragIcon(TestPictures().Face(2));
        tray = Label(0, QRect(120, 120, 40, 20));
        // Only these three listen for a drag, so a drop on another label is the form's to handle.
        // All three have index 0, so "over 0" alone does not tell which of them was passed.
        for (IndexedLabel* target : {cells[0], tray, piece}) {
            connect(target, &IndexedLabel::DragOver, this,
                    [this](int index) { drags.push_back("over " + std::to_string(index)); });
            connect(target, &IndexedLabel::DragDrop, this, [this](int index, QPoint) {
                drags.push_back("drop " + std::to_string(index));
            });
        }
        connect(piece, &IndexedLabel::DragEnded, this, [this] { drags.emplace_back("ended"); });
        // Takes in the labels made so far. One that a test adds later is not wired to these lists,
        // so such a test needs a spy or another check of its own.
        for (IndexedLabel* control : findChildren<IndexedLabel*>()) {
            connect(control, &IndexedLabel::MouseDown, this,
                    [this](int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
                        downs.push_back({index, button, modifiers});
                    });
            connect(control, &IndexedLabel::MouseMove, this,
                    [this, control](int) { moves.push_back(control); });
        }
        connect(cells[0], &IndexedLabel::Click, this, [this] { ++clicks; });
        connect(cells[0], &IndexedLabel::DblClick, this, [this] { ++doubleClicks; });
        // An ordinary button to the right of the cells: Tab reaches it, the arrows do not.
        level = new QRadioButton(QStringLiteral("Nivel"), &Client());
        level->setGeometry(200, 20, 80, 20);
    }

    struct Down {
        int index;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
    };

    IndexedLabel* background;
    std::vector<IndexedLabel*> cells;
    IndexedLabel* clue;
    IndexedLabel* centreClue;
    IndexedLabel* piece;
    IndexedLabel* tray;
    QRadioButton* level;
    std::vector<Down> downs;
    // Holds the controls themselves, as their indexes repeat.
    std::vector<IndexedLabel*> moves;
    std::vector<std::string> drags;
    int clicks = 0;
    int doubleClicks = 0;
    int boardDrops = 0;

protected:
    // Written to the same list as the labels' signals, so a test can see that the drop comes
    // before "ended".
    void Form_DragDrop() override {
        ++boardDrops;
        drags.emplace_back("board drop");
    }

private:
    IndexedLabel* Label(int index, QRect place) {
        auto* label = new IndexedLabel(&Client(), index);
        label->setGeometry(place);
        label->show();
        return label;
    }
};

class KeyboardCursorTest : public ::testing::Test {
protected:
    void SetUp() override {
        board = OpenWindow<Board>(services);
        // Keys depend on the window being active, so no test starts before it is.
        ASSERT_TRUE(QTest::qWaitForWindowActive(board));
    }
    void TearDown() override { CloseWindow(board); }

    KeyboardCursor& Keys() const { return board->Keys(); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) { Key(*board, key, modifiers); }

    TestServices services;
    QPointer<Board> board;
};

TEST_F(KeyboardCursorTest, HiddenUntilAKeyThenOnTheFirstCellOrWhereThePointerWasAndGoneAtAPress) {
    EXPECT_TRUE(Keys().hasFocus()) << "the arrows are the board's from the start";
    EXPECT_FALSE(Keys().IsShown());
    Press(Qt::Key_Space);
    EXPECT_EQ(Keys().Target(), board->cells[0]) << "the first key only shows it";
    EXPECT_TRUE(board->downs.empty());

    QTest::mouseClick(board->cells[8], Qt::LeftButton);
    EXPECT_FALSE(Keys().IsShown()) << "the mouse takes over";
    QTest::mouseMove(board->cells[5]);
    // The key is spent on showing the cursor. Had it also moved, the target would be cell 8, the
    // one below cell 5.
    Press(Qt::Key_Down);
    EXPECT_EQ(Keys().Target(), board->cells[5]) << "back where the pointer was last";
}

TEST_F(KeyboardCursorTest, ArrowsGoToTheNearestControlWithinFortyFiveDegrees) {
    struct Case {
        int from;  // a cell
        Qt::Key key;
        const char* to;
    };
    // Where nothing lies that way the cursor stays: up from cell 0, and right from cell 2, where
    // the level button is no target. Down from cell 8, the tray's centre is 10 across and 40 down,
    // inside the angle; the piece's is 60 across and 40 down, outside it.
    const Case cases[] = {
        {0, Qt::Key_Right, "cell 1"}, {0, Qt::Key_Down, "cell 3"},  {0, Qt::Key_Left, "clue"},
        {0, Qt::Key_Up, "cell 0"},    {3, Qt::Key_Right, "centre"}, {6, Qt::Key_Down, "piece"},
        {8, Qt::Key_Down, "tray"},    {2, Qt::Key_Right, "cell 2"}, {7, Qt::Key_Up, "centre"},
    };
    // Gives a name for the failure message, since an index could mean several controls. "?" stands
    // for the background, a null target or a label the board does not know.
    const auto name = [&](const IndexedLabel* label) -> std::string {
        if (label == board->clue) return "clue";
        if (label == board->centreClue) return "centre";
        if (label == board->piece) return "piece";
        if (label == board->tray) return "tray";
        for (int cell = 0; cell < 9; ++cell)
            if (label == board->cells[static_cast<std::size_t>(cell)])
                return "cell " + std::to_string(cell);
        return "?";
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WalkTo(*board, *board->cells[static_cast<std::size_t>(c.from)])) << c.from;
        Press(c.key);
        EXPECT_EQ(name(Keys().Target()), c.to) << "from cell " << c.from << " key " << c.key;
    }
    const std::vector<IndexedLabel*> targets = Keys().Targets();
    EXPECT_EQ(std::count(targets.begin(), targets.end(), board->background), 0) << "skipped";
    EXPECT_EQ(std::count(targets.begin(), targets.end(), board->cells[4]), 0) << "under its clue";
}

TEST_F(KeyboardCursorTest, KeysActAsTheMouseButtonsOnTheControlAndMovingHovers) {
    ASSERT_TRUE(WalkTo(*board, *board->cells[1]));
    // The walk itself moves over controls, so its moves are dropped to leave just the one made by
    // the arrow.
    board->moves.clear();
    Press(Qt::Key_Left);
    ASSERT_EQ(board->moves.size(), 1u);
    EXPECT_EQ(board->moves[0], board->cells[0]) << "arriving is the pointer moving there";

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Qt::MouseButton button;
        int clicks;
    };
    // The modifiers held with the key must reach the handler unchanged, as games can tell a Shift
    // press from a plain one. The right button gives a MouseDown but no Click.
    const Case cases[] = {
        {Qt::Key_Space, {}, Qt::LeftButton, 1},
        {Qt::Key_Return, Qt::ShiftModifier, Qt::LeftButton, 1},
        {Qt::Key_Enter, Qt::ControlModifier, Qt::LeftButton, 1},
        {Qt::Key_X, {}, Qt::RightButton, 0},
        {Qt::Key_X, Qt::AltModifier, Qt::RightButton, 0},
    };
    for (const Case& c : cases) {
        board->downs.clear();
        board->clicks = 0;
        // Far enough apart in time that no two presses make a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        Press(c.key, c.modifiers);
        ASSERT_EQ(board->downs.size(), 1u) << c.key;
        EXPECT_EQ(board->downs[0].index, 0);
        EXPECT_EQ(board->downs[0].button, c.button) << c.key;
        EXPECT_EQ(board->downs[0].modifiers, c.modifiers) << c.key;
        EXPECT_EQ(board->clicks, c.clicks) << c.key;
    }
}

TEST_F(KeyboardCursorTest, TwoQuickPressesAreADoubleClickAsWithTheMouse) {
    ASSERT_TRUE(WalkTo(*board, *board->cells[0]));
    Press(Qt::Key_Space);
    Press(Qt::Key_Space);
    // The second press replaces both MouseDown and Click with DblClick, so each of those counts
    // stays at 1. The third press is a new first one and brings the MouseDowns to 2.
    EXPECT_EQ(board->downs.size(), 1u) << "the second press is only the double click";
    EXPECT_EQ(board->clicks, 1);
    EXPECT_EQ(board->doubleClicks, 1);
    Press(Qt::Key_Space);
    EXPECT_EQ(board->doubleClicks, 1) << "a third press starts again";
    EXPECT_EQ(board->downs.size(), 2u);
}

TEST_F(KeyboardCursorTest, ADoubleClickNeedsTheSameKeysHeldAtBothPresses) {
    ASSERT_TRUE(WalkTo(*board, *board->cells[0]));
    Press(Qt::Key_Space);
    Press(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_EQ(board->downs.size(), 2u) << "a plain press, then a Shift press";
    EXPECT_EQ(board->doubleClicks, 0);

    // Lets the double-click time run out, so that the mouse click below is not paired with the
    // Shift press before it.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    QTest::mouseClick(board->cells[0], Qt::LeftButton);
    // The toolkit sends a quick second press as a double click whatever keys are held.
    const QPointF centre = QRectF(board->cells[0]->rect()).center();
    // Built by hand to carry Shift, which the click before it did not have. It has to arrive as an
    // ordinary press, the fourth MouseDown after two by key and one by mouse.
    QMouseEvent second(QEvent::MouseButtonDblClick, centre, board->cells[0]->mapToGlobal(centre),
                       Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(board->cells[0], &second);
    EXPECT_EQ(board->doubleClicks, 0) << "nor with the mouse";
    ASSERT_EQ(board->downs.size(), 4u);
    EXPECT_EQ(board->downs.back().modifiers, Qt::ShiftModifier);
}

TEST_F(KeyboardCursorTest, AHeldKeyRepeatsMovesButNeverPresses) {
    ASSERT_TRUE(WalkTo(*board, *board->cells[0]));
    const auto repeat = [this](Qt::Key key) {
        // Marked as an automatic repeat, which is how a held key differs from one pressed again.
        QKeyEvent held(QEvent::KeyPress, key, Qt::NoModifier, QString(), /*autorep=*/true);
        QApplication::sendEvent(&Keys(), &held);
    };
    Press(Qt::Key_Return);
    for (int again = 0; again < 3; ++again) {
        repeat(Qt::Key_Return);
        repeat(Qt::Key_Space);
        repeat(Qt::Key_X);
    }
    // Nine repeats follow the one real press and add nothing to it.
    EXPECT_EQ(board->downs.size(), 1u);
    EXPECT_EQ(board->doubleClicks, 0);
    repeat(Qt::Key_Right);
    repeat(Qt::Key_Right);
    EXPECT_EQ(Keys().Target(), board->cells[2]) << "a held arrow goes on moving";
}

TEST_F(KeyboardCursorTest, TheFirstKeyStartsOnTheTopLeftCellWhateverLiesAroundIt) {
    // A count of the cells' own size above them, as a board's column counts are.
    auto* count = new IndexedLabel(&board->Client(), 0);
    // At y 0 this is the topmost label, and the clue at x 10 is further left than the cells, so
    // neither the highest nor the leftmost label may simply be taken.
    count->setGeometry(60, 0, 20, 20);
    count->setText(QStringLiteral("2"));
    count->show();
    // The pointer lay on the last cell when the window opened, and never moved.
    QEnterEvent entered(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(board->cells[8], &entered);
    Press(Qt::Key_Down);
    EXPECT_EQ(Keys().Target(), board->cells[0]);
}

TEST_F(KeyboardCursorTest, TabDuringADragCallsItOffFirst) {
    ASSERT_TRUE(WalkTo(*board, *board->piece));
    board->drags.clear();
    Press(Qt::Key_Space);
    ASSERT_EQ(Keys().Carried(), board->piece);
    Press(Qt::Key_Tab);
    EXPECT_EQ(Keys().Carried(), nullptr);
    EXPECT_TRUE(Keys().hasFocus()) << "the piece is put back before the focus leaves";
    // "over 0" comes from the piece, which lies under itself when picked up. There is no drop
    // before "ended", and the first Tab is used up by calling the drag off, so it takes a second
    // one to leave.
    EXPECT_EQ(board->drags, (std::vector<std::string>{"over 0", "ended"}));
    Press(Qt::Key_Tab);
    EXPECT_TRUE(board->level->hasFocus());
}

TEST_F(KeyboardCursorTest, ADragIsPickedUpCarriedAndDroppedOrCalledOff) {
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;  // after picking the piece up
        std::vector<std::string> heard;
    };
    // Each list begins with the piece passing over itself. On the way to cell 0 the cursor crosses
    // cells 6 and 3, which are not listened to, so three moves add just one more "over 0".
    // Stopping on cell 6 leaves the drop to the board, and Escape ends the drag with no drop at
    // all.
    const Case cases[] = {
        {"onto the tray", {Qt::Key_Right, Qt::Key_Space}, {"over 0", "over 0", "drop 0", "ended"}},
        {"onto a cell, passing the bare board",
         {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return},
         {"over 0", "over 0", "drop 0", "ended"}},
        {"onto a control that takes no drop",
         {Qt::Key_Up, Qt::Key_Space},
         {"over 0", "board drop", "ended"}},
        {"called off", {Qt::Key_Right, Qt::Key_Escape}, {"over 0", "over 0", "ended"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WalkTo(*board, *board->piece)) << c.name;
        board->drags.clear();
        Press(Qt::Key_Space);
        EXPECT_EQ(Keys().Carried(), board->piece) << c.name;
        EXPECT_TRUE(board->downs.empty()) << "a press that starts a drag is no MouseDown";
        for (Qt::Key key : c.keys) Press(key);
        EXPECT_EQ(board->drags, c.heard) << c.name;
        EXPECT_EQ(Keys().Carried(), nullptr) << c.name;
        // Emptied so that the next round's check for no MouseDown sees only its own press.
        board->downs.clear();
    }
}

TEST_F(KeyboardCursorTest, AMousePressCallsOffAKeyboardDragAndClosingDuringOneIsSafe) {
    ASSERT_TRUE(WalkTo(*board, *board->piece));
    board->drags.clear();
    Press(Qt::Key_Space);
    QTest::mouseClick(board->cells[2], Qt::LeftButton);
    EXPECT_EQ(Keys().Carried(), nullptr);
    EXPECT_EQ(board->drags, (std::vector<std::string>{"over 0", "ended"}));

    ASSERT_TRUE(WalkTo(*board, *board->piece));
    Press(Qt::Key_Space);
    // The piece is still carried at this point, so the window goes down in the middle of the drag.
    board->close();
    FlushDeletes();
    EXPECT_TRUE(board.isNull());
}

TEST_F(KeyboardCursorTest, AKeyActsWhereTheCursorStoodWhenANewControlCoversItsOwn) {
    ASSERT_TRUE(WalkTo(*board, *board->cells[1]));
    // Index 41 is used by no other label here, and this one is newer than the board's connections,
    // so a spy listens for its press. The cursor was on cell 1, which is now wholly hidden, and
    // has to pass to the cover before the press is sent.
    auto* cover = new IndexedLabel(&board->Client(), 41);
    cover->setGeometry(board->cells[1]->geometry());
    cover->show();
    QSignalSpy downs(cover, &IndexedLabel::MouseDown);
    Press(Qt::Key_Space);
    EXPECT_EQ(downs.count(), 1) << "the key is not lost on showing the cursor again";
    EXPECT_EQ(Keys().Target(), cover);
}

TEST_F(KeyboardCursorTest, APieceTheCursorPassesByIsPickedUpWhereItLiesOverTheBoard) {
    // A piece over several cells lets the cursor stand on each of them, and a press there takes
    // the piece, as the pointer's would.
    auto* arch = new IndexedLabel(&board->Client(), 9);
    // Spans cells 6 and 7 with the gap between them, 50 x 20 pixels from (60, 80). Being skipped,
    // it does not stop the cursor from standing on cell 7, yet it is the topmost label at that
    // spot when the key is pressed.
    arch->setGeometry(board->cells[6]->geometry().united(board->cells[7]->geometry()));
    arch->SetKeyboardSkipped();
    arch->SetDragIcon(TestPictures().Face(1));
    arch->show();
    ASSERT_TRUE(WalkTo(*board, *board->cells[7]));
    Press(Qt::Key_Space);
    EXPECT_EQ(Keys().Carried(), arch);
    EXPECT_TRUE(board->downs.empty());
}

TEST_F(KeyboardCursorTest, TabLeavesTheBoardForTheLevelAndComesBackToTheCursor) {
    ASSERT_TRUE(WalkTo(*board, *board->cells[4 - 1]));
    Press(Qt::Key_Tab);
    EXPECT_TRUE(board->level->hasFocus());
    Press(Qt::Key_Space);
    EXPECT_TRUE(board->level->isChecked()) << "the level works as a desktop control does";
    // Created after the cursor has left, so it records just the return to the board.
    ReaderEvents reader;
    Press(Qt::Key_Backtab);
    EXPECT_TRUE(Keys().hasFocus());
    EXPECT_EQ(Keys().Target(), board->cells[3]) << "where it was";
    QCoreApplication::processEvents();
    const auto focus = reader.Of(QAccessible::Focus);
    ASSERT_FALSE(focus.empty());
    // The last focus event counts: a reader speaks the latest one, so the cell has to come after
    // the board.
    EXPECT_EQ(focus.back().object, board->cells[3]) << "the cell, told after the board's focus";
    EXPECT_EQ(focus.back().name, "Fila 2, columna 1");
}

TEST_F(KeyboardCursorTest, AScreenReaderHearsTheControlUnderTheCursorAsItChanges) {
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(board.data());
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WalkTo(*board, *board->cells[2]));
    QAccessibleInterface* focus = window->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->text(QAccessible::Name), "Fila 1, columna 3");
    EXPECT_EQ(focus->text(QAccessible::Description), QString::fromUtf8("vacía"));
    board->cells[2]->SetPicture(TestPictures().Face(0));
    // The same interface is asked again after the picture changed, so its words have to be worked
    // out at each query and not kept from the first.
    EXPECT_EQ(focus->text(QAccessible::Description), "cara verde");

    QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(board->cells[2]);
    EXPECT_EQ(cell->text(QAccessible::Name), "Fila 1, columna 3");
    EXPECT_EQ(cell->text(QAccessible::Description), "cara verde");

    // From cell 2, down to cell 5 and then left, where the clue covers cell 4. Its description
    // joins the clue's own "3" with the blank picture below it.
    Press(Qt::Key_Down);
    Press(Qt::Key_Left);
    EXPECT_EQ(Keys().Target(), board->centreClue);
    EXPECT_EQ(window->focusChild()->text(QAccessible::Description), QString::fromUtf8("3, vacía"))
        << "the clue and the cell beneath it";
}

TEST_F(KeyboardCursorTest, AReaderIsToldOfEachCellReachedWithItsWordsAndOfWhatAKeyChanged) {
    ASSERT_TRUE(WalkTo(*board, *board->cells[0]));
    QCoreApplication::processEvents();  // the window's first focus, told after it came
    ReaderEvents reader;
    Press(Qt::Key_Right);
    const auto focus = reader.Of(QAccessible::Focus);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].object, board->cells[1]) << "the cell itself, not the cursor";
    EXPECT_EQ(focus[0].name, "Fila 1, columna 2") << "its name current when it is sent";
    EXPECT_EQ(focus[0].description, "vacía");
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(board->cells[1])->state().focused);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(board->cells[0])->state().focused);

    // A press that changes the cell under the cursor: its new words, once.
    QObject::connect(board->cells[1], &IndexedLabel::MouseDown, board,
                     [this] { board->cells[1]->SetPicture(TestPictures().Face(0)); });
    reader.told.clear();
    Press(Qt::Key_Space);
    QCoreApplication::processEvents();
    EXPECT_EQ(reader.Sentences(), std::vector<std::string>{"cara verde"});
    EXPECT_TRUE(reader.Of(QAccessible::Focus).empty()) << "the focus did not move";
    EXPECT_EQ(Heard(board->cells[1], QAccessible::Description), "cara verde");

    // A change made later, by no key, is told as well; one that leaves the words is not.
    reader.told.clear();
    // Both changes are made before events are processed. The first adds a word after the
    // picture's; the second sets the picture already shown, so one sentence is told and not two.
    board->cells[1]->SetSpokenState(QStringLiteral("cumplida"));
    board->cells[1]->SetPicture(TestPictures().Face(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(reader.Sentences(), std::vector<std::string>{"cara verde, cumplida"});
}

TEST_F(KeyboardCursorTest, CoveredCellsLeaveOneNodeAndSentencesAndACalledOffDragAreTold) {
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(board->cells[4])->state().invisible)
        << "the clue over it speaks for both";
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(board->centreClue)->state().invisible);

    ReaderEvents reader;
    board->Keys().Announce(QStringLiteral("Salió por la fila 3"));
    // Walking past other controls adds no sentence to the list, as those moves are told as focus
    // events.
    ASSERT_TRUE(WalkTo(*board, *board->piece));
    Press(Qt::Key_Space);
    ASSERT_EQ(Keys().Carried(), board->piece);
    Press(Qt::Key_Escape);
    // The carried piece is called by its accessible name, Rey.
    EXPECT_EQ(reader.Sentences(), (std::vector<std::string>{"Salió por la fila 3", "llevando Rey",
                                                            "Arrastre cancelado"}));
}

// The launcher from the keyboard alone: the splash closed by a key, a game chosen and opened.
TEST(LauncherKeys, TheSplashClosesOnAKeyAndTheArrowsAndEnterOpenAGame) {
    TestServices services;
    const GameRegistry frames;
    Form1 launcher(services.Get(), frames);
    // Has to be waiting before Form_Load, which opens the splash: the key can be sent only from
    // inside the splash's own event loop.
    WhenModalOpens([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Space); });
    launcher.Form_Load();
    launcher.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&launcher));

    // The first key, Enter too, only shows which game is chosen; nothing opens unseen.
    Key(launcher, Qt::Key_Return);
    EXPECT_EQ(launcher.Keys().Target(), &launcher.Image2(0));
    EXPECT_EQ(launcher.OpenGame(), nullptr);
    EXPECT_TRUE(launcher.isVisible());
    // One step back and one forward must return to the first button, which shows that the order
    // closes into a ring.
    Key(launcher, Qt::Key_Backtab);
    Key(launcher, Qt::Key_Tab);
    EXPECT_EQ(launcher.Keys().Target(), &launcher.Image2(0));
    Key(launcher, Qt::Key_Tab);
    EXPECT_EQ(launcher.Keys().Target(), &launcher.Image2(1));
    EXPECT_TRUE(launcher.Image3(1).isVisible()) << "a focused button shows as under the pointer";
    EXPECT_EQ(launcher.Label1().text(), QString::fromStdString(LauncherTitle(1)));
    Key(launcher, Qt::Key_Backtab);
    Key(launcher, Qt::Key_Backtab);
    EXPECT_EQ(launcher.Keys().Target(), &launcher.Image4()) << "the figure comes after the eighth";
    EXPECT_FALSE(launcher.Image3(0).isVisible()) << "and hides the emblem as the pointer would";
    // From the figure back to the eighth button, index 7. Down then reaches index 6, a lower
    // number, so the arrows cannot be following the Tab order.
    Key(launcher, Qt::Key_Backtab);
    Key(launcher, Qt::Key_Down);
    EXPECT_EQ(launcher.Keys().Target(), &launcher.Image2(6)) << "the arrows go by place";
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(&launcher)->focusChild()->text(QAccessible::Name),
        "Uvo");

    Key(launcher, Qt::Key_Return);
    ASSERT_NE(launcher.OpenGame(), nullptr);
    EXPECT_EQ(launcher.OpenGame()->Game(), GameId::Uvo);
    EXPECT_FALSE(launcher.isVisible());
    // The launcher hid itself when the game opened and comes back once the game's window is
    // closed.
    CloseWindow(launcher.OpenGame());
    EXPECT_TRUE(launcher.isVisible());
}

}  // namespace
}  // namespace tesmira
