// The Celvatine window played with the keyboard alone: no mouse event is sent, only keys to
// whatever has the focus. Space places or lifts a green face, X cycles the red X, two quick
// presses on a clue cross out its line; a screen reader hears each cell's place and picture, each
// clue's line and number, and the circle round a green face that broke a rule.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTimer>
#include <vector>

#include "CelvatineBoards.h"
#include "CelvatineWindow.h"
#include "IndexedLabel.h"
#include "Keyboard.h"
#include "KeyboardCursor.h"
#include "Shape.h"
#include "TestServices.h"

namespace tesmira {
namespace {

using Puzzle = CelvatinePuzzle;
using Mark = Puzzle::CellMark;

class CelvatineKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.LoadSettingsFile(SettingsFileWith(GameId::Celvatine, 0));
        window = OpenWindow<Celvatine>(services);
        ASSERT_TRUE(window);
    }
    void TearDown() override { CloseWindow(window); }

    const Puzzle& Model() const { return window->Model(); }

    // Walks onto a cell and presses a key there, as a keyboard player does.
    void KeyOnCell(int cell, Qt::Key key) {
        ASSERT_TRUE(KeyOn(*window, window->Image1(cell), key));
    }

    std::vector<int> LayoutGreens() const { return celvatine_boards::LayoutGreens(Model()); }

    TestServices services{11};
    QPointer<Celvatine> window;
};

TEST_F(CelvatineKeyboardTest, AGameIsWonWithKeysAlone) {
    for (int cell : LayoutGreens()) KeyOnCell(cell, Qt::Key_Space);
    EXPECT_EQ(window->Label3().text(), "0");
    EXPECT_EQ(
        services.dialogs.Calls(),
        (std::vector<DialogCall>{{false, "Lo lograste!!", kAppTitle, MessageIcon::Information}}));
    EXPECT_FALSE(Model().IsActive());
}

TEST_F(CelvatineKeyboardTest, EachBrokenRuleEndsTheGameWithItsMessageAndTheCircleIsHeard) {
    for (const celvatine_boards::RuleBreak& c : celvatine_boards::kRuleBreaks) {
        SCOPED_TRACE(c.name);
        std::vector<int> greens = c.greens(Model());
        for (int game = 0; game < 200 && greens.empty(); ++game) {
            Key(*window, Qt::Key_F2);
            greens = c.greens(Model());
        }
        ASSERT_FALSE(greens.empty()) << "no puzzle with a place for it";
        services.dialogs.Clear();
        ReaderEvents reader;
        std::vector<std::string> saidBeforeMessage;
        services.dialogs.whileOpen = [&] { saidBeforeMessage = reader.Sentences(); };
        for (int cell : greens) KeyOnCell(cell, Qt::Key_Space);
        services.dialogs.whileOpen = {};
        ASSERT_FALSE(saidBeforeMessage.empty());
        EXPECT_EQ(saidBeforeMessage.back(), "cara verde, error, círculo rosa")
            << "the cell is told before the message takes the focus";
        const int error = greens.back();
        EXPECT_EQ(
            services.dialogs.Calls(),
            (std::vector<DialogCall>{{false, c.message, kAppTitle, MessageIcon::Exclamation}}));
        EXPECT_FALSE(Model().IsActive());
        EXPECT_EQ(Model().ErrorCell(), error);
        EXPECT_TRUE(window->Shape1().isVisible());
        EXPECT_EQ(Heard(&window->Image1(error), QAccessible::Description),
                  "cara verde, error, círculo rosa");

        // Over: keys on the board change nothing.
        const std::string over = Model().ToText();
        Key(*window, Qt::Key_X);
        ASSERT_TRUE(WalkTo(*window, window->Label2(0)));
        Key(*window, Qt::Key_Space);
        Key(*window, Qt::Key_Space);
        EXPECT_EQ(Model().ToText(), over);

        Key(*window, Qt::Key_F2);  // a game over is replaced without a question
        EXPECT_TRUE(Model().IsActive());
        EXPECT_EQ(Heard(&window->Image1(error), QAccessible::Description).find("círculo"),
                  std::string::npos);
    }
}

