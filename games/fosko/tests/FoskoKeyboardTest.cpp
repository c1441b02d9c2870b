// The Fosko window played with the keyboard alone: no mouse event is sent, only keys to whatever
// has the focus. The arrows hover, so the domino cursor follows the keyboard cursor as it follows
// the pointer; X turns it and Space marks or takes back. A screen reader hears each cell's place,
// its face and the frame on it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTimer>

#include "FoskoWindow.h"
#include "IndexedLabel.h"
#include "Keyboard.h"
#include "KeyboardCursor.h"
#include "Shape.h"
#include "TestServices.h"
#include "Twips.h"

namespace tesmira {
namespace {

using Domino = FoskoPuzzle::Domino;
using Orientation = FoskoPuzzle::Orientation;
constexpr Orientation H = Orientation::Horizontal;
constexpr Orientation V = Orientation::Vertical;

class FoskoKeyboardTest : public ::testing::Test {
protected:
    void TearDown() override { CloseWindow(window); }

    void Open(int level) {
        services.LoadSettingsFile(SettingsFileWith(GameId::Fosko, level));
        window = OpenWindow<Fosko>(services);
        ASSERT_TRUE(window);
        for (int i = 0; i < 5000 && !(Model().Active() && !window->ActionUnderWay()); ++i)
            QTest::qWait(1);
        ASSERT_TRUE(Model().Active());
    }

    const FoskoPuzzle& Model() const { return window->Model(); }
    Shape& Frame() const { return window->Shape1(Model().CursorSlot()); }
    int CursorCell() const {
        const IndexedLabel* at = window->Keys().Target();
        return at != nullptr ? at->Index() : -1;
    }

    // Marks a domino as a keyboard player does: walk onto its first cell, X until the cursor lies
    // the right way, Space.
    bool MarkWithKeys(Domino domino) {
        const int low = std::min(domino.first, domino.second);
        const Orientation wanted = std::max(domino.first, domino.second) - low == 1 ? H : V;
        if (!WalkTo(*window, window->Image1(low))) {
            ADD_FAILURE() << "no way onto cell " << low << " from " << CursorCell();
            return false;
        }
        if (Model().CurrentOrientation() != wanted) Key(*window, Qt::Key_X);
        Key(*window, Qt::Key_Space);
        return Model().CoveringSlot(low).has_value();
    }

