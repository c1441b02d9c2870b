// The Pilune window played with the keyboard alone: no mouse event is sent, only keys to whatever
// has the focus. Space claims a cell filled and X empty; with Shift held the first press picks a
// run's corner and the second marks the run. A screen reader hears each cell's place and picture,
// each clue's line and numbers, and the square and circle drawn on a cell.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTimer>
#include <optional>
#include <utility>

#include "IndexedLabel.h"
#include "Keyboard.h"
#include "KeyboardCursor.h"
#include "PiluneWindow.h"
#include "Shape.h"
#include "TestServices.h"

namespace tesmira {
namespace {

using Board = PiluneBoard;
using Mark = Board::Mark;

class PiluneKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = OpenWindow<Pilune>(services);
        ASSERT_TRUE(window);
    }
    void TearDown() override { CloseWindow(window); }

    const Board& Model() const { return window->Model(); }
    // The key that claims what the cell really is, or the other one.
    Qt::Key Right(int cell) const { return Model().IsFilled(cell) ? Qt::Key_Space : Qt::Key_X; }
    Qt::Key Wrong(int cell) const { return Model().IsFilled(cell) ? Qt::Key_X : Qt::Key_Space; }
    void KeyOnCell(int cell, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        ASSERT_TRUE(KeyOn(*window, window->Image1(cell), key, modifiers)) << cell;
    }

    // Four cells of one row, all filled; new games (by their key) until a puzzle has them.
    std::optional<std::pair<int, int>> FilledStretch() {
        for (int game = 0; game < 50; ++game) {
            for (int cell = 0; cell < Board::kCellCount; ++cell) {
                bool filled = Board::ColumnOf(cell) + 3 < Board::kSide;
                for (int i = 0; i < 4 && filled; ++i) filled = Model().IsFilled(cell + i);
                if (filled) return std::pair{cell, cell + 3};
            }
            Key(*window, Qt::Key_F2);
        }
        return std::nullopt;
    }

    TestServices services{5};
    QPointer<Pilune> window;
};

TEST_F(PiluneKeyboardTest, AGameIsWonWithKeysAlone) {
    // Row by row, there and back, one key a step.
    for (int row = 0; row < Board::kSide; ++row)
        for (int i = 0; i < Board::kSide; ++i) {
            const int cell = row * Board::kSide + (row % 2 == 0 ? i : Board::kSide - 1 - i);
            KeyOnCell(cell, Right(cell));
        }
    EXPECT_EQ(
        services.dialogs.Calls(),
        (std::vector<DialogCall>{{false, "Lo lograste!!", kAppTitle, MessageIcon::Information}}));
    EXPECT_FALSE(Model().IsActive());
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        ASSERT_EQ(Model().MarkOf(cell),
                  Model().IsFilled(cell) ? Mark::MarkedFilled : Mark::MarkedEmpty)
            << cell;
}

TEST_F(PiluneKeyboardTest, AWrongKeyLosesAndTheReaderHearsTheCircle) {
    for (const bool filled : {true, false}) {
        SCOPED_TRACE(filled ? "a filled cell claimed empty" : "an empty cell claimed filled");
        Key(*window, Qt::Key_F2);
        services.dialogs.Clear();
        int cell = 0;
        while (Model().IsFilled(cell) != filled) ++cell;
        KeyOnCell(cell, Wrong(cell));
        EXPECT_EQ(
            services.dialogs.Calls(),
            (std::vector<DialogCall>{{false, "Fallaste!", kAppTitle, MessageIcon::Exclamation}}));
        EXPECT_FALSE(Model().IsActive());
        EXPECT_TRUE(window->Shape1().isVisible());
        EXPECT_EQ(Heard(&window->Image1(cell), QAccessible::Description),
                  filled ? "cara verde, error, círculo rosa" : "cruz roja, error, círculo rosa");

        // Over: no key marks anything more.
        const std::string over = Model().ToText();
        Key(*window, Qt::Key_Right);
        Key(*window, Qt::Key_Space);
        Key(*window, Qt::Key_X);
        Key(*window, Qt::Key_Space, Qt::ShiftModifier);
        EXPECT_EQ(Model().ToText(), over);
    }
    Key(*window, Qt::Key_F2);
    for (int cell = 0; cell < Board::kCellCount; ++cell)
        ASSERT_EQ(Heard(&window->Image1(cell), QAccessible::Description), "vacía") << cell;
}