TEST_F(CelvatineKeyboardTest, TwoQuickPressesOnAClueCrossOutItsLine) {
    const int green = LayoutGreens().front();
    const int row = green / 10, column = green % 10;
    KeyOnCell(green, Qt::Key_Space);
    ASSERT_EQ(Model().MarkOf(green), Mark::GreenMark);
    // What a cell of a crossed-out line holds: blue cells and the green face stay as they were.
    const auto crossed = [&](int cell) {
        return Model().IsBlue(cell) ? Mark::Unmarked
               : cell == green      ? Mark::GreenMark
                                    : Mark::CrossMark;
    };

    // One press on a clue is no double click and does nothing.
    ASSERT_TRUE(KeyOn(*window, window->Label2(row), Qt::Key_Space));
    for (int c = 0; c < 10; ++c) EXPECT_NE(Model().MarkOf(row * 10 + c), Mark::CrossMark);
    Key(*window, Qt::Key_Space);  // the second press, at once
    for (int c = 0; c < 10; ++c) {
        const int cell = row * 10 + c;
        EXPECT_EQ(Model().MarkOf(cell), crossed(cell)) << cell;
    }

    ASSERT_TRUE(KeyOn(*window, window->Label1(column), Qt::Key_Space));
    Key(*window, Qt::Key_Space);
    for (int r = 0; r < Model().Rows(); ++r) {
        const int cell = r * 10 + column;
        EXPECT_EQ(Model().MarkOf(cell), crossed(cell)) << cell;
    }
    EXPECT_EQ(window->Label3().text(), "15");
}

TEST_F(CelvatineKeyboardTest, TheReaderHearsPlacesPicturesCluesAndTheCounter) {
    const int green = LayoutGreens().front();
    const int blue = [this] {
        for (int cell = 0;; ++cell)
            if (Model().IsBlue(cell)) return cell;
    }();
    IndexedLabel& cell = window->Image1(green);
    const std::string place =
        "Fila " + std::to_string(green / 10 + 1) + ", columna " + std::to_string(green % 10 + 1);
    EXPECT_EQ(Heard(&cell, QAccessible::Name), place);
    EXPECT_EQ(Heard(&cell, QAccessible::Description), "vacía");
    EXPECT_EQ(Heard(&window->Image1(blue), QAccessible::Description), "cara azul");
    EXPECT_EQ(Heard(&window->Label2(green / 10), QAccessible::Name),
              "Pista de la fila " + std::to_string(green / 10 + 1));
    EXPECT_EQ(Heard(&window->Label2(green / 10), QAccessible::Description),
              std::to_string(Model().RowClue(green / 10)));
    EXPECT_EQ(Heard(&window->Label1(green % 10), QAccessible::Name),
              "Pista de la columna " + std::to_string(green % 10 + 1));
    EXPECT_EQ(Heard(&window->Label3(), QAccessible::Name), "Caras verdes que faltan");
    EXPECT_EQ(Heard(&window->Label3(), QAccessible::Description), "16");

    KeyOnCell(green, Qt::Key_Space);
    EXPECT_EQ(Heard(&cell, QAccessible::Description), "cara verde");
    EXPECT_EQ(Heard(&window->Label3(), QAccessible::Description), "15");
    Key(*window, Qt::Key_X);
    EXPECT_EQ(Heard(&cell, QAccessible::Description), "cruz roja");
    EXPECT_EQ(Heard(&window->Label3(), QAccessible::Description), "16");
    // The reader follows the keyboard cursor, the focused object of the window.
    EXPECT_EQ(HeardAtCursor(window, QAccessible::Name), place);
    EXPECT_EQ(HeardAtCursor(window, QAccessible::Description), "cruz roja");
}

TEST_F(CelvatineKeyboardTest, KeysWhileTheNewGameIsUnderWayChangeNothing) {
    const int green = LayoutGreens().front();
    ASSERT_TRUE(WalkTo(*window, window->Image1(green)));
    const std::string before = Model().ToText();
    bool duringWork = false;
    std::string during;
    QTimer::singleShot(0, window, [&] {
        duringWork = window->ActionUnderWay();
        for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Right, Qt::Key_X, Qt::Key_Space})
            Key(*window, key);
        during = Model().ToText();
    });
    Key(*window, Qt::Key_F2);
    ASSERT_TRUE(duringWork);
    EXPECT_EQ(during, before) << "no mark on the old puzzle while the new one is dealt";
    EXPECT_FALSE(Model().HasMarks()) << "nor one queued up for the new puzzle";
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

}  // namespace
}  // namespace tesmira