    TestServices services{7};
    QPointer<Fosko> window;
};

TEST_F(FoskoKeyboardTest, EveryBoardIsWonWithKeysAlone) {
    for (const int level : {0, 1, 2}) {
        services.dialogs.Clear();
        Open(level);
        for (int tile = 0; tile < 27; ++tile)
            ASSERT_TRUE(MarkWithKeys(Model().Solution()[static_cast<std::size_t>(tile)]))
                << "board " << level << ", tile " << tile << "\n"
                << Model().ToText();
        EXPECT_FALSE(Model().Active());
        EXPECT_EQ(
            services.dialogs.Calls(),
            (std::vector<DialogCall>{{false, "Lo lograste!", "Dominó", MessageIcon::Information}}))
            << level;
        for (int value = 0; value < 7; ++value) EXPECT_EQ(window->Label1(value).text(), "0");
        CloseWindow(window);
    }
}

TEST_F(FoskoKeyboardTest, TheDominoCursorFollowsTheKeyboardCursorAndXTurnsIt) {
    Open(0);
    EXPECT_FALSE(window->Keys().IsShown());
    EXPECT_TRUE(Frame().isHidden()) << "no hover before the first key";

    // The first key shows the keyboard cursor and hovers there; every arrow after it hovers where
    // the cursor lands, with the frame the pointer would bring: over the cell and the one beside
    // or below it, green where that domino would lie on the board's free cells, red where not.
    // The board of "Fácil" is a cross and nothing is marked yet, so the colour follows from where
    // a cell lies alone.
    const QColor green(0, 255, 0);
    const QColor red(255, 0, 0);
    const QSize across(540, 255);
    const QSize down(255, 540);
    const auto frameIs = [this](const char* step, int cell, const QColor& colour, QSize size) {
        ASSERT_EQ(CursorCell(), cell) << step;
        EXPECT_EQ(window->LastHoverCell(), cell) << step;
        ASSERT_TRUE(Frame().isVisible()) << step;
        EXPECT_EQ(GeometryInTwips(Frame()).topLeft(),
                  GeometryInTwips(window->Image1(cell)).topLeft())
            << step;
        EXPECT_EQ(Frame().BorderColor(), colour) << step;
        EXPECT_EQ(GeometryInTwips(Frame()).size(), size) << step;
    };
    Key(*window, Qt::Key_Right);
    frameIs("first key: the cross's first cell", 4, green, across);

    // Down the cross's left arm and across row 2 to its last cell, where a horizontal cursor is
    // red; X turns it there, and Right finds no cell beyond.
    const std::pair<Qt::Key, int> walk[] = {
        {Qt::Key_Down, 14}, {Qt::Key_Down, 24}, {Qt::Key_Left, 23}, {Qt::Key_Left, 22}};
    for (const auto& [key, cell] : walk) {
        Key(*window, key);
        frameIs("down and left", cell, green, across);
    }
    ASSERT_TRUE(WalkTo(*window, window->Image1(29)));
    frameIs("cell 29, the row's last", 29, red, across);
    Key(*window, Qt::Key_X);
    EXPECT_EQ(Model().CurrentOrientation(), V);
    frameIs("turned on 29", 29, green, down);
    Key(*window, Qt::Key_X);
    EXPECT_EQ(Model().CurrentOrientation(), H);
    Key(*window, Qt::Key_Right);
    EXPECT_EQ(CursorCell(), 29) << "nothing to the right of the board";

    // Down across a hole of the cross: the cell straight below beyond it, not the diagonal
    // neighbour just as near by the cursor's measure.
    ASSERT_TRUE(WalkTo(*window, window->Image1(38)));
    Key(*window, Qt::Key_Down);
    frameIs("across the hole", 68, green, across);

    // Down past the bottom row the cursor reaches the counters, off the board. A counter takes no
    // pointer moves, so the domino cursor stays on the cell it was on, as it does for the mouse.
    ASSERT_TRUE(WalkTo(*window, window->Image1(95)));
    frameIs("cell 95, with nothing beside it", 95, red, across);
    Key(*window, Qt::Key_Down);
    EXPECT_EQ(window->Keys().Target(), &window->Label1(3)) << "the nearest counter below";
    EXPECT_TRUE(Frame().isVisible());
    EXPECT_EQ(window->LastHoverCell(), 95);
    Key(*window, Qt::Key_Up);
    frameIs("back on the board, at the nearest cell above", 94, green, across);
}

TEST_F(FoskoKeyboardTest, SpaceMarksAndTakesBackAndTheReaderHearsTheFrames) {
    Open(2);
    // The first tile of the solution lies on free cells of the "Difícil" block.
    const Domino domino = Model().Solution()[0];
    const int low = std::min(domino.first, domino.second);
    const int high = std::max(domino.first, domino.second);
    const bool across = high - low == 1;
    IndexedLabel& lowCell = window->Image1(low);
    IndexedLabel& highCell = window->Image1(high);
    const std::string place =
        "Fila " + std::to_string(low / 10 + 1) + ", columna " + std::to_string(low % 10 + 1);
    const auto faceOf = [this](int cell) {
        return SpokenName(services.Get().pictures.Face(Model().Value(cell))).toStdString();
    };
    const std::string face = faceOf(low);
    EXPECT_EQ(Heard(&lowCell, QAccessible::Name), place);
    EXPECT_EQ(Heard(&lowCell, QAccessible::Description), face);
    EXPECT_EQ(Heard(&window->Label1(0), QAccessible::Name), "Casillas libres con cara verde");
    EXPECT_EQ(Heard(&window->Label1(0), QAccessible::Description), "8");

    ASSERT_TRUE(WalkTo(*window, lowCell));
    if (!across) Key(*window, Qt::Key_X);
    const std::string cursorFrame = across ? "marco verde horizontal" : "marco verde vertical";
    EXPECT_EQ(Heard(&lowCell, QAccessible::Description), face + ", " + cursorFrame);
    // The reader follows the keyboard cursor, the focused object of the window.
    EXPECT_EQ(HeardAtCursor(window, QAccessible::Name), place);
    EXPECT_EQ(HeardAtCursor(window, QAccessible::Description), face + ", " + cursorFrame);

    Key(*window, Qt::Key_Space);
    ASSERT_EQ(Model().CoveringSlot(low), 1);
    EXPECT_EQ(window->Shape1(1).BorderColor(), QColor(192, 192, 192));
    EXPECT_EQ(Heard(&lowCell, QAccessible::Description),
              face + ", ficha marcada con la de " + (across ? "la derecha" : "abajo"));
    EXPECT_EQ(Heard(&highCell, QAccessible::Description),
              faceOf(high) + ", ficha marcada con la de " + (across ? "la izquierda" : "arriba"));
    EXPECT_EQ(Heard(&window->Label1(Model().Value(low)), QAccessible::Description),
              std::to_string(Model().Counter(Model().Value(low))));
    EXPECT_LT(Model().Counter(Model().Value(low)), 8);

    // On the marked domino the cursor is hidden, so Space takes it back, once too long has passed
    // for the press to make a double click with the last one.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    Key(*window, Qt::Key_Space);
    EXPECT_FALSE(Model().CoveringSlot(low));
    EXPECT_TRUE(window->Shape1(1).isHidden());
    EXPECT_EQ(Heard(&lowCell, QAccessible::Description), face);
    EXPECT_EQ(Heard(&window->Label1(0), QAccessible::Description), "8");
}

TEST_F(FoskoKeyboardTest, ACellThatAnotherBoardLacksLosesTheCursorUntilTheNextKey) {
    Open(1);
    // The top cell of the diamond, off the block of "Difícil".
    ASSERT_TRUE(WalkTo(*window, window->Image1(4)));
    // Tab to the level, an arrow to "Difícil", back to the board, and "Nuevo" from there.
    Key(*window, Qt::Key_Tab);
    ASSERT_EQ(window->focusWidget(), &window->Option1().Button(0));
    Key(*window, Qt::Key_Right);
    Key(*window, Qt::Key_Right);
    ASSERT_EQ(window->Option1().Selected(), 2);
    Key(*window, Qt::Key_Backtab);
    ASSERT_EQ(window->focusWidget(), &window->Keys());
    Key(*window, Qt::Key_F2);
    for (int i = 0; i < 5000 && window->ActionUnderWay(); ++i) QTest::qWait(1);
    ASSERT_EQ(Model().Difficulty(), 2);
    ASSERT_TRUE(window->Image1(4).isHidden());

    // No frame is left around the place of the cell that went, on the black panel.
    const QImage seen = window->Client().grab().toImage();
    const QRect around = window->Image1(4).geometry().adjusted(-3, -3, 3, 3);
    int lit = 0;
    for (int y = around.top(); y <= around.bottom(); ++y)
        for (int x = around.left(); x <= around.right(); ++x)
            if (seen.pixelColor(x * seen.width() / window->Client().width(),
                                y * seen.height() / window->Client().height()) != Qt::black)
                ++lit;
    EXPECT_EQ(lit, 0);
    Key(*window, Qt::Key_Down);
    ASSERT_NE(window->Keys().Target(), nullptr);
    EXPECT_TRUE(window->Keys().Target()->isVisible()) << "the next key brings it onto the board";
}

TEST_F(FoskoKeyboardTest, KeysDuringTheGenerationChangeNothing) {
    Open(1);
    // The cursor stands green on a free domino, then "Nuevo" (by its key) starts the work.
    const Domino domino = Model().Solution()[0];
    const int low = std::min(domino.first, domino.second);
    ASSERT_TRUE(WalkTo(*window, window->Image1(low)));
    if (std::max(domino.first, domino.second) - low != 1) Key(*window, Qt::Key_X);
    ASSERT_EQ(Frame().BorderColor(), QColor(0, 255, 0));
    const Orientation orientation = Model().CurrentOrientation();

    bool duringWork = false;
    bool untouched = false;
    QTimer::singleShot(0, window, [&] {
        duringWork = window->ActionUnderWay();
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_X, Qt::Key_Left, Qt::Key_Space})
            Key(*window, key);
        untouched = !Model().SlotDomino(1) && Model().CurrentOrientation() == orientation;
    });
    Key(*window, Qt::Key_F2);
    ASSERT_TRUE(duringWork);
    EXPECT_TRUE(untouched) << "no domino marked and the cursor not turned";
    for (int i = 0; i < 5000 && window->ActionUnderWay(); ++i) QTest::qWait(1);
    ASSERT_TRUE(Model().Active());
    EXPECT_FALSE(Model().SlotDomino(1)) << "nothing queued up for the new puzzle";
    EXPECT_EQ(Model().CurrentOrientation(), H);
    EXPECT_EQ(services.dialogs.Calls().size(), 1u) << "only the question of \"Nuevo\"";
}

}  // namespace
}  // namespace tesmira