TEST_F(PiluneKeyboardTest, ARunIsMarkedBetweenTwoCornersPickedWithShiftHeld) {
    const auto stretch = FilledStretch();
    ASSERT_TRUE(stretch);
    const auto [lo, hi] = *stretch;

    // The right end first: the walk back over the run and the mark go the same way as with the
    // mouse, from the lower cell up.
    KeyOnCell(hi, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(window->RangePending());
    EXPECT_TRUE(window->Shape2().isVisible());
    EXPECT_EQ(window->Shape2().geometry(), window->Image1(hi).geometry());
    EXPECT_EQ(Model().MarkOf(hi), Mark::Unmarked) << "a corner marks nothing";
    EXPECT_EQ(Heard(&window->Image1(hi), QAccessible::Description),
              "vacía, esquina de la serie, cuadro blanco");

    ReaderEvents reader;
    KeyOnCell(lo, Qt::Key_Space, Qt::ShiftModifier);
    for (int cell = lo; cell <= hi; ++cell) EXPECT_EQ(Model().MarkOf(cell), Mark::MarkedFilled);
    const std::vector<std::string> said = reader.Sentences();
    ASSERT_GE(said.size(), 1u);
    const auto place = [](int cell) {
        return "fila " + std::to_string(Board::RowOf(cell) + 1) + ", columna " +
               std::to_string(Board::ColumnOf(cell) + 1);
    };
    EXPECT_EQ(said[0], "Serie de " + std::to_string(hi - lo + 1) + " casillas marcada, de la " +
                           place(hi) + " a la " + place(lo))
        << "most of it lies away from the cursor";
    EXPECT_FALSE(window->RangePending());
    EXPECT_FALSE(window->Shape2().isVisible());
    EXPECT_EQ(Heard(&window->Image1(hi), QAccessible::Description), "cara verde");

    // Corners in neither the same row nor column, away from the run: the message, nothing marked
    // and the corner dropped.
    const int row = Board::RowOf(lo) < 2 ? 5 : 0;
    const int first = row * Board::kSide, second = (row + 1) * Board::kSide + 1;
    KeyOnCell(first, Qt::Key_X, Qt::ShiftModifier);
    KeyOnCell(second, Qt::Key_X, Qt::ShiftModifier);
    EXPECT_EQ(services.dialogs.Calls(),
              (std::vector<DialogCall>{
                  {false, "La casilla inicial y final deben estar en la misma Fila o Columna.",
                   kAppTitle, MessageIcon::Exclamation}}));
    EXPECT_FALSE(window->RangePending());
    EXPECT_EQ(Model().MarkOf(first), Mark::Unmarked);
    EXPECT_EQ(Model().MarkOf(second), Mark::Unmarked);
    EXPECT_EQ(Heard(&window->Image1(first), QAccessible::Description), "vacía");
}

TEST_F(PiluneKeyboardTest, KeysWhileARunIsDrawnChangeNothing) {
    const auto stretch = FilledStretch();
    ASSERT_TRUE(stretch);
    const auto [lo, hi] = *stretch;
    const int below = lo + 15 < Board::kCellCount ? lo + 15 : lo - 15;
    KeyOnCell(lo, Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_TRUE(WalkTo(*window, window->Image1(hi)));

    // At the run's first yield the cursor steps off the run and every key that marks is tried.
    bool duringRun = false;
    QTimer::singleShot(0, window, [&] {
        duringRun = window->ActionUnderWay();
        if (!WalkTo(*window, window->Image1(below))) ADD_FAILURE() << "no way to " << below;
        Key(*window, Qt::Key_Space, Qt::ShiftModifier);
        Key(*window, Right(below));
        Key(*window, Wrong(below));
    });
    Key(*window, Qt::Key_Space, Qt::ShiftModifier);
    ASSERT_TRUE(duringRun);
    for (int cell = lo; cell <= hi; ++cell) EXPECT_EQ(Model().MarkOf(cell), Mark::MarkedFilled);
    EXPECT_EQ(Model().MarkOf(below), Mark::Unmarked);
    EXPECT_FALSE(window->RangePending()) << "no second corner picked meanwhile";
    EXPECT_TRUE(Model().IsActive());
    EXPECT_TRUE(services.dialogs.Calls().empty());
}

TEST_F(PiluneKeyboardTest, TheReaderHearsPlacesPicturesAndClues) {
    const int cell = 2 * Board::kSide + 4;  // row 3, column 5
    IndexedLabel& image = window->Image1(cell);
    EXPECT_EQ(Heard(&image, QAccessible::Name), "Fila 3, columna 5");
    EXPECT_EQ(Heard(&image, QAccessible::Description), "vacía");
    EXPECT_EQ(Heard(&window->Label1(2), QAccessible::Name), "Pista de la fila 3");
    EXPECT_EQ(Heard(&window->Label1(2), QAccessible::Description),
              QString::fromStdString(Model().RowClueText(2)).simplified().toStdString());
    EXPECT_EQ(Heard(&window->Label2(4), QAccessible::Name), "Pista de la columna 5");
    EXPECT_EQ(Heard(&window->Label2(4), QAccessible::Description),
              QString::fromStdString(Model().ColumnClueText(4)).simplified().toStdString());

    // The clues are on the cursor's way too: left of the row's first cell, above the column's.
    ASSERT_TRUE(WalkTo(*window, window->Label1(2)));
    ASSERT_TRUE(WalkTo(*window, window->Label2(4)));
    KeyOnCell(cell, Right(cell));
    EXPECT_EQ(Heard(&image, QAccessible::Description),
              Model().IsFilled(cell) ? "cara verde" : "cruz roja");
    EXPECT_EQ(HeardAtCursor(window, QAccessible::Name), "Fila 3, columna 5");
    EXPECT_EQ(HeardAtCursor(window, QAccessible::Description),
              Model().IsFilled(cell) ? "cara verde" : "cruz roja");
}

}  // namespace
}  // namespace tesmira
